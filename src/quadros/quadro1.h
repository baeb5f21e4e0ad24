#pragma once
// Quadro I: the floor dialog (include and alter) of the workbench.

#include "rowdialog.h"

class TfQuadro1_Manutencao : public RowDialog {
    Q_OBJECT
public:
    TfQuadro1_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent);
};
