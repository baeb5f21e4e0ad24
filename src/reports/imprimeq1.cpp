#include "imprimeq1.h"

#include "fb.h"

using namespace Colunas;

namespace {

Tfrm_ImprimeTabela::Tabela quadro1()
{
    Tfrm_ImprimeTabela::Tabela t;
    t.nome = QStringLiteral("Quadro I");
    t.titulo = QStringLiteral("QUADRO I - CÁLCULO DAS ÁREAS NOS PAVIMENTOS E DA ÁREA GLOBAL (Colunas 1 a 18)");
    // Twenty limits bound nineteen columns: columns 1 to 18, then the quantity, which closes at
    // 284.7.
    t.limites = {0,     43.7,  58.2,  70.9,  83.6,  96.6,  109.5, 123.6, 135.7, 147.9,
                 159.8, 172.2, 187.1, 200.3, 213.3, 227.5, 242.6, 258.5, 274.9, 284.7};
    // Column n stands at index n - 1; the quantity at 18.
    QVector<Celula>& c = t.celulas;
    // Column 1's heading is a single cell that fills heading rows 0 to 3.
    c.append({0, 0, 0, 3, {{QStringLiteral("PAVIMENTO"), 9}}});
    divisaoNaoProporcional(c, 1, 10, QStringLiteral("(2+3)"), QStringLiteral("(2+4)"), QStringLiteral("(7+8)"),
                           QStringLiteral("(7+9)"));
    divisaoProporcional(c, 11, QStringLiteral("(12+13)"), QStringLiteral("(12+14)"));
    areaTotal(c, 16, QStringLiteral("DO"), QStringLiteral("PAVIMENTO"), QStringLiteral("(5+10+15)"),
              QStringLiteral("(6+11+16)"));
    quantidade(c, 18, 8);
    t.numeros = numeros(1, 18);

    t.colunaDeTexto(QStringLiteral("COLUNA1"));
    t.colunasDeArea(Quadro::I, 2, 18);
    t.colunaQuantidade(Quadro::I);
    return t;
}

} // namespace

Tfrm_ImprimeQ1::Tfrm_ImprimeQ1(TDM& dm, const ReportSource& source, const QDate& data)
    : Tfrm_ImprimeTabela(dm, source, data, quadro1())
{
    ppRImprimeQ1.summary.beforePrint = [this] { ppSummaryBand1BeforePrint(); };
}

void Tfrm_ImprimeQ1::ppSummaryBand1BeforePrint()
{
    // Each value from totais is formatted by total before poeTotal writes it into the label
    // ppLblTC<n>.
    const TotaisDaFolha t = totais(Quadro::I);
    for (int n = 2; n <= 18; ++n)
        poeTotal(QStringLiteral("ppLblTC%1").arg(n), total(t.valor(QStringLiteral("COLUNA%1").arg(n))));
    poeTotal(QStringLiteral("ppLblTQtd"), total(t.valor(QStringLiteral("QUANTIDADE"))));
    areasGlobais(total(t.valor(QStringLiteral("COLUNA17"))), total(t.valor(QStringLiteral("COLUNA18"))));
}
