#pragma once
// Runs an SQL script statement by statement on a transaction. Statements end at the
// terminator (";" until SET TERM changes it) outside strings, quoted names and comments.
// SET TERM, SET SQL DIALECT, SET AUTODDL, COMMIT and ROLLBACK are the runner's own; with
// AUTODDL on (the default) each DDL statement is committed at once, so a script can
// create a table and then fill it. The first error stops the script.
//
// The whole text is checked before anything runs, then run; neither pass keeps a list of
// the statements, so a script of any length costs its text and one statement at a time.

#include "servicos.h"

namespace fb {

struct InstrucaoScript {
    enum Tipo { Sql, Terminador, Dialeto, AutoDdl, Commit, Rollback };
    Tipo tipo = Sql;
    QString texto;       // as written, trimmed
    QString valor;       // the new terminator, dialect or ON/OFF
    qsizetype linha = 0; // of the statement's first character, from 1
};

// Walks a script statement by statement. proxima() throws Error when the text ends inside
// a string, a quoted name or a comment, or at CREATE/DROP DATABASE or CONNECT.
class DivisorScript {
public:
    explicit DivisorScript(const QString& texto = {}) : m_texto(texto) {}
    bool proxima(InstrucaoScript& ins); // false after the last statement
    qsizetype posicao() const { return m_pos; }

private:
    QString m_texto; // shared with the caller's, not copied
    QString m_terminador = QStringLiteral(";");
    qsizetype m_pos = 0;
    qsizetype m_linha = 1; // the line at m_pos
    bool m_fim = false;
};

class ScriptSql {
public:
    explicit ScriptSql(Transaction& tr) : m_tr(tr) {}
    Linha aoAnalisar; // each statement, before it runs

    // The whole script, checked then run. Throws Error; nothing has run when the check fails.
    void executa(const QString& texto);

    // The same in steps, for a caller that shows progress between them: each passo() checks
    // or runs one statement and returns false when the script is over. Throws Error.
    void inicia(const QString& texto);
    bool passo();
    bool conferido() const { return m_conferido; } // checked: now running
    int percentualConferido() const;
    qsizetype total() const { return m_total; } // statements, once checked
    qsizetype executadas() const { return m_executadas; }
    // Of the statements run, the first confirmadas() were committed by the script (COMMIT,
    // or a DDL statement under AUTODDL): rolling the transaction back keeps them.
    qsizetype confirmadas() const { return m_confirmadas; }
    qsizetype linhaConfirmada() const { return m_linhaConfirmada; } // line of the last of them
    const InstrucaoScript& atual() const { return m_atual; }        // the statement last taken to run

private:
    bool executaSql(const InstrucaoScript& ins);

    Transaction& m_tr;
    QString m_texto;
    DivisorScript m_conferencia, m_execucao;
    InstrucaoScript m_atual;
    bool m_conferido = false;
    qsizetype m_total = 0, m_executadas = 0, m_confirmadas = 0, m_linhaConfirmada = 0;
    unsigned m_dialeto = 3; // SQL dialect 3 unless the script sets another
    bool m_autoddl = true;
};

// A script file read as text: UTF-8 (with or without a byte order mark), or Windows-1252
// when the bytes are not UTF-8. Line ends become "\n", as a memo shows them.
struct ArquivoScript {
    QString texto;
    QString codificacao; // "UTF-8", "UTF-8 com BOM" or "Windows-1252"
};
// Throws Error when the file cannot be read or is not text: a NUL byte, or a control
// character other than tab, line feed, form feed and carriage return.
ArquivoScript leScript(const QString& caminho);

} // namespace fb
