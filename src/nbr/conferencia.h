#pragma once
// The check a registry makes before it accepts a work's tables: that the coefficients add
// up to one, that the tables agree with each other and with the work's register, and that
// no stored result is older than the data it was computed from. The work's data are not
// written: the calculations are run inside a transaction that is rolled back. A calculation
// found current is sealed (selo.h), and the next check skips it while its seal holds.

#include <QList>
#include <QString>
#include <QStringList>

namespace fb {
class Database;
}

namespace Conferencia {

struct Item {
    QString chave;     // stable name of the check, e.g. "coeficientes-q2"
    QString quadro;    // "Quadro II", "Resumo de Áreas", ...
    QString descricao; // what is checked
    QString figuras;   // the figures found, in the program's formats
    bool ok = true;
    QString acao;       // what to do when it falls short
    bool aviso = false; // passes, but with something the registry may question (see acao)
};

// Every check of the work, in the order of the tables; throws fb::Error when the database
// cannot be read.
QList<Item> confere(fb::Database& db, qint64 idObra);

// No check failed (warnings do not hold the set back).
bool aprovada(const QList<Item>& itens);

// One line per check ("OK", "AVISO" or "FALHA", the table, the figures; then what to do).
QStringList linhas(const QList<Item>& itens);

} // namespace Conferencia
