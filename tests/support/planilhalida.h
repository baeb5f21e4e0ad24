#pragma once
// Workbooks the program wrote, read back apart from its own code (minizip's unzip and Qt's
// XML reader): each sheet's rows of cells, numbers with their format. Not QuaZip: it
// carries its own copy of minizip under the same symbol names, and in a process that also
// links minizip (the program's writers) the two call into each other and crash.

#include <QList>
#include <QString>
#include <QVariant>

// A cell as read back: its text, or its number (a double) and that number's format
// ("#,##0.00").
struct Lida {
    QVariant valor;
    QString formato;
};
struct FolhaLida {
    QString nome;
    QList<QList<Lida>> linhas;
};

// The sheets of an .xlsx or .ods (by its name's ending), in order; none when it cannot be read.
QList<FolhaLida> lePlanilha(const QString& arquivo);
