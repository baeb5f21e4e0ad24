#pragma once
// Quadro IV-A tab: the cost of each unit and its re-apportionment when units pay for the
// land. One row per unit (the database keeps them with Quadro II); the user sets the number
// of sub-rogated units, adjusts a row by hand, names the sub-rogated units and recalculates.
// Footers: columns 40 to 42 weighted by COLUNA50, 48 by COLUNA51, the others by COLUNA52.

#include "abaquadro.h"

class Quadro4AAba : public AbaGrade {
    Q_OBJECT
public:
    explicit Quadro4AAba(BancadaQuadros& bancada);
};
