/*
 * Provides the Quadro II adjustment dialog, a RowDialog over QUADRO2 that always edits the current
 * row. Columns 31 to 36 are grouped under common-use area and columns 37 and 38 under the unit's
 * area. COLUNA31 has a six-decimal format with a digit argument of 1; the other columns share a
 * two-decimal format.
 */
#include "quadro2acerto.h"

TfQuadro2_Acerto::TfQuadro2_Acerto(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : RowDialog(dm, qryQ, idObra, QStringLiteral("QUADRO2"), parent)
{
    setObjectName(QStringLiteral("fQuadro2_Acerto"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Acerto Quadro 2"));
    modo = Modo::Alteracao; // always the current row
    // The unit's name is appended to the caption after " - UNIDADE: ".
    nomeia(QStringLiteral("UNIDADE"), QStringLiteral(" - UNIDADE: "));
    // One two-decimal format serves every area field of both groups.
    const QString area = QStringLiteral("0.00");
    monta({
        campos.grupo(QStringLiteral(" Área de uso Comum "),
                     {Campo::numero("editColuna31", "Coeficiente - COLUNA 31", "COLUNA31", QStringLiteral("0.000000"),
                                    1),
                      Campo::numero("editColuna32", "Coberta Padrão - COLUNA 32", "COLUNA32", area),
                      Campo::numero("editColuna33", "Real - COLUNA 33", "COLUNA33", area),
                      Campo::numero("editColuna34", "Equivalente de Construção - COLUNA 34", "COLUNA34", area),
                      Campo::numero("editColuna35", "Total Real - COLUNA 35", "COLUNA35", area),
                      Campo::numero("editColuna36", "Total de Construção - COLUNA 36", "COLUNA36", area)},
                     this),
        campos.grupo(QStringLiteral(" Área da Unidade "),
                     {Campo::numero("editColuna37", "Real - COLUNA 37", "COLUNA37", area),
                      Campo::numero("editColuna38", "De Construção - COLUNA 38", "COLUNA38", area)},
                     this),
    });
}
