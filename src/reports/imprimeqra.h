#pragma once
// Area summary report: per unit its private, common and total areas, its ideal fraction of
// the land, the value of that fraction and its land share in m², in portrait, the totals
// weighted by QUANTIDADE. In the calculation mode "N" the common and total areas are the
// work's own (Quadros I, II and IV-B), the fractions add up to one by definition, and the
// value and land-share totals are the work's land value and land area.

#include "imprimetabela.h"

class Tfrm_ImprimeQRA : public Tfrm_ImprimeTabela {
public:
    Tfrm_ImprimeQRA(TDM& dm, const ReportSource& source, const QDate& data);

    rpt::Report& ppRImprimeQRA = report();

private:
    void ppSummaryBand1BeforePrint();
};
