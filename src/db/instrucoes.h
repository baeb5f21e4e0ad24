#pragma once
// The insert and update statements of every form, built line by line with one named
// parameter per column (the parameter takes the column's name).

#include <QStringList>

namespace fb { class Statement; }

namespace Instrucoes {

// "insert into T (" "A," "B" ") values (" ":A," ":B" ")".
void insere(fb::Statement& s, const QString& tabela, const QStringList& colunas);
// "update T set " "A=:A," "B=:B" and then the lines of the condition (" where ID=:ID"...).
void altera(fb::Statement& s, const QString& tabela, const QStringList& colunas, const QStringList& condicao);

} // namespace Instrucoes
