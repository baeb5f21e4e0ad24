/*
 * Backs up or restores the connected database through CopiaSeguranca in one dialog, whose mode is
 * read from Tag each time it is shown (1 backup, anything else restore). showEvent sets the texts
 * for the mode and fills empty fields through preenche; the action button then goes through
 * btnBackupClick, valida and, for a backup, checks on the destination, before executa runs the
 * service. While it runs, the service's lines reach editDados through acrescenta, and m_ocupado,
 * set by ocupado, keeps closeEvent and reject from ending the window. Tag must be set before show,
 * since the texts and the default destination depend on it.
 */
#include "frmbackuprestore.h"

#include "copiaseguranca.h"
#include "cursorespera.h"
#include "messages.h"
#include "tdm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

TfrmBackupRestore::TfrmBackupRestore(TDM& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowSystemMenuHint),
      m_dm(dm)
{
    setObjectName(QStringLiteral("frmBackupRestore"));
    setProperty("helpContext", 3);

    lblTitulo = new QLabel(this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblTitulo->setAutoFillBackground(true);
    lblTitulo->setStyleSheet(
        QStringLiteral("background-color: #000080; color: white; font-weight: bold; padding: 6px;"));

    pLocalizacao = new QWidget(this);
    pLocalizacao->setObjectName(QStringLiteral("pLocalizacao"));
    editArquivo = new QLineEdit(pLocalizacao);
    editArquivo->setObjectName(QStringLiteral("editArquivo"));
    editArquivo->setMinimumWidth(380);
    btnLocaliza = new QPushButton(pLocalizacao);
    btnLocaliza->setObjectName(QStringLiteral("btnLocaliza"));
    btnLocaliza->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    editDestino = new QLineEdit(pLocalizacao);
    editDestino->setObjectName(QStringLiteral("editDestino"));
    btnDestino = new QPushButton(pLocalizacao);
    btnDestino->setObjectName(QStringLiteral("btnDestino"));
    btnDestino->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    auto* grid = new QGridLayout(pLocalizacao);
    grid->addWidget(new QLabel(QStringLiteral("Arquivo de Dados"), pLocalizacao), 0, 0, 1, 2);
    grid->addWidget(editArquivo, 1, 0);
    grid->addWidget(btnLocaliza, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Arquivo de Backup"), pLocalizacao), 2, 0, 1, 2);
    grid->addWidget(editDestino, 3, 0);
    grid->addWidget(btnDestino, 3, 1);

    editDados = new QPlainTextEdit(this);
    editDados->setObjectName(QStringLiteral("editDados"));
    editDados->setReadOnly(true);
    editDados->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    editDados->setStyleSheet(QStringLiteral("background-color: #c0c0c0;"));
    editDados->setMinimumHeight(240);

    btnBackup = new QPushButton(this);
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    btnSair = new QPushButton(QStringLiteral("&Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnBackup);
    botoes->addWidget(btnSair);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(pLocalizacao);
    layout->addWidget(editDados, 1);
    layout->addLayout(botoes);
    // The fixed size fits the layout; editDados takes any spare height through its stretch of 1.
    setFixedSize(520, 460);

    // Kept as callables so the click handlers can be driven without real file dialogs; both start
    // in C:.
    OpenDialog1 = [this] {
        return QFileDialog::getOpenFileName(
            this, QString(), QStringLiteral("C:"),
            QStringLiteral("Arquivos de Dados(*.FDB);;Arquivos de Backup(*.FBK);;Todos Arquivos(*.*)"));
    };
    SaveDialog1 = [this] {
        return QFileDialog::getSaveFileName(
            this, QString(), QStringLiteral("C:"),
            QStringLiteral("Arquivos de Backup(*.FBK);;Arquivos de Dados(*.FDB);;Todos Arquivos(*.*)"));
    };

    connect(btnLocaliza, &QPushButton::clicked, this, &TfrmBackupRestore::btnLocalizaClick);
    connect(btnDestino, &QPushButton::clicked, this, &TfrmBackupRestore::btnDestinoClick);
    connect(btnBackup, &QPushButton::clicked, this, &TfrmBackupRestore::btnBackupClick);
    // Sair goes through the overridden reject, so it does nothing while a service runs even if it
    // were enabled.
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmBackupRestore::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous()) // back from minimized: nothing to say again
        return;
    // Read here on every non-spontaneous show, so a Tag changed between two exec() calls takes
    // effect at the next show.
    const bool backup = Tag == 1;
    setWindowTitle(backup ? QStringLiteral("QDX - Backup") : QStringLiteral("QDX - Restaura"));
    lblTitulo->setText(backup ? QStringLiteral(" Backup da Base de Dados - QDX")
                              : QStringLiteral(" Restauração da Base de Dados - QDX"));
    btnBackup->setText(backup ? QStringLiteral("Backup") : QStringLiteral("Restaura"));
    // preenche only fills empty fields, so a reopened dialog keeps what the user typed before.
    preenche();
    Messages::show(this, {QStringLiteral("ATENÇÃO"),
                          QStringLiteral("Esta operação deve ser realizada apenas na máquina SERVIDORA.\n"
                                         "Encerre a execução da QDX nas estações."),
                          QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
    CursorEspera::libera();
}

// The connected database, and its backup of today (on a restore, the newest backup in
// that folder); what the user typed stays.
void TfrmBackupRestore::preenche()
{
    // An empty database name (not connected) leaves both fields as they are.
    const QString banco = m_dm.IBDQDX.databaseName;
    // A lambda so the folder listing for a restore runs only when the destination field is empty.
    const auto copia = [&] {
        const QString padrao = CopiaSeguranca::backupPadrao(banco);
        if (Tag == 1)
            return padrao;
        // Sorted by QDir::Time, newest first, so first() is the newest backup; both letter cases
        // of the extension are listed. No backup there gives "" and the field stays empty.
        const QFileInfoList copias = QFileInfo(padrao).dir().entryInfoList({QStringLiteral("*.FBK"),
                                                                            QStringLiteral("*.fbk")},
                                                                           QDir::Files, QDir::Time);
        return copias.isEmpty() ? QString() : copias.first().filePath();
    };
    if (!banco.isEmpty() && editArquivo->text().isEmpty())
        editArquivo->setText(banco);
    if (!banco.isEmpty() && editDestino->text().isEmpty())
        editDestino->setText(copia());
    // what a cancelled file dialog leaves
    if (m_ultimoBanco.isEmpty())
        m_ultimoBanco = editArquivo->text();
    // Seeding these means a cancelled file dialog puts back the filled value instead of clearing
    // the field.
    if (m_ultimoBackup.isEmpty())
        m_ultimoBackup = editDestino->text();
}

// While a service runs, neither the close box nor Esc ends the window.
void TfrmBackupRestore::closeEvent(QCloseEvent* e)
{
    // Ignoring the event keeps the window open; the close box is tried again once the service
    // ends.
    if (m_ocupado)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

void TfrmBackupRestore::reject()
{
    // Esc and the Sair button also end up here, so while busy neither does anything.
    if (!m_ocupado)
        QDialog::reject();
}

void TfrmBackupRestore::btnLocalizaClick()
{
    // A cancelled dialog returns "", so the last chosen (or filled) file goes back into the field.
    if (const QString nome = OpenDialog1(); !nome.isEmpty())
        m_ultimoBanco = nome;
    editArquivo->setText(m_ultimoBanco);
    editDestino->setFocus();
}

void TfrmBackupRestore::btnDestinoClick()
{
    if (const QString nome = SaveDialog1(); !nome.isEmpty())
        m_ultimoBackup = nome;
    editDestino->setText(m_ultimoBackup);
    // A name without any dot gets the extension: "C:/dados/copia" becomes "C:/dados/copia.FBK".
    // Any dot, even in a folder name, leaves it as typed. m_ultimoBackup keeps the name without
    // the suffix.
    if (!m_ultimoBackup.isEmpty() && !m_ultimoBackup.contains(u'.')) {
        editDestino->setText(m_ultimoBackup + QStringLiteral(".FBK"));
        btnBackup->setFocus();
    }
}

// Checks in field order and focuses the first bad field. The extension test is a case-blind
// substring, so "banco.fdb" passes. The log is cleared only when all checks pass, so after a
// refusal the previous run's lines stay.
bool TfrmBackupRestore::valida()
{
    if (editArquivo->text().isEmpty()) {
        Messages::informa(this, QStringLiteral("Informe o Banco de Dados."));
        editArquivo->setFocus();
        return false;
    }
    if (!editArquivo->text().toUpper().contains(QStringLiteral(".FDB"))) {
        Messages::informa(this, QStringLiteral("Arquivo Inválido(Extensão deve ser .FDB)."));
        editArquivo->setFocus();
        return false;
    }
    if (editDestino->text().isEmpty()) {
        Messages::informa(this, QStringLiteral("Informe o Arquivo de Backup."));
        editDestino->setFocus();
        return false;
    }
    editDados->clear();
    return true;
}

// The destination checks apply to a backup only; a restore goes straight to executa with the two
// fields.
void TfrmBackupRestore::btnBackupClick()
{
    if (!valida())
        return;
    const bool backup = Tag == 1;
    if (backup) {
        CopiaSeguranca copia(m_dm);
        // A non-empty text is the refusal's reason and is shown as is.
        if (const QString recusa = copia.recusaArquivo(editDestino->text()); !recusa.isEmpty()) {
            Messages::informa(this, recusa);
            editDestino->setFocus();
            return;
        }
        if (copia.ehBanco(editDestino->text())) {
            Messages::informa(this, QStringLiteral(
                                        "O Arquivo de Backup informado é um banco de dados. Informe outro arquivo."));
            editDestino->setFocus();
            return;
        }
        // Declining the overwrite returns with nothing started.
        if (copia.existe(editDestino->text())
            && !Messages::confirma(this, QStringLiteral("O Arquivo de Backup %1 já existe.\nDeseja substituí-lo?")
                                             .arg(editDestino->text()))) {
            editDestino->setFocus();
            return;
        }
    }
    executa(backup);
}

void TfrmBackupRestore::acrescenta(const QString& linha)
{
    editDados->appendPlainText(linha);
    // The window repaints while the service runs; the user's input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The optional holds the wait cursor: emplace shows it for the whole service and reset ends it.
void TfrmBackupRestore::ocupado(bool sim)
{
    m_ocupado = sim;
    btnBackup->setEnabled(!sim);
    btnSair->setEnabled(!sim);
    if (sim)
        m_espera.emplace();
    else
        m_espera.reset();
}

void TfrmBackupRestore::executa(bool backup)
{
    ocupado(true);
    // The guard clears the busy state on any exit, including an exception that is not an
    // fb::Error.
    auto fim = qScopeGuard([this] { ocupado(false); });
    CopiaSeguranca copia(m_dm);
    copia.linha = [this](const QString& l) { acrescenta(l); };
    try {
        if (backup)
            copia.backup(editArquivo->text(), editDestino->text());
        else
            copia.restaura(editDestino->text(), editArquivo->text());
    } catch (const fb::Error& e) {
        // The lines tell how far the service got, then Firebird's own text; the last one
        // says what happened and what to do.
        const QString frase = CopiaSeguranca::explica(e, editDestino->text(), backup);
        editDados->appendPlainText(e.text());
        editDados->appendPlainText(frase);
        // The guard is dismissed and the busy state cleared first, so the error box comes with the
        // buttons enabled and the normal cursor. The dialog stays open with the log.
        fim.dismiss();
        ocupado(false);
        Messages::show(this,
                       {QStringLiteral("ERRO"),
                        (backup ? QStringLiteral("Erro no BackUp.\n\n") : QStringLiteral("Erro na Restauração.\n\n"))
                            + frase,
                        QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
        return;
    }
    fim.dismiss();
    ocupado(false);
    Messages::informa(this, backup ? QStringLiteral("BackUp Finalizado.") : QStringLiteral("Restauração Finalizada."));
    // After a finished service, an open IBTQDX transaction is committed, or rolled back when the
    // commit throws, before the dialog closes as accepted.
    if (m_dm.IBTQDX.active()) {
        try {
            m_dm.IBTQDX.commit();
        } catch (const fb::Error&) {
            m_dm.IBTQDX.rollback();
        }
    }
    accept();
}
