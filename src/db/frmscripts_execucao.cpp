/*
 * A dialog that loads an SQL file, shows its text read-only and, after a Yes/No warning, runs that
 * text on the database module's IBTQDXGeral transaction through fb::ScriptSql. The path is
 * btnLocalizaClick, which fills editScript and memoScript through the replaceable OpenDialog1,
 * then btnExportarClick, which takes the text from memoScript rather than rereading the file.
 * ScriptSql's aoAnalisar callback feeds each statement to IBScriptParse before it runs, so
 * memoResultado shows progress. The outcome ends with a commit and a success line, or with a
 * rollback and the error in red bold. An event filter keeps both memos from ever holding focus.
 */
#include "frmscripts_execucao.h"

#include "cursorespera.h"
#include "messages.h"
#include "scriptsql.h"
#include "tdm.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmScripts_Execucao::TfrmScripts_Execucao(TDM& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      m_dm(dm)
{
    setObjectName(QStringLiteral("frmScripts_Execucao"));
    setWindowTitle(QStringLiteral("Execução de Scripts"));
    setProperty("helpContext", 3);

    editScript = new QLineEdit(this);
    editScript->setObjectName(QStringLiteral("editScript"));
    editScript->setReadOnly(true);
    editScript->setFocusPolicy(Qt::ClickFocus);
    btnLocaliza = new QPushButton(this);
    btnLocaliza->setObjectName(QStringLiteral("btnLocaliza"));
    btnLocaliza->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    auto* linhaArquivo = new QHBoxLayout;
    linhaArquivo->addWidget(new QLabel(QStringLiteral("Arquivo"), this));
    linhaArquivo->addWidget(editScript, 1);
    linhaArquivo->addWidget(btnLocaliza);

    memoScript = new QPlainTextEdit(this);
    memoScript->setObjectName(QStringLiteral("memoScript"));
    memoScript->setReadOnly(true);
    memoScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoScript->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoScript->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    gbResultado = new QGroupBox(QStringLiteral("| Resultado |"), this);
    gbResultado->setObjectName(QStringLiteral("gbResultado"));
    memoResultado = new QPlainTextEdit(gbResultado);
    memoResultado->setObjectName(QStringLiteral("memoResultado"));
    memoResultado->setReadOnly(true);
    memoResultado->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* resultado = new QVBoxLayout(gbResultado);
    resultado->addWidget(memoResultado);

    pBotoes = new QWidget(this);
    pBotoes->setObjectName(QStringLiteral("pBotoes"));
    pBotoes->setFocusPolicy(Qt::StrongFocus);
    btnExportar = new QPushButton(QStringLiteral("Executar"), pBotoes);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    btnExportar->setFocusPolicy(Qt::ClickFocus);
    btnSair = new QPushButton(QStringLiteral("Sair"), pBotoes);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setFocusPolicy(Qt::ClickFocus);
    auto* botoes = new QHBoxLayout(pBotoes);
    botoes->addStretch();
    botoes->addWidget(btnExportar);
    botoes->addWidget(btnSair);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(linhaArquivo);
    layout->addWidget(memoScript, 2);
    layout->addWidget(gbResultado, 1);
    layout->addWidget(pBotoes);
    setFixedSize(640, 520);

    // The dialog accepts only an existing file. value(0) yields an empty string both on Cancel and
    // when no file is selected, and that is the signal btnLocalizaClick checks.
    OpenDialog1 = [this] {
        QFileDialog d(this, QStringLiteral("Localizar arquivos de script (SQL)"), QStringLiteral("C:"),
                      QStringLiteral("Arquivos de Script(*.sql);;Todos Arquivos(*.*)"));
        d.setDefaultSuffix(QStringLiteral("SQL"));
        d.setFileMode(QFileDialog::ExistingFile);
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    };

    // Both memos report their events here, so eventFilter sees every FocusIn on them.
    memoScript->installEventFilter(this);
    memoResultado->installEventFilter(this);
    connect(btnLocaliza, &QPushButton::clicked, this, &TfrmScripts_Execucao::btnLocalizaClick);
    connect(btnExportar, &QPushButton::clicked, this, &TfrmScripts_Execucao::btnExportarClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmScripts_Execucao::showEvent(QShowEvent* e)
{
    // The base class runs first, so the dialog is on screen before CursorEspera::libera is called.
    QDialog::showEvent(e);
    CursorEspera::libera();
}

bool TfrmScripts_Execucao::eventFilter(QObject* o, QEvent* e)
{
    // The focus is moved to pBotoes, but the event still goes on to the base class, so this filter
    // never swallows it.
    if (e->type() == QEvent::FocusIn && (o == memoScript || o == memoResultado))
        memoScriptEnter();
    return QDialog::eventFilter(o, e);
}

// The memos are never focused.
void TfrmScripts_Execucao::memoScriptEnter()
{
    pBotoes->setFocus();
}

void TfrmScripts_Execucao::btnLocalizaClick()
{
    const QString nome = OpenDialog1();
    if (nome.isEmpty())
        return;
    // The chosen name is shown even when it is refused below, which is why btnExportarClick checks
    // the name again.
    editScript->setText(nome);
    // This is a substring test anywhere in the path, not an extension check.
    if (!nome.contains(QStringLiteral(".sql"))) {
        Messages::informa(this, QStringLiteral("Informe o Nome do Arquivo de Script."));
        editScript->setFocus();
        return;
    }
    // Both memos are cleared first, so a file that cannot be opened leaves an empty script.
    // Running an empty script yields no statements and only the commit.
    memoScript->clear();
    memoResultado->clear();
    QFile f(nome);
    if (f.open(QIODevice::ReadOnly))
        memoScript->setPlainText(QString::fromUtf8(f.readAll()));
    pBotoes->setFocus();
}

void TfrmScripts_Execucao::IBScriptParse(const QString& instrucao)
{
    memoResultado->appendPlainText(QStringLiteral("Executando: ") + instrucao);
}

void TfrmScripts_Execucao::btnExportarClick()
{
    // An empty name or one without ".sql" stops here, before the confirmation box is shown.
    if (editScript->text().isEmpty() || !editScript->text().contains(QStringLiteral(".sql"))) {
        Messages::informa(this, QStringLiteral("Informe o Nome do Arquivo de Script."));
        editScript->setFocus();
        return;
    }
    QCoreApplication::processEvents();
    const auto r = Messages::show(this, {QStringLiteral("ALERTA"),
                                         QStringLiteral("Confirma Execução do Script?\nEsta Operação é IRREVERSÍVEL."),
                                         QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No});
    if (r != QMessageBox::Yes)
        return;
    memoResultado->clear();
    // A script changes the database: it runs on the write transaction, as every write does.
    fb::Transaction& tr = m_dm.IBTQDXGeral;
    // IBScript uses tr by reference and runs each statement on it.
    fb::ScriptSql IBScript(tr);
    IBScript.aoAnalisar = [this](const QString& s) { IBScriptParse(s); };
    try {
        // ScriptSql may commit inside the run (a COMMIT statement, or DDL with AUTODDL on). This
        // commit covers whatever is still open at the end.
        tr.start();
        IBScript.executa(memoScript->toPlainText());
        tr.commit();
        memoResultado->appendPlainText(QStringLiteral("** Script Executado com sucesso. **"));
    } catch (const fb::Error& e) {
        // Only work since the script's last inner commit is undone. For example, in "create table
        // T ...; insert ...; bad;", with AUTODDL on, table T stays while the insert is rolled
        // back.
        tr.rollback();
        // The statements logged so far are wiped, so only the error message remains.
        memoResultado->clear();
        QPalette p = memoResultado->palette();
        p.setColor(QPalette::Text, Qt::red);
        memoResultado->setPalette(p);
        QFont f = memoResultado->font();
        f.setBold(true);
        memoResultado->setFont(f);
        for (const QString& l : {QStringLiteral("Ocorreu o seguinte erro: "), e.text(), QString(),
                                 QStringLiteral("Execução do Script ABORTADA !!")})
            memoResultado->appendPlainText(l);
    }
}
