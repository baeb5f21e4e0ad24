#pragma once
// The listings of the works register: the complete listing (portrait, one block of four lines
// per work) and the summary listing (landscape, two lines per work), over the rows of a query
// on OBRAS in the order the user chose. Every page header carries "Página N de M".

#include "imprime.h"

class Tfrm_ImprimeListagem : public Tfrm_Imprime {
public:
    enum Tipo { Completa, Resumida };
    // source.linhas: the works, in their order; data: the date printed at the top.
    Tfrm_ImprimeListagem(TDM& dm, const ReportSource& source, const QDate& data, Tipo tipo);

    rpt::Report& ppReport = report();

private:
    void completa();
    void resumida();
    void cabecalho(const QString& titulo, double largura, double altura);
    // "CODIGO - OBRA", each trimmed (ppDBText8GetText).
    void ppDBText8GetText();
};
