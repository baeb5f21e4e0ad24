#pragma once
// Quadro II: the manual adjustment of a unit's columns 31 to 38, stored as typed
// (nothing is derived or checked; the next calculation replaces it).

#include "rowdialog.h"

class TfQuadro2_Acerto : public RowDialog {
    Q_OBJECT
public:
    TfQuadro2_Acerto(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent);
};
