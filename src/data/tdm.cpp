/*
 * The program's data module reads the INI for the path and credentials and connects, running the
 * recovery check first for a local file. It then checks the schema version and reads the company
 * row, looping with the user until a usable database is open or they give up. Writes go through
 * escreve on the general transaction and command, and a lost connection met there leads to
 * conexaoPerdida, which offers to reconnect and emits reconectado on success. Reads use the
 * read-only IBTQDX through the shared queries or leObra's own.
 */
#include "tdm.h"

#include "inifile.h"
#include "messages.h"
#include "recuperacao.h"
#include "versaobanco.h"

#include <QApplication>

const char* const TDM::TabelasDaObra[12] = {
    "RESUMOAREA",         "QUADRO8",  "QUADRO7", "QUADRO6", "QUADRO5", "QUADRO4B1", "QUADRO4B",
    "QUADRO4ASUBROGADAS", "QUADRO4A", "QUADRO3", "QUADRO2", "QUADRO1",
};

TDM::TDM(const QString& ini, QObject* parent) : QObject(parent), iniPath(ini) {}

TDM::~TDM()
{
    // The queries are closed first, while the connection they read through is still open.
    qryGeral.close();
    qryCalcNormal.close();
    try {
        IBDQDX.disconnect();
    } catch (const fb::Error& e) {
        // Shown rather than rethrown, since an exception must not leave a destructor.
        Messages::informa(nullptr, QStringLiteral("Ocorreu o seguinte erro:\n") + e.text(), QString());
    }
}

QVariantMap TDM::leObra(const QString& codigo, qint64 id)
{
    fb::Query g(IBTQDX);
    // By code, "order by ID" puts the lowest ID among equal codes in row 0, the only row read.
    g.setSql(codigo.isNull() ? QStringLiteral("select * from OBRAS where ID=:id")
                             : QStringLiteral("select * from OBRAS where CODIGO=:codigo order by ID"));
    if (codigo.isNull())
        g.setParam(QStringLiteral("id"), id);
    else
        g.setParam(QStringLiteral("codigo"), codigo);
    try {
        g.open();
    } catch (const fb::Error& e) {
        // By code, a truncation error means the code is longer than the column, so no row can
        // match and the result is "not found". Any error by ID, and any other error by code,
        // propagates.
        if (codigo.isNull() || !e.truncation())
            throw;
        return {};
    }
    QVariantMap obra;
    if (!g.isEmpty())
        for (int c = 0; c < g.columnCount(); ++c)
            obra.insert(g.columnName(c).toUpper(), g.value(0, c));
    return obra;
}

QString TDM::caminhoIni() const
{
    IniFile ini(iniPath);
    ini.load();
    return ini.value(QStringLiteral("Dados"), QStringLiteral("Path"));
}

void TDM::leCredenciais()
{
    IniFile ini(iniPath);
    ini.load();
    QString usuario = ini.value(QStringLiteral("Dados"), QStringLiteral("User"));
    QString senha = ini.value(QStringLiteral("Dados"), QStringLiteral("Password"));
    // The environment pair is used only when the INI has no user, and then the INI's password is
    // dropped too. With no user from either source, both values fall back to the defaults.
    if (usuario.isEmpty()) {
        usuario = qEnvironmentVariable("ISC_USER");
        senha = qEnvironmentVariable("ISC_PASSWORD");
    }
    IBDQDX.userName = usuario.isEmpty() ? fb::Database::DefaultUser : usuario;
    IBDQDX.password = usuario.isEmpty() ? fb::Database::DefaultPassword : senha;
}

void TDM::desconecta()
{
    try {
        IBDQDX.disconnect();
    } catch (const fb::Error&) {
        // a connection already lost cannot be closed cleanly; its handles are released
    }
}

bool TDM::tentaConectar(const QString& nome, QString* erro, bool* emUso)
{
    // Drops any previous connection first, so each attempt starts unconnected.
    desconecta();
    try {
        // (Firebird's own text for an empty name is about an I/O error)
        if (nome.trimmed().isEmpty())
            throw fb::Error(QStringLiteral("Nenhum banco de dados foi informado."));
        IBDQDX.databaseName = nome;
        // Only a name without a server part is a local file; the recovery check runs for those
        // alone, with no parent window.
        if (fb::Local::de(nome).servidor.isEmpty())
            Recuperacao::confere(nullptr, nome);
        IBDQDX.connect();
        // Success clears the last failure, so erroConexao and loginRecusado never describe an
        // earlier attempt.
        erroConexao.clear();
        loginRecusado = false;
        return true;
    } catch (const fb::Error& e) {
        erroConexao = e.text();
        loginRecusado = e.loginRefused();
        if (erro)
            *erro = e.text();
        if (emUso)
            *emUso = e.alreadyOpened();
        return false;
    }
}

bool TDM::conexaoPerdida(QWidget* parent, const fb::Error& e, const QString& perda)
{
    if (!e.connectionLost())
        return false;
    // A wait cursor set by the interrupted operation would otherwise stay over the dialog.
    QApplication::restoreOverrideCursor();
    QString texto = QStringLiteral("A conexão com o banco de dados foi perdida (servidor desligado ou reiniciado, "
                                   "ou rede interrompida):\n")
                    + e.text() + (perda.isEmpty() ? QString() : QStringLiteral("\n\n") + perda)
                    + QStringLiteral("\n\nDeseja reconectar?");
    // Repeats until the user declines or a reconnection succeeds, and each failure replaces the
    // text with the new reason. Both exits return true, because the error was a lost connection
    // and has been dealt with.
    for (;;) {
        const auto r = Messages::show(parent, {QStringLiteral("Erro de Conexão"), texto, QMessageBox::Critical,
                                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes});
        if (r != QMessageBox::Yes) {
            // Closes what is left, so that every later action asks again.
            desconecta();
            return true;
        }
        // The INI path is the fallback only when IBDQDX never had a name.
        const QString nome = IBDQDX.databaseName.isEmpty() ? caminhoIni() : IBDQDX.databaseName;
        if (tentaConectar(nome)) {
            emit reconectado();
            return true;
        }
        texto = QStringLiteral("Não foi possível reconectar ao banco de dados:\n") + erroConexao
                + QStringLiteral("\n\nTentar de novo?");
    }
}

QString TDM::textoEmUso()
{
    return QStringLiteral("O arquivo do banco de dados está aberto por outro programa neste computador "
                          "(outra cópia do QDX, isql-fb ou gbak). Feche esse programa e tente de novo; "
                          "para trabalhar com vários programas ao mesmo tempo, use um servidor Firebird "
                          "(servidor:caminho).");
}

bool TDM::versaoAceita()
{
    // confere may offer an upgrade. A refusal or failure leaves the program disconnected, so the
    // caller's connected() test treats it as not connected.
    if (VersaoBanco::confere(*this, nullptr))
        return true;
    desconecta();
    return false;
}

bool TDM::DataModuleCreate()
{
    for (;;) {
        bool emUso = false;
        // Credentials are read again on each pass, since the settings window may have changed the
        // INI.
        leCredenciais();
        const bool conectou = tentaConectar(caminhoIni(), nullptr, &emUso);
        if (!conectou) {
            QString texto = QStringLiteral("Erro ao conectar ao banco de dados. Informe os dados de conexão");
            texto += QStringLiteral("\n\n") + erroConexao;
            if (emUso)
                texto += QStringLiteral("\n\n") + textoEmUso();
            Messages::show(nullptr, {QStringLiteral("Erro de Conexão"), texto, QMessageBox::Critical, QMessageBox::Ok,
                                     QMessageBox::Ok});
        }
        // A connected database of the wrong version also goes to the settings window. When
        // mostraConfiguracao is unset, the loop goes straight to the give-up question.
        if (!conectou || !versaoAceita()) {
            if (mostraConfiguracao)
                mostraConfiguracao();
            // a database chosen there passes the same check
            if (IBDQDX.connected())
                versaoAceita();
        }
        // Leaving here implies an accepted version, because versaoAceita disconnects on every
        // rejection.
        if (IBDQDX.connected())
            break;
        const auto r = Messages::show(nullptr,
                                      {QStringLiteral("Atenção"), QStringLiteral("Deseja Desistir ?"),
                                       QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No});
        if (r == QMessageBox::Yes)
            return false;
    }
    // An error while reading the company row is shown but does not fail the start.
    leEmpresa();
    return true;
}

void TDM::leEmpresa()
{
    try {
        qryGeral.close();
        qryGeral.setSql(QStringLiteral("select * from EMPRESA"));
        qryGeral.open();
        Empresa e;
        // campos and nomes are parallel, ten entries each to match the loop bound: field nomes[i]
        // is read into campos[i].
        QString* campos[] = {&e.empresa, &e.endereco, &e.cidade, &e.bairro, &e.cep,
                             &e.uf,      &e.cnpj,     &e.fone,   &e.fax,    &e.celular};
        const char* nomes[] = {"EMPRESA", "ENDERECO", "CIDADE", "BAIRRO", "CEP",
                               "UF",      "CNPJ",     "FONE",   "FAX",    "CELULAR"};
        for (int i = 0; i < 10; ++i)
            *campos[i] = qryGeral.field(QString::fromLatin1(nomes[i])).toString();
        qryGeral.close();
        // empresa is replaced only after every field was read; on error the old values stay.
        empresa = e;
    } catch (const fb::Error& err) {
        qryGeral.close();
        Messages::show(nullptr, {QString(), QStringLiteral("Ocorreu o seguinte erro:\n") + err.text(),
                                 QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok});
    }
}

bool TDM::escreve(QWidget* parent, const QString& sentencaErro, const std::function<void(fb::Command&)>& passos)
{
    // Whatever leaves this function before the commit (an error of any kind) rolls
    // back, so no half-done write waits for the next save to commit it.
    struct Guarda {
        fb::Transaction& t;
        // Runs on every way out of the function, after the commit as well as after the handlers'
        // own rollback.
        ~Guarda() { t.rollback(); }
    } guarda{IBTQDXGeral};
    bool confirmando = false;
    try {
        IBTQDXGeral.start();
        passos(IBSQLQDXGeral);
        // Set just before the commit, so the handler can tell a failure of the steps from one
        // during the commit.
        confirmando = true;
        IBTQDXGeral.commit();
        return true;
    } catch (const fb::Error& e) {
        // Rolled back before any dialog, so the transaction is not held while the user reads or
        // reconnects.
        IBTQDXGeral.rollback();
        // Lost before the commit, nothing was written; lost during it, the server alone
        // knows, and the window reads back what it holds.
        const QString perda = sentencaErro + u' '
                              + (confirmando ? QStringLiteral(
                                     "Não foi possível confirmar a gravação: confira os dados depois de reconectar.")
                                             : QStringLiteral("Nada foi gravado."));
        // conexaoPerdida shows its own dialog for a lost connection; only other errors get the
        // plain message.
        if (!conexaoPerdida(parent, e, perda))
            Messages::erro(parent, sentencaErro, e.text());
        return false;
    } catch (const std::exception& e) {
        // Errors that are not the database's take the same rollback and message, with no reconnect
        // offer.
        IBTQDXGeral.rollback();
        Messages::erro(parent, sentencaErro, QString::fromUtf8(e.what()));
        return false;
    }
}
