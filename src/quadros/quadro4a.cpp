/*
 * Holds three Quadro IV-A dialogs. Two are RowDialogs over the current QUADRO4A row: one edits
 * COLUNA51, bounded by the row's COLUNA50, and one edits COLUNA40 to COLUNA49 as typed. The third
 * is a plain dialog for the three names of sub-rogated units in QUADRO4ASUBROGADAS. It loads them
 * once, on first show, through qryGeral. Grava updates the loaded row under a conflict check, or,
 * when no row was loaded, does an update-or-insert matched on ID_OBRA.
 */
#include "quadro4a.h"

#include "botoes.h"
#include "cursorespera.h"
#include "fb.h"
#include "formats.h"
#include "limitetexto.h"
#include "tdm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Formats shared by the adjustment fields: areas and money with two decimals, coefficients with
// six.
const QString Area = QStringLiteral(",0.00");
const QString Coeficiente = QStringLiteral("0.000000");
} // namespace

// ---------------------------------------------------------------- number of sub-rogated units

TfQuadro4A_Manutencao::TfQuadro4A_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : RowDialog(dm, qryQ, idObra, QStringLiteral("QUADRO4A"), parent)
{
    setObjectName(QStringLiteral("fQuadro4A_Manutencao"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Manutenção Quadro 4A"));
    modo = Modo::Alteracao; // always the current row
    nomeia(QStringLiteral("UNIDADE"), QStringLiteral(" - UNIDADE: "));
    // A whole number of units, bound as an exact decimal like every count of the tables.
    monta({campos.grupo(QStringLiteral(" Quantidade de Unidades Subrogadas"),
                        {Campo::numero("editColuna51", "COLUNA 51", "COLUNA51", QStringLiteral("0"), 3)}, this)});
    // The row stands for COLUNA50 identical units: no more of them can be given for the land.
    regra(QStringLiteral("COLUNA51"), [this, &qryQ] {
        // The limit comes from the stored row at check time, not from a field. For example, with
        // COLUNA50 = 4, a typed 4 passes and 5 is refused.
        const Decimal total = decimalOf(qryQ.field(QStringLiteral("COLUNA50")));
        // An empty string means the value passes; any other text is the refusal message.
        if (decimalOf(campos.valor(QStringLiteral("COLUNA51"))) <= total)
            return QString();
        return QStringLiteral("A unidade %1 representa %2 unidade(s) (coluna 50): a quantidade de subrogadas "
                              "(coluna 51) não pode passar disso.")
            .arg(qryQ.field(QStringLiteral("UNIDADE")).toString().trimmed(), Fmt::formatDecimal(total, 0, false));
    });
}

// ---------------------------------------------------------------- adjustment

TfQuadro4A_Acerto::TfQuadro4A_Acerto(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : RowDialog(dm, qryQ, idObra, QStringLiteral("QUADRO4A"), parent)
{
    setObjectName(QStringLiteral("fQuadro4A_Acerto"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Acerto Quadro 4A"));
    modo = Modo::Alteracao; // always the current row
    nomeia(QStringLiteral("UNIDADE"), QStringLiteral(" - UNIDADE: "));
    // Stored as typed: areas and money as exact decimals, the coefficients with every digit.
    monta({campos.grupo(
        QStringLiteral(" Rerrateio de Custo "),
        {Campo::numero("editColuna40", "Área Equivalente - COLUNA 40", "COLUNA40", Area),
         Campo::numero("editColuna41", "Custo - COLUNA 41", "COLUNA41", Area, Digitos::Valor),
         Campo::coeficiente("editColuna42", "Coeficiente - COLUNA 42", "COLUNA42"),
         Campo::coeficiente("editColuna43", "Coeficiente - COLUNA 43", "COLUNA43"),
         Campo::numero("editColuna44", "Coeficiente de Rateio - COLUNA 44", "COLUNA44", Coeficiente,
                       Digitos::Coeficiente),
         Campo::numero("editColuna45", "Área Equivalente - COLUNA 45", "COLUNA45", Area),
         Campo::numero("editColuna46", "Custo de Construção Total - COLUNA 46", "COLUNA46", Area, Digitos::Valor),
         Campo::numero("editColuna47", "Custo da Subrogação - COLUNA 47", "COLUNA47", Area, Digitos::Valor),
         Campo::numero("editColuna48", "Área Real das Un. Subrogadas - COLUNA 48", "COLUNA48", Area),
         Campo::numero("editColuna49", "Custo da Área Real - COLUNA 49", "COLUNA49", Area, Digitos::Valor)},
        this)});
}

// ---------------------------------------------------------------- sub-rogated units' names

TfQuadro4A_Subrogadas::TfQuadro4A_Subrogadas(TDM& dm, qint64 idObra, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_idObra(idObra)
{
    setObjectName(QStringLiteral("fQuadro4A_Subrogadas"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Quadro 4A - Subrogadas"));
    // A fixed-size dialog with title, system menu and close button, matching the layout's
    // SetFixedSize.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    auto* grupo = new QGroupBox(QStringLiteral(" Unidades Subrogadas"), this);
    auto* linhas = new QVBoxLayout(grupo);
    QLineEdit** edits[] = {&editSub1, &editSub2, &editSub3};
    for (int i = 0; i < 3; ++i) {
        auto* e = new QLineEdit(grupo);
        e->setObjectName(QStringLiteral("editSub%1").arg(i + 1));
        // Each name is limited to 50 characters, and the box is sized for about 52 average
        // characters.
        LimiteTexto::aplica(e, 50);
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 52);
        linhas->addWidget(e);
        *edits[i] = e;
    }

    // The panel is given a test of whether the texts differ from those captured after loading.
    QWidget* pBotoes = painelGravaCancela(this, btnGrava, btnCancela, [this] { return this->linhas() != m_mostradas; });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addWidget(pBotoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(btnGrava, &QPushButton::clicked, this, &TfQuadro4A_Subrogadas::btnGravaClick);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
}

void TfQuadro4A_Subrogadas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The load runs only on the first show, so showing the dialog again keeps what was typed.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

namespace {
const QStringList Linhas{QStringLiteral("SUB1"), QStringLiteral("SUB2"), QStringLiteral("SUB3")};
} // namespace

void TfQuadro4A_Subrogadas::FormShow()
{
    // Scope guards run in reverse order: the query is closed first, then the shown texts are
    // captured, focus set and the cursor released. This happens even if the query throws.
    const auto fim = qScopeGuard([this] {
        m_mostradas = linhas();
        editSub1->setFocus();
        CursorEspera::libera();
    });
    fb::Query& q = m_dm.qryGeral;
    const auto fecha = qScopeGuard([&q] { q.close(); });
    // qryGeral is shared, so it is closed before its SQL is replaced.
    q.close();
    q.setSql(QStringLiteral("select * from QUADRO4ASUBROGADAS where ID_OBRA=:id_obra"));
    q.setParam(QStringLiteral("id_obra"), m_idObra);
    q.open();
    // A work without its row shows three empty lines.
    editSub1->setText(q.isEmpty() ? QString() : q.field(QStringLiteral("SUB1")).toString());
    editSub2->setText(q.isEmpty() ? QString() : q.field(QStringLiteral("SUB2")).toString());
    editSub3->setText(q.isEmpty() ? QString() : q.field(QStringLiteral("SUB3")).toString());
    // The row is remembered only when it exists; whether it is loaded picks the save path in
    // btnGravaClick.
    if (!q.isEmpty())
        m_linha.carrega(Linhas, [&q](const QString& coluna) { return q.field(coluna); });
}

QStringList TfQuadro4A_Subrogadas::linhas() const
{
    return {editSub1->text(), editSub2->text(), editSub3->text()};
}

void TfQuadro4A_Subrogadas::btnGravaClick()
{
    // The row as loaded is updated only while unchanged; a work that lost its row (made
    // before the row came with every work) gets one, instead of updating nothing.
    const bool ok = m_dm.escreve(this, QStringLiteral("Erro ao Gravar Dados."), [this](fb::Command& c) {
        // A loaded row is changed through its own update, which the conflict check follows.
        if (m_linha.carregada()) {
            m_linha.altera(c);
        } else {
            c.clearSql();
            c.addSql(QStringLiteral("update or insert into QUADRO4ASUBROGADAS (ID_OBRA, SUB1, SUB2, SUB3)"));
            c.addSql(QStringLiteral("values (:ID, :SUB1, :SUB2, :SUB3)"));
            c.addSql(QStringLiteral("matching (ID_OBRA)"));
        }
        c.setParam(QStringLiteral("ID"), m_idObra);
        c.setParam(QStringLiteral("SUB1"), editSub1->text());
        c.setParam(QStringLiteral("SUB2"), editSub2->text());
        c.setParam(QStringLiteral("SUB3"), editSub3->text());
        c.execQuery();
        // The check only applies to the update of a loaded row; the update-or-insert has nothing
        // to compare.
        if (m_linha.carregada())
            m_linha.confere(c);
    });
    if (!ok) {
        // The dialog stays open after a failure, with focus back on the first name.
        m_linha.releiaSeConflito(m_dm.IBTQDX); // the other station's lines; the fields keep what was typed
        editSub1->setFocus();
        return;
    }
    // The dialog closes only after the write has committed.
    accept();
}
