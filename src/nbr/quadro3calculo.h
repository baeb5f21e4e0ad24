#pragma once
// The arithmetic of Quadro III, shared by the workbench tab (which stores TOTALQ3), its
// totals dialog and the printed Quadro III: the Quadro I totals it rests on, the cost
// items, the subtotals and the global cost held exactly, and the shares of the areas.

#include "decimal.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace fb {
class Query;
}

namespace CalculoQ3 {

// The cost items outside the CUB, in the order every computation adds them: group A makes
// the first subtotal, B the second, C the global cost.
inline const QStringList GrupoA{
    QStringLiteral("FUNDACOES"),      QStringLiteral("ELEVADORES"),     QStringLiteral("FOGOES"),
    QStringLiteral("AQUECEDORES"),    QStringLiteral("BOMBASRECALQUE"), QStringLiteral("INCINERACAO"),
    QStringLiteral("ARCONDICIONADO"), QStringLiteral("CALEFACAO"),      QStringLiteral("VENTILACAO"),
    QStringLiteral("OUTROS1"),        QStringLiteral("PLAYGROUND"),     QStringLiteral("URBANIZACAO"),
    QStringLiteral("RECREACAO"),      QStringLiteral("AJARDINAMENTO"),  QStringLiteral("INSTALACAOCONDOMINIO"),
    QStringLiteral("OUTROS2"),        QStringLiteral("OUTROSSERVICOS")};
inline const QStringList GrupoB{QStringLiteral("IMPOSTOS"), QStringLiteral("PROJETOARQUITETONICO"),
                                QStringLiteral("PROJETOESTRUTURAL"), QStringLiteral("PROJETOINSTALACOES"),
                                QStringLiteral("PROJETOSESPECIAIS")};
inline const QStringList GrupoC{QStringLiteral("RENUMCONSTRUTOR"), QStringLiteral("RENUMINCORPORADOR")};

// Quadro I's totals of the work, each column weighted by QUANTIDADE (zero without floors).
// T18, the global equivalent area the cost is computed on, is rounded by the database to
// two decimals, so the stored TOTALQ3, the totals dialog and the printed form agree.
struct TotaisQ1 {
    Decimal t[19];
    Decimal operator()(int coluna) const { return t[coluna]; }
};
// Reads them on the query (a scratch query of the data module), which it leaves closed;
// throws fb::Error.
TotaisQ1 leTotaisQ1(fb::Query& q, const QVariant& idObra);

// CUB × T18 plus the cost items, held exactly (the product carries up to eight decimals).
class Custo {
public:
    Custo(Decimal cub, Decimal t18);
    // Adds the items of a group; the function gives an item's value.
    template <typename F> Custo& soma(const QStringList& grupo, F&& item)
    {
        for (const QString& i : grupo)
            m_valor += __int128(item(i).raw()) * Decimal::One;
        return *this;
    }
    // The exact value rounded once to four decimals, half to even (TOTALQ3); nothing when it
    // does not fit a NUMERIC(18,4).
    std::optional<Decimal> valor() const;
    // Rounded once to the two decimals shown, halves away from zero as every printed amount.
    std::optional<Decimal> mostrado() const;
    // Per m² of the given area, four decimals; zero for no area.
    std::optional<Decimal> porM2(Decimal area) const;
    // A percentage of the basic cost (CUB × T18) at four decimals: the materials and labour split.
    static Decimal parcela(Decimal cub, Decimal t18, Decimal percentual);

private:
    __int128 m_valor = 0; // scaled by 10^8
};

// The global cost of a Quadro III row: CUB × T18 and the three groups; the function gives a
// column's value.
template <typename F> Custo custoGlobal(Decimal t18, F&& coluna)
{
    Custo c(coluna(QStringLiteral("CUB")), t18);
    c.soma(GrupoA, coluna).soma(GrupoB, coluna).soma(GrupoC, coluna);
    return c;
}

// The share of a part in a whole, in percent with two decimals (half to even); zero when
// the whole is zero.
Decimal percentual(Decimal parte, Decimal todo);

// Quadro III's typed fields in the tab's order (also the order of the columns in its update):
// the column, the label the tab and its sheet show, the tab's field, its kind, and its most
// characters or integer digits (0: the kind's own).
struct CampoQ3 {
    enum Tipo { Texto, Inteiro, Valor, Data };
    const char* coluna;
    const char* rotulo;
    const char* editor;
    Tipo tipo;
    int tamanho;
};
const QList<CampoQ3>& campos();
// The label of a column of QUADRO3; the column's name when it is no typed field.
QString rotulo(const QString& coluna);

} // namespace CalculoQ3
