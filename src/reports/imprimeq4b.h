#pragma once
// Quadros IV-B and IV-B-1 reports: the real areas of each unit for registration and deeds
// (IV-B-1 with the unit's share of the land), one line per row, the totals weighted by
// QUANTIDADE. In the calculation mode "N" the common and total real areas are the work's
// own (Quadro I's proportional common area plus Quadro II's non-proportional one) and the
// coefficients add up to one by definition.

#include "imprimetabela.h"

// What the twins share: the layout from their column data, the totals by the mode.
class Tfrm_ImprimeAreasReais : public Tfrm_ImprimeTabela {
public:
    struct Folha {
        ::Quadro quadro;         // Quadro::IVB or Quadro::IVB1
        QStringList areas;       // the area columns' letters, B on
        QString coeficiente;     // the coefficient column's letter
        QString totalQuantidade; // the quantity total's label
    };

protected:
    Tfrm_ImprimeAreasReais(TDM& dm, const ReportSource& source, const QDate& data, const Tabela& t, const Folha& f);

private:
    void ppSummaryBand1BeforePrint();

    Folha m_folha;
};

class Tfrm_ImprimeQ4B : public Tfrm_ImprimeAreasReais {
public:
    Tfrm_ImprimeQ4B(TDM& dm, const ReportSource& source, const QDate& data);

    rpt::Report& ppRImprimeQ4B = report();
};

class Tfrm_ImprimeQ4B1 : public Tfrm_ImprimeAreasReais {
public:
    Tfrm_ImprimeQ4B1(TDM& dm, const ReportSource& source, const QDate& data);

    rpt::Report& ppRImprimeQ4B1 = report();
};
