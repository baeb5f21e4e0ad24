#pragma once
// The whole set of a work's tables for the registry, in the standard's order (page 1,
// Quadros I to VIII, the area summary), as one numbered document: every sheet's "Folha Nº"
// box carries its number in the set and page 1 the number of sheets. A table without rows
// is left out of the set and of the numbering. The set is made of the reports' own pages.
// A draft (the set printed although its check failed) says so across every sheet and in
// its title.

#include "report.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariantMap>

class TDM;
namespace Relatorios {
struct Relatorio;
}

namespace Dossie {

// Across every sheet of a draft.
QString marcaRascunho();

// The reports of the set, by their names in the table of reports, in order.
const QStringList& ordem();

// Which tables go into the set: those whose report has rows, asked in one query without
// reading the rows. The check window shows it before printing; the set is built from it.
struct Composicao {
    QList<const Relatorios::Relatorio*> incluidos; // in order
    QStringList omitidos;                          // the descriptions of the tables left out
};
// Throws fb::Error.
Composicao compoe(TDM& dm, const QVariant& idObra);
// "Fora do conjunto (sem linhas): ..."; empty when none is left out.
QString foraDoConjunto(const QStringList& omitidos);

struct Conjunto {
    rpt::Document documento;
    QStringList incluidos; // the reports' names, in order ("P1", "1", ...)
    QStringList omitidos;  // the descriptions of the tables left out
};

// Builds the set of the work (its OBRAS row) dated data, every page kept (the preview),
// saved from there as PDF/A unless a draft; throws fb::Error, also when no table has rows.
// The data module's shared queries are left closed.
Conjunto monta(TDM& dm, const QVariantMap& obra, const QDate& data, bool rascunho = false);

// What gravaPdf wrote; ok false with the reason in erro when the file could not be written.
struct Gravacao {
    bool ok = false;
    QString erro;
    int folhas = 0;
    QStringList omitidos;
};
// Writes the set to a PDF while it is laid out, in memory that does not grow with its
// sheets: each report is laid out once to count the sheets, then again into the file, its
// rows read for each pass (one table's rows held at a time); as PDF/A-1b when pdfa. Throws
// fb::Error, no file left behind. The data module's shared queries are left closed.
Gravacao gravaPdf(TDM& dm, const QVariantMap& obra, const QDate& data, bool rascunho, const QString& caminho,
                  bool pdfa = false);

} // namespace Dossie
