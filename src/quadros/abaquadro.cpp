/*
 * Implements the shared base of the workbench tabs, the runner of a recalculation procedure, and
 * the grid tab. AbaQuadro turns its print, export and import buttons into signals that the
 * workbench handles, and reads the current row's values from the shared qryQ. Procedimento asks a
 * question, runs one stored procedure inside dm.escreve under Selo::botao, then calls the reload
 * it was given. AbaGrade builds its grid and button panel from a Descricao in the constructor.
 * dialogo, exclusao and procedimento then wire roles by looking up m_botoes, so they come after
 * construction and only for roles the Descricao lists.
 */
#include "abaquadro.h"

#include "bancadaquadros.h"
#include "botoes.h"
#include "cursorespera.h"
#include "exportaplanilha.h"
#include "fb.h"
#include "importacao.h"
#include "messages.h"
#include "painel.h"
#include "recalculo.h"
#include "registro.h"
#include "rowdialog.h"
#include "selo.h"
#include "tdm.h"
#include "totais.h"

#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------- AbaQuadro

AbaQuadro::AbaQuadro(TDM& dm, fb::Query& qryQ, qint64 idObra, Quadro indice, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_qryQ(qryQ), m_idObra(idObra), m_indice(indice)
{
    // The tabs print in Arial; set before their grids measure their columns.
    setFont(QFont(QStringLiteral("Arial"), font().pointSize()));
}

void AbaQuadro::ligaImprime(QToolButton* btn)
{
    // Clicking re-emits the imprimir signal, and the workbench opens the print-date dialog for the
    // active tab.
    connect(btn, &QToolButton::clicked, this, &AbaQuadro::imprimir);
}

Intercambio::Folha AbaQuadro::comoMostrada() const
{
    // The registry's name of the table becomes the sheet's name; a tab with no grid and no
    // override of its own gets that name with no rows.
    const QString nome = Registro::info(m_indice).nome;
    if (const DataGrid* g = grade())
        return ExportaPlanilha::daGrade(*g, nome);
    return Intercambio::Folha{nome, {}};
}

QKeySequence AbaQuadro::teclaExporta()
{
    // Ctrl+E moves to the end of a line in the fields; with Shift it means nothing there.
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E);
}

void AbaQuadro::ligaPlanilhas(PainelBotoes* painel, QToolButton* sair)
{
    // Exporta goes just before Sair, and Importa is later placed before Exporta, so the panel ends
    // Importa, Exporta, Sair.
    QToolButton* b = painel->botaoAntes("btnExporta", QStringLiteral("Exporta"), sair);
    b->setToolTip(QStringLiteral("Grava esta aba ou a sua tabela impressa numa planilha (.xlsx ou .ods)"));
    auto* menu = new QMenu(b);
    // The key is only written into the entry's text after a tab; the action itself gets no
    // shortcut.
    QAction* aba = menu->addAction(QStringLiteral("Planilha da aba...") + u'\t'
                                   + teclaExporta().toString(QKeySequence::NativeText));
    aba->setObjectName(QStringLiteral("actExportaAba"));
    QAction* impressa = menu->addAction(QStringLiteral("Tabela como impressa..."));
    impressa->setObjectName(QStringLiteral("actTabelaImpressa"));
    connect(aba, &QAction::triggered, this, [this] { emit exportar(Exportacao::ComoMostrada); });
    connect(impressa, &QAction::triggered, this, [this] { emit exportar(Exportacao::ComoImpressa); });
    poeMenu(b, menu);
    // Importa exists only on the tables that Importacao::importaveis lists.
    if (Importacao::importaveis().contains(m_indice)) {
        QToolButton* importa = painel->botaoAntes("btnImportaPlanilha", QStringLiteral("Importa"), b);
        importa->setToolTip(QStringLiteral("Traz as linhas desta tabela de uma planilha (.xlsx, .ods ou .csv)"));
        connect(importa, &QToolButton::clicked, this, &AbaQuadro::importar);
    }
}

QVariant AbaQuadro::campo(const QString& coluna) const
{
    // A negative currentRow covers an empty query, and a negative columnIndex covers a column the
    // tab's SELECT lacks; neither reaches field().
    if (m_qryQ.currentRow() < 0 || m_qryQ.columnIndex(coluna) < 0)
        return QVariant();
    return m_qryQ.field(coluna);
}

// ---------------------------------------------------------------- Procedimento

QString Procedimento::aviso()
{
    return QStringLiteral("ATENÇÃO!\nTodos as alteracões feitas manualmente\nserão perdidas.\nCONTINUA?");
}

QString Procedimento::comAviso(const QString& pergunta)
{
    // Unlike aviso(), the warning's body stays on one line after "ATENÇÃO!".
    return pergunta + QStringLiteral("\nATENÇÃO!\nTodos as alteracões feitas manualmente serão perdidas. CONTINUA?");
}

bool Procedimento::confirma(QWidget* parent, const QString& pergunta, QMessageBox::Icon icone)
{
    // Yes is the default button, and any answer other than Yes returns false.
    return Messages::show(parent, {QStringLiteral("ALERTA"), pergunta, icone, QMessageBox::Yes | QMessageBox::No,
                                   QMessageBox::Yes})
           == QMessageBox::Yes;
}

bool Procedimento::executa(QWidget* parent, TDM& dm, qint64 idObra, const std::function<void()>& recarrega) const
{
    // On No, nothing is written and nothing is reloaded.
    if (!confirma(parent, pergunta, icone))
        return false;
    // The window repaints before the procedure holds the interface.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // ok is escreve's result, which is true when the procedure ran and committed.
    const bool ok = dm.escreve(parent, sentencaErro, [&](fb::Command& c) {
        // Sealed as run: the check before filing need not run it again.
        Selo::botao(dm.IBTQDXGeral, idObra, procedimento, [&] {
            // The procedure's name goes into the SQL text, and only idObra is bound as a
            // parameter.
            c.setSql(QStringLiteral("execute procedure %1(:idobra)").arg(procedimento));
            c.setParam(QStringLiteral("idobra"), idObra);
            c.execQuery();
        });
    });
    // On success both modes reload. On failure only RecarregaSempre reloads, and AvisaSucesso
    // leaves the screen as it was.
    if (ok || depois == RecarregaSempre)
        recarrega();
    if (ok && depois == AvisaSucesso)
        Messages::informa(parent, QStringLiteral("Operação concluída com exito."));
    return ok;
}

// ---------------------------------------------------------------- AbaGrade

AbaGrade::AbaGrade(BancadaQuadros& bancada, const Descricao& d, QWidget* parent)
    : AbaQuadro(bancada.dm(), bancada.qryQ(), bancada.idObra(), d.indice, parent), m_bancada(bancada), m_descricao(d)
{
    auto* v = new QVBoxLayout(this);
    // With no margins or spacing, the grid and the panel fill the tab edge to edge.
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    m_grade = new DataGrid(this);
    m_grade->setObjectName(d.grade);
    // Each heading says what its column holds and how it is computed (or what to type).
    QList<GridColumn> colunas = d.colunas;
    // The tooltips are set on a copy, so d.colunas stays as given; a column with no registry entry
    // keeps its own tooltip.
    for (GridColumn& c : colunas)
        if (const DefinicaoColuna* def = Registro::coluna(d.indice, c.field))
            c.tooltip = def->dica();
    m_grade->setColumns(colunas);
    // Footers are set only when the registry lists summed columns for the table; their values come
    // from totais().
    if (!Registro::somadas(d.indice).isEmpty())
        m_grade->setTotais([this] { return totais(); });
    // Designations and descriptions run to 30 characters and more: their columns show
    // most of them whole.
    const int largura = m_grade->view()->fontMetrics().averageCharWidth() * 28;
    for (int c = 0; c < d.colunas.size(); ++c)
        if (d.colunas[c].format.isEmpty() && d.colunas[c].footer == GridColumn::NoFooter)
            m_grade->view()->setColumnWidth(c, qMax(m_grade->view()->columnWidth(c), largura));

    // Made after the grid: Tab goes from the grid to the buttons under it.
    m_painel = new PainelBotoes(this, d.painel.toLatin1().constData());
    for (const Botao& b : d.botoes) {
        QToolButton* btn = m_painel->botao(b.nome.toLatin1().constData(), b.texto);
        // A role listed twice keeps only its later button in m_botoes.
        m_botoes.insert(b.papel, btn);
        if (b.papel == Imprime)
            ligaImprime(btn);
    }
    ligaPlanilhas(m_painel, m_painel->sair(d.sair.toLatin1().constData()));
    v->addWidget(m_grade);
    v->addWidget(m_painel);
    // On an empty query this opens Inclui's opener, otherwise Altera's; m_abre.value gives an
    // empty function for a role with no dialog, and the if skips it.
    connect(m_grade, &DataGrid::doubleClicked, this, [this] {
        if (const auto abre = m_abre.value(m_qryQ.isEmpty() ? Inclui : Altera))
            abre();
    });
}

AbaGrade::~AbaGrade()
{
    // The grid lets go of qryQ before the workbench destroys it.
    m_grade->setLinhas(nullptr);
}

GridColumn AbaGrade::coluna(Quadro q, const QString& grade, const QString& campo, const QString& titulo)
{
    // A column with no registry entry becomes plain text with no format; a summed one takes the
    // registry's cell and footer formats.
    const DefinicaoColuna* d = Registro::coluna(q, campo);
    if (!d)
        return GridColumn::texto(grade, campo, titulo);
    if (d->soma)
        return GridColumn::soma(grade, campo, titulo, d->formato, d->formatoRodape);
    return GridColumn::texto(grade, campo, titulo, d->formato);
}

std::optional<QHash<QString, QVariant>> AbaGrade::totais() const
{
    try {
        // This is a query of its own on IBTQDX, so qryQ's position is not touched. On an error it
        // logs a warning and the footer stays empty.
        fb::Query q(m_dm.IBTQDX);
        return Totais::le(q, m_descricao.indice, m_idObra, somasSemPeso()).valores();
    } catch (const fb::Error& e) {
        qWarning("%s", qPrintable(e.text()));
        return std::nullopt;
    }
}

void AbaGrade::carregada()
{
    // focoNaGrade chooses where the focus lands after a load; the buttons are then shown or
    // hidden.
    if (m_descricao.focoNaGrade)
        m_grade->view()->setFocus();
    else
        m_painel->setFocus();
    mostraComLinhas();
}

void AbaGrade::mostraComLinhas()
{
    // Every role except Inclui follows whether qryQ has rows. The constructor put each listed role
    // into m_botoes.
    const bool temLinhas = !m_qryQ.isEmpty();
    for (const Botao& b : std::as_const(m_descricao.botoes))
        if (b.papel != Inclui)
            m_botoes.value(b.papel)->setVisible(temLinhas);
}

QString AbaGrade::sufixoTitulo() const
{
    if (m_descricao.campoTitulo.isEmpty())
        return QString();
    // With rotuloTitulo " - UNIDADE: " and the value 101, this gives " - UNIDADE: 101"; without a
    // row the value is null and only the label remains.
    return m_descricao.rotuloTitulo + campo(m_descricao.campoTitulo).toString();
}

void AbaGrade::dialogo(Papel papel, const Fabrica& cria)
{
    // The factory is captured by value, so the same opener serves the button and the double-click
    // stored in m_abre.
    const auto abre = [this, papel, cria] {
        std::unique_ptr<QDialog> dlg;
        {
            // The dialog lives until the opener returns, after abreDialogo has shown it and it has
            // closed.
            CursorEspera espera; // released by the dialog once it shows
            dlg = cria();
            if (auto* r = qobject_cast<RowDialog*>(dlg.get())) {
                // Roles other than Inclui and Altera keep whatever mode the dialog was built with.
                if (papel == Inclui || papel == Altera)
                    r->modo = papel == Inclui ? RowDialog::Modo::Inclusao : RowDialog::Modo::Alteracao;
                connect(r, &RowDialog::gravado, this, [this] { m_bancada.recarrega(); });
            }
            // Every role except Inclui asks the workbench to remember and restore the current
            // row's ITEM.
            m_bancada.abreDialogo(*dlg, papel != Inclui, m_grade);
        }
    };
    m_abre.insert(papel, abre);
    connect(m_botoes.value(papel), &QToolButton::clicked, this, abre);
}

void AbaGrade::exclusao(const Exclusao& e)
{
    // The description is kept, and excluiLinha reads it when the button is clicked.
    m_exclusao = e;
    connect(m_botoes.value(Exclui), &QToolButton::clicked, this, &AbaGrade::excluiLinha);
}

void AbaGrade::excluiLinha()
{
    if (Messages::confirma(this, m_exclusao.pergunta())) {
        // ITEM is read from the current row before the write; each table then deletes by the same
        // ID_OBRA and ITEM, in order, within one escreve.
        const QVariant item = campo(QStringLiteral("ITEM"));
        m_dm.escreve(this, m_exclusao.sentencaErro, [&](fb::Command& c) {
            for (const QString& tabela : std::as_const(m_exclusao.tabelas)) {
                c.setSql(QStringLiteral("delete from %1 where ID_OBRA=:id and ITEM=:item").arg(tabela));
                c.setParam(QStringLiteral("id"), m_idObra);
                c.setParam(QStringLiteral("item"), item);
                c.execQuery();
            }
        });
    }
    // Whatever the answer or the outcome: the grid is read again, from its first row.
    m_bancada.recarrega();
    m_grade->view()->setFocus();
}

void AbaGrade::procedimento(Papel papel, const Procedimento& p)
{
    connect(m_botoes.value(papel), &QToolButton::clicked, this, [this, papel, p] {
        // If the user declines after the Quadro II warning, the procedure's own question is never
        // asked.
        if (sobreQuadro2EmDia(papel))
            p.executa(this, m_dm, m_idObra, [this] { m_bancada.recarrega(); });
    });
}

bool AbaGrade::sobreQuadro2EmDia(Papel papel)
{
    const InfoQuadro& info = Registro::info(indice());
    // Only tables the registry marks as sobreQuadro2 are checked.
    if (!info.sobreQuadro2)
        return true;
    std::optional<QString> motivo;
    {
        // Quadro II's calculation runs in a transaction of its own, rolled back before the
        // question: the general transaction stays free and nothing is written.
        CursorEspera espera;
        fb::Transaction tr(m_dm.IBDQDX);
        tr.start();
        motivo = Recalculo::quadro2Defasado(tr, m_idObra);
    }
    // An empty motivo means Quadro II is up to date.
    if (!motivo)
        return true;
    const bool refaz = papel == Refaz;
    // For Refaz the question reads "… é refeito com os dados do Quadro II … Refazer o … assim
    // mesmo?"; for any other role it reads "calculado sobre o" and "Calcular".
    const QString texto = QStringLiteral("%1 O %2 é %3 Quadro II: calcule o Quadro II primeiro.\n%4 o %2 assim mesmo?")
                              .arg(*motivo, info.nome,
                                   refaz ? QStringLiteral("refeito com os dados do")
                                         : QStringLiteral("calculado sobre o"),
                                   refaz ? QStringLiteral("Refazer") : QStringLiteral("Calcular"));
    // No as the default: going on repeats Quadro II's error in this table.
    return Messages::show(this, {QStringLiteral("ALERTA"), texto, QMessageBox::Warning,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No})
           == QMessageBox::Yes;
}
