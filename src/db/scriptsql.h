#pragma once
// Runs an SQL script statement by statement on a transaction. Statements end at the
// terminator (";" until SET TERM changes it) outside strings, quoted names and comments.
// SET TERM, SET SQL DIALECT, SET AUTODDL, COMMIT and ROLLBACK are the runner's own; with
// AUTODDL on (the default) each DDL statement is committed at once, so a script can
// create a table and then fill it. The first error stops the script.

#include "servicos.h"

#include <QList>

namespace fb {

struct InstrucaoScript {
    enum Tipo { Sql, Terminador, Dialeto, AutoDdl, Commit, Rollback };
    Tipo tipo = Sql;
    QString texto;                     // as written, trimmed
    QString valor;                     // the new terminator, dialect or ON/OFF
};

// Splits a whole script. Throws Error, before anything runs, when the text ends inside a
// string, a quoted name or a comment, or holds CREATE/DROP DATABASE or CONNECT.
QList<InstrucaoScript> divideScript(const QString& texto);

class ScriptSql {
public:
    explicit ScriptSql(Transaction& tr) : m_tr(tr) {}
    Linha aoAnalisar;                  // each statement, before it runs
    void executa(const QString& texto);    // throws Error

private:
    Transaction& m_tr;
};

} // namespace fb
