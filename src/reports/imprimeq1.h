#pragma once
// Quadro I report: the floor areas, one line per floor row, and the database's totals.

#include "imprimetabela.h"

class Tfrm_ImprimeQ1 : public Tfrm_ImprimeTabela {
public:
    Tfrm_ImprimeQ1(TDM& dm, const ReportSource& source, const QDate& data);

    rpt::Report& ppRImprimeQ1 = report();

private:
    void ppSummaryBand1BeforePrint();
};
