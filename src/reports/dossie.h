#pragma once
// The whole set of a work's tables for the registry, in the standard's order (page 1,
// Quadros I to VIII, the area summary), as one numbered document: every sheet's "Folha Nº"
// box carries its number in the set and page 1 the number of sheets. A table without rows
// is left out of the set and of the numbering. The set is made of the reports' own pages.

#include "report.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>

class TDM;

namespace Dossie {

struct Conjunto {
    rpt::Document documento; // its aviso says which tables were left out
    QStringList incluidos;   // the reports' names, in order ("P1", "1", ...)
    QStringList omitidos;    // the descriptions of the tables left out
};

// The reports of the set, by their names in the table of reports, in order.
const QStringList& ordem();

// Builds the set of the work (its OBRAS row) dated data; throws fb::Error, also when no
// table has rows. The data module's shared queries are left closed.
Conjunto monta(TDM& dm, const QVariantMap& obra, const QDate& data);

} // namespace Dossie
