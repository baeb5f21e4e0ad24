/*
 * Loads an SQL script file, shows it, and runs it on the data module's write transaction through
 * fb::ScriptSql in time slices. btnLocalizaClick and carrega read the file into m_texto, which
 * btnExportarClick later runs; the memo may show only its start. Between slices the run flushes
 * the queued log lines, updates the progress bar, processes events and checks m_cancelar, which
 * Cancelar and reject set while m_executando is true. A cancel or an error rolls the transaction
 * back; mostraErro and mantidas tell what the script had already committed.
 */
#include "frmscripts_execucao.h"

#include "cursorespera.h"
#include "messages.h"
#include "scriptsql.h"
#include "tdm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

TfrmScripts_Execucao::TfrmScripts_Execucao(TDM& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowSystemMenuHint),
      m_dm(dm)
{
    setObjectName(QStringLiteral("frmScripts_Execucao"));
    setWindowTitle(QStringLiteral("Execução de Scripts"));
    setProperty("helpContext", 3);

    editScript = new QLineEdit(this);
    editScript->setObjectName(QStringLiteral("editScript"));
    editScript->setReadOnly(true);
    // Read-only and out of the Tab order; the file is only chosen through btnLocaliza.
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
    lblCodificacao = new QLabel(this);
    lblCodificacao->setObjectName(QStringLiteral("lblCodificacao"));
    lblTrecho = new QLabel(this);
    lblTrecho->setObjectName(QStringLiteral("lblTrecho"));
    lblTrecho->hide();
    auto* linhaCodificacao = new QHBoxLayout;
    linhaCodificacao->addWidget(lblCodificacao);
    linhaCodificacao->addStretch();
    linhaCodificacao->addWidget(lblTrecho);

    gbResultado = new QGroupBox(QStringLiteral("| Resultado |"), this);
    gbResultado->setObjectName(QStringLiteral("gbResultado"));
    memoResultado = new QPlainTextEdit(gbResultado);
    memoResultado->setObjectName(QStringLiteral("memoResultado"));
    memoResultado->setReadOnly(true);
    memoResultado->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo drops its oldest lines beyond LinhasRegistro, matching the trimming in
    // descarregaRegistro.
    memoResultado->setMaximumBlockCount(LinhasRegistro);
    auto* resultado = new QVBoxLayout(gbResultado);
    resultado->addWidget(memoResultado);

    pBotoes = new QWidget(this);
    pBotoes->setObjectName(QStringLiteral("pBotoes"));
    // pBotoes takes focus so memoScriptEnter has somewhere to move it from the memos.
    pBotoes->setFocusPolicy(Qt::StrongFocus);
    pbExecucao = new QProgressBar(pBotoes);
    pbExecucao->setObjectName(QStringLiteral("pbExecucao"));
    pbExecucao->hide();
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), pBotoes);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setFocusPolicy(Qt::ClickFocus);
    btnCancelar->hide();
    btnExportar = new QPushButton(QStringLiteral("Executar"), pBotoes);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    btnExportar->setFocusPolicy(Qt::ClickFocus);
    btnSair = new QPushButton(QStringLiteral("Sair"), pBotoes);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setFocusPolicy(Qt::ClickFocus);
    auto* botoes = new QHBoxLayout(pBotoes);
    botoes->addWidget(pbExecucao, 1);
    botoes->addWidget(btnCancelar);
    botoes->addStretch();
    botoes->addWidget(btnExportar);
    botoes->addWidget(btnSair);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(linhaArquivo);
    layout->addWidget(memoScript, 2);
    layout->addLayout(linhaCodificacao);
    layout->addWidget(gbResultado, 1);
    layout->addWidget(pBotoes);
    setFixedSize(640, 520);

    // Only an existing file can be chosen; a cancelled dialog gives "".
    OpenDialog1 = [this] {
        QFileDialog d(this, QStringLiteral("Localizar arquivos de script (SQL)"), QStringLiteral("C:"),
                      QStringLiteral("Arquivos de Script(*.sql);;Todos Arquivos(*.*)"));
        d.setDefaultSuffix(QStringLiteral("SQL"));
        d.setFileMode(QFileDialog::ExistingFile);
        return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
    };

    // The filters turn a FocusIn on either memo into memoScriptEnter.
    memoScript->installEventFilter(this);
    memoResultado->installEventFilter(this);
    connect(btnLocaliza, &QPushButton::clicked, this, &TfrmScripts_Execucao::btnLocalizaClick);
    connect(btnExportar, &QPushButton::clicked, this, &TfrmScripts_Execucao::btnExportarClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // Only sets the flag; the run loop sees it at the end of the current slice.
    connect(btnCancelar, &QPushButton::clicked, this, [this] { m_cancelar = true; });
}

void TfrmScripts_Execucao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    CursorEspera::libera();
}

bool TfrmScripts_Execucao::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && (o == memoScript || o == memoResultado))
        memoScriptEnter();
    return QDialog::eventFilter(o, e);
}

// The memos are never focused.
void TfrmScripts_Execucao::memoScriptEnter()
{
    pBotoes->setFocus();
}

void TfrmScripts_Execucao::reject()
{
    if (m_executando)
        m_cancelar = true;
    else
        QDialog::reject();
}

void TfrmScripts_Execucao::btnLocalizaClick()
{
    const QString nome = OpenDialog1();
    if (nome.isEmpty())
        return;
    editScript->setText(nome);
    // The test is case-sensitive, so "SCRIPT.SQL" is refused. The name stays in the field, and
    // btnExportarClick's same test also refuses it.
    if (!nome.contains(QStringLiteral(".sql"))) {
        Messages::informa(this, QStringLiteral("Informe o Nome do Arquivo de Script."));
        editScript->setFocus();
        return;
    }
    memoScript->clear();
    memoResultado->clear();
    carrega(nome);
    pBotoes->setFocus();
}

// Reads the file into m_texto and shows it: whole, or up to the line that ends within
// MostraAte characters (a 16 MB script laid out whole took 70 MB and over a second, more
// than running it). A file that is not text is refused and leaves the window with no script.
void TfrmScripts_Execucao::carrega(const QString& nome)
{
    // Cleared first, so a file that fails to read leaves nothing to run.
    m_texto.clear();
    lblCodificacao->clear();
    lblTrecho->hide();
    CursorEspera espera;
    fb::ArquivoScript arquivo;
    try {
        arquivo = fb::leScript(nome);
    } catch (const fb::Error& e) {
        // The wait cursor is released before the alert, since the guard above lives until the
        // return.
        CursorEspera::libera();
        editScript->clear();
        Messages::alerta(this, e.text() + QStringLiteral("\nO script não foi carregado."));
        return;
    }
    m_texto = std::move(arquivo.texto);
    lblCodificacao->setText(QStringLiteral("Codificação: ") + arquivo.codificacao);
    if (m_texto.size() <= MostraAte) {
        memoScript->setPlainText(m_texto);
        return;
    }
    // Cuts after the last newline before MostraAte: with MostraAte 10, "ab\ncd\nefghijkl" shows
    // "ab\ncd\n". With no newline in that span, lastIndexOf gives -1, corte is 0 and the cut falls
    // at MostraAte, mid-line.
    const qsizetype corte = m_texto.lastIndexOf(u'\n', MostraAte - 1) + 1;
    const QStringView mostrado = QStringView(m_texto).left(corte > 0 ? corte : MostraAte);
    memoScript->setPlainText(mostrado.toString());
    const QLocale l;
    // Newlines plus one for a last line without one: "a\nb" and "a\nb\n" both count 2.
    const qsizetype linhas = QStringView(m_texto).count(u'\n') + (m_texto.endsWith(u'\n') ? 0 : 1);
    lblTrecho->setText(
        QStringLiteral("Arquivo grande: mostradas as primeiras %1 de %2 linhas; executa o arquivo inteiro.")
            .arg(l.toString(mostrado.count(u'\n')), l.toString(linhas)));
    lblTrecho->show();
}

// Called by the script for each statement; lines are queued and reach the memo only at the end of
// a slice.
void TfrmScripts_Execucao::IBScriptParse(const QString& instrucao)
{
    m_registro << QStringLiteral("Executando: ") + instrucao;
}

// The log lines of the last slice go to the memo at once, of which it keeps the last
// LinhasRegistro.
void TfrmScripts_Execucao::descarregaRegistro()
{
    if (m_registro.isEmpty())
        return;
    // Counts every line, even those dropped below, so the end of a run can tell that the memo
    // shows only the last ones.
    m_linhasRegistradas += m_registro.size();
    // With LinhasRegistro + 200 lines queued in one slice, the first 200 are dropped before the
    // join.
    if (m_registro.size() > LinhasRegistro)
        m_registro.remove(0, m_registro.size() - LinhasRegistro);
    // One append per slice rather than one per statement keeps the memo's layout work small.
    memoResultado->appendPlainText(m_registro.join(u'\n'));
    m_registro.clear();
}

// While a script runs only Cancelar works; closing the window cancels too.
void TfrmScripts_Execucao::emExecucao(bool sim)
{
    // m_cancelar is reset at both start and end, so a click left over from one run cannot cancel
    // the next.
    m_executando = sim;
    m_cancelar = false;
    btnLocaliza->setEnabled(!sim);
    btnExportar->setEnabled(!sim);
    btnSair->setEnabled(!sim);
    pbExecucao->setVisible(sim);
    btnCancelar->setVisible(sim);
    if (sim) {
        // The bar starts in percent while the script is checked; mostraAndamento switches it to a
        // statement count later.
        pbExecucao->setRange(0, 100);
        pbExecucao->setValue(0);
        pbExecucao->setFormat(QStringLiteral("Conferindo o script: %p%"));
    }
}

// At the end the commit follows: one call that cannot be cut in slices, in which Firebird
// writes the transaction's pages (seconds after 300 000 inserts on a busy disk).
void TfrmScripts_Execucao::mostraAndamento(const fb::ScriptSql& script, bool fim)
{
    if (fim) {
        pbExecucao->setValue(pbExecucao->maximum());
        pbExecucao->setFormat(QStringLiteral("Gravando no banco de dados..."));
        return;
    }
    if (!script.conferido()) {
        pbExecucao->setValue(script.percentualConferido());
        return;
    }
    // The format doubles as a flag: the first call after checking switches it and sets the range
    // to the statement total once. emExecucao sets the percent format again at each start, so each
    // run gets its own range.
    static const QString contagem = QStringLiteral("%v de %m instruções");
    if (pbExecucao->format() != contagem) {
        pbExecucao->setFormat(contagem);
        pbExecucao->setRange(0, int(script.total()));
    }
    pbExecucao->setValue(int(script.executadas()));
}

namespace {

// What a rollback leaves: the statements the script itself committed.
QString mantidas(const fb::ScriptSql& script)
{
    // Empty when the script committed nothing, which lets the callers say nothing was changed.
    if (script.confirmadas() == 0)
        return QString();
    return QStringLiteral("As instruções até a linha %1 foram confirmadas pelo script (COMMIT, ou DDL com AUTODDL "
                          "ligado) e permanecem no banco; as seguintes foram desfeitas.")
        .arg(script.linhaConfirmada());
}

} // namespace

void TfrmScripts_Execucao::mostraErro(const fb::ScriptSql& script, const QString& erro)
{
    // Queued log lines and the memo are discarded, so the error is all the memo shows.
    m_registro.clear();
    memoResultado->clear();
    QPalette p = memoResultado->palette();
    p.setColor(QPalette::Text, Qt::red);
    memoResultado->setPalette(p);
    QFont f = memoResultado->font();
    f.setBold(true);
    memoResultado->setFont(f);
    memoResultado->appendPlainText(QStringLiteral("Ocorreu o seguinte erro: "));
    memoResultado->appendPlainText(erro);
    // The statement's line is given only once the script has been checked.
    if (script.conferido())
        memoResultado->appendPlainText(QStringLiteral("Na instrução da linha %1.").arg(script.atual().linha));
    if (const QString m = mantidas(script); !m.isEmpty())
        memoResultado->appendPlainText(m);
    memoResultado->appendPlainText(QString());
    memoResultado->appendPlainText(QStringLiteral("Execução do Script ABORTADA !!"));
}

void TfrmScripts_Execucao::btnExportarClick()
{
    // The same test as in btnLocalizaClick, so a refused name cannot be run.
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
    m_linhasRegistradas = 0;
    // A script changes the database: it runs on the write transaction, as every write does.
    fb::Transaction& tr = m_dm.IBTQDXGeral;
    // The script runs on tr, so the commit or rollback below covers its statements.
    fb::ScriptSql IBScript(tr);
    IBScript.aoAnalisar = [this](const QString& s) { IBScriptParse(s); };
    emExecucao(true);
    // The guard restores the buttons on every exit: success, cancel and error.
    const auto fim = qScopeGuard([this] { emExecucao(false); });
    try {
        // Order matters: the transaction starts, then inicia takes the whole text, then passo
        // advances it.
        tr.start();
        IBScript.inicia(m_texto);
        QElapsedTimer fatia;
        fatia.start();
        // passo returns whether work is left. A slice ends after FatiaMs or at the end of the
        // script, and only then are the log, the bar, events and the cancel flag handled; the last
        // slice is checked too, so a cancel clicked then still rolls back instead of committing.
        for (bool mais = true; mais;) {
            mais = IBScript.passo();
            if (mais && fatia.elapsed() < FatiaMs)
                continue;
            descarregaRegistro();
            mostraAndamento(IBScript, !mais);
            QCoreApplication::processEvents();
            fatia.restart();
            if (m_cancelar) {
                // Undoes all the script has not committed itself; mantidas tells whether anything
                // remains.
                tr.rollback();
                const QString m = mantidas(IBScript);
                memoResultado->appendPlainText(
                    IBScript.conferido()
                        ? QStringLiteral("** Execução cancelada após %1 de %2 instruções. **")
                              .arg(QLocale().toString(IBScript.executadas()), QLocale().toString(IBScript.total()))
                        : QStringLiteral("** Execução cancelada ao conferir o script. **"));
                memoResultado->appendPlainText(m.isEmpty() ? QStringLiteral("Nada foi alterado no banco.") : m);
                return;
            }
        }
        tr.commit();
        // The note appears only when more lines were logged than the memo keeps.
        if (m_linhasRegistradas > LinhasRegistro)
            memoResultado->appendPlainText(QStringLiteral("(%1 instruções executadas; o registro mostra as últimas.)")
                                               .arg(QLocale().toString(IBScript.executadas())));
        memoResultado->appendPlainText(QStringLiteral("** Script Executado com sucesso. **"));
    } catch (const fb::Error& e) {
        // Any fb::Error from start, inicia, passo or commit lands here and rolls the transaction
        // back.
        tr.rollback();
        mostraErro(IBScript, e.text());
    }
}
