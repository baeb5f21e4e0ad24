/*
 * Decides whether a table's stored rows are what its calculation would produce now. It runs the
 * procedures inside a savepoint, reads back the rows this transaction wrote, rolls back, and
 * matches each written row with the stored row of the same ITEM. Doubles are compared within
 * rounding noise and fixed-point values exactly. quadro2Defasado applies this to Quadro II in the
 * work's mode, after a seal check that can skip the run. algumas shortens the resulting list of
 * units for the message.
 */
#include "recalculo.h"

#include "fb.h"
#include "selo.h"

#include <QScopeGuard>
#include <cmath>

namespace Recalculo {

namespace {

double numero(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
}

// Exact for fixed-point values; doubles (the coefficients) within their last bits, which a
// calculation that reads them back may move.
bool iguais(const QVariant& a, const QVariant& b)
{
    // Two nulls are equal; a null and a value never are.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    if (a.metaType() == QMetaType::fromType<double>() || b.metaType() == QMetaType::fromType<double>()) {
        const double x = numero(a), y = numero(b);
        // The tolerance is relative and never falls below an absolute 1e-12. At 1000 the allowed
        // gap is 1e-9; below 1 it stays 1e-12.
        return std::abs(x - y) <= 1e-12 * std::max({1.0, std::abs(x), std::abs(y)});
    }
    if (a.metaType() == QMetaType::fromType<Decimal>() && b.metaType() == QMetaType::fromType<Decimal>())
        return a.value<Decimal>() == b.value<Decimal>();
    // Any other pair, such as text or integers, uses QVariant's own equality.
    return a == b;
}

} // namespace

Diferenca compara(fb::Transaction& tr, const QString& tabela, qint64 idObra, const QStringList& procedimentos,
                  const QStringList& ignoradas, const std::function<void()>& feito)
{
    Diferenca d;
    const QHash<QString, QVariant> id{{QStringLiteral("ID"), idObra}};
    // Counted before anything runs, so linhas is the stored count even when a procedure then
    // fails.
    d.linhas = fb::execute(tr, QStringLiteral("select count(*) from %1 where ID_OBRA = :ID").arg(tabela), id)
                   .rows.value(0)
                   .value(0)
                   .toLongLong();
    // The savepoint lets everything the procedures write be undone without ending the caller's
    // transaction.
    fb::execute(tr, QStringLiteral("savepoint QDX_RECALCULO"), {});
    bool desfeito = false;
    // std::exchange makes the rollback happen once. The explicit call before reading the stored
    // rows and the guard at scope exit do not both roll back.
    const auto desfaz = [&tr, &desfeito] {
        if (!std::exchange(desfeito, true))
            fb::execute(tr, QStringLiteral("rollback to savepoint QDX_RECALCULO"), {});
    };
    const auto guarda = qScopeGuard(desfaz);
    // When a procedure fails, only the first line of its message is kept, and the guard rolls back
    // on return.
    try {
        for (const QString& p : procedimentos)
            fb::execute(tr, QStringLiteral("execute procedure %1(:ID)").arg(p), id);
    } catch (const fb::Error& e) {
        d.erro = e.text().section(u'\n', 0, 0);
        return d;
    }
    // feito sees the calculated rows while they are still in place.
    if (feito)
        feito();
    // The calculations write only the rows whose values they change, and this transaction
    // wrote nothing else: only the rows it holds a version of may differ. (Refaz followed by
    // Calcula may write a row and put back what it held, so those are compared.)
    const QString sql = QStringLiteral("select * from %1 where ID_OBRA = :ID%2 order by ITEM");
    const fb::Result depois = fb::execute(
        tr, sql.arg(tabela, QStringLiteral(" and RDB$RECORD_VERSION = CURRENT_TRANSACTION")), id);
    // No row written means nothing would change; the guard undoes the run on return.
    if (depois.rows.isEmpty())
        return d;
    // Rolled back before this select so that it sees the stored values.
    desfaz();
    const fb::Result antes = fb::execute(tr, sql.arg(tabela, QString()), id);
    const int unidade = depois.columnIndex(QStringLiteral("UNIDADE"));
    QList<bool> comparadas;
    // One flag per column of the written rows. The stored rows come from the same select * on the
    // same table, so column c is the same column in both.
    for (const QString& c : depois.columns)
        comparadas << !ignoradas.contains(c, Qt::CaseInsensitive);
    const int item = depois.columnIndex(QStringLiteral("ITEM"));
    qsizetype a = 0;
    // Both results are ordered by ITEM, so a only moves forward. With stored items 1, 2, 5 and
    // written items 2, 5, a stops at index 1 and then at index 2. A written ITEM with no stored
    // match counts as a change.
    for (const auto& y : depois.rows) {
        while (a < antes.rows.size() && antes.rows[a][item].toLongLong() < y[item].toLongLong())
            ++a;
        bool igual = a < antes.rows.size() && antes.rows[a][item] == y[item];
        for (qsizetype c = 0; igual && c < y.size(); ++c)
            igual = !comparadas[c] || iguais(antes.rows[a][c], y[c]);
        if (!igual)
            d.unidades << y.value(unidade).toString().trimmed();
    }
    return d;
}

std::optional<QString> quadro2Defasado(fb::Transaction& tr, qint64 idObra)
{
    // One query gives the work's mode and the number of its Quadro II rows. An unknown work, or
    // one with no rows, is reported as up to date.
    const auto obra = fb::execute(tr,
                                  QStringLiteral("select TIPO_CALCULO, (select count(*) from QUADRO2 q where "
                                                 "q.ID_OBRA = o.ID) from OBRAS o where o.ID = :ID"),
                                  {{QStringLiteral("ID"), idObra}})
                          .rows.value(0);
    if (obra.isEmpty() || obra[1].toLongLong() == 0)
        return std::nullopt;
    const auto modo = Modos::deCodigo(obra[0].toString().trimmed());
    // A code other than the three known ones is reported as never calculated.
    if (!modo)
        return QStringLiteral("O Quadro II nunca foi calculado.");
    // Sealed since Quadro II's calculation last changed nothing, nothing it reads was written.
    Selo selo(tr, idObra);
    // When the seal still holds for this mode's procedure, the procedure is not run at all.
    if (selo.gravado(selo.atual({Modos::procedimento(*modo)}), {Modos::procedimento(*modo)}))
        return std::nullopt;
    const Diferenca d = compara(tr, QStringLiteral("QUADRO2"), idObra, {Modos::procedimento(*modo)});
    if (d.erro) {
        const QString motivo = QStringLiteral("O Quadro II não pode ser calculado: %1").arg(*d.erro);
        // Adds a final period only when the database message lacks one.
        return motivo.endsWith(u'.') ? motivo : motivo + u'.';
    }
    if (!d.unidades.isEmpty())
        return QStringLiteral("O Quadro II não foi recalculado depois da última alteração (%1).")
            .arg(algumas(d.unidades));
    return std::nullopt;
}

QString algumas(const QStringList& unidades)
{
    // For seven units this gives the first five joined by commas, then "e mais 2".
    constexpr qsizetype Mostradas = 5;
    if (unidades.size() <= Mostradas)
        return unidades.join(QStringLiteral(", "));
    return QStringLiteral("%1 e mais %2")
        .arg(unidades.first(Mostradas).join(QStringLiteral(", ")))
        .arg(unidades.size() - Mostradas);
}

} // namespace Recalculo
