#pragma once
// Column tables of the Quadro reports: the heading cells above the columns and the ruled
// detail and totals lines under them, sharing the same boundaries (mm from the frame's left).

#include "report.h"

#include <QPair>
#include <QVector>

namespace Colunas {

// Heading rows, mm from the top of the frame: group, sub-group, cell, leaf, column number.
inline constexpr double Faixas[] = {42.9, 48.5, 53.5, 62.0, 76.5, 81.2};

using Linhas = QVector<QPair<QString, double>>;   // text and point size, one per line

struct Celula {
    int de, ate;                       // first and last column (indexes into the boundaries)
    int faixaDe, faixaAte;             // first and last heading row (0..4)
    Linhas linhas;
    int rotacao = 0;
};

// Draws the heading cells and, in the last row, the column numbers ("[1]"...; empty for none).
void titulos(rpt::Band& b, double topo, const QVector<double>& limites, const QVector<Celula>& celulas,
             const QStringList& numeros);
// Vertical rules at every boundary from y1 to y2.
void reguas(rpt::Band& b, const QVector<double>& limites, double y1, double y2);
// Cell rectangle of a column in a line starting at y with height h, with a small inner margin.
QRectF caixa(const QVector<double>& limites, int coluna, double y, double h);

// The five columns of an area group: covered standard, different finish (real and
// equivalent), totals (real and equivalent); k is the index of the first.
void grupoDeAreas(QVector<Celula>& c, int k, const QString& somaReal, const QString& somaEquivalente,
                  const QString& extraCoberta = QString());

} // namespace Colunas
