/*
 * Holds the program's database connection and the queries and transaction it shares.
 * DataModuleCreate keeps trying the path named in the INI file, opening the configuration dialog
 * after each failure, until the database opens or the user gives up; it then loads the company row
 * into empresa. tentaConectar always drops the current attachment before it tries a new name, so a
 * failed attempt leaves the module disconnected. escreve runs a caller's steps on the shared
 * command inside the shared transaction, and commits or rolls back as a whole.
 */
#include "tdm.h"

#include "frmconfiguracao.h"
#include "inifile.h"
#include "messages.h"

TDM::TDM(const QString& ini, QObject* parent) : QObject(parent), iniPath(ini)
{
    // The dialog gets the module itself, so whatever it changes (such as the INI path) is read
    // again by caminhoIni on the next connection attempt.
    mostraConfiguracao = [this] {
        TfrmConfiguracao dlg(*this);
        dlg.exec();
    };
}

TDM::~TDM()
{
    // The queries are closed before the attachment goes. A disconnect error is only reported,
    // because an exception must not leave a destructor.
    qryGeral.close();
    qryCalcNormal.close();
    try {
        IBDQDX.disconnect();
    } catch (const fb::Error& e) {
        Messages::informa(nullptr, QStringLiteral("Ocorreu o seguinte erro:\n") + e.text(), QString());
    }
}

QString TDM::caminhoIni() const
{
    // The file is read again on every call, so a path just saved by the configuration dialog is
    // picked up without restarting.
    IniFile ini(iniPath);
    ini.load();
    return ini.value(QStringLiteral("Dados"), QStringLiteral("Path"));
}

bool TDM::tentaConectar(const QString& nome, QString* erro, bool* emUso)
{
    try {
        // Disconnecting first lets the same call switch databases. When connect then fails, the
        // module stays without any attachment.
        IBDQDX.disconnect();
        IBDQDX.databaseName = nome;
        IBDQDX.connect();
        return true;
    } catch (const fb::Error& e) {
        if (erro) *erro = e.text();
        // Both out-parameters are optional; emUso tells the caller that the file is held by
        // another process, so the extra explanation from textoEmUso can be shown.
        if (emUso) *emUso = e.alreadyOpened();
        return false;
    }
}

QString TDM::textoEmUso()
{
    return QStringLiteral("O arquivo do banco de dados está aberto por outro programa neste computador "
                          "(outra cópia do QDX, isql-fb ou gbak). Feche esse programa e tente de novo; "
                          "para trabalhar com vários programas ao mesmo tempo, use um servidor Firebird "
                          "(servidor:caminho).");
}

bool TDM::DataModuleCreate()
{
    // The loop ends only on a live connection or on Yes to "give up". A No, the default button,
    // goes back to a new attempt with the path the dialog may have changed.
    while (!IBDQDX.connected()) {
        bool emUso = false;
        if (!tentaConectar(caminhoIni(), nullptr, &emUso)) {
            QString texto = QStringLiteral("Erro ao conectar ao banco de dados. Informe os dados de conexão");
            if (emUso)
                texto += QStringLiteral("\n\n") + textoEmUso();
            Messages::show(nullptr, {QStringLiteral("Erro de Conexão"), texto,
                                     QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
            mostraConfiguracao();
        }
        // This is checked again because the attempt above can succeed; the give-up question is
        // asked only while still disconnected.
        if (!IBDQDX.connected()) {
            const auto r = Messages::show(nullptr, {QStringLiteral("Atenção"), QStringLiteral("Deseja Desistir ?"),
                                                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                                    QMessageBox::No});
            if (r == QMessageBox::Yes)
                return false;
        }
    }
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
        // The two arrays are paired by index: the field at campos[i] takes the column named
        // nomes[i]. Both must keep the same order and the count of 10 used in the loop.
        QString* campos[] = {&e.empresa, &e.endereco, &e.cidade, &e.bairro, &e.cep,
                             &e.uf, &e.cnpj, &e.fone, &e.fax, &e.celular};
        const char* nomes[] = {"EMPRESA", "ENDERECO", "CIDADE", "BAIRRO", "CEP",
                               "UF", "CNPJ", "FONE", "FAX", "CELULAR"};
        for (int i = 0; i < 10; ++i)
            *campos[i] = qryGeral.field(QString::fromLatin1(nomes[i])).toString();
        qryGeral.close();
        // empresa is replaced only after every column was read, so an error keeps the previous
        // values. An empty EMPRESA table gives empty strings, because field returns a null value
        // when there is no current row.
        empresa = e;
    } catch (const fb::Error& err) {
        qryGeral.close();
        Messages::show(nullptr, {QString(), QStringLiteral("Ocorreu o seguinte erro:\n") + err.text(),
                                 QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok});
    }
}

bool TDM::escreve(QWidget* parent, const QString& sentencaErro, const std::function<void(fb::Command&)>& passos)
{
    try {
        IBTQDXGeral.start();
        // passos may run several statements on IBSQLQDXGeral; they all share this transaction, so
        // one failure undoes every step, including those that had already succeeded.
        passos(IBSQLQDXGeral);
        IBTQDXGeral.commit();
        return true;
    } catch (const fb::Error& e) {
        IBTQDXGeral.rollback();
        Messages::erro(parent, sentencaErro, e.text());
        return false;
    }
}
