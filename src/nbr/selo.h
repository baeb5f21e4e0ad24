#pragma once
// The seal of a calculation on a work: a SHA-256 of everything its procedures read and
// write, as a transaction sees it. Stored when running the calculation again is known to
// change nothing (right after the program's own Calcula, or after the check before filing
// ran it and found no difference), it lets the check skip the calculation while the seal it
// computes is the one stored. A cache: a missing or old seal only costs the calculation.
//
// What is digested: the database file's creation (a restore numbers transactions again),
// the record version of every metadata row (procedures, functions, triggers, tables,
// columns, domains, indexes, parameters: any change of the schema), the work, the
// calculation's name, and the record versions (RDB$RECORD_VERSION, the transaction that
// wrote the row) of the work's rows in every table the procedures reach: those they name,
// the procedures and functions they call and the triggers of those tables, followed to the
// end through RDB$DEPENDENCIES. Values are not read: a row changed or added after a seal
// carries a transaction that had not committed when the seal was taken, and a row removed
// leaves one fewer, so the versions cannot come out the same whatever the values. Scratch
// tables (global temporary) are left out: the procedures empty them before they fill them.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringList>

namespace fb {
class Transaction;
}

class Selo {
public:
    // Reads through tr, whose view of the data must not change while the object is used:
    // a snapshot, or a write transaction nothing else writes to.
    Selo(fb::Transaction& tr, qint64 idObra);

    // The name a calculation's seal is stored under: the procedures in the order they run,
    // and the columns whose differences do not count.
    static QString calculo(const QStringList& procedimentos, const QStringList& ignoradas = {});

    // The seal of the calculation on the data as the transaction sees them (hexadecimal);
    // empty when the procedures reach a table whose state cannot be read (virtual or
    // external).
    QByteArray atual(const QStringList& procedimentos, const QStringList& ignoradas = {});
    // The stored seal; empty when there is none.
    QByteArray gravado(const QStringList& procedimentos, const QStringList& ignoradas = {});

    static void grava(fb::Transaction& tr, qint64 idObra, const QString& calculo, const QByteArray& selo);
    // The work's rows of a table, counted as the seal reads them.
    qint64 contagem(const QString& tabela);

    // Right after the program's own calculation ran in tr, before tr commits: stores the seal
    // that says running it again changes nothing (every calculation writes only what differs,
    // so a second run on its own result writes nothing). Only on a file of this machine's
    // embedded engine, which no other station can write while the calculation runs; on a
    // server the check seals what it finds. A seal that cannot be stored is left out.
    static void selaCalculo(fb::Transaction& tr, qint64 idObra, const QString& procedimento);

private:
    struct Tabela {
        int tipo = 0;   // RDB$RELATION_TYPE
        QString filtro; // the work's rows: "ID_OBRA = :ID", "ID = :ID" (OBRAS) or none
    };
    void leEsquema();
    QStringList tabelasAlcancadas(const QStringList& procedimentos);
    QByteArray linhas(const QString& tabela);

    fb::Transaction& m_tr;
    qint64 m_id;
    bool m_lido = false;
    QByteArray m_esquema; // digest of the creation and of the metadata's record versions
    QHash<QString, QList<QPair<QString, int>>> m_dependencias; // object -> (object, RDB$DEPENDED_ON_TYPE)
    QHash<QString, QStringList> m_gatilhos;                    // table -> its triggers
    QHash<QString, Tabela> m_tabelas;
    QHash<QString, QByteArray> m_linhas; // table -> digest of its rows of the work
    QHash<QString, qint64> m_contagens;
};
