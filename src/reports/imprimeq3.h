#pragma once
// Quadro III report: the one-page form of the global and unit cost, filled from the work's
// QUADRO3 row and Quadro I's totals; areas, shares, costs and subtotals are computed here.

#include "imprime.h"

class Tfrm_ImprimeQ3 : public Tfrm_Imprime {
public:
    Tfrm_ImprimeQ3(TDM& dm, const ReportSource& source, const QDate& data);

    rpt::Report& ppRImprimeQ3 = report();

    // "Março de 2008"; empty for no date.
    static QString mesAno(const QDate& d);

    // What the detail computed for the last printed record (for the totals shown elsewhere).
    double subtotal1 = 0, subtotal2 = 0, custoGlobal = 0, custoUnitario = 0;

private:
    void ppDetailBand1BeforePrint();
};
