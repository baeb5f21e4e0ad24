#pragma once
// What a table's calculation would change if it ran now. The calculation runs on the
// caller's transaction inside a savepoint that is rolled back, and the rows before and
// after are compared: a row it would change is a result older than its data (or adjusted
// by hand afterwards). The check before filing and the calculations' warnings ask it.

#include "quadro.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace fb {
class Transaction;
}

namespace Recalculo {

struct Diferenca {
    qsizetype linhas = 0;        // the table's rows as stored
    QStringList unidades;        // the units of the rows the calculation would change, add or drop
    std::optional<QString> erro; // the calculation's own sentence when it could not run
    bool igual() const { return !erro && unidades.isEmpty(); }
};

// Runs the procedures (each with the work's ID) on the table, compares and undoes them; the
// columns ignoradas are not compared. feito, when given, runs once the procedures have run
// and before they are undone. Throws fb::Error when the table cannot be read.
Diferenca compara(fb::Transaction& tr, const QString& tabela, qint64 idObra, const QStringList& procedimentos,
                  const QStringList& ignoradas = {}, const std::function<void()>& feito = {});

// Why Quadro II is not as its calculation in the work's mode would leave it (never
// calculated, or changed since), naming the units, as a sentence for the user; none when it is up to date (its seal
// holds, or its calculation would change nothing) or has no rows.
std::optional<QString> quadro2Defasado(fb::Transaction& tr, qint64 idObra);

// "A, B, C e mais 4": the first units of a list, for a sentence.
QString algumas(const QStringList& unidades);

} // namespace Recalculo
