// qdx-planilha: writes a work's tables to a spreadsheet file, without the windows.
//
//   qdx-planilha --banco PATH (--obra CODIGO | --id ID) --exporta ARQUIVO.xlsx|ARQUIVO.ods [--quadro Q]
//
// The workbook has the work's register and then each table with rows, in the order of the
// printed set; --quadro Q (a name of qdx-pdf: "1", "4A", "4B-1", "RA"...) writes only that
// table after the register. A database on a server takes the user and password from
// ISC_USER and ISC_PASSWORD.
//
// Exit codes, as qdx-pdf's: 0 done; 2 wrong arguments; 3 work or rows not found; 4 file not
// written; 5 database error.

#include "fb.h"
#include "formats.h"
#include "pastadaobra.h"
#include "registro.h"
#include "tdm.h"
#include "versaobanco.h"

#include <QCoreApplication>
#include <QHash>
#include <QScopeGuard>
#include <QTextStream>

namespace {

enum Saida { Ok = 0, Argumentos = 2, NaoEncontrado = 3, Gravacao = 4, Banco = 5 };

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
        "     Q:\n");
    for (Quadro q : TodosQuadros) {
        const InfoQuadro& i = Registro::info(q);
        u += QStringLiteral("       %1  %2%3\n")
                 .arg(i.relatorio, -8)
                 .arg(i.descricaoRelatorio)
                 .arg(i.apelidos.isEmpty() ? QString()
                                           : QStringLiteral(" (ou %1)").arg(i.apelidos.join(QStringLiteral(", "))));
    }
    return u;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

int falha(Saida codigo, const QString& texto, bool comUso = false)
{
    err() << "qdx-planilha: " << texto << Qt::endl;
    if (comUso)
        err() << uso() << Qt::flush;
    return codigo;
}

int executa(const QStringList& args)
{
    QHash<QString, QString> op;
    const QStringList conhecidas{QStringLiteral("--banco"), QStringLiteral("--obra"), QStringLiteral("--id"),
                                 QStringLiteral("--exporta"), QStringLiteral("--quadro")};
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"-h" || a == u"--help" || a == u"--ajuda") {
            QTextStream(stdout) << uso();
            return Ok;
        }
        if (!conhecidas.contains(a))
            return falha(Argumentos, QStringLiteral("opção desconhecida: %1").arg(a), true);
        if (i + 1 >= args.size())
            return falha(Argumentos, QStringLiteral("falta o valor de %1").arg(a), true);
        op.insert(a, args[++i]);
    }
    for (const QString& o : {QStringLiteral("--banco"), QStringLiteral("--exporta")})
        if (op.value(o).isEmpty())
            return falha(Argumentos, QStringLiteral("falta a opção %1").arg(o), true);
    const bool porCodigo = op.contains(QStringLiteral("--obra")), porId = op.contains(QStringLiteral("--id"));
    if (porCodigo == porId)
        return falha(Argumentos, QStringLiteral("informe a obra por --obra CODIGO ou por --id ID (uma das duas)"),
                     true);
    // An ID is a positive 32-bit integer, like OBRAS.ID.
    bool idOk = true;
    const int id = porId ? op.value(QStringLiteral("--id")).trimmed().toInt(&idOk) : 0;
    if (!idOk || (porId && id <= 0))
        return falha(Argumentos,
                     QStringLiteral("identificador de obra inválido: %1").arg(op.value(QStringLiteral("--id"))));
    std::optional<Quadro> quadro;
    if (op.contains(QStringLiteral("--quadro"))) {
        quadro = Registro::peloRelatorio(op.value(QStringLiteral("--quadro")));
        if (!quadro)
            return falha(Argumentos, QStringLiteral("quadro inválido: %1 (use %2)")
                                         .arg(op.value(QStringLiteral("--quadro")), nomes()));
    }
    const QString saida = op.value(QStringLiteral("--exporta"));
    if (!Intercambio::escritorPara(saida))
        return falha(Argumentos,
                     QStringLiteral("o arquivo de --exporta deve terminar em .xlsx ou .ods: %1").arg(saida));

    TDM dm{QString()};
    dm.leCredenciais(); // ISC_USER and ISC_PASSWORD for a server
    QString erro;
    bool emUso = false;
    if (!dm.tentaConectar(op.value(QStringLiteral("--banco")), &erro, &emUso))
        return falha(Banco, QStringLiteral("não foi possível abrir o banco de dados %1: %2")
                                .arg(op.value(QStringLiteral("--banco")), emUso ? TDM::textoEmUso() : erro));
    try {
        VersaoBanco::exigeEsperada(dm.IBDQDX);
        const QVariantMap obra = dm.leObra(porCodigo ? op.value(QStringLiteral("--obra")) : QString(), id);
        if (obra.isEmpty())
            return falha(NaoEncontrado,
                         porCodigo
                             ? QStringLiteral("obra não encontrada: código %1").arg(op.value(QStringLiteral("--obra")))
                             : QStringLiteral("obra não encontrada: ID %1").arg(id));
        const Intercambio::Pasta pasta = PastaDaObra::monta(dm.IBTQDX, obra, quadro);
        if (quadro && pasta.folhas.size() < 2)
            return falha(NaoEncontrado, QStringLiteral("a obra %1 não tem linhas no %2; nada a exportar")
                                            .arg(obra.value(QStringLiteral("CODIGO")).toString().trimmed(),
                                                 Registro::info(*quadro).nome));
        if (const QString e = Intercambio::grava(pasta, saida); !e.isEmpty())
            return falha(Gravacao, QStringLiteral("não foi possível gravar %1: %2").arg(saida, e));
    } catch (const fb::Error& e) {
        return falha(Banco, QStringLiteral("erro no banco de dados: %1").arg(e.text()));
    }
    return Ok;
}

// Only our own messages reach stderr.
void soErrosGraves(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        err() << texto << Qt::endl;
}

} // namespace

int main(int argc, char* argv[])
{
    qInstallMessageHandler(soErrosGraves);
    const QString pastaTravas = fb::prepareEnvironment();
    if (!pastaTravas.isEmpty()) {
        err() << "qdx-planilha: " << pastaTravas << Qt::endl;
        return Banco;
    }
    QCoreApplication app(argc, argv);
    Fmt::installProcessFormats();
    return executa(app.arguments());
}
