// qdx-planilha: writes a work's tables to a spreadsheet file, or brings a table's rows in
// from one, without the windows.
//
//   qdx-planilha --banco PATH (--obra CODIGO | --id ID) --exporta ARQUIVO.xlsx|ARQUIVO.ods [--quadro Q]
//   qdx-planilha --banco PATH (--obra CODIGO | --id ID) --importa ARQUIVO --quadro 1|2|6|7|8
//                [--substitui] [--folha NOME] [--linha-titulos N]
//
// The workbook has the work's register and then each table with rows, in the order of the
// printed set; --quadro Q (a name of qdx-pdf: "1", "4A", "4B-1", "RA"...) writes only that
// table after the register. The import reads an .xlsx, .ods or .csv: the sheet (the first
// one unless --folha), its headings (the first row that is not empty unless --linha-titulos)
// naming the columns, each row below added to the table, or put in place of its rows with
// --substitui; a bad cell refuses the whole file and nothing is written. A database on a
// server takes the user and password from ISC_USER and ISC_PASSWORD.
//
// Exit codes, as qdx-pdf's: 0 done; 1 rows refused; 2 wrong arguments; 3 work or rows not
// found; 4 file not written or not read; 5 database error.

#include "fb.h"
#include "formats.h"
#include "importacao.h"
#include "leitor.h"
#include "linhadecomando.h"
#include "pastadaobra.h"
#include "registro.h"
#include "tdm.h"

#include <QCoreApplication>
#include <QHash>
#include <QScopeGuard>
#include <QTextStream>

namespace {

// Those both programs give are LinhaDeComando's.
enum Saida {
    Ok = LinhaDeComando::Ok,
    Recusado = 1,
    Argumentos = LinhaDeComando::Argumentos,
    NaoEncontrado = LinhaDeComando::NaoEncontrado,
    Arquivo = 4,
    Banco = LinhaDeComando::Banco
};

QString nomes()
{
    QStringList n;
    for (Quadro q : TodosQuadros)
        n << Registro::info(q).relatorio;
    return n.join(QStringLiteral(", "));
}

QString uso()
{
    QString u = QStringLiteral(
        "Uso: qdx-planilha --banco CAMINHO (--obra CODIGO | --id ID) --exporta ARQUIVO.xlsx|ARQUIVO.ods [--quadro Q]\n"
        "         os quadros da obra numa pasta de trabalho: o cadastro da obra e cada quadro com linhas;\n"
        "         com --quadro, só o quadro Q\n"
        "   ou: qdx-planilha --banco CAMINHO (--obra CODIGO | --id ID) --importa ARQUIVO --quadro 1|2|6|7|8\n"
        "                    [--substitui] [--folha NOME] [--linha-titulos N]\n"
        "         as linhas de uma planilha (.xlsx, .ods ou .csv) acrescentadas ao quadro Q da obra, ou,\n"
        "         com --substitui, no lugar das linhas que ele tem (no Quadro II, as unidades levam\n"
        "         consigo suas linhas dos Quadros IV-A, IV-B, IV-B-1 e do Resumo de Áreas);\n"
        "         a folha é a primeira, ou a de --folha; os títulos, a primeira linha não vazia, ou a\n"
        "         linha N; cada coluna vai para o campo que o seu título nomeia. Uma célula inválida\n"
        "         recusa a planilha toda e nada é gravado\n"
        "     Q:\n");
    for (Quadro q : TodosQuadros) {
        const InfoQuadro& i = Registro::info(q);
        u += LinhaDeComando::linhaDeUso(i.relatorio, i.descricaoRelatorio, i.apelidos);
    }
    return u;
}

using LinhaDeComando::err;

const LinhaDeComando::Programa& programa()
{
    static const LinhaDeComando::Programa p(QStringLiteral("qdx-planilha"), uso);
    return p;
}

int falha(Saida codigo, const QString& texto, bool comUso = false)
{
    return programa().falha(codigo, texto, comUso);
}

QString importaveis()
{
    QStringList n;
    for (Quadro q : Importacao::importaveis())
        n << Registro::info(q).relatorio;
    return n.join(QStringLiteral(", "));
}

// The heading row: the given one (its cells none when it is empty), else the first that is
// not empty; 0 when the sheet has no row with a value.
int leCabecalho(Intercambio::Leitor& leitor, int folha, int linha, QList<Intercambio::CelulaLida>& cabecalho)
{
    int primeira = 0;
    leitor.le(folha, [&](int numero, const QList<Intercambio::CelulaLida>& celulas) {
        if (primeira == 0)
            primeira = numero;
        if (linha > 0 && numero < linha)
            return true;
        if (linha <= 0 || numero == linha)
            cabecalho = celulas;
        return false;
    });
    if (primeira == 0)
        return 0;
    return linha > 0 ? linha : primeira;
}

int importa(TDM& dm, const QVariantMap& obra, Quadro quadro, const QHash<QString, QString>& op, bool substitui)
{
    const QString arquivo = op.value(QStringLiteral("--importa"));
    const int idObra = obra.value(QStringLiteral("ID")).toInt();
    const QString nomeQuadro = Registro::info(quadro).nome;
    const QList<Importacao::Campo> campos = Importacao::campos(quadro);
    try {
        std::unique_ptr<Intercambio::Leitor> leitor = Intercambio::abreLeitor(arquivo);
        const QStringList folhas = leitor->folhas();
        int folha = 0;
        if (op.contains(QStringLiteral("--folha"))) {
            folha = -1;
            for (int i = 0; i < folhas.size(); ++i)
                if (folhas[i].compare(op.value(QStringLiteral("--folha")), Qt::CaseInsensitive) == 0)
                    folha = i;
            if (folha < 0)
                return falha(Argumentos,
                             QStringLiteral("a folha %1 não existe em %2 (folhas: %3)")
                                 .arg(op.value(QStringLiteral("--folha")), arquivo, folhas.join(QStringLiteral(", "))));
        }
        if (folhas.isEmpty())
            return falha(Recusado, QStringLiteral("%1 não tem folhas").arg(arquivo));
        QList<Intercambio::CelulaLida> cabecalho;
        const int linhaTitulos = leCabecalho(*leitor, folha, op.value(QStringLiteral("--linha-titulos")).toInt(),
                                             cabecalho);
        if (linhaTitulos == 0)
            return falha(Recusado, QStringLiteral("a folha %1 está vazia").arg(folhas[folha]));
        const QList<int> mapa = Importacao::propoe(quadro, cabecalho);
        for (int i = 0; i < campos.size(); ++i)
            if (campos[i].obrigatorio && mapa[i] < 0) {
                QStringList titulos;
                for (int c = 0; c < cabecalho.size(); ++c)
                    if (!cabecalho[c].texto.trimmed().isEmpty())
                        titulos << QStringLiteral("%1: %2").arg(Intercambio::letraDaColuna(c),
                                                                cabecalho[c].texto.simplified());
                return falha(Argumentos,
                             QStringLiteral("nenhum título da linha %1 nomeia o campo obrigatório %2; títulos "
                                            "encontrados: %3")
                                 .arg(linhaTitulos)
                                 .arg(campos[i].rotulo, titulos.isEmpty() ? QStringLiteral("nenhum")
                                                                          : titulos.join(QStringLiteral("; "))));
            }
        // Read twice, so that no row is held: once to check every cell, then, when none is
        // bad, again to store the rows as they are read.
        const Importacao::Previa previa = Importacao::analisa(dm.IBTQDX, idObra, quadro, *leitor, folha, linhaTitulos,
                                                              mapa, substitui, [](const QVariantList&) {});
        if (!previa.problemas.isEmpty()) {
            for (const Importacao::Problema& p : previa.problemas)
                err() << Importacao::descreve(p, campos) << Qt::endl;
            return falha(Recusado,
                         QStringLiteral("%1 problema(s) na planilha; nada foi gravado").arg(previa.problemas.size()));
        }
        if (previa.lidas == 0)
            return falha(Recusado, QStringLiteral("nenhuma linha abaixo dos títulos (linha %1); nada foi gravado")
                                       .arg(linhaTitulos));
        // One transaction: every row or none (TDM::escreve would answer an error in a window).
        fb::Transaction tr(dm.IBDQDX);
        fb::Command c(tr);
        try {
            tr.start();
            Importacao::Gravacao gravacao(c, idObra, quadro, substitui);
            const Importacao::Previa gravada = Importacao::analisa(tr, idObra, quadro, *leitor, folha, linhaTitulos,
                                                                   mapa, substitui,
                                                                   [&gravacao](const QVariantList& valores) {
                                                                       gravacao.insere(valores);
                                                                   });
            if (!gravada.problemas.isEmpty() || gravada.lidas != previa.lidas)
                throw Intercambio::ErroLeitura(
                    QStringLiteral("o arquivo mudou durante a importação; nada foi gravado"));
            tr.commit();
        } catch (...) {
            tr.rollback();
            throw;
        }
        QTextStream(stdout) << QStringLiteral("%1 linha(s) %2 no %3 da obra %4\n")
                                   .arg(previa.lidas)
                                   .arg(substitui ? QStringLiteral("no lugar das anteriores")
                                                  : QStringLiteral("acrescentadas"),
                                        nomeQuadro, obra.value(QStringLiteral("CODIGO")).toString().trimmed());
    } catch (const Intercambio::ErroLeitura& e) {
        return falha(Arquivo, QStringLiteral("não foi possível ler %1: %2").arg(arquivo, e.texto()));
    }
    return Ok;
}

int executa(const QStringList& args)
{
    QHash<QString, QString> op;
    const QStringList conhecidas{QStringLiteral("--banco"),   QStringLiteral("--obra"),
                                 QStringLiteral("--id"),      QStringLiteral("--exporta"),
                                 QStringLiteral("--importa"), QStringLiteral("--quadro"),
                                 QStringLiteral("--folha"),   QStringLiteral("--linha-titulos")};
    if (const std::optional<int> fim = programa().leOpcoes(args, conhecidas, {QStringLiteral("--substitui")}, op))
        return *fim;
    const bool substitui = op.contains(QStringLiteral("--substitui"));
    if (op.value(QStringLiteral("--banco")).isEmpty())
        return falha(Argumentos, QStringLiteral("falta a opção --banco"), true);
    const bool exporta = op.contains(QStringLiteral("--exporta")),
               importando = op.contains(QStringLiteral("--importa"));
    if (exporta == importando)
        return falha(Argumentos, QStringLiteral("informe --exporta ARQUIVO ou --importa ARQUIVO (uma das duas)"), true);
    const QString arquivo = op.value(exporta ? QStringLiteral("--exporta") : QStringLiteral("--importa"));
    if (arquivo.isEmpty())
        return falha(Argumentos,
                     QStringLiteral("falta o arquivo de %1")
                         .arg(exporta ? QStringLiteral("--exporta") : QStringLiteral("--importa")),
                     true);
    LinhaDeComando::Obra pedida;
    if (const int r = programa().obraPedida(op, pedida); r != Ok)
        return r;
    std::optional<Quadro> quadro;
    if (op.contains(QStringLiteral("--quadro"))) {
        quadro = Registro::peloRelatorio(op.value(QStringLiteral("--quadro")));
        if (!quadro)
            return falha(Argumentos, QStringLiteral("quadro inválido: %1 (use %2)")
                                         .arg(op.value(QStringLiteral("--quadro")), nomes()));
    }
    if (exporta) {
        for (const QString& o : {QStringLiteral("--folha"), QStringLiteral("--linha-titulos")})
            if (op.contains(o))
                return falha(Argumentos, QStringLiteral("a opção %1 é só de --importa").arg(o), true);
        if (substitui)
            return falha(Argumentos, QStringLiteral("a opção --substitui é só de --importa"), true);
        if (!Intercambio::escritorPara(arquivo))
            return falha(Argumentos,
                         QStringLiteral("o arquivo de --exporta deve terminar em .xlsx ou .ods: %1").arg(arquivo));
    } else {
        if (!quadro || !Importacao::importaveis().contains(*quadro))
            return falha(Argumentos,
                         QStringLiteral("informe em --quadro o quadro que recebe as linhas: %1").arg(importaveis()));
        if (op.contains(QStringLiteral("--linha-titulos"))) {
            bool ok = false;
            const int n = op.value(QStringLiteral("--linha-titulos")).trimmed().toInt(&ok);
            if (!ok || n <= 0)
                return falha(Argumentos, QStringLiteral("linha de títulos inválida: %1")
                                             .arg(op.value(QStringLiteral("--linha-titulos"))));
        }
    }

    TDM dm{QString()};
    if (const int r = programa().conecta(dm, op.value(QStringLiteral("--banco"))); r != Ok)
        return r;
    try {
        const QVariantMap obra = programa().achaObra(dm, pedida);
        if (obra.isEmpty())
            return NaoEncontrado;
        if (importando)
            return importa(dm, obra, *quadro, op, substitui);
        const Intercambio::Pasta pasta = PastaDaObra::monta(dm.IBTQDX, obra, quadro);
        if (quadro && pasta.folhas.size() < 2)
            return falha(NaoEncontrado, QStringLiteral("a obra %1 não tem linhas no %2; nada a exportar")
                                            .arg(obra.value(QStringLiteral("CODIGO")).toString().trimmed(),
                                                 Registro::info(*quadro).nome));
        if (const QString e = Intercambio::grava(pasta, arquivo); !e.isEmpty())
            return falha(Arquivo, QStringLiteral("não foi possível gravar %1: %2").arg(arquivo, e));
    } catch (const fb::Error& e) {
        return falha(Banco, QStringLiteral("erro no banco de dados: %1").arg(e.text()));
    }
    return Ok;
}

} // namespace

int main(int argc, char* argv[])
{
    if (const int r = LinhaDeComando::prepara(QStringLiteral("qdx-planilha")); r != Ok)
        return r;
    QCoreApplication app(argc, argv);
    Fmt::installProcessFormats();
    return executa(app.arguments());
}
