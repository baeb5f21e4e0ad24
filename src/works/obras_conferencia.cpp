/*
 * Builds and fills the check dialog for one work. The constructor lays out a title, a four-column
 * tree of checks, a result label, a label for the tables left out, and a row of buttons whose
 * contents depend on the mode. confere() runs Conferencia::confere on the database for the work.
 * In AntesDeImprimir mode it also composes the dossier, to learn which tables the set omits. It
 * then fills the tree, puts an action line under each failing or warning row, and sets m_aprovada.
 * mostraBotoes() reads m_aprovada, so the button pair is right only after confere() has run.
 */
#include "obras_conferencia.h"

#include "botoes.h"
#include "conferencia.h"
#include "cursorespera.h"
#include "dossie.h"
#include "messages.h"
#include "tdm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The figures wrap at their column's width; a tree view asks the row's height without saying
// the column's width, so the delegate reads it from the header.
class QuebraLinhas : public QStyledItemDelegate {
public:
    // The delegate is parented to the tree, so it is deleted with it. It keeps the tree because
    // the header is the only place the column's width can be read.
    explicit QuebraLinhas(QTreeView* arvore) : QStyledItemDelegate(arvore), m_arvore(arvore) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // The horizontal room subtracted from the section before wrapping: twice the focus-frame
        // margin plus one. With a metric of 1 that is 2*(1+1)=4 pixels.
        const int margem = 2 * (m_arvore->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_arvore) + 1);
        const int largura = m_arvore->header()->sectionSize(index.column()) - margem;
        // A column no wider than the margin, such as a hidden or collapsed section, keeps the base
        // size hint unchanged.
        if (largura > 0) {
            // A rectangle of height 0 with TextWordWrap yields the height the text needs when
            // wrapped at largura. Four pixels are added for padding, and qMax never lets the row
            // shrink below the style's own hint.
            const QRect texto = option.fontMetrics.boundingRect(QRect(0, 0, largura, 0), Qt::TextWordWrap,
                                                                index.data().toString());
            s.setHeight(qMax(s.height(), texto.height() + 4));
        }
        return s;
    }

private:
    QTreeView* m_arvore;
};

} // namespace

TfObras_Conferencia::TfObras_Conferencia(TDM& dm, qint64 idObra, const QString& obra, Modo modo, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_idObra(idObra), m_modo(modo)
{
    setObjectName(QStringLiteral("fObras_Conferencia"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Conferência dos Quadros"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    resize(980, 620);

    lblTitulo = new QLabel(QStringLiteral(" Conferência da obra %1").arg(obra), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = lblTitulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lblTitulo->setFont(f);

    lvConferencia = new QTreeWidget(this);
    lvConferencia->setObjectName(QStringLiteral("lvConferencia"));
    lvConferencia->setHeaderLabels({QStringLiteral("Situação"), QStringLiteral("Quadro"), QStringLiteral("Conferência"),
                                    QStringLiteral("Valores")});
    lvConferencia->setRootIsDecorated(false);
    lvConferencia->setAlternatingRowColors(true);
    lvConferencia->setWordWrap(true);
    // With the last section stretched, the figures column takes whatever width the first three
    // leave.
    lvConferencia->header()->setStretchLastSection(true);
    // A long figure wraps: the rows take their heights again whenever the figures column resizes.
    lvConferencia->setItemDelegateForColumn(3, new QuebraLinhas(lvConferencia));
    // Without this relayout the rows keep the heights measured at the old width, so wrapped text
    // would be clipped or leave gaps.
    connect(lvConferencia->header(), &QHeaderView::sectionResized, lvConferencia, [this](int coluna) {
        if (coluna == 3)
            lvConferencia->doItemsLayout();
    });

    lblResultado = new QLabel(this);
    lblResultado->setObjectName(QStringLiteral("lblResultado"));
    lblResultado->setWordWrap(true);

    lblForaDoConjunto = new QLabel(this);
    lblForaDoConjunto->setObjectName(QStringLiteral("lblForaDoConjunto"));
    lblForaDoConjunto->setWordWrap(true);
    lblForaDoConjunto->hide();

    // In Consulta mode these three stay null. mostraBotoes returns before touching them in that
    // mode, and nothing else here dereferences them then.
    btnImprime = btnRascunho = btnCorrigir = nullptr;
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    const auto botao = [&](const char* nome, const QString& texto) { return botaoDaLinha(botoes, this, nome, texto); };
    if (modo == AntesDeImprimir) {
        btnImprime = botao("btnImprime", QStringLiteral("  &Imprime"));
        btnRascunho = botao("btnRascunho", QStringLiteral("  Imprimir &rascunho"));
        btnRascunho->setToolTip(QStringLiteral("Imprime o conjunto com \"%1\" em todas as folhas, para conferir no "
                                               "papel; um rascunho não serve para protocolar.")
                                    .arg(Dossie::marcaRascunho()));
        btnCorrigir = botao("btnCorrigir", QStringLiteral("  &Corrigir"));
        btnCorrigir->setToolTip(QStringLiteral("Volta à obra sem imprimir, para corrigir os quadros."));
        connect(btnImprime, &QPushButton::clicked, this, &QDialog::accept);
        // The flag is set before accept(), so after exec() returns Accepted the caller can tell a
        // draft from a real print through rascunho().
        connect(btnRascunho, &QPushButton::clicked, this, [this] {
            m_rascunho = true;
            accept();
        });
        connect(btnCorrigir, &QPushButton::clicked, this, &QDialog::reject);
    }
    // One button serves both modes: it rejects the dialog, labelled Cancela before printing and
    // Sair otherwise.
    btnSair = botao("btnSair", modo == AntesDeImprimir ? QStringLiteral("  &Cancela") : QStringLiteral("  &Sair"));
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // At this point m_aprovada is still false, so before printing only Imprimir rascunho and
    // Corrigir show until confere() runs.
    mostraBotoes();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitulo);
    layout->addWidget(lvConferencia, 1);
    layout->addWidget(lblResultado);
    layout->addWidget(lblForaDoConjunto);
    layout->addLayout(botoes);
}

// Before printing, a set that fails its check prints only as a draft.
void TfObras_Conferencia::mostraBotoes()
{
    // In Consulta only Sair exists, and it stays visible.
    if (m_modo != AntesDeImprimir)
        return;
    btnImprime->setVisible(m_aprovada);
    btnSair->setVisible(m_aprovada);
    btnRascunho->setVisible(!m_aprovada);
    btnCorrigir->setVisible(!m_aprovada);
}

void TfObras_Conferencia::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Show events from the window system, such as restoring a minimized window, are skipped. Only
    // the show requested by the program releases the waiting cursor.
    if (!e->spontaneous())
        CursorEspera::libera();
}

bool TfObras_Conferencia::confere()
{
    QList<Conferencia::Item> itens;
    QStringList omitidos;
    try {
        // The waiting cursor is scoped to the try, so it goes away on a thrown fb::Error as well
        // as on success.
        CursorEspera espera;
        itens = Conferencia::confere(m_dm.IBDQDX, m_idObra);
        if (m_modo == AntesDeImprimir)
            omitidos = Dossie::compoe(m_dm, m_idObra).omitidos;
    } catch (const fb::Error& e) {
        Messages::erro(this, QStringLiteral("Erro ao Conferir os Quadros."), e.text());
        // On error the tree, the labels and m_aprovada keep whatever a previous run left.
        return false;
    }
    // Clearing first lets confere() run again without duplicating rows.
    lvConferencia->clear();
    const QIcon certo = style()->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon errado = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon atencao = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    QList<std::pair<QTreeWidgetItem*, QString>> comAcao;
    int falhas = 0, avisos = 0;
    for (const Conferencia::Item& i : itens) {
        // A failure outranks a warning: an item with ok false counts as FALHA even if aviso is
        // also set.
        const QString situacao = !i.ok     ? QStringLiteral("FALHA")
                                 : i.aviso ? QStringLiteral("AVISO")
                                           : QStringLiteral("OK");
        auto* linha = new QTreeWidgetItem(lvConferencia, {situacao, i.quadro, i.descricao, i.figuras});
        linha->setIcon(0, !i.ok ? errado : i.aviso ? atencao : certo);
        linha->setToolTip(3, i.figuras);
        if (!i.ok || i.aviso) {
            // Failures are dark red and warnings orange, in all four columns. Rows that pass keep
            // the default colour.
            const QColor cor = !i.ok ? QColor(0xb0, 0x00, 0x00) : QColor(0x9a, 0x5b, 0x00);
            for (int c = 0; c < 4; ++c)
                linha->setForeground(c, cor);
            linha->setToolTip(3, i.figuras + u'\n' + i.acao);
            comAcao << std::pair{linha, i.acao};
            // Only failing or warning items reach here, so an ok item increments avisos and any
            // other item increments falhas.
            ++(i.ok ? avisos : falhas);
        }
    }
    // The columns fit the checks alone; the figures take the rest of the width.
    for (int c = 0; c < 3; ++c)
        lvConferencia->resizeColumnToContents(c);
    // What to do, on the line below the failure, across the whole width.
    for (const auto& [linha, acao] : std::as_const(comAcao)) {
        auto* item = new QTreeWidgetItem({QStringLiteral("        → ") + acao});
        item->setToolTip(0, acao);
        // The row's position is looked up at each insertion, because the action lines already
        // inserted shift the rows below them.
        lvConferencia->insertTopLevelItem(lvConferencia->indexOfTopLevelItem(linha) + 1, item);
        // Spanning is set after insertion because it only takes effect once the item belongs to
        // the tree.
        item->setFirstColumnSpanned(true);
    }
    // Warnings alone never block approval. For example, 12 checks with 2 failures and 1 warning
    // read "2 de 12 conferências falharam: …" followed by the warning sentence. With 0 failures
    // and 1 warning the text reads "Nenhuma das 12 conferências falhou." plus the warning
    // sentence.
    m_aprovada = falhas == 0;
    QString resultado = m_aprovada
                            ? QStringLiteral("Todas as %1 conferências estão corretas.").arg(itens.size())
                            : QStringLiteral("%1 de %2 conferências falharam: corrija os quadros antes de protocolar.")
                                  .arg(falhas)
                                  .arg(itens.size());
    if (avisos > 0)
        resultado = (m_aprovada ? QStringLiteral("Nenhuma das %1 conferências falhou.").arg(itens.size()) : resultado)
                    + QStringLiteral(" %1 aviso(s): o cartório pode questionar o que está em laranja.").arg(avisos);
    lblResultado->setText(resultado);
    // An empty style sheet returns the label to its default look after an earlier failure.
    lblResultado->setStyleSheet(m_aprovada ? QString() : QStringLiteral("color: #b00000; font-weight: bold"));
    lblForaDoConjunto->setText(Dossie::foraDoConjunto(omitidos));
    // The label shows only when the set leaves out some table, which happens only before printing.
    lblForaDoConjunto->setVisible(!omitidos.isEmpty());
    // The buttons follow the verdict just computed.
    mostraBotoes();
    return true;
}
