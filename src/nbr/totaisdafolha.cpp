/*
 * Reads the figures a sheet prints under its rows. The rows' totals always come from Totais::le;
 * with daObra, some columns' totals are replaced by the work's figures, kept by column name in
 * m_obra. Those figures come from Quadro I's totals, QUADRO2, the IV-B tables, QUADRO3 and OBRAS,
 * read one query at a time on the caller's query. valor prefers m_obra and falls back to the rows'
 * totals.
 */
#include "totaisdafolha.h"

#include "fb.h"
#include "quadro3calculo.h"
#include "registro.h"

#include <QScopeGuard>

namespace {

// One figure of the work read on the query; zero when the row is missing or null.
Decimal le(fb::Query& q, const QString& sql, const QVariant& id)
{
    q.close();
    q.setSql(sql);
    q.setParam(QStringLiteral("id"), id);
    q.open();
    const Decimal v = q.isEmpty() ? Decimal{} : decimalOf(q.value(0, 0));
    // The query is closed after each figure, so the next read can reuse it.
    q.close();
    return v;
}

// The work's common real area (Quadro II's column 28 and Quadro I's column 15), and with the
// private areas of a IV-B table (its column D) its real area.
std::pair<Decimal, Decimal> areasReais(fb::Query& q, const QVariant& id, const QString& tabelaD)
{
    // Example: column 28 totals 120, Quadro I's column 15 totals 30 and column D totals 400, so
    // the common area is 150 and the real area 550.
    const Decimal col28 = le(q, QStringLiteral("select sum(COLUNA28*QUANTIDADE) from QUADRO2 where ID_OBRA=:id"), id);
    const Decimal colD = le(q, QStringLiteral("select sum(COLUNAD*QUANTIDADE) from %1 where ID_OBRA=:id").arg(tabelaD),
                            id);
    const Decimal col15 = CalculoQ3::leTotaisQ1(q, id)(15);
    return {col28 + col15, col28 + col15 + colD};
}

QString coluna(int n)
{
    return QStringLiteral("COLUNA%1").arg(n);
}

} // namespace

TotaisDaFolha TotaisDaFolha::le(fb::Query& q, Quadro quadro, const QVariant& idObra, bool daObra)
{
    const auto fecha = qScopeGuard([&q] { q.close(); });
    TotaisDaFolha t;
    // The rows' totals are read in every mode; the work's figures only when daObra is set.
    t.m_linhas = Totais::le(q, quadro, idObra);
    if (!daObra)
        return t;
    QHash<QString, QVariant>& o = t.m_obra;
    const QVariant um = 1.0;
    const auto decimal = [](Decimal d) { return QVariant::fromValue(d); };
    switch (quadro) {
    // Column 31 prints as one, and columns 32 to 38 take Quadro I's columns 12 to 18 (k minus 20);
    // for example, COLUNA35 takes Quadro I's column 15.
    case Quadro::II: {
        const CalculoQ3::TotaisQ1 q1 = CalculoQ3::leTotaisQ1(q, idObra);
        o.insert(coluna(31), um);
        for (int k = 32; k <= 38; ++k)
            o.insert(coluna(k), decimal(q1(k - 20)));
        break;
    }
    case Quadro::IVA: {
        const CalculoQ3::TotaisQ1 q1 = CalculoQ3::leTotaisQ1(q, idObra);
        o.insert(coluna(40), decimal(q1(18)));
        o.insert(coluna(41), decimal(::le(q, QStringLiteral("select TOTALQ3 from QUADRO3 where ID_OBRA=:id"), idObra)));
        o.insert(coluna(42), um);
        o.insert(coluna(48), decimal(q1(17)));
        break;
    }
    case Quadro::IVB:
    case Quadro::IVB1: {
        const auto [comum, real] = areasReais(q, idObra, Registro::info(quadro).tabela);
        o.insert(QStringLiteral("COLUNAE"), decimal(comum));
        o.insert(QStringLiteral("COLUNAF"), decimal(real));
        // The one goes to G on IV-B and to J on IV-B-1.
        o.insert(quadro == Quadro::IVB ? QStringLiteral("COLUNAG") : QStringLiteral("COLUNAJ"), um);
        break;
    }
    case Quadro::ResumoAreas: {
        // The area summary's real areas take their private part from Quadro IV-B.
        const auto [comum, real] = areasReais(q, idObra, Registro::info(Quadro::IVB).tabela);
        o.insert(QStringLiteral("AREA_COMUM"), decimal(comum));
        o.insert(QStringLiteral("AREA_TOTAL"), decimal(real));
        o.insert(QStringLiteral("FRACAO_SOLO"), um);
        o.insert(QStringLiteral("VALOR_FRACAO"),
                 decimal(::le(q, QStringLiteral("select VALOR_TERRENO from OBRAS where ID=:id"), idObra)));
        o.insert(QStringLiteral("PERCENTUAL_SOLO"),
                 decimal(::le(q, QStringLiteral("select AREA_TERRENO from OBRAS where ID=:id"), idObra)));
        break;
    }
    // Other tables keep m_obra empty, so valor gives the rows' totals.
    default: break;
    }
    return t;
}

QVariant TotaisDaFolha::valor(const QString& campo) const
{
    const QString c = campo.toUpper();
    // Both hashes are keyed in upper case, so the name is matched without case.
    return m_obra.contains(c) ? m_obra.value(c) : m_linhas.valor(c);
}
