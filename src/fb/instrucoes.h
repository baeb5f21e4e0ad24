#pragma once
// The insert and update statements of every form, built line by line with one named
// parameter per column (the parameter takes the column's name).

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace fb {
class Command;
class Statement;
class Transaction;
} // namespace fb

namespace Instrucoes {

// "insert into T (" "A," "B" ") values (" ":A," ":B" ")".
void insere(fb::Statement& s, const QString& tabela, const QStringList& colunas);
// "update T set " "A=:A," "B=:B" and then the lines of the condition (" where ID=:ID"...).
void altera(fb::Statement& s, const QString& tabela, const QStringList& colunas, const QStringList& condicao);

} // namespace Instrucoes

// The row an edit form loaded, for a save that must find it as it was: the table, the
// condition that picks the row (" where ID_OBRA=:ID", " and ITEM=:item"; the caller
// binds the key) and the values, as read, of the columns the form writes. Its update
// writes only while the row still holds those values, so a change another station
// committed meanwhile is never overwritten without a word: the save fails with
// fb::RowConflict, and the form reads the row again and keeps what was typed.
class LinhaCarregada {
public:
    LinhaCarregada(const QString& tabela, const QStringList& condicao);

    // The values of the columns as the form read them; without a function the form had
    // no row (its update then finds nothing, and that is no conflict).
    void carrega(const QStringList& colunas, const std::function<QVariant(const QString& coluna)>& valor);
    bool carregada() const { return m_carregada; }
    const QHash<QString, QVariant>& valores() const { return m_valores; }

    // "update T set A=:A," ... the condition ... " and A is not distinct from :A_CARREGADO"
    // for every column, with the loaded values bound.
    void altera(fb::Command& c) const;
    // After the update has run: no row touched means another station changed or deleted
    // the row; throws fb::RowConflict saying which.
    void confere(const fb::Command& c);
    // Whether the last confere found the row changed or deleted.
    bool emConflito() const { return m_conflito; }
    // The row as it is now (the key of the last confere): the new values to compare
    // with. False when the row no longer exists.
    bool releia(fb::Transaction& leitura);
    // After a failed save: when it was a conflict, reads the row again (an error here is
    // left for the next save to report). True when the row was read again.
    bool releiaSeConflito(fb::Transaction& leitura);

private:
    QString m_tabela;
    QStringList m_condicao;
    QStringList m_colunas;
    QHash<QString, QVariant> m_valores;
    QHash<QString, QVariant> m_chave;
    bool m_carregada = false;
    bool m_conflito = false;
};
