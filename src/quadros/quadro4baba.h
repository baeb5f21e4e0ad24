#pragma once
// Quadros IV-B and IV-B-1 tabs: per unit, the real areas for registration and deeds (IV-B-1
// adds the unit's share of the land). The database fills the rows from Quadro II ("&Refaz")
// and derives D, F and the coefficient ("&Calcula"); the user corrects a row by hand.
// Footers: every value column weighted by QUANTIDADE. The two tabs are twins and differ only
// in the data of their Variante.

#include "abaquadro.h"

class Quadro4BAba : public AbaGrade {
    Q_OBJECT
public:
    // indice: Quadro::IVB or Quadro::IVB1.
    Quadro4BAba(BancadaQuadros& bancada, Quadro indice);
};
