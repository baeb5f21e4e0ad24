/*
 * Builds the area summary table's description and hands it to the shared table layout, then fills
 * the totals line just before the summary prints. resumoDeAreas sets the portrait header, one
 * heading row, nine column boundaries with eight headings, and binds the UNIDADE text column
 * followed by seven figure columns, each with a named total label. The constructor passes that
 * description to Tfrm_ImprimeTabela, which builds the bands, and hooks the summary band so the
 * totals are read and written at print time.
 */
#include "imprimeqra.h"

#include "tdm.h"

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
    // Only the totals line: the base constructor returns before adding any remark or global-area
    // labels.
    t.resumo = Tfrm_ImprimeTabela::SoTotais;
    t.pontosDetalhe = 6;
    t.pontosTotais = 8;
    // Nine boundaries make eight columns, the last meeting the portrait frame; the eight headings
    // and the eight bound columns below both depend on this count.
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
    // The order must follow the boundaries: UNIDADE takes column 0, so AREA_PRIVATIVA lands in
    // column 1 and QUANTIDADE in column 7.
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
    // In mode "N" the common and real areas are the work's, the fractions add to one and the
    // land is whole.
    const TotaisDaFolha t = totais(Quadro::ResumoAreas);
    poeTotal(QStringLiteral("ppLblTAP"), total(t.valor(QStringLiteral("AREA_PRIVATIVA"))));
    poeTotal(QStringLiteral("ppLblTAC"), total(t.valor(QStringLiteral("AREA_COMUM"))));
    poeTotal(QStringLiteral("ppLblTAT"), total(t.valor(QStringLiteral("AREA_TOTAL"))));
    poeTotal(QStringLiteral("ppLblTVF"), total(t.valor(QStringLiteral("VALOR_FRACAO"))));
    // The fraction and land-percentage totals use six places; seisCasas keeps a Decimal exact and
    // formats any other type as a double.
    poeTotal(QStringLiteral("ppLblTFS"), seisCasas(t.valor(QStringLiteral("FRACAO_SOLO"))));
    poeTotal(QStringLiteral("ppLblTPS"), seisCasas(t.valor(QStringLiteral("PERCENTUAL_SOLO"))));
    // Zero places, since a quantity total is a whole count.
    poeTotal(QStringLiteral("ppLblTQtd"), total(t.valor(QStringLiteral("QUANTIDADE")), 0));
}
