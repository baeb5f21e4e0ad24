#pragma once
// Area summary tab: per unit its private, common and total areas, its ideal fraction of the
// land, the value of that fraction and its land share. The database fills the rows from
// Quadro II ("&Refaz") and computes them ("&Calcula"); the user corrects a row by hand
// ("&Altera", double-click, "&Acerto"). Footers: every value column weighted by QUANTIDADE.

#include "abaquadro.h"

class ResumoAreasAba : public AbaGrade {
    Q_OBJECT
public:
    explicit ResumoAreasAba(BancadaQuadros& bancada);
};
