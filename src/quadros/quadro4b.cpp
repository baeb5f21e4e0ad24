#include "quadro4b.h"

namespace {

// The format passed to every area field. Coefficient fields are built through Campo::coeficiente
// without it.
const QString Area = QStringLiteral("0.00");

// B to F, the unit's real areas, as both tables hold them.
QList<Campo> areasReais()
{
    // A new list is returned on each call, so IV-B can append its coefficient without changing
    // what IV-B-1 gets.
    return {Campo::numero("editColunaB", "Área Privativa - COLUNA B", "COLUNAB", Area),
            Campo::numero("editColunaC", "Outras Áreas - COLUNA C", "COLUNAC", Area),
            Campo::numero("editColunaD", "Área Privativa Total - COLUNA D", "COLUNAD", Area),
            Campo::numero("editColunaE", "Área de Uso Comum - COLUNA E", "COLUNAE", Area),
            Campo::numero("editColunaF", "Área Real Total - COLUNA F", "COLUNAF", Area)};
}

} // namespace

TfQuadro4B_Manutencao::TfQuadro4B_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : RowDialog(dm, qryQ, idObra, QStringLiteral("QUADRO4B"), parent)
{
    setObjectName(QStringLiteral("fQuadro4B_Manutencao"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Manutenção Quadro 4B"));
    modo = Modo::Alteracao; // always the current row
    nomeia(QStringLiteral("UNIDADE"), QStringLiteral(" - UNIDADE: "));
    // The coefficient joins the areas' list through operator<<, so in IV-B it sits after F inside
    // " ÁREAS REAIS " and not in a group of its own.
    monta({campos.grupo(QStringLiteral(" ÁREAS REAIS "),
                        areasReais() << Campo::coeficiente("editColunaG", "Coeficiente - COLUNA G", "COLUNAG"), this),
           campos.grupo(QStringLiteral(" Observações "), {Campo::texto("editObs", "", "OBSERVACOES", 20)}, this)});
    valoresEmNegrito();
}

TfQuadro4B1_Manutencao::TfQuadro4B1_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : RowDialog(dm, qryQ, idObra, QStringLiteral("QUADRO4B1"), parent)
{
    setObjectName(QStringLiteral("fQuadro4B1_Manutencao"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Manutenção Quadro 4B1"));
    modo = Modo::Alteracao; // always the current row
    nomeia(QStringLiteral("UNIDADE"), QStringLiteral(" - UNIDADE: "));
    // Here the real areas form a group by themselves. Letter G means a land area in IV-B-1, while
    // in IV-B it is the coefficient, so the two dialogs cannot share that field.
    monta({campos.grupo(QStringLiteral(" ÁREAS REAIS "), areasReais(), this),
           campos.grupo(QStringLiteral(" ÁREA DE TERRENO "),
                        {Campo::numero("editColunaG", "Área de Uso Exclusivo - COLUNA G", "COLUNAG", Area),
                         Campo::numero("editColunaH", "Área de Uso Comum - COLUNA H", "COLUNAH", Area),
                         Campo::numero("editColunaI", "Área de Terreno Total - COLUNA I", "COLUNAI", Area),
                         Campo::coeficiente("editColunaJ", "Coeficiente - COLUNA J", "COLUNAJ")},
                        this),
           campos.grupo(QStringLiteral(" Observações "), {Campo::texto("editObs", "", "OBSERVACOES", 20)}, this)});
    valoresEmNegrito();
}
