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
// procedures run, and the record versions (RDB$RECORD_VERSION, the transaction that wrote
// the row) of the work's rows in every table the procedures reach: those they name and
// those the procedures and functions they call name, followed to the end through
// RDB$DEPENDENCIES. Values are not read: a row changed or added after a seal carries a
// transaction that had not committed when the seal was taken, and a row removed leaves one
// fewer, so the versions cannot come out the same whatever the values. Scratch tables
// (global temporary) are left out: the procedures empty them before they fill them.
//
// Triggers are not followed (Quadro II's would bring in every per-unit table, and each
// button would undo the seals of the ones pressed before it): a seal is only stored for a
// calculation that, when it was known to change nothing, wrote no row of a table with
// triggers (semGatilhos), so that on the same data it sets no trigger off either.

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>

namespace fb {
class Transaction;
struct Result;
} // namespace fb

class Selo {
public:
    // Reads through tr. The digest of each table is read once and kept while the object
    // lasts: for more than one seal, tr's view must not change meanwhile (a snapshot, or a
    // write transaction nothing else writes to).
    Selo(fb::Transaction& tr, qint64 idObra);

    // The name a calculation's seal is stored under: the procedures in the order they run,
    // and the columns whose differences do not count.
    static QString calculo(const QStringList& procedimentos, const QStringList& ignoradas = {});

    // The seal of running the procedures on the data as the transaction sees them
    // (hexadecimal); empty when they reach a table whose state cannot be read (virtual or
    // external).
    QByteArray atual(const QStringList& procedimentos);
    // Whether the seal is stored for the calculation, under its name or under the name with
    // every column compared (which says more).
    bool gravado(const QByteArray& selo, const QStringList& procedimentos, const QStringList& ignoradas = {});
    // The work's rows of a table, counted as the seal reads them.
    qint64 contagem(const QString& tabela);
    // Run inside the calculation's savepoint, after its procedures and before the rollback:
    // whether they left every table with triggers they reach as atual read it (no row of
    // the work written, added or removed), so that no trigger ran.
    bool semGatilhos(const QStringList& procedimentos);
    // Whether the table has triggers of the schema's own (not the engine's checks and keys).
    bool temGatilhos(const QString& tabela);

    static void grava(fb::Transaction& tr, qint64 idObra, const QString& calculo, const QByteArray& selo);

    // A table's Calcula or Refaz as the program's button runs it: roda runs the procedure in
    // tr, the program's write, which the caller commits. On a file of this machine's
    // embedded engine (no other station writes while it runs, so what it read is what the
    // seal digests) the seals it earns are stored in tr:
    // - the procedure's own: run again it would change nothing, since every calculation
    //   writes only what differs, and Refaz reads nothing it writes;
    // - after a Calcula that ran where Refaz's seal held, Refaz then Calcula: Refaz fills every
    //   column Calcula writes from Quadro II and the work alone (registro.h), so on
    //   Calcula's result it gives back what Calcula started from; both write only their
    //   table, and only when it has no triggers is it sealed.
    // On a server the check seals what it finds. A seal that cannot be read or stored is
    // left out (a cache).
    static void botao(fb::Transaction& tr, qint64 idObra, const QString& procedimento,
                      const std::function<void()>& roda);
    // The seal of procedimentos stored in tr, as botao stores it, for a calculation that run
    // again writes nothing (Quadro II's Calcula, which also sets the work's mode).
    static void sela(fb::Transaction& tr, qint64 idObra, const QStringList& procedimentos);

private:
    struct Tabela {
        int tipo = 0;   // RDB$RELATION_TYPE
        QString filtro; // the work's rows: "ID_OBRA = :ID", "ID = :ID" (OBRAS) or none
    };
    void leEsquema();
    // Stores the seal of procedimentos in m_tr; left out when it cannot be read or stored.
    void guarda(const QStringList& procedimentos);
    QStringList tabelasAlcancadas(const QStringList& procedimentos);
    QByteArray linhas(const QString& tabela);
    // "select colunas from tabela" on the work's rows (all of a table without the work's
    // column), with resto after the filter.
    fb::Result daObra(const QString& tabela, const QString& colunas, const QString& resto = {});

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
