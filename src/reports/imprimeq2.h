#pragma once
// Quadro II report: the unit areas, one line per unit row, and the totals by calculation
// mode (in mode "N" the coefficient total is one and the proportional totals come from Quadro I).

#include "imprimetabela.h"

class Tfrm_ImprimeQ2 : public Tfrm_ImprimeTabela {
public:
    Tfrm_ImprimeQ2(TDM& dm, const ReportSource& source, const QDate& data);

    rpt::Report& ppRImprimeQ2 = report();

private:
    void ppDetailBand1BeforePrint();
    void ppSummaryBand1BeforePrint();
    QVector<int> m_colunas; // indexes of COLUNA31..COLUNA38 in the rows
};
