#pragma once
// Journals (src/core/diario.h) as a killed program leaves them, for the tests of what the
// next start does with them.

#include <QList>
#include <QPair>
#include <QString>

// A process id no process has any longer.
qint64 pidMorto();
// Adds the entries (process id, file) to the journal file.
void acrescentaAoDiario(const QString& arquivo, const QList<QPair<qint64, QString>>& entradas);
