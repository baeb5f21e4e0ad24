#pragma once
// Quadros VI to VIII reports: the descriptive lists of the work (equipment; finishes of the
// private and of the common rooms), one ruled line per row under one row of headings,
// the values as stored.

#include "imprimetabela.h"

class Tfrm_ImprimeQ6 : public Tfrm_ImprimeTabela {
public:
    Tfrm_ImprimeQ6(TDM& dm, const ReportSource& source, const QDate& data);
    rpt::Report& ppRImprimeQ6 = report();
};

class Tfrm_ImprimeQ7 : public Tfrm_ImprimeTabela {
public:
    Tfrm_ImprimeQ7(TDM& dm, const ReportSource& source, const QDate& data);
    rpt::Report& ppRImprimeQ7 = report();
};

class Tfrm_ImprimeQ8 : public Tfrm_ImprimeTabela {
public:
    Tfrm_ImprimeQ8(TDM& dm, const ReportSource& source, const QDate& data);
    rpt::Report& ppRImprimeQ8 = report();
};
