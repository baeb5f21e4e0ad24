#pragma once
// Quadro III report: the one-page form of the global and unit cost, filled from the work's
// QUADRO3 row and Quadro I's totals; areas, shares, costs and subtotals come from the
// one Quadro III arithmetic the workbench also uses.

#include "imprime.h"

class Tfrm_ImprimeQ3 : public Tfrm_Imprime {
public:
    Tfrm_ImprimeQ3(TDM& dm, const ReportSource& source, const QDate& data);

    rpt::Report& ppRImprimeQ3 = report();

    // "Março de 2008"; empty for no date.
    static QString mesAno(const QDate& d);

private:
    void ppDetailBand1BeforePrint();
};
