#pragma once
// Area summary dialogs: the hand correction of a unit's row, as "&Altera" (no typing limit
// beyond the program's bounds) and as "&Acerto" (areas and the land fraction take at most
// 8 typed characters). The values are stored as typed: nothing is recomputed (typing the
// private area leaves the total as it was). A stored value beyond a field's limit is shown
// whole and saved back unchanged.

#include "rowdialog.h"

class TfResumoAreas_Manutencao : public RowDialog {
    Q_OBJECT
public:
    TfResumoAreas_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent);
};

class TfResumoAreas_Acerto : public RowDialog {
    Q_OBJECT
public:
    TfResumoAreas_Acerto(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent);
};
