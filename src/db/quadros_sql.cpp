#include "quadros_sql.h"

#include <QStringList>

namespace QuadrosSql {

namespace {

// Quadros I and II carry, for every numeric column n, its product by QUANTIDADE as tcN:
// the footers weight each row by the floors or units it stands for. In double precision:
// two NUMERIC(18,4) multiply at eight decimals, which overflows above 92 billion, and a
// row stored with a value that large (before the fields had bounds) would keep the whole
// tab from loading, so that it could not even be mended.
QString withProducts(const QString& table, int from, int to)
{
    QStringList lines{QStringLiteral("select a.*,")};
    for (int n = from; n <= to; ++n)
        lines << QStringLiteral("cast(a.coluna%1 as double precision)*a.quantidade as tc%1%2")
                     .arg(n)
                     .arg(n < to ? QStringLiteral(",") : QString());
    lines << QStringLiteral("from %1 a where ID_OBRA=:ID order by ITEM").arg(table);
    return lines.join(u'\n');
}

} // namespace

QString select(int aba)
{
    switch (aba) {
    case AbaQ1: return withProducts(QStringLiteral("QUADRO1"), 2, 18);
    case AbaQ2: return withProducts(QStringLiteral("QUADRO2"), 20, 38);
    case AbaQ3: return QStringLiteral("select * from QUADRO3 where ID_OBRA=:ID");
    case AbaQ4A: return QStringLiteral("select * from QUADRO4A where ID_OBRA=:ID order by ITEM");
    case AbaQ4B: return QStringLiteral("select * from QUADRO4B where ID_OBRA=:ID order by ITEM");
    case AbaQ4B1: return QStringLiteral("select * from QUADRO4B1 where ID_OBRA=:ID order by ITEM");
    case AbaQ5: return QStringLiteral("select * from QUADRO5 where ID_OBRA=:ID");
    case AbaQ6: return QStringLiteral("select * from QUADRO6 where ID_OBRA=:ID");
    case AbaQ7: return QStringLiteral("select * from QUADRO7 where ID_OBRA=:ID");
    case AbaQ8: return QStringLiteral("select * from QUADRO8 where ID_OBRA=:ID");
    case AbaResumoAreas: return QStringLiteral("select * from RESUMOAREA where ID_OBRA=:ID order by ITEM");
    default: return QString();
    }
}

} // namespace QuadrosSql
