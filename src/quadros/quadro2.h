#pragma once
// Quadro II: the unit dialog (include and alter) and the calculation of columns 31 to 38.

#include "quadro.h"
#include "rowdialog.h"

class TfQuadro2_Manutencao : public RowDialog {
    Q_OBJECT
public:
    TfQuadro2_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent);

    // The calculation in the mode of rgCalculoQ2's item (0 "6", 1 "2", 2 "N") and the record
    // of that mode on the work, committed together. The workbench's copy of the mode is
    // replaced only once both are committed, so it never disagrees with OBRAS.
    static bool Coluna31(TDM& dm, QWidget* parent, qint64 idObra, ModoCalculo modo, QString& modoCalculo);
};
