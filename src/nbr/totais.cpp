/*
 * Builds and runs the one-row SELECTs behind a table's totals. Both start with the row count as
 * LINHAS and add one column per entry Registro::somadas returns. select multiplies each column by
 * its weight unless semPeso names it. selectImpressas keeps only weighted columns with printed
 * places and rounds each row before weighting. leSql runs either on the caller's query and keeps
 * every other column under its upper-cased name.
 */
#include "totais.h"

#include "fb.h"
#include "registro.h"

#include <QScopeGuard>

QString Totais::select(Quadro q, const QStringList& semPeso)
{
    QStringList partes{QStringLiteral("select count(*) as LINHAS")};
    for (const DefinicaoColuna* d : Registro::somadas(q)) {
        const bool pondera = !d->soma->peso.isEmpty() && !semPeso.contains(d->campo, Qt::CaseInsensitive);
        const QString termo = pondera ? QStringLiteral("%1*%2").arg(d->campo, d->soma->peso) : d->campo;
        // coalesce makes the sum over no rows zero. Example: COLUNA23 weighted by QUANTIDADE with
        // 2 places gives cast(coalesce(sum(COLUNA23*QUANTIDADE), 0) as numeric(18,2)) as COLUNA23.
        // semPeso is compared without case.
        partes << QStringLiteral("cast(coalesce(sum(%1), 0) as numeric(18,%2)) as %3")
                      .arg(termo)
                      .arg(d->soma->casas)
                      .arg(d->campo);
    }
    return partes.join(QStringLiteral(",\n"))
           + QStringLiteral("\nfrom %1 where ID_OBRA=:ID").arg(Registro::info(q).tabela);
}

QString Totais::selectImpressas(Quadro q)
{
    QStringList partes{QStringLiteral("select count(*) as LINHAS")};
    for (const DefinicaoColuna* d : Registro::somadas(q)) {
        const auto casas = d->casasImpressas();
        // Unweighted columns, and those printed as typed, are left out, so valor gives null for
        // them here.
        if (d->soma->peso.isEmpty() || !casas)
            continue;
        // Each row's figure is cast to its printed places before it is multiplied by the weight,
        // then the sum is cast to those places again.
        partes << QStringLiteral("cast(coalesce(sum(cast(%1 as numeric(18,%2))*%3), 0) as numeric(18,%2)) as %1")
                      .arg(d->campo)
                      .arg(*casas)
                      .arg(d->soma->peso);
    }
    return partes.join(QStringLiteral(",\n"))
           + QStringLiteral("\nfrom %1 where ID_OBRA=:ID").arg(Registro::info(q).tabela);
}

Totais Totais::le(fb::Query& q, Quadro quadro, const QVariant& idObra, const QStringList& semPeso)
{
    return leSql(q, select(quadro, semPeso), idObra);
}

Totais Totais::leImpressas(fb::Query& q, Quadro quadro, const QVariant& idObra)
{
    return leSql(q, selectImpressas(quadro), idObra);
}

Totais Totais::leSql(fb::Query& q, const QString& sql, const QVariant& idObra)
{
    // The guard closes the query on every exit, including when open throws; the close before
    // setSql handles a query the caller left open.
    const auto fecha = qScopeGuard([&q] { q.close(); });
    q.close();
    q.setSql(sql);
    q.setParam(QStringLiteral("ID"), idObra);
    q.open();
    Totais t;
    // count(*) without group by always returns one row, so LINHAS is there even for a work with no
    // rows.
    t.m_linhas = q.field(QStringLiteral("LINHAS")).toLongLong();
    for (int c = 0; c < q.columnCount(); ++c)
        if (q.columnName(c).compare(QStringLiteral("LINHAS"), Qt::CaseInsensitive) != 0)
            t.m_valores.insert(q.columnName(c).toUpper(), q.value(0, c));
    return t;
}
