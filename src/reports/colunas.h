#pragma once
// Column headings of the Quadro reports: cells of text over the columns, spanning columns
// and heading rows, on the boundaries that the ruled detail and totals lines share.

#include "report.h"

#include <QPair>
#include <QVector>

namespace Colunas {

// Heading rows, mm from the top of the frame: group, sub-group, cell, leaf, column number.
inline const QVector<double> Faixas{42.9, 48.5, 53.5, 62.0, 76.5, 81.2};

using Linhas = QVector<QPair<QString, double>>; // text and point size, one per line

struct Celula {
    int de, ate;           // first and last column (indexes into the boundaries)
    int faixaDe, faixaAte; // first and last heading row (0..4)
    Linhas linhas;
    int rotacao = 0;
};

// Draws the heading cells and, in the last row, the column numbers ("[1]"...; empty for none);
// faixas are the heading rows (Faixas unless a table has its own).
void titulos(rpt::Band& b, double topo, const QVector<double>& limites, const QVector<Celula>& celulas,
             const QStringList& numeros, const QVector<double>& faixas);
// Vertical rules at every boundary from y1 to y2.
void reguas(rpt::Band& b, const QVector<double>& limites, double y1, double y2);
// The cell of a column in a line starting at y with height h (the engine keeps its text off
// the rules).
QRectF caixa(const QVector<double>& limites, int coluna, double y, double h);
// "[de]" to "[ate]".
QStringList numeros(int de, int ate);

// The standard's headings, k being the index of the first column they stand over:
// the five columns of an area group (covered standard, different finish real and
// equivalent, totals real and equivalent);
void grupoDeAreas(QVector<Celula>& c, int k, const QString& somaReal, const QString& somaEquivalente,
                  const QString& extraCoberta = QString());
// the private and the common area of non-proportional division, over colunas columns
// from k (the ten of the two groups and any that follow in the same group heading);
void divisaoNaoProporcional(QVector<Celula>& c, int k, int colunas, const QString& privadaReal,
                            const QString& privadaEquivalente, const QString& comumReal,
                            const QString& comumEquivalente);
// the common area of proportional division (five columns);
void divisaoProporcional(QVector<Celula>& c, int k, const QString& somaReal, const QString& somaEquivalente,
                         const QString& extraCoberta = QString());
// the area of the floor or unit ("DO" "PAVIMENTO", "DA" "UNIDADE"), real and equivalent;
void areaTotal(QVector<Celula>& c, int k, const QString& de, const QString& que, const QString& somaReal,
               const QString& somaEquivalente);
// the quantity of identical floors or units, turned, down to the column numbers' row.
void quantidade(QVector<Celula>& c, int k, double pt);
// The lines of a cell, all in one size.
Linhas linhas(std::initializer_list<const char*> textos, double pt);
// "Equivalente" "em área de" "custo" "padrão" and the sum.
Linhas equivalente(const QString& soma);

} // namespace Colunas
