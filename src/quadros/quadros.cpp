/*
 * Runs the workbench window. The constructor creates one tab for each Quadro, connects each tab's
 * signals to the window's reload, print, export and import, and adds the shortcuts that move
 * between tabs. Every tab reads through the one query m_qryQ: carregaAba points it at a tab's
 * SELECT with the work's ID, attaches only that tab's grid and reopens it. qryQAfterScroll keeps
 * the caption and the tab in step with the current row. A tab change or a close is refused while
 * any tab is being edited, and the first load waits for the first show.
 */
#include "quadros.h"

#include "abaquadro.h"
#include "cursorespera.h"
#include "dataimpressao.h"
#include "importaplanilha.h"
#include "memorialaba.h"
#include "messages.h"
#include "pastadaobra.h"
#include "quadro1aba.h"
#include "quadro2aba.h"
#include "quadro3aba.h"
#include "quadro4aaba.h"
#include "quadro4baba.h"
#include "quadro5aba.h"
#include "reportsource.h"
#include "resumoareasaba.h"
#include "tdm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Both the tab-change guard and the close guard show this message.
const QString GuardaEdicao = QStringLiteral("Grave ou Cancele as alterações antes de mudar/sair dos Quadros da NBR.");

} // namespace

TfQuadros::TfQuadros(TDM& dm, fb::Query& qryObras, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_qryObras(qryObras), m_qryQ(dm.IBTQDX)
{
    setObjectName(QStringLiteral("fQuadros"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Quadros"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(792, 572);
    setWindowState(Qt::WindowMaximized);
    m_qryQ.setObjectName(QStringLiteral("qryQ"));
    m_qryQ.setSql(QStringLiteral("select * from quadro1"));

    pcQuadros = new QTabWidget(this);
    pcQuadros->setObjectName(QStringLiteral("pcQuadros"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pcQuadros);

    // The ID is read once here. Quadro3Aba and Quadro5Aba receive it with dm and m_qryQ directly,
    // while the other tabs reach everything through the BancadaQuadros interface.
    const qint64 id = idObra();
    for (Quadro indice : TodosQuadros) {
        AbaQuadro* a = nullptr;
        switch (indice) {
        case Quadro::I: a = new Quadro1Aba(*this); break;
        case Quadro::II: a = new Quadro2Aba(*this); break;
        case Quadro::III: a = new Quadro3Aba(dm, m_qryQ, id); break;
        case Quadro::IVA: a = new Quadro4AAba(*this); break;
        case Quadro::IVB:
        case Quadro::IVB1: a = new Quadro4BAba(*this, indice); break;
        case Quadro::V: a = new Quadro5Aba(dm, m_qryQ, id); break;
        case Quadro::VI:
        case Quadro::VII:
        case Quadro::VIII: a = new MemorialAba(*this, indice); break;
        case Quadro::ResumoAreas: a = new ResumoAreasAba(*this); break;
        }
        const InfoQuadro& info = Registro::info(indice);
        a->setObjectName(info.pagina);
        // The help context is also set on the tab's grid, when the tab has one, so that the grid
        // carries the same context as its page.
        if (info.contextoAjuda) {
            a->setProperty("helpContext", info.contextoAjuda);
            if (DataGrid* g = a->grade())
                g->setProperty("helpContext", info.contextoAjuda);
        }
        pcQuadros->addTab(a, info.titulo);
        // The tab is told it is loaded only when m_qryQ reopened. After a failure the tab is left
        // as it was.
        connect(a, &AbaQuadro::recarregar, this, [this, a] {
            if (recarrega())
                a->carregada();
        });
        connect(a, &AbaQuadro::imprimir, this, &TfQuadros::btnImprimeQ1Click);
        connect(a, &AbaQuadro::exportar, this, &TfQuadros::exporta);
        connect(a, &AbaQuadro::importar, this, &TfQuadros::importa);
        // m_abas is indexed by page position, through pagina(indice), and not by the enum's value.
        m_abas[pagina(indice)] = a;
    }
    // Back on the database after a lost connection: the active tab reads its rows again
    // (a tab being edited keeps what was typed).
    connect(&dm, &TDM::reconectado, this, [this] {
        const Quadro indice = abaAtiva();
        // Only the active tab is considered, and the reload is skipped while that tab is being
        // edited.
        if (!m_abas[pagina(indice)]->emEdicao())
            carregaAba(indice);
    });

    connect(&m_qryQ, &fb::Query::afterScroll, this, &TfQuadros::qryQAfterScroll);
    connect(pcQuadros, &QTabWidget::currentChanged, this, [this](int i) { pcQuadrosChange(i); });
    // The grids keep their own keys, and the tab bar hears Ctrl+Tab only from its pages'
    // fields: the window takes these keys first.
    const struct {
        // Ctrl+Shift+Tab is listed twice because Qt may report Shift+Tab as Key_Backtab.
        QKeyCombination tecla;
        int passo;
    } Teclas[] = {{Qt::CTRL | Qt::Key_Tab, 1},
                  {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
                  {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
                  {Qt::CTRL | Qt::Key_PageDown, 1},
                  {Qt::CTRL | Qt::Key_PageUp, -1}};
    for (const auto& t : Teclas)
        connect(new QShortcut(QKeySequence(t.tecla), this), &QShortcut::activated, this,
                [this, passo = t.passo] { mudaAbaPeloTeclado(passo); });
    // The export shortcut always exports the active tab as it is shown.
    connect(new QShortcut(AbaQuadro::teclaExporta(), this), &QShortcut::activated, this,
            [this] { exporta(AbaQuadro::Exportacao::ComoMostrada); });
}

// m_qryQ is a member and is destroyed before the QDialog base deletes its child widgets. Deleting
// the tab widget here ensures that no grid still points at a query that has already been
// destroyed.
TfQuadros::~TfQuadros()
{
    // The tabs (and their grids) go before qryQ.
    delete pcQuadros;
}

qint64 TfQuadros::idObra() const
{
    // Read from qryObras on every call, so the result is right only while the works window keeps
    // its row.
    return m_qryObras.field(QStringLiteral("ID")).toLongLong();
}

void TfQuadros::leTipoCalculoGravado()
{
    // While the connection is down, the value in memory is left unchanged.
    if (!m_dm.IBDQDX.connected())
        return;
    try {
        // A separate query, so reading this value does not move or close m_qryQ.
        fb::Query q(m_dm.IBTQDX);
        q.setSql(QStringLiteral("select TIPO_CALCULO from OBRAS where ID=:ID"));
        q.setParam(QStringLiteral("ID"), idObra());
        q.open();
        // When the work has no row in OBRAS, m_tipoCalculo is left as it was.
        if (!q.isEmpty())
            m_tipoCalculo = q.field(QStringLiteral("TIPO_CALCULO")).toString();
    } catch (const fb::Error&) {
        // the mode in memory is the last one known to be stored
    }
}

Quadro TfQuadros::abaAtiva() const
{
    // A page index that maps to no quadro falls back to Quadro I.
    return quadroDaPagina(pcQuadros->currentIndex()).value_or(Quadro::I);
}

// ---------------------------------------------------------------- opening and tabs

void TfQuadros::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormShow runs on the first show only. Later show events, such as a restore after a minimize,
    // reload nothing.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TfQuadros::FormShow()
{
    // Takes the mode from the works window's row. leTipoCalculoGravado is the method that reads
    // the stored value.
    m_tipoCalculo = m_qryObras.field(QStringLiteral("TIPO_CALCULO")).toString();
    for (AbaQuadro* a : m_abas)
        a->obraAberta();
    // The page changes under m_porCodigo, so pcQuadrosChange does not load it, and the load then
    // happens once, explicitly.
    mudaAbaPorCodigo(Quadro::I);
    carregaAba(Quadro::I);
    m_abas[pagina(Quadro::I)]->grade()->view()->setFocus();
    CursorEspera::libera();
}

void TfQuadros::mudaAbaPorCodigo(Quadro indice)
{
    // setCurrentIndex emits currentChanged synchronously, so pcQuadrosChange sees this flag set
    // and ignores the change.
    m_porCodigo = true;
    pcQuadros->setCurrentIndex(pagina(indice));
    m_porCodigo = false;
}

AbaQuadro* TfQuadros::abaEmEdicao() const
{
    for (AbaQuadro* a : m_abas)
        if (a->emEdicao())
            return a;
    return nullptr;
}

void TfQuadros::pcQuadrosChange(int indice)
{
    if (m_porCodigo)
        return;
    // Going back to the edited tab from code does not reload it: what was typed stays.
    if (AbaQuadro* editada = abaEmEdicao()) {
        Messages::alerta(this, GuardaEdicao);
        mudaAbaPorCodigo(editada->indice());
        return;
    }
    // A page that maps to no quadro loads nothing.
    if (const auto q = quadroDaPagina(indice))
        carregaAba(*q);
}

void TfQuadros::mudaAbaPeloTeclado(int passo)
{
    // Adding NumQuadros keeps the left side of % non-negative. From page 0 with passo -1 this
    // gives NumQuadros - 1, the last page, since % of a negative int is negative in C++.
    pcQuadros->setCurrentIndex((pcQuadros->currentIndex() + passo + NumQuadros) % NumQuadros);
}

void TfQuadros::carregaAba(Quadro indice)
{
    // The query is closed before the grids are detached and its SQL is changed.
    m_qryQ.close();
    // Only the active tab's grid follows qryQ: the others would recount their footers on every reload.
    for (AbaQuadro* a : m_abas)
        if (DataGrid* g = a->grade(); g && g->linhas())
            g->setLinhas(nullptr);
    m_qryQ.setSql(Registro::info(indice).select);
    m_qryQ.setParam(QStringLiteral("ID"), idObra());
    AbaQuadro* aba = m_abas[pagina(indice)];
    // A tab without a grid, such as Quadro V's text, still gets qryQ opened for its preenche.
    if (DataGrid* g = aba->grade())
        g->setLinhas(&m_qryQ);
    if (recarrega())
        aba->carregada();
}

bool TfQuadros::recarrega()
{
    try {
        m_qryQ.close();
        m_qryQ.open();
        return true;
    } catch (const fb::Error& e) {
        // When conexaoPerdida handles the error, no message is shown here.
        if (!m_dm.conexaoPerdida(this, e))
            Messages::show(this,
                           {QStringLiteral("Erro"), e.text(), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
        return m_qryQ.isOpen(); // read again when the user reconnected
    }
}

void TfQuadros::qryQAfterScroll()
{
    AbaQuadro* aba = m_abas[pagina(abaAtiva())];
    // The caption is built from the work's code and name, followed by the active tab's own suffix.
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Quadros - Obra: ")
                   + m_qryObras.field(QStringLiteral("CODIGO")).toString() + QStringLiteral(" - ")
                   + m_qryObras.field(QStringLiteral("OBRA")).toString() + aba->sufixoTitulo());
    aba->linhaMudou();
}

// ---------------------------------------------------------------- row dialogs

void TfQuadros::abreDialogo(QDialog& dlg, bool lembraLinha, DataGrid* grade)
{
    // Returns 0 when the query has no current row, and 0 also means "nothing to restore".
    const auto item = [this] { return m_qryQ.currentRow() < 0 ? 0 : m_qryQ.field(QStringLiteral("ITEM")).toInt(); };
    m_linhaLembrada = lembraLinha ? item() : 0;
    dlg.exec();
    // The position is restored only when a remembered item exists and the dialog left another row
    // current. grade must not be null in that case. Turning updates off spares a repaint while
    // locate moves the row.
    if (m_linhaLembrada > 0 && item() != m_linhaLembrada) {
        grade->setUpdatesEnabled(false);
        m_qryQ.locate(QStringLiteral("ITEM"), m_linhaLembrada);
        grade->setUpdatesEnabled(true);
    }
}

// ---------------------------------------------------------------- printing

// The report follows the active tab, whichever button was pressed.
void TfQuadros::btnImprimeQ1Click()
{
    CursorEspera espera;
    // The report takes the active tab and the current work, with m_qryQ as its data.
    TfDataImpressao dlg(m_dm, ReportSource{abaAtiva(), ReportSource::obraDe(m_qryObras), m_qryQ}, this);
    dlg.exec();
}

// ---------------------------------------------------------------- spreadsheets

void TfQuadros::exporta(AbaQuadro::Exportacao como)
{
    const Quadro indice = abaAtiva();
    const InfoQuadro& info = Registro::info(indice);
    const QVariantMap obra = ReportSource::obraDe(m_qryObras);
    Intercambio::Pasta pasta;
    // "As shown" takes the tab's own sheet. The other mode reads the printed table again from the
    // database.
    if (como == AbaQuadro::Exportacao::ComoMostrada) {
        pasta.folhas << m_abas[pagina(indice)]->comoMostrada();
    } else {
        std::optional<Intercambio::Folha> folha;
        try {
            CursorEspera espera;
            // The wait cursor covers only the database read, and it is released before any message
            // box appears.
            folha = PastaDaObra::folha(m_dm.IBTQDX, obra, indice);
        } catch (const fb::Error& e) {
            if (!m_dm.conexaoPerdida(this, e))
                Messages::erro(this, QStringLiteral("Erro ao Ler a Tabela."), e.text());
            return;
        }
        // A table with no rows writes no file.
        if (!folha) {
            Messages::informa(
                this, QStringLiteral("O %1 desta obra não tem linhas: não há tabela a exportar.").arg(info.nome));
            return;
        }
        pasta.folhas << *folha;
    }
    // For example, a quadro named X gives "X" as shown, or "X - tabela impressa" as printed.
    const QString titulo = como == AbaQuadro::Exportacao::ComoMostrada
                               ? info.nome
                               : info.nome + QStringLiteral(" - tabela impressa");
    ExportaPlanilha::grava(this, pasta,
                           ExportaPlanilha::sugestao(obra.value(QStringLiteral("CODIGO")).toString(), titulo),
                           escolheArquivo);
}

void TfQuadros::importa()
{
    const Quadro indice = abaAtiva();
    bool importou = false;
    {
        // The block destroys the import window before the tab is reloaded.
        TfImportaPlanilha janela(m_dm, idObra(), indice, this);
        janela.exec();
        importou = janela.importou();
    }
    if (importou && recarrega())
        m_abas[pagina(indice)]->carregada();
}

// ---------------------------------------------------------------- closing

void TfQuadros::keyPressEvent(QKeyEvent* e)
{
    // Esc is accepted here, so QDialog never turns it into reject.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfQuadros::FormCloseQuery()
{
    if (abaEmEdicao()) {
        Messages::alerta(this, GuardaEdicao);
        return false;
    }
    return true;
}

void TfQuadros::reject()
{
    // Closing goes ahead only when no tab is being edited.
    if (FormCloseQuery())
        QDialog::reject();
}

void TfQuadros::done(int r)
{
    // done is reached by every close that gets past the guard, so the queries are closed on each
    // of those paths.
    FormClose();
    QDialog::done(r);
}

void TfQuadros::FormClose()
{
    // The data module's qryCalcNormal is closed along with qryQ.
    m_dm.qryCalcNormal.close();
    m_qryQ.close();
}
