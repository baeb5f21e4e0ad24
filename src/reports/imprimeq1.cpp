#include "imprimeq1.h"

#include "colunas.h"
#include "fb.h"
#include "formats.h"
#include "tdm.h"

using namespace Colunas;

namespace {

const QVector<double> Limites{0, 43.7, 58.2, 70.9, 83.6, 96.6, 109.5, 123.6, 135.7, 147.9, 159.8,
                              172.2, 187.1, 200.3, 213.3, 227.5, 242.6, 258.5, 274.9, 284.7};
constexpr double Linha = 2.9;

} // namespace

Tfrm_ImprimeQ1::Tfrm_ImprimeQ1(TDM& dm, const ReportSource& source, const QDate& data)
    : Tfrm_Imprime(dm, source, data)
{
    rpt::Report& r = ppRImprimeQ1;
    r.title = QStringLiteral("Quadro I");
    r.orientation = QPageLayout::Landscape;
    r.data = &m_source.linhas;
    const double topo = montaCabecalho(
        r, QStringLiteral("QUADRO I - CÁLCULO DAS ÁREAS NOS PAVIMENTOS E DA ÁREA GLOBAL (Colunas 1 a 18)"), {});

    QVector<Celula> c;
    c.append({0, 0, 0, 3, {{QStringLiteral("PAVIMENTO"), 9}}});
    c.append({1, 10, 0, 0, {{QStringLiteral("ÁREAS DE DIVISÃO NÃO PROPORCIONAL"), 9}}});
    c.append({1, 5, 1, 1, {{QStringLiteral("ÁREA PRIVATIVA"), 8}}});
    grupoDeAreas(c, 1, QStringLiteral("(2+3)"), QStringLiteral("(2+4)"));
    c.append({6, 10, 1, 1, {{QStringLiteral("ÁREA DE USO COMUM"), 8}}});
    grupoDeAreas(c, 6, QStringLiteral("(7+8)"), QStringLiteral("(7+9)"));
    c.append({11, 15, 0, 0, {{QStringLiteral("ÁREAS DE DIVISÃO PROPORCIONAL"), 9}}});
    c.append({11, 15, 1, 1, {{QStringLiteral("ÁREA DE USO COMUM"), 8}}});
    grupoDeAreas(c, 11, QStringLiteral("(12+13)"), QStringLiteral("(12+14)"));
    c.append({16, 17, 0, 2, {{QStringLiteral("ÁREA"), 9}, {QStringLiteral("DO"), 9}, {QStringLiteral("PAVIMENTO"), 9}}});
    c.append({16, 16, 3, 3, {{QStringLiteral("REAL"), 8}, {QStringLiteral("(5+10+15)"), 6}}});
    c.append({17, 17, 3, 3,
              {{QStringLiteral("Equivalente"), 6}, {QStringLiteral("em área de"), 6}, {QStringLiteral("custo"), 6},
               {QStringLiteral("padrão"), 6}, {QStringLiteral("(6+11+16)"), 6}}});
    c.append({18, 18, 0, 4,
              {{QStringLiteral("Quantidade (Número de"), 8}, {QStringLiteral("Pavimentos Idênticos)"), 8}}, 270});
    QStringList numeros;
    for (int n = 1; n <= 18; ++n)
        numeros << QStringLiteral("[%1]").arg(n);
    titulos(r.header, topo, Limites, c, numeros);

    // One ruled line per floor.
    rpt::Band& d = r.detail;
    d.height = Linha;
    reguas(d, Limites, 0, Linha);
    d.hline(0, Limites.last(), Linha);
    d.field(QStringLiteral("COLUNA1"), caixa(Limites, 0, 0, Linha), QString(), 5, Qt::AlignLeft | Qt::AlignVCenter);
    for (int n = 2; n <= 18; ++n)
        d.field(QStringLiteral("COLUNA%1").arg(n), caixa(Limites, n - 1, 0, Linha), QStringLiteral(",0.00"), 5);
    d.field(QStringLiteral("QUANTIDADE"), caixa(Limites, 18, 0, Linha), QStringLiteral(",0.00"), 5);

    // Totals line, then the global areas.
    rpt::Band& s = r.summary;
    s.height = Linha + 5.5;
    reguas(s, Limites, 0, Linha);
    s.hline(0, Limites.last(), Linha);
    s.label(QString(), caixa(Limites, 0, 0, Linha), QStringLiteral("TOTAIS"), 6, Qt::AlignCenter);
    for (int n = 2; n <= 18; ++n)
        s.label(QStringLiteral("ppLblTC%1").arg(n), caixa(Limites, n - 1, 0, Linha), QString(), 5, Qt::AlignRight | Qt::AlignVCenter);
    s.label(QStringLiteral("ppLblTQtd"), caixa(Limites, 18, 0, Linha), QString(), 5, Qt::AlignRight | Qt::AlignVCenter);
    s.vline(0, Linha, s.height);
    s.vline(Limites.last(), Linha, s.height);
    s.hline(0, Limites.last(), s.height);
    s.label(QStringLiteral("ppLblARG"), {1.5, Linha, 146, 5.5}, QString(), 9);
    s.label(QStringLiteral("ppLblAEG"), {149, Linha, 134, 5.5}, QString(), 9);
    s.beforePrint = [this] { ppSummaryBand1BeforePrint(); };
}

void Tfrm_ImprimeQ1::ppSummaryBand1BeforePrint()
{
    rpt::Band& s = ppRImprimeQ1.summary;
    fb::Query& q = m_dm.qryGeral;
    q.close();
    q.clearSql();
    q.addSql(QStringLiteral("select cast(sum(COLUNA2*quantidade) as numeric(18,2)) as c2,"));
    for (int n = 3; n <= 18; ++n)
        q.addSql(QStringLiteral("cast(sum(COLUNA%1*quantidade) as numeric(18,2)) as c%1,").arg(n));
    q.addSql(QStringLiteral("sum(quantidade) as qtd"));
    q.addSql(QStringLiteral("from quadro1"));
    q.addSql(QStringLiteral("where ID_OBRA=:id"));
    q.setParam(QStringLiteral("id"), idObra());
    q.open();
    auto total = [&q](const QString& campo) { return Fmt::formatDecimal(decimalOf(q.field(campo)), 2, true); };
    for (int n = 2; n <= 18; ++n)
        s.setText(QStringLiteral("ppLblTC%1").arg(n), total(QStringLiteral("c%1").arg(n)));
    s.setText(QStringLiteral("ppLblTQtd"), total(QStringLiteral("qtd")));
    s.setText(QStringLiteral("ppLblARG"), QStringLiteral("ÁREA REAL GLOBAL: ") + total(QStringLiteral("c17")));
    s.setText(QStringLiteral("ppLblAEG"), QStringLiteral("ÁREA EQUIVALENTE GLOBAL: ") + total(QStringLiteral("c18")));
    q.close();
}
