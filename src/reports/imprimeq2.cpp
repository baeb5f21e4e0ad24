/*
 * Builds the Quadro II table, with columns 19 to 38 plus the quantity, for Tfrm_ImprimeTabela, and
 * attaches two hooks. The detail hook formats columns 31 to 38 of the current row itself: the
 * coefficient gets six decimals and the others get two. The summary hook writes the totals of
 * columns 20 to 38, then the two global areas, then the quantity. On its first run, the detail
 * hook looks up the field indexes of COLUNA31..COLUNA38 and keeps them in m_colunas, so later rows
 * skip the lookup.
 */
#include "imprimeq2.h"

#include "colunas.h"
#include "fb.h"
#include "formats.h"
#include "tdm.h"

using namespace Colunas;

namespace {

// Index of column n (19..38) in the table; the quantity follows column 38.
int col(int n)
{
    // For example, col(19) is 0, col(38) is 19 and col(39) is 20, which is the quantity's slot.
    return n - 19;
}

QString rotuloDetalhe(int n)
{
    // The label of column 35 has always been spelled this way.
    return n == 35 ? QStringLiteral("ppLblc35") : QStringLiteral("ppLblC%1").arg(n);
}

Tfrm_ImprimeTabela::Tabela quadro2()
{
    Tfrm_ImprimeTabela::Tabela t;
    t.nome = QStringLiteral("Quadro II");
    t.titulo = QStringLiteral("QUADRO II - CÁLCULO DAS ÁREAS DAS UNIDADES AUTÔNOMAS (Colunas 19 a 38)");
    // The quantity column closes on the frame's right side (284.7 mm), as on Quadro I.
    t.limites = {0,     33.1,  45.8,  58.5,  70.9,  83.9,  97.1,  110.3, 123.6, 135.7, 148.4,
                 160.9, 174.1, 187.1, 200.0, 211.7, 224.1, 236.5, 249.5, 262.2, 274.9, 284.7};
    QVector<Celula>& c = t.celulas;
    c.append({col(19), col(19), 0, 3, {{QStringLiteral("UNIDADE"), 9}}});
    divisaoNaoProporcional(c, col(20), 11, QStringLiteral("(20+21)"), QStringLiteral("(20+22)"),
                           QStringLiteral("(25+26)"), QStringLiteral("(25+27)"));
    // Column 30's heading starts at row 1 rather than row 0, in six 6 pt lines.
    c.append({col(30),
              col(30),
              1,
              3,
              {{QStringLiteral("Área Total"), 6},
               {QStringLiteral("equivalente"), 6},
               {QStringLiteral("em área"), 6},
               {QStringLiteral("de custo"), 6},
               {QStringLiteral("padrão"), 6},
               {QStringLiteral("(24+29)"), 6}}});
    c.append({col(31),
              col(31),
              0,
              3,
              {{QStringLiteral("COEFICIENTE DE"), 7},
               {QStringLiteral("PROPORCIONALIDADE"), 7},
               {QStringLiteral("(30/T30)"), 7}},
              270});
    // Columns 32 to 36 come from the shared builders: the proportional split at col(32) and the
    // total area at col(37).
    divisaoProporcional(c, col(32), QStringLiteral("(32+33)"), QStringLiteral("(32+34)"), QStringLiteral("(31XT12)"));
    areaTotal(c, col(37), QStringLiteral("DA"), QStringLiteral("UNIDADE"), QStringLiteral("(23+28+35)"),
              QStringLiteral("(30+36)"));
    quantidade(c, col(39), 7);
    t.numeros = numeros(19, 38);

    t.colunaDeTexto(QStringLiteral("UNIDADE"));
    t.colunasDeArea(Quadro::II, 20, 30);
    // Columns 31 to 38 are formatted by the detail's hook.
    for (int n = 31; n <= 38; ++n)
        t.colunas.append({rotuloDetalhe(n), QString(), false, QStringLiteral("ppLblTC%1").arg(n)});
    t.colunaQuantidade(Quadro::II);
    return t;
}

} // namespace

Tfrm_ImprimeQ2::Tfrm_ImprimeQ2(TDM& dm, const ReportSource& source, const QDate& data)
    : Tfrm_ImprimeTabela(dm, source, data, quadro2())
{
    ppRImprimeQ2.detail.beforePrint = [this] { ppDetailBand1BeforePrint(); };
    ppRImprimeQ2.summary.beforePrint = [this] { ppSummaryBand1BeforePrint(); };
}

void Tfrm_ImprimeQ2::ppDetailBand1BeforePrint()
{
    const fb::Query& q = m_source.linhas;
    // The indexes are resolved only while m_colunas is empty. If a field is missing, the hook
    // throws fb::Error with the field's name instead of reading a wrong column.
    if (m_colunas.isEmpty())
        for (int n = 31; n <= 38; ++n) {
            const int c = q.columnIndex(QStringLiteral("COLUNA%1").arg(n));
            if (c < 0)
                throw fb::Error(QStringLiteral("Campo não encontrado: COLUNA%1").arg(n));
            m_colunas << c;
        }
    rpt::Band& d = ppRImprimeQ2.detail;
    const int row = ppRImprimeQ2.row();
    // m_colunas[0] holds COLUNA31's index, and n - 31 maps columns 32 to 38 onto entries 1 to 7. A
    // null value prints as an empty cell, never as zero.
    const QVariant c31 = q.value(row, m_colunas[0]);
    d.setText(rotuloDetalhe(31), c31.isNull() ? QString() : Fmt::formatDouble(c31.toDouble(), 6, true));
    for (int n = 32; n <= 38; ++n) {
        const QVariant v = q.value(row, m_colunas[n - 31]);
        d.setText(rotuloDetalhe(n), v.isNull() ? QString() : Fmt::formatDecimal(decimalOf(v), 2, true));
    }
}

void Tfrm_ImprimeQ2::ppSummaryBand1BeforePrint()
{
    // In mode "N" the coefficients add to one by definition and 32 to 38 are Quadro I's.
    const TotaisDaFolha t = totais(Quadro::II);
    const auto coluna = [](int k) { return QStringLiteral("COLUNA%1").arg(k); };
    // Only column 31, the coefficient, uses seisCasas; the other eighteen columns go through
    // total.
    for (int k = 20; k <= 38; ++k)
        poeTotal(QStringLiteral("ppLblTC%1").arg(k),
                 k == 31 ? seisCasas(t.valor(coluna(k))) : total(t.valor(coluna(k))));
    areasGlobais(total(t.valor(coluna(37))), total(t.valor(coluna(38))));
    // Here the quantity's total is given an extra argument of 0, unlike Quadro I's.
    poeTotal(QStringLiteral("ppLblTQtd"), total(t.valor(QStringLiteral("QUANTIDADE")), 0));
}
