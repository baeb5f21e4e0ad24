#pragma once
// Page 1 of the standard's tables ("INFORMAÇÕES PRELIMINARES"): a one-page form of the work's
// developer, technical responsibility, project and property, filled from its OBRAS record
// (the first row of the source's query). No print date and no Quadro header.

#include "imprime.h"

class Tfrm_ImprimeP1 : public Tfrm_Imprime {
public:
    Tfrm_ImprimeP1(TDM& dm, const ReportSource& source, const QDate& data);

    rpt::Report& ppRImprimeP1 = report();

    // The tax number in its official mask: 11 characters as a CPF (000.000.000-00), 12 or
    // more as a CNPJ (00.000.000/0000-00, past the 14th dropped); 10 or fewer print nothing.
    static QString cnpjCpf(const QString& numero);

private:
    void ppHeaderBand1BeforePrint();
    QVariant campo(const char* coluna) const;
};
