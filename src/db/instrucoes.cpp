/*
 * Writes the insert and update statements into an fb::Statement, one addSql line per piece. Each
 * column gets a named parameter of the same name, and every call first clears the statement's
 * previous SQL.
 */
#include "instrucoes.h"

#include "fb.h"

namespace Instrucoes {

namespace {
// Returns "," after every item but the last. With n = 3, items 0 and 1 get "," and item 2 gets
// nothing.
QString virgula(qsizetype i, qsizetype n) { return i + 1 < n ? QStringLiteral(",") : QString(); }
} // namespace

void insere(fb::Statement& s, const QString& tabela, const QStringList& colunas)
{
    s.clearSql();
    s.addSql(QStringLiteral("insert into %1 (").arg(tabela));
    for (qsizetype i = 0; i < colunas.size(); ++i)
        s.addSql(colunas[i] + virgula(i, colunas.size()));
    s.addSql(QStringLiteral(") values ("));
    for (qsizetype i = 0; i < colunas.size(); ++i)
        s.addSql(u':' + colunas[i] + virgula(i, colunas.size()));
    s.addSql(QStringLiteral(")"));
}

void altera(fb::Statement& s, const QString& tabela, const QStringList& colunas, const QStringList& condicao)
{
    s.clearSql();
    s.addSql(QStringLiteral("update %1 set ").arg(tabela));
    for (qsizetype i = 0; i < colunas.size(); ++i)
        s.addSql(colunas[i] + QStringLiteral("=:") + colunas[i] + virgula(i, colunas.size()));
    // The condition lines are appended verbatim. With an empty condition the update has no WHERE
    // clause and sets every row.
    for (const QString& linha : condicao)
        s.addSql(linha);
}

} // namespace Instrucoes
