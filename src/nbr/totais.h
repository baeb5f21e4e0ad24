#pragma once
// A table's totals for one work, as every sheet shows them: each column the registry sums,
// weighted by its weight column and added exactly by the database, rounded to the column's
// places. The grid footers, the printed totals and the check read them from here.

#include "quadro.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

namespace fb {
class Query;
}

class Totais {
public:
    // The SELECT (one parameter, ID): LINHAS, the work's row count, and each summed column
    // under its own name; zero over no rows. The columns in semPeso are added unweighted.
    static QString select(Quadro q, const QStringList& semPeso = {});
    // Reads them on the query, which it leaves closed; throws fb::Error.
    static Totais le(fb::Query& q, Quadro quadro, const QVariant& idObra, const QStringList& semPeso = {});

    // The same sums of the rows as printed: each weighted column's rows rounded to the places
    // they print with, then weighted and added exactly, to be set beside the printed totals.
    static QString selectImpressas(Quadro q);
    static Totais leImpressas(fb::Query& q, Quadro quadro, const QVariant& idObra);

    qint64 linhas() const { return m_linhas; }
    // A column's total as the database gives it: Decimal up to four places, double at six,
    // a whole number at none; null for a column the table does not sum.
    QVariant valor(const QString& campo) const { return m_valores.value(campo.toUpper()); }
    const QHash<QString, QVariant>& valores() const { return m_valores; }

private:
    static Totais leSql(fb::Query& q, const QString& sql, const QVariant& idObra);

    qint64 m_linhas = 0;
    QHash<QString, QVariant> m_valores;
};
