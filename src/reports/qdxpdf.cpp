// qdx-pdf: prints a report of a work to a PDF file, without the windows.
//
//   qdx-pdf --banco PATH (--obra CODIGO | --id ID) --quadro Q --data dd/MM/yyyy --saida ARQUIVO.pdf
//   qdx-pdf --banco PATH (--obra CODIGO | --id ID) --planilha P --data dd/MM/yyyy --saida ARQUIVO.pdf
//   qdx-pdf --banco PATH (--obra CODIGO | --id ID) --pagina1 --saida ARQUIVO.pdf
//   qdx-pdf --banco PATH (--obra CODIGO | --id ID) --dossie [--rascunho] --data dd/MM/yyyy --saida ARQUIVO.pdf
//   qdx-pdf --banco PATH (--obra CODIGO | --id ID) --conferencia
//   qdx-pdf --assinar-pdf ENTRADA.pdf (--assinar CERTIFICADO.pfx | --assinar-token MODULO) --saida SAIDA.pdf
//
// --assinar CERTIFICADO.pfx with --quadro or --dossie signs what is written (PAdES B-B); the
// certificate's password comes from QDX_SENHA_CERTIFICADO, else from one line of standard input.
// --assinar-token MODULO does the same with the certificate of a token or smart card, reached
// through MODULO, the path of its maker's PKCS#11 library; the PIN comes the same way.
// --pdfa, with any of a work's reports or the dossier, writes PDF/A-1b (signed or not).
//
// Q is a report's name in the table of reports ("1", "4A", "4B1" or "4B-1", "RA"...), P a
// worksheet's in the table of worksheets ("1", "4B1", "RA"...), both without regard to case.
// A database on a server takes the user and password from ISC_USER and ISC_PASSWORD.
//
// Exit codes: 0 done (--conferencia: every check holds); 1 a check falls short (--conferencia,
// and --dossie without --rascunho, which then writes nothing); 2 wrong arguments; 3 work or
// rows not found; 4 output not written; 5 database error; 6 signature refused (password
// or PIN, certificate, token or input file), nothing written.

#include "assinatura.h"
#include "conferencia.h"
#include "dossie.h"
#include "fb.h"
#include "formats.h"
#include "linhadecomando.h"
#include "planilhas.h"
#include "registro.h"
#include "relatorios.h"
#include "tdm.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTextStream>
#include <functional>
#include <memory>
#include <optional>

namespace {

// Those both programs give are LinhaDeComando's.
enum Saida {
    Ok = LinhaDeComando::Ok,
    Reprovada = 1,
    Argumentos = LinhaDeComando::Argumentos,
    NaoEncontrado = LinhaDeComando::NaoEncontrado,
    Gravacao = 4,
    Banco = LinhaDeComando::Banco,
    AssinaturaRecusada = 6
};

// The usage text, with every report qdx-pdf can print.
QString uso()
{
    QString u = QStringLiteral(
        "Uso: qdx-pdf --banco CAMINHO (--obra CODIGO | --id ID) --quadro Q --data dd/MM/aaaa --saida ARQUIVO.pdf\n"
        "     qdx-pdf --banco CAMINHO (--obra CODIGO | --id ID) --planilha P --data dd/MM/aaaa --saida ARQUIVO.pdf\n"
        "     qdx-pdf --banco CAMINHO (--obra CODIGO | --id ID) --pagina1 --saida ARQUIVO.pdf\n"
        "     qdx-pdf --banco CAMINHO (--obra CODIGO | --id ID) --dossie [--rascunho] --data dd/MM/aaaa --saida "
        "ARQUIVO.pdf\n"
        "         todos os quadros da obra numerados num só PDF, depois da conferência; quando alguma conferência\n"
        "         falha, nada é gravado (sai com 1), a não ser com --rascunho, que grava o conjunto como rascunho,\n"
        "         com \"RASCUNHO — NÃO CONFERIDO\" em todas as folhas\n"
        "     qdx-pdf --banco CAMINHO (--obra CODIGO | --id ID) --conferencia\n"
        "         a conferência dos quadros; sai com 0 quando todas estão corretas, 1 quando alguma falha\n"
        "     qdx-pdf --banco CAMINHO --listagem L [--ordem codigo|alfabetica] --saida ARQUIVO.pdf\n"
        "     qdx-pdf --assinar-pdf ENTRADA.pdf (--assinar CERTIFICADO.pfx | --assinar-token MODULO) --saida "
        "SAIDA.pdf\n"
        "         acrescenta uma assinatura digital (PAdES) a um PDF, assinado ou não, no pé da última folha,\n"
        "         que o conjunto (--dossie) e o quadro gravado com --assinar deixam livre\n"
        "     --assinar CERTIFICADO.pfx, com --quadro ou --dossie, assina o PDF gravado.\n"
        "         A senha do certificado vem da variável QDX_SENHA_CERTIFICADO ou de uma linha da\n"
        "         entrada padrão; o certificado deve estar válido e ser de assinatura digital.\n"
        "     --assinar-token MODULO, no lugar de --assinar, assina com o certificado de um token ou\n"
        "         cartão (A3); MODULO é a biblioteca PKCS#11 do fabricante (.so). O PIN vem da\n"
        "         variável QDX_SENHA_CERTIFICADO ou de uma linha da entrada padrão.\n"
        "     --pdfa, com --quadro, --planilha, --pagina1 ou --dossie, grava em PDF/A-1b (arquivamento).\n");
    u += QStringLiteral("     Q:\n");
    for (const Relatorios::Relatorio& r : Relatorios::todos())
        if (r.quadro)
            u += LinhaDeComando::linhaDeUso(r.nome, r.descricao, r.apelidos);
    u += QStringLiteral("     P:\n");
    for (const Planilhas::Planilha& p : Planilhas::todas())
        u += LinhaDeComando::linhaDeUso(p.nome, p.item, p.apelidos);
    u += QStringLiteral("     L:\n");
    for (const Relatorios::Relatorio& r : Relatorios::todos())
        if (r.listagem)
            u += LinhaDeComando::linhaDeUso(r.nome, r.descricao, r.apelidos);
    return u;
}

QString nomes()
{
    QStringList n;
    for (const Relatorios::Relatorio& r : Relatorios::todos())
        if (r.quadro)
            n << r.nome;
    return n.join(QStringLiteral(", "));
}

QString nomesDePlanilhas()
{
    QStringList n;
    for (const Planilhas::Planilha& p : Planilhas::todas())
        n << p.nome;
    return n.join(QStringLiteral(", "));
}

using LinhaDeComando::err;

const LinhaDeComando::Programa& programa()
{
    static const LinhaDeComando::Programa p(QStringLiteral("qdx-pdf"), uso);
    return p;
}

int falha(Saida codigo, const QString& texto, bool comUso = false)
{
    return programa().falha(codigo, texto, comUso);
}

// The certificate of --assinar or of --assinar-token, opened before anything is printed: a
// wrong password or PIN, or a certificate that cannot sign, leaves nothing written. Null with
// the exit code in *codigo.
std::unique_ptr<Assinatura::Certificado> abreCertificado(const QHash<QString, QString>& op, int* codigo)
{
    *codigo = Ok;
    const bool token = op.contains(QStringLiteral("--assinar-token"));
    if (!token && !op.contains(QStringLiteral("--assinar")))
        return nullptr;
    QByteArray senha = Assinatura::senhaDeEntrada("QDX_SENHA_CERTIFICADO");
    try {
        if (token)
            return Assinatura::Certificado::doToken(op.value(QStringLiteral("--assinar-token")), senha);
        return std::make_unique<Assinatura::Certificado>(op.value(QStringLiteral("--assinar")), senha);
    } catch (const Assinatura::Erro& e) {
        *codigo = falha(AssinaturaRecusada, e.texto());
        return nullptr;
    }
}

// Signs entrada into saida; Ok or the exit code (already said).
int assina(const QString& entrada, const QString& saida, const Assinatura::Certificado& certificado)
{
    try {
        Assinatura::assinaArquivo(entrada, saida, certificado);
    } catch (const Assinatura::ErroGravacao& e) {
        return falha(Gravacao, e.texto());
    } catch (const Assinatura::Erro& e) {
        return falha(AssinaturaRecusada, e.texto());
    }
    return Ok;
}

// Writes saida through grava, signed when there is a certificate: the PDF is written to a
// temporary file beside saida and the signed file takes saida's place, so a failure leaves
// nothing under saida's name.
int gravaPdf(const QString& saida, const Assinatura::Certificado* certificado,
             const std::function<bool(const QString&, QString*)>& grava)
{
    QString erro;
    if (!certificado)
        return grava(saida, &erro) ? Ok
                                   : falha(Gravacao, QStringLiteral("não foi possível gravar %1: %2").arg(saida, erro));
    const QFileInfo alvo(saida);
    QTemporaryFile semAssinatura(alvo.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(alvo.fileName())));
    if (!semAssinatura.open())
        return falha(Gravacao, QStringLiteral("não foi possível gravar %1: não é possível gravar na pasta %2")
                                   .arg(saida, QDir::toNativeSeparators(alvo.absolutePath())));
    semAssinatura.close();
    if (!grava(semAssinatura.fileName(), &erro))
        return falha(Gravacao, QStringLiteral("não foi possível gravar %1: %2").arg(saida, erro));
    return assina(semAssinatura.fileName(), saida, *certificado);
}

// --assinar-pdf: one more signature on an existing PDF, signed or not.
int executaAssinaturaDePdf(const QHash<QString, QString>& op)
{
    for (const QString& o : op.keys())
        if (o != u"--assinar-pdf" && o != u"--assinar" && o != u"--assinar-token" && o != u"--saida")
            return falha(Argumentos, QStringLiteral("--assinar-pdf não aceita %1").arg(o), true);
    const char* comQue = op.contains(QStringLiteral("--assinar-token")) ? "--assinar-token" : "--assinar";
    for (const char* o : {"--assinar-pdf", comQue, "--saida"})
        if (op.value(QString::fromLatin1(o)).isEmpty())
            return falha(Argumentos, QStringLiteral("falta a opção %1").arg(QString::fromLatin1(o)), true);
    const QString entrada = op.value(QStringLiteral("--assinar-pdf"));
    if (!QFileInfo(entrada).isFile())
        return falha(NaoEncontrado, QStringLiteral("arquivo não encontrado: %1").arg(entrada));
    int codigo = Ok;
    const auto certificado = abreCertificado(op, &codigo);
    if (!certificado)
        return codigo;
    return assina(entrada, op.value(QStringLiteral("--saida")), *certificado);
}

// A listing of the whole register: every work in the chosen order, dated today.
int executaListagem(const QHash<QString, QString>& op)
{
    for (const char* o : {"--quadro", "--planilha", "--pagina1", "--obra", "--id", "--data", "--rascunho", "--pdfa"})
        if (op.contains(QString::fromLatin1(o)))
            return falha(Argumentos, QStringLiteral("--listagem não aceita %1").arg(QString::fromLatin1(o)), true);
    for (const char* o : {"--banco", "--saida"})
        if (op.value(QString::fromLatin1(o)).isEmpty())
            return falha(Argumentos, QStringLiteral("falta a opção %1").arg(QString::fromLatin1(o)), true);
    const Relatorios::Relatorio* relatorio = Relatorios::peloNome(op.value(QStringLiteral("--listagem")));
    if (!relatorio || !relatorio->listagem)
        return falha(Argumentos, QStringLiteral("listagem inválida: %1 (use completa ou resumida)")
                                     .arg(op.value(QStringLiteral("--listagem"))));
    const QString ordem = op.value(QStringLiteral("--ordem"), QStringLiteral("codigo")).trimmed().toLower();
    if (ordem != u"codigo" && ordem != u"alfabetica")
        return falha(Argumentos, QStringLiteral("ordem inválida: %1 (use codigo ou alfabetica)").arg(ordem));

    TDM dm{QString()};
    if (const int r = programa().conecta(dm, op.value(QStringLiteral("--banco"))); r != Ok)
        return r;
    QString erro;
    try {
        fb::Query obras(dm.IBTQDX);
        obras.clearSql();
        obras.addSql(QStringLiteral("select * from OBRAS"));
        obras.addSql(ordem == u"codigo" ? QStringLiteral("order by CODIGO") : QStringLiteral("order by OBRA"));
        obras.open();
        const QString saida = op.value(QStringLiteral("--saida"));
        const bool gravou = relatorio->cria(dm, ReportSource{std::nullopt, {}, obras}, QDate::currentDate())
                                ->gravaPdf(saida, &erro);
        obras.close();
        if (!gravou)
            return falha(Gravacao, QStringLiteral("não foi possível gravar %1: %2").arg(saida, erro));
    } catch (const fb::Error& e) {
        return falha(Banco, QStringLiteral("erro no banco de dados: %1").arg(e.text()));
    }
    return Ok;
}

// --conferencia, and --dossie (which shows the same check before it prints the set).
int executaConjunto(const QHash<QString, QString>& op)
{
    const bool dossie = op.contains(QStringLiteral("--dossie"));
    if (dossie && op.contains(QStringLiteral("--conferencia")))
        return falha(Argumentos, QStringLiteral("use --dossie ou --conferencia (uma das duas)"), true);
    const QString opcao = dossie ? QStringLiteral("--dossie") : QStringLiteral("--conferencia");
    for (const char* o : {"--quadro", "--planilha", "--pagina1", "--listagem"})
        if (op.contains(QString::fromLatin1(o)))
            return falha(Argumentos, QStringLiteral("%1 não aceita %2").arg(opcao, QString::fromLatin1(o)), true);
    if (!dossie)
        for (const char* o : {"--data", "--saida", "--rascunho", "--pdfa"})
            if (op.contains(QString::fromLatin1(o)))
                return falha(Argumentos, QStringLiteral("--conferencia não aceita %1").arg(QString::fromLatin1(o)),
                             true);
    const QStringList exigidas = dossie ? QStringList{QStringLiteral("--banco"), QStringLiteral("--data"),
                                                      QStringLiteral("--saida")}
                                        : QStringList{QStringLiteral("--banco")};
    for (const QString& o : exigidas)
        if (op.value(o).isEmpty())
            return falha(Argumentos, QStringLiteral("falta a opção %1").arg(o), true);
    LinhaDeComando::Obra o;
    if (const int r = programa().obraPedida(op, o); r != Ok)
        return r;
    const auto data = dossie ? Fmt::parseDate(op.value(QStringLiteral("--data")).trimmed())
                             : std::optional<QDate>(QDate());
    if (!data)
        return falha(Argumentos,
                     QStringLiteral("data inválida: %1 (use dd/MM/aaaa)").arg(op.value(QStringLiteral("--data"))));
    int codigo = Ok;
    const auto certificado = abreCertificado(op, &codigo);
    if (codigo != Ok)
        return codigo;

    TDM dm{QString()};
    if (const int r = programa().conecta(dm, op.value(QStringLiteral("--banco"))); r != Ok)
        return r;
    try {
        const QVariantMap obra = programa().achaObra(dm, o);
        if (obra.isEmpty())
            return NaoEncontrado;
        const QList<Conferencia::Item> itens = Conferencia::confere(dm.IBDQDX,
                                                                    obra.value(QStringLiteral("ID")).toLongLong());
        QTextStream out(stdout);
        out << QStringLiteral("Conferência da obra %1 - %2")
                   .arg(obra.value(QStringLiteral("CODIGO")).toString().trimmed(),
                        obra.value(QStringLiteral("OBRA")).toString().trimmed())
            << Qt::endl;
        for (const QString& l : Conferencia::linhas(itens))
            out << l << Qt::endl;
        const bool aprovada = Conferencia::aprovada(itens);
        const bool avisos = std::any_of(itens.begin(), itens.end(), [](const Conferencia::Item& i) { return i.aviso; });
        out << (!aprovada ? QStringLiteral("Há conferências que falharam: corrija os quadros antes de protocolar.")
                : avisos  ? QStringLiteral("Nenhuma conferência falhou; veja os avisos acima, que o cartório pode "
                                            "questionar.")
                          : QStringLiteral("Todas as conferências estão corretas."))
            << Qt::endl;
        if (!dossie)
            return aprovada ? Ok : Reprovada;
        // A set that fails its check is filed by nobody: only a draft, marked as one, is written.
        const bool rascunho = op.contains(QStringLiteral("--rascunho"));
        if (!aprovada && !rascunho)
            return falha(Reprovada, QStringLiteral("o conjunto não foi gravado, porque a conferência falhou; "
                                                   "--rascunho grava um rascunho, marcado em todas as folhas."));

        const QString saida = op.value(QStringLiteral("--saida"));
        Dossie::Gravacao g;
        if (const int r = gravaPdf(saida, certificado.get(),
                                   [&](const QString& arquivo, QString* erro) {
                                       g = Dossie::gravaPdf(dm, obra, *data, rascunho, arquivo,
                                                            op.contains(QStringLiteral("--pdfa")));
                                       *erro = g.erro;
                                       return g.ok;
                                   });
            r != Ok)
            return r;
        out << (rascunho ? QStringLiteral("%1 folhas gravadas em %2%3, como rascunho.")
                         : QStringLiteral("%1 folhas gravadas em %2%3."))
                   .arg(g.folhas)
                   .arg(saida,
                        certificado ? QStringLiteral(", assinadas por %1").arg(certificado->nomeComum()) : QString())
            << Qt::endl;
        if (!g.omitidos.isEmpty())
            out << Dossie::foraDoConjunto(g.omitidos) << Qt::endl;
    } catch (const fb::Error& e) {
        return falha(Banco, QStringLiteral("erro no banco de dados: %1").arg(e.text()));
    }
    return Ok;
}

int executa(const QStringList& args)
{
    QHash<QString, QString> op;
    const QStringList conhecidas{QStringLiteral("--banco"),       QStringLiteral("--obra"),
                                 QStringLiteral("--id"),          QStringLiteral("--quadro"),
                                 QStringLiteral("--data"),        QStringLiteral("--saida"),
                                 QStringLiteral("--listagem"),    QStringLiteral("--ordem"),
                                 QStringLiteral("--planilha"),    QStringLiteral("--assinar"),
                                 QStringLiteral("--assinar-pdf"), QStringLiteral("--assinar-token")};
    const QStringList chaves{QStringLiteral("--dossie"), QStringLiteral("--conferencia"), QStringLiteral("--pagina1"),
                             QStringLiteral("--rascunho"), QStringLiteral("--pdfa")}; // without a value
    if (const std::optional<int> fim = programa().leOpcoes(args, conhecidas, chaves, op))
        return *fim;
    if (op.contains(QStringLiteral("--assinar")) && op.contains(QStringLiteral("--assinar-token")))
        return falha(Argumentos, QStringLiteral("use --assinar ou --assinar-token, não os dois"), true);
    if (op.contains(QStringLiteral("--assinar-pdf")))
        return executaAssinaturaDePdf(op);
    for (const char* o : {"--assinar", "--assinar-token"})
        if (op.contains(QString::fromLatin1(o)) && !op.contains(QStringLiteral("--quadro"))
            && !op.contains(QStringLiteral("--dossie")))
            return falha(
                Argumentos,
                QStringLiteral("%1 vale só com --quadro, --dossie ou --assinar-pdf").arg(QString::fromLatin1(o)), true);
    if (op.contains(QStringLiteral("--listagem")))
        return executaListagem(op);
    if (op.contains(QStringLiteral("--ordem")))
        return falha(Argumentos, QStringLiteral("--ordem vale só para --listagem"), true);
    if (op.contains(QStringLiteral("--dossie")) || op.contains(QStringLiteral("--conferencia")))
        return executaConjunto(op);
    if (op.contains(QStringLiteral("--rascunho")))
        return falha(Argumentos, QStringLiteral("--rascunho vale só para --dossie"), true);
    // What to print of the work: one table, one worksheet or page 1, which has no date.
    const bool porQuadro = op.contains(QStringLiteral("--quadro")),
               porPlanilha = op.contains(QStringLiteral("--planilha")),
               pagina1 = op.contains(QStringLiteral("--pagina1"));
    if (int(porQuadro) + int(porPlanilha) + int(pagina1) != 1)
        return falha(Argumentos,
                     QStringLiteral("informe o que imprimir: --quadro Q, --planilha P ou --pagina1 (um deles)"), true);
    if (pagina1 && op.contains(QStringLiteral("--data")))
        return falha(Argumentos, QStringLiteral("--pagina1 não aceita --data"), true);
    QStringList exigidas{QStringLiteral("--banco"), QStringLiteral("--saida")};
    if (!pagina1)
        exigidas.insert(1, QStringLiteral("--data"));
    for (const QString& e : std::as_const(exigidas))
        if (op.value(e).isEmpty())
            return falha(Argumentos, QStringLiteral("falta a opção %1").arg(e), true);
    LinhaDeComando::Obra o;
    if (const int r = programa().obraPedida(op, o); r != Ok)
        return r;

    const Relatorios::Relatorio* relatorio = nullptr;
    const Planilhas::Planilha* planilha = nullptr;
    if (porQuadro) {
        relatorio = Relatorios::peloNome(op.value(QStringLiteral("--quadro")));
        if (!relatorio || !relatorio->quadro)
            return falha(Argumentos, QStringLiteral("quadro inválido: %1 (use %2)")
                                         .arg(op.value(QStringLiteral("--quadro")), nomes()));
    } else if (porPlanilha) {
        planilha = Planilhas::peloNome(op.value(QStringLiteral("--planilha")));
        if (!planilha)
            return falha(Argumentos, QStringLiteral("planilha inválida: %1 (use %2)")
                                         .arg(op.value(QStringLiteral("--planilha")), nomesDePlanilhas()));
    } else {
        relatorio = Relatorios::peloNome(QStringLiteral("P1"));
    }
    const auto data = pagina1 ? std::optional<QDate>(QDate())
                              : Fmt::parseDate(op.value(QStringLiteral("--data")).trimmed());
    if (!data)
        return falha(Argumentos,
                     QStringLiteral("data inválida: %1 (use dd/MM/aaaa)").arg(op.value(QStringLiteral("--data"))));
    const QString saida = op.value(QStringLiteral("--saida"));
    int codigo = Ok;
    const auto certificado = abreCertificado(op, &codigo);
    if (codigo != Ok)
        return codigo;

    QElapsedTimer relogio;
    relogio.start();
    TDM dm{QString()};
    if (const int r = programa().conecta(dm, op.value(QStringLiteral("--banco"))); r != Ok)
        return r;
    try {
        const QVariantMap obra = programa().achaObra(dm, o);
        if (obra.isEmpty())
            return NaoEncontrado;

        // The rows: the table's for a Quadro, the work's record for page 1, none for a worksheet.
        fb::Query qryQ(dm.IBTQDX);
        if (!planilha) {
            qryQ.setSql(relatorio->select());
            qryQ.setParam(QStringLiteral("ID"), obra.value(QStringLiteral("ID")));
            qryQ.open();
        }
        if (porQuadro && qryQ.isEmpty())
            return falha(NaoEncontrado, QStringLiteral("a obra %1 não tem linhas no Quadro %2; nada a imprimir")
                                            .arg(obra.value(QStringLiteral("CODIGO")).toString(),
                                                 op.value(QStringLiteral("--quadro"))));

        const qint64 tLeitura = relogio.elapsed();
        const ReportSource fonte{relatorio ? relatorio->quadro : std::nullopt, obra, qryQ};
        const auto fecha = qScopeGuard([&] {
            dm.qryGeral.close();
            qryQ.close();
        });
        // Laid out while written: the pages are not kept.
        std::unique_ptr<Tfrm_Imprime> impressao;
        if (planilha)
            impressao = std::make_unique<Tfrm_ImprimePLAux>(dm, fonte, *data, *planilha);
        else
            impressao = relatorio->cria(dm, fonte, *data);
        impressao->report().pdfa = op.contains(QStringLiteral("--pdfa"));
        if (certificado)
            impressao->report().rodapeLivre = Assinatura::RodapeDasAssinaturas;
        if (const int r = gravaPdf(saida, certificado.get(),
                                   [&](const QString& arquivo, QString* erro) {
                                       return impressao->gravaPdf(arquivo, erro);
                                   });
            r != Ok)
            return r;
        // For the benchmark: where the time goes.
        if (qEnvironmentVariableIsSet("QDX_PDF_TEMPOS"))
            err() << QStringLiteral("leitura %1 ms, páginas e PDF %2 ms")
                         .arg(tLeitura)
                         .arg(relogio.elapsed() - tLeitura)
                  << Qt::endl;
    } catch (const fb::Error& e) {
        return falha(Banco, QStringLiteral("erro no banco de dados: %1").arg(e.text()));
    }
    return Ok;
}

} // namespace

int main(int argc, char* argv[])
{
    // Scripts run it without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const int r = LinhaDeComando::prepara(QStringLiteral("qdx-pdf")); r != Ok)
        return r;
    QGuiApplication app(argc, argv);
    Fmt::installProcessFormats();
    return executa(app.arguments());
}
