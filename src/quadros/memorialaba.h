#pragma once
// The tab of Quadro VI, VII or VIII: the work's rows in the database's order, "&Inclui",
// "&Altera" (and the grid's double-click) through the table's row dialog, "E&xclui" with
// the row's name in the question. The row buttons follow the rows after every reload.

#include "abaquadro.h"

class MemorialAba : public AbaGrade {
    Q_OBJECT
public:
    MemorialAba(BancadaQuadros& bancada, Quadro aba);
    void linhaMudou() override { mostraComLinhas(); }
};
