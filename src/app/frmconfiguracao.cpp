/*
 * Edits the connection's server and database file, tests them through the data module and saves
 * only a path that connected. showEvent clears every field and shows the user and password fields
 * only when the data module reports a refused login. Testar composes the name with compoePath,
 * takes the typed credentials or the stored ones, calls tentaConectar and, on success, writes the
 * path (and typed credentials) to the ini file and closes; OK retries the stored path without
 * saving. instala makes the data module open this dialog when it needs the settings.
 */
#include "frmconfiguracao.h"

#include "inifile.h"
#include "messages.h"
#include "plataforma.h"
#include "tdm.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

TfrmConfiguracao::TfrmConfiguracao(TDM& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      m_dm(dm)
{
    setObjectName(QStringLiteral("frmConfiguracao"));
    // The title starts with the executable's base name, without its extension.
    setWindowTitle(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                   + QStringLiteral(" - Configuração"));

    editServidor = new QLineEdit(this);
    editServidor->setObjectName(QStringLiteral("editServidor"));
    editArquivo = new QLineEdit(this);
    editArquivo->setObjectName(QStringLiteral("editArquivo"));
    editArquivo->setMinimumWidth(320);
    m_credenciais = new QWidget(this);
    editUsuario = new QLineEdit(m_credenciais);
    editUsuario->setObjectName(QStringLiteral("editUsuario"));
    editSenha = new QLineEdit(m_credenciais);
    editSenha->setObjectName(QStringLiteral("editSenha"));
    editSenha->setEchoMode(QLineEdit::Password);
    auto* credenciais = new QGridLayout(m_credenciais);
    credenciais->setContentsMargins(0, 0, 0, 0);
    // The panel with its message and the two credential fields; mostraCredenciais shows or hides
    // it as a whole.
    credenciais->addWidget(new QLabel(QStringLiteral("O servidor recusou o usuário ou a senha."), m_credenciais), 0, 0,
                           1, 2);
    credenciais->addWidget(new QLabel(QStringLiteral("Usuário"), m_credenciais), 1, 0);
    credenciais->addWidget(new QLabel(QStringLiteral("Senha"), m_credenciais), 1, 1);
    credenciais->addWidget(editUsuario, 2, 0);
    credenciais->addWidget(editSenha, 2, 1);
    btnPesquisa = new QPushButton(this);
    btnPesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    btnPesquisa->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnPesquisa->setToolTip(QStringLiteral("Procurar o arquivo do banco de dados"));
    btnTestar = new QPushButton(QStringLiteral("&Testar"), this);
    btnTestar->setObjectName(QStringLiteral("btnTestar"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnSair = new QPushButton(QStringLiteral("&Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Servidor"), this), 0, 0);
    grid->addWidget(editServidor, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Arquivo"), this), 2, 0);
    grid->addWidget(editArquivo, 3, 0);
    grid->addWidget(btnPesquisa, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnTestar);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnSair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_credenciais);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Kept as a callable so btnPesquisaClick can be driven without a real file dialog.
    escolheArquivo = [this] { return QFileDialog::getOpenFileName(this, QStringLiteral("Banco de dados")); };

    connect(btnPesquisa, &QPushButton::clicked, this, &TfrmConfiguracao::btnPesquisaClick);
    connect(btnTestar, &QPushButton::clicked, this, &TfrmConfiguracao::btnTestarClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmConfiguracao::btnOKClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmConfiguracao::showEvent(QShowEvent* e)
{
    // The stored path is never shown.
    editServidor->clear();
    editArquivo->clear();
    editUsuario->clear();
    editSenha->clear();
    mostraCredenciais(m_dm.loginRecusado);
    // Pops one override cursor, so the dialog is not shown under a wait cursor set before it
    // opened.
    QApplication::restoreOverrideCursor();
    QDialog::showEvent(e);
}

// Splits the file into drive, folder and name and puts them back together. "D:\dados\qdx.fdb" with
// server "srv" gives drive "D:", folder "\dados\", name "qdx.fdb" and "srv:D:\dados\qdx.fdb";
// "qdx.fdb" with no server comes back as is. A drive with a parenthesis is cut back to its last
// backslash and the letter after the parenthesis is added: "\\srv\Dados (E)\a.fdb" gives
// "\\srv\E:\a.fdb".
QString TfrmConfiguracao::compoePath(const QString& servidor, const QString& arquivo)
{
    const QString& f = arquivo;
    QString drive;
    // The drive is either a letter with its colon or, for a UNC path, "\\host\share".
    if (f.size() >= 2 && f[1] == u':') {
        drive = f.left(2);
    } else if (f.startsWith(QStringLiteral("\\\\"))) {
        // \\server\share
        const qsizetype server = f.indexOf(u'\\', 2);
        if (server > 2) {
            const qsizetype share = f.indexOf(u'\\', server + 1);
            drive = share < 0 ? f : f.left(share);
        } else {
            drive = f;
        }
    }
    // Both backslash and colon split folder from name, so "D:a.fdb" gives folder "D:" and name
    // "a.fdb".
    const qsizetype lastSep = qMax(f.lastIndexOf(u'\\'), f.lastIndexOf(u':'));
    QString folder = lastSep < 0 ? QString() : f.left(lastSep + 1);
    // QString::remove drops every occurrence of the drive, leaving the folder relative to it.
    if (!drive.isEmpty())
        folder.remove(drive, Qt::CaseSensitive);
    const QString name = f.mid(lastSep + 1);
    QString letter;
    const qsizetype paren = drive.indexOf(u'(');
    if (paren >= 0) {
        letter = drive.mid(paren + 1, 1) + u':';
        while (!drive.isEmpty() && !drive.endsWith(u'\\'))
            drive.chop(1);
    }
    const QString path = drive + letter + folder + name;
    return servidor.isEmpty() ? path.trimmed() : (servidor + u':' + path).trimmed();
}

// Only names starting with a backslash change: "\\srv\dados\qdx.fdb" becomes the address of srv, a
// colon and "dados\qdx.fdb". Any other name, including "" from a cancelled dialog, is returned as
// is; a bare "\\" (no host) returns what is left after the backslashes.
QString TfrmConfiguracao::reescreveCaminhoRede(const QString& candidato,
                                               const std::function<QString(const QString&)>& resolve)
{
    if (!candidato.startsWith(u'\\'))
        return candidato;
    QString c = candidato;
    while (c.startsWith(u'\\'))
        c.remove(0, 1);
    const qsizetype sep = c.indexOf(u'\\');
    const QString host = sep < 0 ? c : c.left(sep);
    if (host.isEmpty())
        return c;
    return resolve(host) + u':' + (sep < 0 ? QString() : c.mid(sep + 1));
}

QString hostParaEndereco(const QString& host)
{
    return Plataforma::enderecoIPv4(host);
}

void TfrmConfiguracao::btnPesquisaClick()
{
    // A cancelled dialog returns "", which passes through unchanged and clears the field.
    editArquivo->setText(reescreveCaminhoRede(escolheArquivo(), hostParaEndereco));
}

void TfrmConfiguracao::mostraCredenciais(bool sim)
{
    m_credenciais->setVisible(sim);
}

void TfrmConfiguracao::btnTestarClick()
{
    const QString nome = compoePath(editServidor->text(), editArquivo->text());
    // Typed credentials count only when the panel is shown and the user name is not blank;
    // otherwise leCredenciais puts the stored ones back, undoing what an earlier attempt set.
    const bool comCredenciais = m_credenciais->isVisibleTo(this) && !editUsuario->text().trimmed().isEmpty();
    if (comCredenciais) {
        m_dm.IBDQDX.userName = editUsuario->text().trimmed();
        m_dm.IBDQDX.password = editSenha->text();
    } else {
        m_dm.leCredenciais();
    }
    if (!m_dm.tentaConectar(nome)) {
        Messages::show(this, {QStringLiteral("Configuração"),
                              QStringLiteral("Não foi possivel estabelecer a conexão com o servidor !\n\n")
                                  + m_dm.erroConexao,
                              QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
        // After a refused login the panel appears, so the next test can carry a user and password.
        if (m_dm.loginRecusado)
            mostraCredenciais(true);
        editServidor->setFocus();
        return;
    }
    Messages::show(this, {QStringLiteral("Configuração"), QStringLiteral("Conexão Efetuada com Sucesso !"),
                          QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok});
    IniFile ini(m_dm.iniPath);
    ini.load();
    ini.setValue(QStringLiteral("Dados"), QStringLiteral("path"), nome);
    // Credentials are written only when typed here; a test with the stored ones saves the path
    // alone.
    if (comCredenciais) {
        ini.setValue(QStringLiteral("Dados"), QStringLiteral("User"), m_dm.IBDQDX.userName);
        ini.setValue(QStringLiteral("Dados"), QStringLiteral("Password"), m_dm.IBDQDX.password);
    }
    // A failed save is only reported; the connection stands and the dialog still closes.
    if (!ini.save(comCredenciais))
        Messages::alerta(this, QStringLiteral("Não foi possível gravar o arquivo de configuração ") + m_dm.iniPath);
    accept();
}

void TfrmConfiguracao::btnOKClick()
{
    // Retries the stored path, not the fields: only a successful test saves a new one.
    m_dm.leCredenciais();
    // The result is not checked: the dialog closes either way, and the data module keeps its own
    // state of the attempt.
    m_dm.tentaConectar(m_dm.caminhoIni());
    accept();
}

// The lambda keeps dm by reference, so the data module must outlive it. Each call builds a fresh
// modal dialog on the stack, destroyed when exec() returns.
void TfrmConfiguracao::instala(TDM& dm)
{
    dm.mostraConfiguracao = [&dm] {
        TfrmConfiguracao dlg(dm);
        dlg.exec();
    };
}
