/*
 * Shows a dialog of Quadro III totals. It has ten rows from Linhas, each a label and a read-only
 * value; some rows also have a share label, either fixed text or filled in on show. Each show
 * re-reads Quadro I's totals and the current qryQ row. From them it computes three group
 * subtotals, the global cost and the price per m², and it fills the values and four shares. A
 * database error shows its message and rejects the dialog once control returns to the event loop.
 * Focus that lands on a value is moved to the button panel.
 */
#include "quadro3totais.h"

#include "cursorespera.h"
#include "fb.h"
#include "formats.h"
#include "messages.h"
#include "quadro3calculo.h"
#include "tdm.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One display row: its label text, the object names of its value editor and share label, and the
// colour of both.
struct Linha {
    const char* rotulo;
    const char* valor;
    const char* percentual; // nullptr: the row has no share
    const char* textoFixo;  // the share label's constant text, if any
    QColor cor = Qt::black;
};

// The order must match the valores list in FormShow entry for entry. The share labels left without
// fixed text are Label11, Label12, Label14 and Label15.
const Linha Linhas[] = {
    {"ÁREA REAL PRIVATIVA GLOBAL", "editAreaPG", "Label11", nullptr},
    {"ÁREA REAL DE USO COMUM GLOBAL", "editAreaUCG", "Label12", nullptr},
    {"ÁREA REAL GLOBAL", "editAreaRG", "Label13", "100.00%"},
    {"ÁREA DE CONTRUÇÃO PRIVATIVA GLOBAL", "editAreaCPG", "Label14", nullptr},
    {"ÁREA DE CONSTRUÇÃO DE USO COMUM GLOBAL", "editAreaCUCG", "Label15", nullptr},
    {"ÁREA DE CONSTRUÇÃO GLOBAL", "editAreaCG", "Label16", "100.00%"},
    {"SUBTOTAL 1", "editSubTotal1", nullptr, nullptr},
    {"SUBTOTAL 2", "editSubTotal2", nullptr, nullptr},
    {"CUSTO GLOBAL DA CONSTRUÇÃO", "editCustoGC", nullptr, nullptr, Qt::red},
    {"PREÇO POR m2 DA CONSTRUÇÃO", "editPreco", "Label17", "/m2", Qt::darkBlue},
};

QString valor(std::optional<Decimal> v)
{
    // A missing value shows as an empty editor instead of zero.
    return v ? Fmt::format(QVariant::fromValue(*v), QStringLiteral(",0.00")) : QString();
}

// A share of a total in percent, " 45,83%"; a total of zero has no shares to give.
QString percentual(Decimal parte, Decimal total)
{
    return Fmt::format(QVariant::fromValue(CalculoQ3::percentual(parte, total)), QStringLiteral("%6.2n")) + u'%';
}

} // namespace

TfQuadro3_Totais::TfQuadro3_Totais(TDM& dm, const fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_qryQ(qryQ), m_idObra(idObra)
{
    setObjectName(QStringLiteral("fQuadro3_Totais"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Quadro 3 - Totais"));

    PanelTotalQ3 = new QWidget(this);
    PanelTotalQ3->setObjectName(QStringLiteral("PanelTotalQ3"));
    auto* grade = new QGridLayout(PanelTotalQ3);
    QFont negrito = font();
    negrito.setBold(true);
    int r = 0;
    for (const Linha& l : Linhas) {
        auto* rotulo = new QLabel(QString::fromUtf8(l.rotulo), PanelTotalQ3);
        rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* edit = new QLineEdit(PanelTotalQ3);
        edit->setObjectName(QString::fromLatin1(l.valor));
        edit->setReadOnly(true);
        edit->setFont(negrito);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette p = edit->palette();
        p.setColor(QPalette::Text, l.cor);
        edit->setPalette(p);
        // The dialog watches every value editor so it can turn focus away from them.
        edit->installEventFilter(this);
        grade->addWidget(rotulo, r, 0);
        grade->addWidget(edit, r, 1);
        m_valores << edit;
        if (l.percentual) {
            auto* pct = new QLabel(PanelTotalQ3);
            pct->setObjectName(QString::fromLatin1(l.percentual));
            pct->setFont(negrito);
            pct->setPalette(p);
            pct->setForegroundRole(QPalette::Text);
            // Fixed texts ("100.00%", "/m2") are set once and never changed. The rest are
            // collected in Linhas order and filled by FormShow.
            if (l.textoFixo)
                pct->setText(QString::fromLatin1(l.textoFixo));
            else
                m_percentuais << pct;
            grade->addWidget(pct, r, 2);
        }
        ++r;
    }

    pBotoes = new QWidget(this);
    pBotoes->setObjectName(QStringLiteral("pBotoes"));
    pBotoes->setFocusPolicy(Qt::ClickFocus);
    btnOK = new QPushButton(QStringLiteral("  &OK"), pBotoes);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto* botoes = new QHBoxLayout(pBotoes);
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addStretch();
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanelTotalQ3);
    layout->addWidget(pBotoes);
}

void TfQuadro3_Totais::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The values are recomputed on every show, not only the first.
    FormShow();
}

bool TfQuadro3_Totais::eventFilter(QObject* watched, QEvent* e)
{
    // Only the ten value editors trigger this; other widgets keep their focus.
    if (e->type() == QEvent::FocusIn && m_valores.contains(watched))
        editAreaPGEnter();
    return QDialog::eventFilter(watched, e);
}

void TfQuadro3_Totais::editAreaPGEnter()
{
    // The values are for reading only: they can be neither selected nor typed into.
    pBotoes->setFocus();
}

void TfQuadro3_Totais::FormShow()
{
    // The opener set the hourglass.
    const auto cursor = qScopeGuard([] { CursorEspera::libera(); });
    try {
        const CalculoQ3::TotaisQ1 t = CalculoQ3::leTotaisQ1(m_dm.qryGeral, m_idObra);
        const auto coluna = [this](const QString& c) { return decimalOf(m_qryQ.field(c)); };
        // The cost starts from the current row's CUB and Quadro I's total 18.
        CalculoQ3::Custo custo(coluna(QStringLiteral("CUB")), t(18));
        QList<std::optional<Decimal>> subtotais;
        // Groups A, B and C give the three subtotals, in that order, as they are shown.
        for (const QStringList* grupo : {&CalculoQ3::GrupoA, &CalculoQ3::GrupoB, &CalculoQ3::GrupoC})
            subtotais << custo.soma(*grupo, coluna).mostrado();

        // Value order follows Linhas: totals 5, 10+15 and 17 for real areas, then 6, 11+16 and 18
        // for construction areas, then the subtotals and the price over total 18.
        const QList<std::optional<Decimal>> valores{t(5),          t(10) + t(15),
                                                    t(17),         t(6),
                                                    t(11) + t(16), t(18),
                                                    subtotais[0],  subtotais[1],
                                                    subtotais[2],  custo.porM2(t(18))};
        for (int i = 0; i < m_valores.size(); ++i)
            m_valores[i]->setText(valor(valores[i]));
        // Real-area shares are taken of total 17 and construction-area shares of total 18. For
        // example, 60 of 80 shows as 75,00%.
        m_percentuais[0]->setText(percentual(t(5), t(17)));
        m_percentuais[1]->setText(percentual(t(10) + t(15), t(17)));
        m_percentuais[2]->setText(percentual(t(6), t(18)));
        m_percentuais[3]->setText(percentual(t(11) + t(16), t(18)));
    } catch (const fb::Error& e) {
        Messages::show(this, Message{QStringLiteral("Erro"), e.text(), QMessageBox::Critical});
        // The rejection is deferred to a zero-delay timer, so it happens after showEvent returns.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}
