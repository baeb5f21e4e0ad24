#pragma once
// The auxiliary worksheets: blank ruled landscape forms on which the user writes, on site or
// from the drawings, what the tables will need (Quadros I, II, III, IV-B, IV-B-1 and the area
// summary). One table holds the six layouts; every worksheet is the same form over its
// layout: title, print date, the work's name, address, developer and professional, the
// column headings and 23 empty lines. Nothing is read from the database while printing.

#include "imprime.h"

#include <QList>
#include <QStringList>
#include <QVector>

namespace Planilhas {

struct Planilha {
    QString nome;              // on qdx-pdf's command line ("1", "4B1"), compared without case
    QString item;              // the choice in the worksheets window ("Planilha Quadro I")
    QString titulo;            // ppLblTitulo
    QVector<double> limites;   // column boundaries, mm from the page's printable origin
    QStringList colunas;       // the headings, left to right
    QStringList apelidos = {}; // other names on the command line ("4B-1")
};

// In the order of the window's choices.
const QList<Planilha>& todas();
const Planilha* peloNome(const QString& nome);

} // namespace Planilhas

// A worksheet of the work in the source, dated with the given date (today when invalid).
class Tfrm_ImprimePLAux : public Tfrm_Imprime {
public:
    Tfrm_ImprimePLAux(TDM& dm, const ReportSource& source, const QDate& data, const Planilhas::Planilha& planilha);

    rpt::Report& ppRImprimePLAux = report();

    static constexpr int LinhasEmBranco = 23; // empty lines to write on

private:
    void ppHeaderBand1BeforePrint();
};
