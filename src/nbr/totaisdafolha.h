#pragma once
// What a sheet prints under its rows. In modes "6" and "2" the rows' totals (Totais); in mode
// "N" the columns that add up to a figure of the work print that figure instead (Quadro I's
// totals, the global cost, the land, one for the coefficients), since that mode does not force
// the rows to add up to it. The reports print these and the check judges them.

#include "quadro.h"
#include "totais.h"

#include <QHash>
#include <QVariant>

namespace fb {
class Query;
}

class TotaisDaFolha {
public:
    // Reads the table's totals, and in mode "N" the work's figures, on the query, which it
    // leaves closed; throws fb::Error.
    static TotaisDaFolha le(fb::Query& q, Quadro quadro, const QVariant& idObra, bool daObra);

    // The rows' own totals.
    const Totais& linhas() const { return m_linhas; }
    // A column's printed total: the work's figure where mode "N" prints one, else the rows'
    // total; null for a column the table does not sum.
    QVariant valor(const QString& campo) const;

private:
    Totais m_linhas;
    QHash<QString, QVariant> m_obra;
};
