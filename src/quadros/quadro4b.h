#pragma once
// Quadros IV-B and IV-B-1 dialogs: the hand correction of a unit's registration areas. The
// values are stored as typed: nothing is recomputed (typing B and C leaves D as it was).

#include "rowdialog.h"

class TfQuadro4B_Manutencao : public RowDialog {
    Q_OBJECT
public:
    TfQuadro4B_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent);
};

class TfQuadro4B1_Manutencao : public RowDialog {
    Q_OBJECT
public:
    TfQuadro4B1_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent);
};
