#include "imprimeq2.h"

#include "colunas.h"
#include "fb.h"
#include "formats.h"
#include "tdm.h"

using namespace Colunas;

namespace {

const QVector<double> Limites{0, 33.1, 45.8, 58.5, 70.9, 83.9, 97.1, 110.3, 123.6, 135.7, 148.4, 160.9,
                              174.1, 187.1, 200.0, 211.7, 224.1, 236.5, 249.5, 262.2, 274.9, 284.3};
constexpr double Linha = 2.9;
constexpr int Quantidade = 20;         // index of the quantity column

// Index in Limites of column n (19..38).
int col(int n) { return n - 19; }

QString rotuloDetalhe(int n)
{
    // The label of column 35 has always been spelled this way.
    return n == 35 ? QStringLiteral("ppLblc35") : QStringLiteral("ppLblC%1").arg(n);
}

} // namespace

Tfrm_ImprimeQ2::Tfrm_ImprimeQ2(TDM& dm, const ReportSource& source, const QDate& data)
    : Tfrm_Imprime(dm, source, data)
{
    rpt::Report& r = ppRImprimeQ2;
    r.title = QStringLiteral("Quadro II");
    r.orientation = QPageLayout::Landscape;
    r.data = &m_source.linhas;
    const double topo = montaCabecalho(
        r, QStringLiteral("QUADRO II - CÁLCULO DAS ÁREAS DAS UNIDADES AUTÔNOMAS (Colunas 19 a 38)"), {});

    QVector<Celula> c;
    c.append({col(19), col(19), 0, 3, {{QStringLiteral("UNIDADE"), 9}}});
    c.append({col(20), col(30), 0, 0, {{QStringLiteral("ÁREAS DE DIVISÃO NÃO PROPORCIONAL"), 9}}});
    c.append({col(20), col(24), 1, 1, {{QStringLiteral("ÁREA PRIVATIVA"), 8}}});
    grupoDeAreas(c, col(20), QStringLiteral("(20+21)"), QStringLiteral("(20+22)"));
    c.append({col(25), col(29), 1, 1, {{QStringLiteral("ÁREA DE USO COMUM"), 8}}});
    grupoDeAreas(c, col(25), QStringLiteral("(25+26)"), QStringLiteral("(25+27)"));
    c.append({col(30), col(30), 1, 3,
              {{QStringLiteral("Área Total"), 6}, {QStringLiteral("equivalente"), 6}, {QStringLiteral("em área"), 6},
               {QStringLiteral("de custo"), 6}, {QStringLiteral("padrão"), 6}, {QStringLiteral("(24+29)"), 6}}});
    c.append({col(31), col(31), 0, 3,
              {{QStringLiteral("COEFICIENTE DE"), 7}, {QStringLiteral("PROPORCIONALIDADE"), 7}, {QStringLiteral("(30/T30)"), 7}}, 270});
    c.append({col(32), col(36), 0, 0, {{QStringLiteral("ÁREAS DE DIVISÃO PROPORCIONAL"), 9}}});
    c.append({col(32), col(36), 1, 1, {{QStringLiteral("ÁREA DE USO COMUM"), 8}}});
    grupoDeAreas(c, col(32), QStringLiteral("(32+33)"), QStringLiteral("(32+34)"), QStringLiteral("(31XT12)"));
    c.append({col(37), col(38), 0, 2, {{QStringLiteral("ÁREA"), 9}, {QStringLiteral("DA"), 9}, {QStringLiteral("UNIDADE"), 9}}});
    c.append({col(37), col(37), 3, 3, {{QStringLiteral("REAL"), 8}, {QStringLiteral("(23+28+35)"), 6}}});
    c.append({col(38), col(38), 3, 3,
              {{QStringLiteral("Equivalente"), 6}, {QStringLiteral("em área de"), 6}, {QStringLiteral("custo"), 6},
               {QStringLiteral("padrão"), 6}, {QStringLiteral("(30+36)"), 6}}});
    c.append({Quantidade, Quantidade, 0, 4,
              {{QStringLiteral("Quantidade (Número de"), 7}, {QStringLiteral("Pavimentos Idênticos)"), 7}}, 270});
    QStringList numeros;
    for (int n = 19; n <= 38; ++n)
        numeros << QStringLiteral("[%1]").arg(n);
    titulos(r.header, topo, Limites, c, numeros);

    rpt::Band& d = r.detail;
    d.height = Linha;
    reguas(d, Limites, 0, Linha);
    d.hline(0, Limites.last(), Linha);
    d.field(QStringLiteral("UNIDADE"), caixa(Limites, col(19), 0, Linha), QString(), 5, Qt::AlignLeft | Qt::AlignVCenter);
    for (int n = 20; n <= 30; ++n)
        d.field(QStringLiteral("COLUNA%1").arg(n), caixa(Limites, col(n), 0, Linha), QStringLiteral(",0.00"), 5);
    for (int n = 31; n <= 38; ++n)
        d.label(rotuloDetalhe(n), caixa(Limites, col(n), 0, Linha), QString(), 5, Qt::AlignRight | Qt::AlignVCenter);
    d.field(QStringLiteral("QUANTIDADE"), caixa(Limites, Quantidade, 0, Linha), QStringLiteral(",0.00"), 5);
    d.beforePrint = [this] { ppDetailBand1BeforePrint(); };

    rpt::Band& s = r.summary;
    s.height = Linha + 5.5;
    reguas(s, Limites, 0, Linha);
    s.hline(0, Limites.last(), Linha);
    s.label(QString(), caixa(Limites, col(19), 0, Linha), QStringLiteral("TOTAIS"), 6, Qt::AlignCenter);
    for (int n = 20; n <= 38; ++n)
        s.label(QStringLiteral("ppLblTC%1").arg(n), caixa(Limites, col(n), 0, Linha), QString(), 5, Qt::AlignRight | Qt::AlignVCenter);
    s.label(QStringLiteral("ppLblTQtd"), caixa(Limites, Quantidade, 0, Linha), QString(), 5, Qt::AlignRight | Qt::AlignVCenter);
    s.vline(0, Linha, s.height);
    s.vline(Limites.last(), Linha, s.height);
    s.hline(0, Limites.last(), s.height);
    s.label(QStringLiteral("ppLblARG"), {1.5, Linha, 146, 5.5}, QString(), 9);
    s.label(QStringLiteral("ppLblAEG"), {149, Linha, 134, 5.5}, QString(), 9);
    s.beforePrint = [this] { ppSummaryBand1BeforePrint(); };
}

void Tfrm_ImprimeQ2::ppDetailBand1BeforePrint()
{
    const fb::Query& q = m_source.linhas;
    if (m_colunas.isEmpty())
        for (int n = 31; n <= 38; ++n) {
            const int c = q.columnIndex(QStringLiteral("COLUNA%1").arg(n));
            if (c < 0)
                throw fb::Error(QStringLiteral("Campo não encontrado: COLUNA%1").arg(n));
            m_colunas << c;
        }
    rpt::Band& d = ppRImprimeQ2.detail;
    const int row = ppRImprimeQ2.row();
    const QVariant c31 = q.value(row, m_colunas[0]);
    d.setText(rotuloDetalhe(31), c31.isNull() ? QString() : Fmt::formatDouble(c31.toDouble(), 6, true));
    for (int n = 32; n <= 38; ++n) {
        const QVariant v = q.value(row, m_colunas[n - 31]);
        d.setText(rotuloDetalhe(n), v.isNull() ? QString() : Fmt::formatDecimal(decimalOf(v), 2, true));
    }
}

void Tfrm_ImprimeQ2::ppSummaryBand1BeforePrint()
{
    rpt::Band& s = ppRImprimeQ2.summary;
    const QVariant id = idObra();

    fb::Query& g = m_dm.qryGeral;
    g.close();
    g.clearSql();
    g.addSql(QStringLiteral("select TIPO_CALCULO from OBRAS"));
    g.addSql(QStringLiteral("where ID=:id"));
    g.setParam(QStringLiteral("id"), id);
    g.open();
    const QString tipoCalculo = g.isEmpty() ? QString() : g.field(QStringLiteral("TIPO_CALCULO")).toString();
    g.close();

    // Quadro I's proportional totals, read in every mode.
    fb::Query& n = m_dm.qryCalcNormal;
    n.close();
    n.clearSql();
    n.addSql(QStringLiteral("select sum(Coluna12*Quantidade) as col12,"));
    for (int k = 13; k <= 18; ++k)
        n.addSql(QStringLiteral("sum(Coluna%1*Quantidade) as col%1%2").arg(k).arg(k < 18 ? QStringLiteral(",") : QString()));
    n.addSql(QStringLiteral("from quadro1"));
    n.addSql(QStringLiteral("where ID_OBRA=:id"));
    n.setParam(QStringLiteral("id"), id);
    n.open();

    g.clearSql();
    g.addSql(QStringLiteral("select cast(sum(COLUNA20*quantidade) as numeric(18,2)) as c20,"));
    for (int k = 21; k <= 38; ++k)
        g.addSql(QStringLiteral("cast(sum(COLUNA%1*quantidade) as numeric(18,%2)) as c%1,").arg(k).arg(k == 31 ? 6 : 2));
    g.addSql(QStringLiteral("sum(quantidade) as qtd"));
    g.addSql(QStringLiteral("from quadro2"));
    g.addSql(QStringLiteral("where ID_OBRA=:id"));
    g.setParam(QStringLiteral("id"), id);
    g.open();

    // Totals are fixed-point values of four decimals; sums over no rows read as zero.
    auto dec = [](const fb::Query& q, const QString& campo) { return Fmt::formatDecimal(decimalOf(q.field(campo)), 2, true); };
    for (int k = 20; k <= 30; ++k)
        s.setText(QStringLiteral("ppLblTC%1").arg(k), dec(g, QStringLiteral("c%1").arg(k)));
    if (tipoCalculo != u"N") {
        s.setText(QStringLiteral("ppLblTC31"), Fmt::formatDouble(g.field(QStringLiteral("c31")).toDouble(), 6, true));
        for (int k = 32; k <= 38; ++k)
            s.setText(QStringLiteral("ppLblTC%1").arg(k), dec(g, QStringLiteral("c%1").arg(k)));
        s.setText(QStringLiteral("ppLblARG"), QStringLiteral("ÁREA REAL GLOBAL: ") + dec(g, QStringLiteral("c37")));
        s.setText(QStringLiteral("ppLblAEG"), QStringLiteral("ÁREA EQUIVALENTE GLOBAL: ") + dec(g, QStringLiteral("c38")));
    } else {
        s.setText(QStringLiteral("ppLblTC31"), QStringLiteral("1,000000"));
        for (int k = 32; k <= 38; ++k)
            s.setText(QStringLiteral("ppLblTC%1").arg(k), dec(n, QStringLiteral("col%1").arg(k - 20)));
        s.setText(QStringLiteral("ppLblARG"), QStringLiteral("ÁREA REAL GLOBAL: ") + dec(n, QStringLiteral("col17")));
        s.setText(QStringLiteral("ppLblAEG"), QStringLiteral("ÁREA EQUIVALENTE GLOBAL: ") + dec(n, QStringLiteral("col18")));
    }
    s.setText(QStringLiteral("ppLblTQtd"), Fmt::formatDecimal(decimalOf(g.field(QStringLiteral("qtd"))), 0, true));
    g.close();
    n.close();
}
