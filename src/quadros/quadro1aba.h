#pragma once
// Quadro I tab: the floors of the work, the floor dialog and the floor delete. The footer
// of each area column is its total weighted by QUANTIDADE, as the report prints it.

#include "abaquadro.h"

class Quadro1Aba : public AbaGrade {
    Q_OBJECT
public:
    explicit Quadro1Aba(BancadaQuadros& bancada);
    void linhaMudou() override { mostraComLinhas(); }
};
