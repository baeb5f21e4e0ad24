#pragma once
// The program's thin layer over Firebird's OO API: an attachment, transactions with
// the program's parameters, statements with named parameters (":name"), read queries
// held in memory with a current row, and the value kinds bound exactly.
//
// Values travel as QVariant: Decimal (NUMERIC, bound as SQL_INT64 scale -4), double,
// float, qint64/int, QString (text and text blobs), QDate, QDateTime, QTime, bool.
// A null QVariant binds NULL. Every failure throws fb::Error with Firebird's own text.

#include "decimal.h"
#include "diario.h"
#include "fontedelinhas.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>
#include <stdexcept>

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

namespace fb {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& text, QList<long> codes = {})
        : std::runtime_error(text.toStdString()), m_text(text), m_codes(std::move(codes))
    {}
    QString text() const { return m_text; }
    long code() const { return m_codes.value(0); } // Firebird's primary error code, 0 for our own errors
    bool has(long code) const { return m_codes.contains(code); }
    QList<long> codes() const { return m_codes; }
    // The database file is held by another process's embedded engine.
    bool alreadyOpened() const;
    // The connection is gone: network error, server shut down or restarted, or never made.
    bool connectionLost() const;
    // The server refused the user name or password.
    bool loginRefused() const;
    // A text longer than its column or parameter.
    bool truncation() const;
private:
    QString m_text;
    QList<long> m_codes;
};

// A save found that its row was changed or deleted by another station since it was read.
class RowConflict : public Error {
public:
    RowConflict(const QString& text, bool deleted) : Error(text), m_deleted(deleted) {}
    bool deleted() const { return m_deleted; }
private:
    bool m_deleted;
};

// Points the embedded engine's lock files at a folder of this user's own unless the
// caller chose one with FIREBIRD_LOCK (a /tmp/firebird left by another user makes
// embedded attaches fail). Either folder is created private (0700); one that another
// user owns, or that others may write to, is refused. Call before the first Firebird call. Returns "" when ready,
// otherwise why the folder cannot be used.
QString prepareEnvironment();
// The check behind prepareEnvironment, for a given folder ("" when usable).
QString checkPrivateFolder(const QString& dir);

// Where a database name points: a file here (embedded) or a path on a server.
struct Local {
    QString servidor; // "" for a file on this machine; may carry "/port"
    QString caminho;

    static Local de(const QString& nomeBanco);
    QString nome() const; // servidor:caminho, or the plain path
    Local com(const QString& outroCaminho) const { return {servidor, outroCaminho}; }
    bool operator==(const Local& o) const; // same file (local paths compared canonically)
};

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    static const QString DefaultUser, DefaultPassword;

    QString databaseName; // local path (embedded) or host:path (server)
    QString userName = DefaultUser;
    QString password = DefaultPassword;
    QString roleName; // "" for none

    void connect();    // throws Error
    void disconnect(); // rolls back nothing: callers end their transactions
    bool connected() const { return m_att != nullptr; }
    Firebird::IAttachment* handle() const { return m_att; }

    // An embedded attachment is entered in the user's journal of open databases while it
    // lasts. Takes out the entries for caminho that a program gone without detaching left,
    // and returns them (one per such program).
    static QStringList interrompidos(const QString& caminho);
    static QString caminhoDiario(const QString& caminho);

private:
    Firebird::IAttachment* m_att = nullptr;
    std::optional<Diario::Entrada> m_aberto;
    friend class Transaction;
    QList<class Transaction*> m_transactions;
};

// The embedded engine's validation of a database file, as gfix -v -full -n does, which
// changes nothing (with mend, as gfix -mend: what is broken is taken out of the
// structures); the file must not be
// attached by anyone else. The errors found, in all and by kind ("4 em páginas de dados").
struct Validation {
    int errors = 0;
    QStringList kinds;
};
Validation validate(const QString& path, bool mend); // throws Error

// read_committed, rec_version, nowait; read-write for writes, read-only for reads (a
// read-only read-committed transaction does not hold back garbage collection on a
// shared server however long it stays open). Snapshot: read-write, nowait, every statement
// sees the database as it stood when the transaction started (a check that reads many
// tables and must judge one state).
class Transaction {
public:
    enum Mode { ReadWrite, ReadOnly, Snapshot };
    explicit Transaction(Database& db, Mode mode = ReadWrite);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    void commit();
    void rollback(); // never throws; an inactive transaction is left as is
    bool active() const { return m_tra != nullptr; }
    Database& database() const { return m_db; }
    Firebird::ITransaction* handle() const { return m_tra; }

private:
    Database& m_db;
    Mode m_mode;
    Firebird::ITransaction* m_tra = nullptr;
};

struct Result {
    QStringList columns; // aliases, upper case unless quoted
    QVector<QVector<QVariant>> rows;
    qint64 affected = 0;                        // rows inserted, updated or deleted by the statement
    int columnIndex(const QString& name) const; // case-insensitive; -1 when absent
};

// Runs one statement. Selects and selectable procedures return their rows; an executable
// procedure returns its one output row; other statements return no rows.
Result execute(Transaction& tr, const QString& sql, const QHash<QString, QVariant>& params);

// Holds SQL built line by line and its named parameters (names compared without case).
class Statement {
public:
    void clearSql()
    {
        m_sql.clear();
        m_params.clear();
    }
    void addSql(const QString& line) { m_sql << line; }
    void setSql(const QString& sql)
    {
        clearSql();
        m_sql << sql;
    }
    QString sql() const { return m_sql.join(u'\n'); }
    void setParam(const QString& name, const QVariant& value) { m_params.insert(name.toUpper(), value); }
    const QHash<QString, QVariant>& params() const { return m_params; }

private:
    QStringList m_sql;
    QHash<QString, QVariant> m_params;
};

// The write command: runs on a given transaction; the caller commits.
class Command : public Statement {
public:
    explicit Command(Transaction& tr) : m_tr(tr) {}
    void execQuery();                                         // throws Error; starts the transaction if needed
    QVariant field(const QString& name) const;                // output of the last execution (first row)
    qint64 rowsAffected() const { return m_result.affected; } // by the last execution
    Transaction& transaction() const { return m_tr; }

private:
    Transaction& m_tr;
    Result m_result;
};

// A read query: loads all rows into memory and keeps a current row.
class Query : public FonteDeLinhas, public Statement {
    Q_OBJECT
public:
    explicit Query(Transaction& tr, QObject* parent = nullptr) : FonteDeLinhas(parent), m_tr(tr) {}

    void open(); // throws Error; starts the read transaction if needed
    void close();
    bool isOpen() const override { return m_open; }

    int rowCount() const override { return int(m_result.rows.size()); }
    int columnCount() const { return int(m_result.columns.size()); }
    QString columnName(int c) const { return m_result.columns.value(c); }
    int columnIndex(const QString& name) const override { return m_result.columnIndex(name); }
    const QVariant& value(int row, int column) const { return m_result.rows[row][column]; }
    QVariant valor(int row, int column) const override { return value(row, column); }
    QVariant value(int row, const QString& column) const;

    bool isEmpty() const { return m_result.rows.isEmpty(); }
    int currentRow() const override { return m_current; }
    void setCurrentRow(int row) override;
    void first() { setCurrentRow(0); }
    void next();
    bool eof() const { return m_eof || isEmpty(); }
    // The current row's value of a column; throws Error when the column does not exist.
    QVariant field(const QString& name) const;
    // Moves to the first row whose column equals value; false (and no move) when none.
    bool locate(const QString& column, const QVariant& value);

    Transaction& transaction() const { return m_tr; }

private:
    Transaction& m_tr;
    Result m_result;
    bool m_open = false;
    bool m_eof = false;
    int m_current = -1;
};

} // namespace fb
