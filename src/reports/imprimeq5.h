#pragma once
// Quadro V report: the work's general information, its one text printed in portrait under
// the common header, line by line across as many pages as it takes, between rules on its
// left, right and (after its last line) bottom.

#include "imprime.h"

#include <QStringList>

class Tfrm_ImprimeQ5 : public Tfrm_Imprime {
public:
    Tfrm_ImprimeQ5(TDM& dm, const ReportSource& source, const QDate& data);

    rpt::Report& ppRImprimeQ5 = report();

    static constexpr double Largura = 197.3; // the text's box: the printable width
    static constexpr double Margem = 1.5;    // inside the rules
    static constexpr double Pontos = 8;
    static constexpr double Linha = 3.4; // line pitch at 8 pt
    // Under the last line, before the closing rule: room for the descenders.
    static constexpr double Fundo = 0.3;

private:
    void ppDetailBand1BeforePrint();

    QStringList m_linhas;  // the text wrapped to the box
    int m_regraFinal = -1; // the rule under the last line
};
