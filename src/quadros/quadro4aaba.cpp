/*
 * Builds the Quadro IV-A tab from one description: the grid's hidden keys, the unit, COLUNA40 to
 * COLUNA52 and the observations, plus the button panel. The constructor then binds three buttons
 * to dialog factories and "&Calcula" to a stored procedure. Each dialog is created on demand with
 * the workbench's shared query and the work's ID, so it acts on whatever row qryQ has current.
 */
#include "quadro4aaba.h"

#include "bancadaquadros.h"
#include "quadro4a.h"

namespace {

AbaGrade::Descricao descricao()
{
    const QString g = QStringLiteral("gridQ4A");
    // col(n) turns a number into a column's field and caption: col(45) gives the field COLUNA45,
    // titled "COLUNA 45", through AbaGrade::coluna for this quadro.
    const auto col = [&](int n) {
        return AbaGrade::coluna(Quadro::IVA, g, QStringLiteral("COLUNA%1").arg(n), QStringLiteral("COLUNA %1").arg(n));
    };
    return {Quadro::IVA,
            "pBotoesQ4A",
            {{AbaGrade::Altera, "btnAlteraQ4A", "&Altera"},
             {AbaGrade::Acerto, "btnAcertaQ4", "Ac&erto"},
             {AbaGrade::Subrogadas, "btnSubrogadas", "S&ubrogadas"},
             {AbaGrade::Calcula, "btnCalculaQ4A", "&Calcula"},
             {AbaGrade::Imprime, "btnImprimeQ4A", "&Imprime"}},
            "btnSairQ4A",
            "gridQ4A",
            {GridColumn::oculta(g, QStringLiteral("ID_OBRA")), GridColumn::oculta(g, QStringLiteral("ITEM")),
             GridColumn::texto(g, QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE")), col(40), col(41), col(42),
             col(43), col(44), col(45), col(46), col(47), col(48), col(49), col(50), col(51), col(52),
             GridColumn::texto(g, QStringLiteral("OBSERVACOES"), QStringLiteral("OBSERVACOES"))},
            true,
            QStringLiteral(" - UNIDADE: "),
            QStringLiteral("UNIDADE")};
}

} // namespace

Quadro4AAba::Quadro4AAba(BancadaQuadros& bancada) : AbaGrade(bancada, descricao())
{
    dialogo(Altera,
            [this] { return std::make_unique<TfQuadro4A_Manutencao>(m_dm, m_qryQ, m_idObra, m_bancada.janela()); });
    dialogo(Acerto, [this] { return std::make_unique<TfQuadro4A_Acerto>(m_dm, m_qryQ, m_idObra, m_bancada.janela()); });
    dialogo(Subrogadas, [this] { return std::make_unique<TfQuadro4A_Subrogadas>(m_dm, m_idObra, m_bancada.janela()); });
    // "&Calcula" asks the plain Procedimento::aviso() question, runs QUADRO4_CALC and uses the
    // RecarregaSempre option. The other dialogs need a window parent, which the workbench
    // supplies.
    procedimento(Calcula, {Procedimento::aviso(), QMessageBox::Question, QStringLiteral("QUADRO4_CALC"),
                           QStringLiteral("Erro ao Calcular Dados do Quadro 4A."), Procedimento::RecarregaSempre});
}
