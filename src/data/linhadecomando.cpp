/*
 * Shared steps of the command-line programs: prepara runs before the application object, then a
 * Programa reads the options with leOpcoes, takes the work from them with obraPedida, opens the
 * database with conecta and finds the row with achaObra. A step that fails reports through falha,
 * which writes "nome: texto" to the one shared standard-error stream and hands back the exit code
 * for main to return.
 */
#include "linhadecomando.h"

#include "fb.h"
#include "tdm.h"
#include "versaobanco.h"

namespace LinhaDeComando {

namespace {

// Installed as Qt's message handler: debug, info and warning messages are dropped, and critical
// and fatal ones go through err(), so they keep their order among the program's own lines.
void soErrosGraves(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        err() << texto << Qt::endl;
}

} // namespace

QTextStream& err()
{
    // Function-local static: one stream for every caller, built on first use.
    static QTextStream s(stderr);
    return s;
}

QString linhaDeUso(const QString& nome, const QString& descricao, const QStringList& apelidos)
{
    // Width -8 left-aligns the name in eight columns. For example, "pdf", "obra" and {"o"} give "
    // pdf       obra (ou o)\n". An empty apelidos list adds nothing after the description.
    return QStringLiteral("       %1  %2%3\n")
        .arg(nome, -8)
        .arg(descricao)
        .arg(apelidos.isEmpty() ? QString() : QStringLiteral(" (ou %1)").arg(apelidos.join(QStringLiteral(", "))));
}

int prepara(const QString& programa)
{
    qInstallMessageHandler(soErrosGraves);
    // An empty result means the lock folder is ready; any other text is the reason it is not.
    const QString pastaTravas = fb::prepareEnvironment();
    if (pastaTravas.isEmpty())
        return Ok;
    err() << programa << ": " << pastaTravas << Qt::endl;
    return Banco;
}

int Programa::falha(int codigo, const QString& texto, bool comUso) const
{
    err() << m_nome << ": " << texto << Qt::endl;
    if (comUso)
        err() << m_uso() << Qt::flush;
    return codigo;
}

std::optional<int> Programa::leOpcoes(const QStringList& args, const QStringList& comValor, const QStringList& semValor,
                                      QHash<QString, QString>& op) const
{
    // Starts at 1 to skip the program's name. Arguments are taken left to right, so an unknown
    // option before -h fails first and anything after -h is never read. A repeated option keeps
    // its last value, because insert replaces.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"-h" || a == u"--help" || a == u"--ajuda") {
            QTextStream(stdout) << m_uso();
            return Ok;
        }
        if (semValor.contains(a)) {
            op.insert(a, QString());
            continue;
        }
        if (!comValor.contains(a))
            return falha(Argumentos, QStringLiteral("opção desconhecida: %1").arg(a), true);
        // An option that takes a value but is the last argument has nothing to take.
        if (i + 1 >= args.size())
            return falha(Argumentos, QStringLiteral("falta o valor de %1").arg(a), true);
        // ++i consumes the value so that it is not read as an option, even when it begins with
        // "-".
        op.insert(a, args[++i]);
    }
    // All arguments were read; the program goes on with op.
    return std::nullopt;
}

int Programa::obraPedida(const QHash<QString, QString>& op, Obra& obra) const
{
    obra.porCodigo = op.contains(QStringLiteral("--obra"));
    const bool porId = op.contains(QStringLiteral("--id"));
    // The equality catches both wrong cases at once: both options given, or neither.
    if (obra.porCodigo == porId)
        return falha(Argumentos, QStringLiteral("informe a obra por --obra CODIGO ou por --id ID (uma das duas)"),
                     true);
    obra.codigo = op.value(QStringLiteral("--obra"));
    bool idOk = true;
    // toInt fails on text and on numbers beyond the 32-bit range, and trimmed allows surrounding
    // spaces. "0" and "-3" parse but fail the positive check. Without --id, id stays 0 and idOk
    // stays true.
    obra.id = porId ? op.value(QStringLiteral("--id")).trimmed().toInt(&idOk) : 0;
    if (!idOk || (porId && obra.id <= 0))
        return falha(Argumentos,
                     QStringLiteral("identificador de obra inválido: %1").arg(op.value(QStringLiteral("--id"))));
    return Ok;
}

int Programa::conecta(TDM& dm, const QString& banco) const
{
    dm.leCredenciais();
    QString erro;
    bool emUso = false;
    // When another process holds the file, the program's own explanation replaces Firebird's text.
    if (!dm.tentaConectar(banco, &erro, &emUso))
        return falha(Banco, QStringLiteral("não foi possível abrir o banco de dados %1: %2")
                                .arg(banco, emUso ? TDM::textoEmUso() : erro));
    try {
        VersaoBanco::exigeEsperada(dm.IBDQDX);
    } catch (const fb::Error& e) {
        return falha(Banco, QStringLiteral("erro no banco de dados: %1").arg(e.text()));
    }
    return Ok;
}

QVariantMap Programa::achaObra(TDM& dm, const Obra& obra) const
{
    // A default QString is null, which is what leObra tests to choose lookup by ID.
    const QVariantMap linha = dm.leObra(obra.porCodigo ? obra.codigo : QString(), obra.id);
    if (linha.isEmpty())
        falha(NaoEncontrado, obra.porCodigo ? QStringLiteral("obra não encontrada: código %1").arg(obra.codigo)
                                            : QStringLiteral("obra não encontrada: ID %1").arg(obra.id));
    return linha;
}

} // namespace LinhaDeComando
