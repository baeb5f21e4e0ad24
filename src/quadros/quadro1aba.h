#pragma once
// Quadro I tab: the floors of the work, the floor dialog and the floor delete. The footer
// of each area column adds the query's per-row product tcN (area × QUANTIDADE).

#include "abaquadro.h"

class Quadro1Aba : public AbaGrade {
    Q_OBJECT
public:
    explicit Quadro1Aba(BancadaQuadros& bancada);
    void linhaMudou() override { mostraComLinhas(); }
};
