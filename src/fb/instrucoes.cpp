/*
 * Builds the insert and update statements of the forms line by line into a fb::Statement, binding
 * each column to a parameter of the same name, and runs the loaded-row check of LinhaCarregada.
 * The calls go in order: carrega keeps the values as read, altera builds the update with one extra
 * test per column, the caller runs the command, confere turns an update that touched no row into
 * fb::RowConflict, and releia or releiaSeConflito read the row again using the parameters confere
 * kept.
 */
#include "instrucoes.h"

#include "fb.h"

namespace Instrucoes {

namespace {
// The separator after item i of n is a comma for every item but the last: for n=3 it gives ",",
// "," and "".
QString virgula(qsizetype i, qsizetype n)
{
    return i + 1 < n ? QStringLiteral(",") : QString();
}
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
    for (const QString& linha : condicao)
        s.addSql(linha);
}

} // namespace Instrucoes

LinhaCarregada::LinhaCarregada(const QString& tabela, const QStringList& condicao)
    : m_tabela(tabela), m_condicao(condicao)
{}

void LinhaCarregada::carrega(const QStringList& colunas, const std::function<QVariant(const QString&)>& valor)
{
    m_colunas = colunas;
    m_valores.clear();
    // An empty function means no row was loaded: no values are kept, altera adds no tests and
    // confere never reports a conflict.
    m_carregada = bool(valor);
    m_conflito = false;
    if (m_carregada)
        for (const QString& coluna : colunas)
            m_valores.insert(coluna, valor(coluna));
}

void LinhaCarregada::altera(fb::Command& c) const
{
    Instrucoes::altera(c, m_tabela, m_colunas, m_condicao);
    if (!m_carregada)
        return;
    for (const QString& coluna : m_colunas) {
        // "is not distinct from" also matches NULL with NULL, which "=" would not, so a column
        // read as null still passes while it stays null. The tests are appended after the
        // condition lines, so they rely on the condition holding the where clause.
        c.addSql(QStringLiteral(" and %1 is not distinct from :%1_CARREGADO").arg(coluna));
        // The suffix keeps the loaded value apart from the new value, which is bound under the
        // column's own name.
        c.setParam(coluna + QStringLiteral("_CARREGADO"), m_valores.value(coluna));
    }
}

void LinhaCarregada::confere(const fb::Command& c)
{
    // Every parameter of the command is kept, the key among them, so that the existence probe and
    // releia can bind the condition.
    m_chave = c.params();
    m_conflito = m_carregada && c.rowsAffected() == 0;
    if (!m_conflito)
        return;
    // The condition is run alone on the same transaction to tell a changed row, which is still
    // found, from a deleted one.
    const bool existe = !fb::execute(c.transaction(),
                                     QStringLiteral("select 1 from %1 ").arg(m_tabela) + m_condicao.join(u'\n'),
                                     m_chave)
                             .rows.isEmpty();
    if (existe)
        throw fb::RowConflict(QStringLiteral(
                                  "Outra estação alterou estes dados depois que foram abertos; nada foi gravado. "
                                  "Os dados foram lidos de novo e o que foi digitado continua na tela: confira "
                                  "e grave de novo para substituir a alteração da outra estação."),
                              false);
    throw fb::RowConflict(QStringLiteral(
                              "Outra estação excluiu estes dados depois que foram abertos; nada foi gravado."),
                          true);
}

bool LinhaCarregada::releia(fb::Transaction& leitura)
{
    // The written columns are read back in their own order, so result column i belongs to
    // m_colunas[i].
    const fb::Result r = fb::execute(leitura,
                                     QStringLiteral("select %1 from %2 ").arg(m_colunas.join(u','), m_tabela)
                                         + m_condicao.join(u'\n'),
                                     m_chave);
    // When the row is gone, m_valores keeps the values it already held.
    if (r.rows.isEmpty())
        return false;
    for (int i = 0; i < m_colunas.size(); ++i)
        m_valores.insert(m_colunas[i], r.rows[0][i]);
    return true;
}

bool LinhaCarregada::releiaSeConflito(fb::Transaction& leitura)
{
    if (!m_conflito)
        return false;
    try {
        return releia(leitura);
    } catch (const fb::Error&) {
        return false; // the next save reports what is wrong
    }
}
