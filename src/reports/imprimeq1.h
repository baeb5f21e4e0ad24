#pragma once
// Quadro I report: the floor areas, one line per floor row, and the database's totals.

#include "imprime.h"

class Tfrm_ImprimeQ1 : public Tfrm_Imprime {
public:
    Tfrm_ImprimeQ1(TDM& dm, const ReportSource& source, const QDate& data);
    rpt::Report& report() override { return ppRImprimeQ1; }

    rpt::Report ppRImprimeQ1;

private:
    void ppSummaryBand1BeforePrint();
};
