/*
 * Draws the column-heading block of the Quadro reports onto a band and builds the cell lists that
 * describe it. Builders such as grupoDeAreas, divisaoNaoProporcional, divisaoProporcional,
 * areaTotal and quantidade append Celula entries, each addressed by column indexes and heading
 * rows. titulos then turns each cell into rules and centred labels on the limites boundaries, and
 * writes the column numbers in the last row. reguas and caixa use the same boundaries for the
 * detail lines, so their rules meet the headings.
 */
#include "colunas.h"

namespace Colunas {

void titulos(rpt::Band& b, double topo, const QVector<double>& limites, const QVector<Celula>& celulas,
             const QStringList& numeros, const QVector<double>& faixas)
{
    const auto centre = Qt::AlignHCenter | Qt::AlignVCenter;
    for (const Celula& c : celulas) {
        // Because of the +1 lookups, limites needs one more entry than there are columns, and
        // faixas one more than the heading rows. With topo 0, a cell in rows 3..3 runs from 62.0
        // to 76.5 mm under Faixas.
        const double x1 = limites[c.de], x2 = limites[c.ate + 1];
        const double y1 = topo + faixas[c.faixaDe], y2 = topo + faixas[c.faixaAte + 1];
        // Each cell draws its own left, right and bottom rules, so adjacent cells draw their
        // shared rule twice.
        b.vline(x1, y1, y2);
        b.vline(x2, y1, y2);
        b.hline(x1, x2, y2);
        // A turned cell joins all its lines into one label, using the last line's point size,
        // inset by 0.5 mm at the top and the bottom.
        if (c.rotacao != 0) {
            QStringList t;
            double pt = 0;
            for (const auto& [texto, p] : c.linhas) {
                t << texto;
                pt = p;
            }
            b.label(QString(), {x1, y1 + 0.5, x2 - x1, y2 - y1 - 1}, t.join(u'\n'), pt, centre, false, c.rotacao);
            continue;
        }
        double total = 0;
        for (const auto& l : c.linhas)
            total += l.second * 0.3528 * 1.15;
        // The block of lines is centred vertically within the cell.
        double y = (y1 + y2 - total) / 2;
        for (const auto& [texto, pt] : c.linhas) {
            const double h = pt * 0.3528 * 1.15;
            b.label(QString(), {x1, y, x2 - x1, h}, texto, pt, centre).encolhe = true;
            y += h;
        }
    }
    // The numbers go in the row between faixas[4] and faixas[5], in 8 pt. The loop stops at the
    // shorter of numeros and the columns, and empty entries draw nothing.
    for (int i = 0; i < numeros.size() && i + 1 < limites.size(); ++i)
        if (!numeros[i].isEmpty())
            b.label(QString(), {limites[i], topo + faixas[4], limites[i + 1] - limites[i], faixas[5] - faixas[4]},
                    numeros[i], 8, centre);
}

void reguas(rpt::Band& b, const QVector<double>& limites, double y1, double y2)
{
    for (double x : limites)
        b.vline(x, y1, y2);
}

QRectF caixa(const QVector<double>& limites, int coluna, double y, double h)
{
    return QRectF(limites[coluna], y, limites[coluna + 1] - limites[coluna], h);
}

QStringList numeros(int de, int ate)
{
    QStringList n;
    for (int i = de; i <= ate; ++i)
        n << QStringLiteral("[%1]").arg(i);
    return n;
}

Linhas linhas(std::initializer_list<const char*> textos, double pt)
{
    Linhas l;
    for (const char* s : textos)
        l.append({QString::fromUtf8(s), pt});
    return l;
}

Linhas equivalente(const QString& soma)
{
    return {{QStringLiteral("Equivalente"), 6},
            {QStringLiteral("em área de"), 6},
            {QStringLiteral("custo"), 6},
            {QStringLiteral("padrão"), 6},
            {soma, 6}};
}

void grupoDeAreas(QVector<Celula>& c, int k, const QString& somaReal, const QString& somaEquivalente,
                  const QString& extraCoberta)
{
    Linhas coberta{{QStringLiteral("COBERTA"), 7}, {QStringLiteral("PADRÃO"), 7}};
    if (!extraCoberta.isEmpty())
        coberta.append({extraCoberta, 6});
    const Linhas diferente{{QStringLiteral("Coberta de Padrão Dif-"), 6}, {QStringLiteral("ferente ou Descoberta"), 6}};
    // Column k spans rows 2 and 3. k+1 and k+2 share the row 2 heading and split into REAL and
    // Equivalente in row 3. k+3 and k+4 do the same under TOTAIS.
    c.append({k, k, 2, 3, coberta});
    c.append({k + 1, k + 2, 2, 2, diferente});
    c.append({k + 1, k + 1, 3, 3, {{QStringLiteral("REAL"), 8}}});
    c.append({k + 2, k + 2, 3, 3, {{QStringLiteral("Equivalente"), 6}}});
    c.append({k + 3, k + 4, 2, 2, {{QStringLiteral("TOTAIS"), 8}}});
    c.append({k + 3, k + 3, 3, 3, {{QStringLiteral("REAL"), 8}, {somaReal, 6}}});
    c.append({k + 4, k + 4, 3, 3, equivalente(somaEquivalente)});
}

void divisaoNaoProporcional(QVector<Celula>& c, int k, int colunas, const QString& privadaReal,
                            const QString& privadaEquivalente, const QString& comumReal,
                            const QString& comumEquivalente)
{
    // The title in row 0 spans all colunas columns. The private group takes k to k+4, and the
    // common group takes k+5 to k+9.
    c.append({k, k + colunas - 1, 0, 0, {{QStringLiteral("ÁREAS DE DIVISÃO NÃO PROPORCIONAL"), 9}}});
    c.append({k, k + 4, 1, 1, {{QStringLiteral("ÁREA PRIVATIVA"), 8}}});
    grupoDeAreas(c, k, privadaReal, privadaEquivalente);
    c.append({k + 5, k + 9, 1, 1, {{QStringLiteral("ÁREA DE USO COMUM"), 8}}});
    grupoDeAreas(c, k + 5, comumReal, comumEquivalente);
}

void divisaoProporcional(QVector<Celula>& c, int k, const QString& somaReal, const QString& somaEquivalente,
                         const QString& extraCoberta)
{
    c.append({k, k + 4, 0, 0, {{QStringLiteral("ÁREAS DE DIVISÃO PROPORCIONAL"), 9}}});
    c.append({k, k + 4, 1, 1, {{QStringLiteral("ÁREA DE USO COMUM"), 8}}});
    grupoDeAreas(c, k, somaReal, somaEquivalente, extraCoberta);
}

void areaTotal(QVector<Celula>& c, int k, const QString& de, const QString& que, const QString& somaReal,
               const QString& somaEquivalente)
{
    // The title of the area fills rows 0 to 2 over both columns, and the real and equivalent sums
    // sit in row 3.
    c.append({k, k + 1, 0, 2, {{QStringLiteral("ÁREA"), 9}, {de, 9}, {que, 9}}});
    c.append({k, k, 3, 3, {{QStringLiteral("REAL"), 8}, {somaReal, 6}}});
    c.append({k + 1, k + 1, 3, 3, equivalente(somaEquivalente)});
}

void quantidade(QVector<Celula>& c, int k, double pt)
{
    // The quantity cell spans rows 0 to 4 and is drawn turned 270 degrees.
    c.append({k,
              k,
              0,
              4,
              {{QStringLiteral("Quantidade (Número de"), pt}, {QStringLiteral("Pavimentos Idênticos)"), pt}},
              270});
}

} // namespace Colunas
