#pragma once
// Quadro IV-A report: the construction cost of each unit and its re-apportionment when units
// pay for the land, one line per row, the totals by the calculation mode and the remark
// naming the sub-rogated units.

#include "imprimetabela.h"

class Tfrm_ImprimeQ4 : public Tfrm_ImprimeTabela {
public:
    Tfrm_ImprimeQ4(TDM& dm, const ReportSource& source, const QDate& data);

    rpt::Report& ppRImprimeQ4 = report();

private:
    void ppSummaryBand1BeforePrint();
};
