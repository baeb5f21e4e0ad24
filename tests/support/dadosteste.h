#pragma once
// The tests' own set-ups of data, written straight into a test database (not through the
// code under test): the connection of initTestCase, works, floors (Quadro I) and units
// (Quadro II), plain statements and single values. A failure fails the current test with
// Firebird's text; the caller stops when QTest::currentTestFailed().

#include "quadro.h"
#include "testdb.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <memory>

class TDM;
namespace fb {
class Database;
}

// A data module on the database (the process's number formats installed first).
void conecta(const TestDb& db, std::unique_ptr<TDM>& dm);
// The same on a database made with the sample work, and the sample work's ID.
void conectaExemplo(const TestDb& db, std::unique_ptr<TDM>& dm, qint64& exemplo);

// One statement in a transaction of its own, committed.
void executa(TDM& dm, const QString& sql, const QHash<QString, QVariant>& params = {});
// The statements in one transaction, committed after the last.
void executa(TDM& dm, const QStringList& sqls);
void executa(fb::Database& db, const QStringList& sqls);
// The statements that calculate every sheet of the work again in a mode, in the order the
// workbench's buttons run them: the mode stored and Quadro II's Calcula, IV-A's Calcula,
// then Refaz and Calcula of IV-B, IV-B-1 and the area summary.
QStringList calculaTudo(qint64 obra, ModoCalculo modo);
// The first column of the first row (null when there is no row).
QVariant le(TDM& dm, const QString& sql, const QHash<QString, QVariant>& params = {});
// Every row of a work in a table (QUADRO2, QUADRO4A...), as stored, in the order of ITEM.
QVector<QVector<QVariant>> linhasDaTabela(TDM& dm, const QString& tabela, qint64 obra);

// A work named "Obra <codigo>", with its calculation mode and any other OBRAS columns
// (OBRA among them for another name); returns its ID.
qint64 novaObra(TDM& dm, const QString& codigo, const QVariant& tipoCalculo = QVariant(),
                const QHash<QString, QVariant>& outras = {});

// A floor (Quadro I row); the columns as SQL literals ("COLUNA2" -> "10.5").
void pavimento(TDM& dm, qint64 obra, int item, const QString& nome, const QMap<QString, QString>& colunas,
               const QString& quantidade = QStringLiteral("1"));
// A floor with its area (column 2), its other area (column 12) and its count.
void pavimento(TDM& dm, qint64 obra, int item, const QString& nome, double c2, double c12, double quantidade);

// A unit (Quadro II row); the columns as SQL literals. The calculated ones (31 to 38) are
// written after the insert, as a calculation leaves them.
void unidade(TDM& dm, qint64 obra, int item, const QString& nome, const QMap<QString, QString>& colunas,
             const QString& quantidade = QStringLiteral("1"));
// A unit with its private area (column 20) and its count.
void unidade(TDM& dm, qint64 obra, int item, const QString& nome, double c20, double quantidade);
