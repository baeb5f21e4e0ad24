#include "imprimeqra.h"

#include "fb.h"
#include "formats.h"
#include "tdm.h"

#include <QScopeGuard>

using namespace Colunas;

namespace {

Tfrm_ImprimeTabela::Tabela resumoDeAreas()
{
    Tfrm_ImprimeTabela::Tabela t;
    t.nome = QStringLiteral("Resumo de Áreas");
    t.titulo = QStringLiteral("RESUMO DE ÁREAS");
    t.cabecalho = Tfrm_Imprime::Cabecalho::retratoCom(48.5, 52.4);
    // One heading row under the names' blocks.
    t.faixas = {42.9, 48.5};
    t.resumo = Tfrm_ImprimeTabela::SoTotais;
    t.pontosDetalhe = 6;
    t.pontosTotais = 8;
    t.limites = {0, 67.5, 87.5, 107.4, 127.5, 147.4, 167.2, 187.6, Tfrm_Imprime::Cabecalho::LarguraRetrato};
    const struct {
        const char* titulo;
        double pt;
    } titulos[] = {{"UNIDADE", 9},     {"Área Privativa", 8}, {"Área Comum", 8},  {"Área Total", 8},
                   {"Fração Solo", 8}, {"Valor Fração", 8},   {"P. SOLO(m2)", 8}, {"Qtd.", 8}};
    for (int k = 0; k < 8; ++k)
        t.celulas.append({k, k, 0, 0, {{QString::fromUtf8(titulos[k].titulo), titulos[k].pt}}});

    t.colunaDeTexto(QStringLiteral("UNIDADE"));
    const Quadro q = Quadro::ResumoAreas;
    for (const auto& [campo, total] : {std::pair{"AREA_PRIVATIVA", "ppLblTAP"},
                                       {"AREA_COMUM", "ppLblTAC"},
                                       {"AREA_TOTAL", "ppLblTAT"},
                                       {"FRACAO_SOLO", "ppLblTFS"},
                                       {"VALOR_FRACAO", "ppLblTVF"},
                                       {"PERCENTUAL_SOLO", "ppLblTPS"},
                                       {"QUANTIDADE", "ppLblTQtd"}})
        t.colunaDoRegistro(q, QString::fromLatin1(campo), QString::fromLatin1(total));
    return t;
}

} // namespace

Tfrm_ImprimeQRA::Tfrm_ImprimeQRA(TDM& dm, const ReportSource& source, const QDate& data)
    : Tfrm_ImprimeTabela(dm, source, data, resumoDeAreas())
{
    report().summary.beforePrint = [this] { ppSummaryBand1BeforePrint(); };
}

void Tfrm_ImprimeQRA::ppSummaryBand1BeforePrint()
{
    const QVariant id = idObra();
    const bool normal = totaisDaObra();
    const AreasDaObra n = leAreasDaObra(QStringLiteral("QUADRO4B"));

    // The work's land, as a fixed-point value.
    fb::Query& c = m_dm.qryCalcNormal;
    const auto fechaC = qScopeGuard([&c] { c.close(); });
    c.close();
    c.clearSql();
    c.addSql(QStringLiteral("select AREA_TERRENO, VALOR_TERRENO"));
    c.addSql(QStringLiteral("from OBRAS"));
    c.addSql(QStringLiteral("where ID=:id"));
    c.setParam(QStringLiteral("id"), id);
    c.open();
    const Decimal areaTerreno = c.isEmpty() ? Decimal{} : decimalOf(c.field(QStringLiteral("AREA_TERRENO")));
    const Decimal valorTerreno = c.isEmpty() ? Decimal{} : decimalOf(c.field(QStringLiteral("VALOR_TERRENO")));
    c.close();

    const Totais t = totais(Quadro::ResumoAreas);
    if (!normal) {
        poeTotal(QStringLiteral("ppLblTAC"), total(t, QStringLiteral("AREA_COMUM")));
        poeTotal(QStringLiteral("ppLblTAT"), total(t, QStringLiteral("AREA_TOTAL")));
        poeTotal(QStringLiteral("ppLblTVF"), total(t, QStringLiteral("VALOR_FRACAO")));
        poeTotal(QStringLiteral("ppLblTFS"), seisCasas(t, QStringLiteral("FRACAO_SOLO")));
        poeTotal(QStringLiteral("ppLblTPS"), seisCasas(t, QStringLiteral("PERCENTUAL_SOLO")));
    } else {
        // The work's common real area, and with the private areas its real area; the land whole.
        poeTotal(QStringLiteral("ppLblTAC"), Fmt::formatDecimal(n.tCol28 + n.col15, 2, true));
        poeTotal(QStringLiteral("ppLblTAT"), Fmt::formatDecimal(n.tCol28 + n.col15 + n.tColD, 2, true));
        poeTotal(QStringLiteral("ppLblTFS"), QStringLiteral("1,000000"));
        poeTotal(QStringLiteral("ppLblTVF"), Fmt::formatDecimal(valorTerreno, 2, true));
        poeTotal(QStringLiteral("ppLblTPS"), Fmt::formatDecimal(areaTerreno, 6, true));
    }
    poeTotal(QStringLiteral("ppLblTAP"), total(t, QStringLiteral("AREA_PRIVATIVA")));
    poeTotal(QStringLiteral("ppLblTQtd"), total(t, QStringLiteral("QUANTIDADE"), 0));
}
