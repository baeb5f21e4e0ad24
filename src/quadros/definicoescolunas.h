#pragma once
// What every column of the workbench's grids means: its number in the standard, the
// heading the printed table gives it, what it holds and how it is computed (or what to
// type). The grids' heading tooltips and the guide's column pages both read this table.

#include "quadros_sql.h"

#include <QList>
#include <QString>

struct DefinicaoColuna {
    Aba aba;
    QString campo;       // the query's column: "COLUNA23"
    QString numero;      // the standard's number or letter ("23", "B"); empty for none
    QString titulo;      // the heading as printed
    QString conteudo;    // what the column holds
    QString calculo;     // how it is computed, or what to type and where
    bool digitada;       // typed by the user (else computed)

    // "Coluna 23" (or the heading when the column has no number).
    QString rotulo() const;
    // The heading's tooltip (rich text): label and heading, what it holds, how it comes about.
    QString dica() const;
};

namespace DefinicoesColunas {

// Every entry, table by table in page order, columns left to right.
const QList<DefinicaoColuna>& todas();
// The entry of a tab's column; null when the column has none.
const DefinicaoColuna* de(Aba aba, const QString& campo);
// The tables that have entries, in page order.
QList<Aba> quadros();
// "Quadro II", "Quadro IV-B-1", "Resumo de Áreas".
QString nomeQuadro(Aba aba);

} // namespace DefinicoesColunas
