/*
 * Builds the Quadro IV-A table and prints it through Tfrm_ImprimeTabela with a landscape header,
 * totals and a remark. The heading has a group row with four cells over columns 39 to 52. Each
 * column then gets a caption cell and a formula cell. The summary hook writes the totals in three
 * formats. It then reads the sub-rogated unit names from QUADRO4ASUBROGADAS through the shared
 * query m_dm.qryGeral and puts them in the remark.
 */
#include "imprimeq4.h"

#include "fb.h"
#include "formats.h"
#include "tdm.h"

#include <QScopeGuard>

using namespace Colunas;

namespace {

// Heading rows: the three groups, the cells, the formula line, the column numbers.
const QVector<double> FaixasQ4{42.9, 46.7, 46.7, 74.6, 78.4, 83.3};
// Caption cells span rows Celulas to Celulas + 1, which is rows 1 and 2, and the formulas sit in
// row 3.
enum { Grupo, Celulas = 1, Formula = 3 };

// Index of column n (39..52).
int col(int n)
{
    // For example, col(39) is 0 and col(52) is 13.
    return n - 39;
}

Tfrm_ImprimeTabela::Tabela quadro4A()
{
    Tfrm_ImprimeTabela::Tabela t;
    t.nome = QStringLiteral("Quadro IV-A");
    t.titulo = QStringLiteral("QUADRO IV A - Avaliação do custo de construção de cada unidade autônoma e cálculo de "
                              "re-rateio de Subrogação (Colunas 39 a 52)");
    t.cabecalho = Tfrm_Imprime::Cabecalho::paisagem(83.3, 85.5);
    t.faixas = FaixasQ4;
    t.resumo = Tfrm_ImprimeTabela::TotaisEObservacoes;
    // The last column closes on the frame's right side.
    t.limites = {0, 36.5, 56.4, 77.0, 97.1, 116.2, 135.5, 155.0, 174.4, 193.4, 210.3, 226.2, 246.6, 265.4, 284.7};

    QVector<Celula>& c = t.celulas;
    // Column 39's heading runs from the group row down through row 2, because it has no group
    // above it.
    c.append({col(39), col(39), Grupo, Celulas + 1, linhas({"DESIGNAÇÃO", "DA", "UNIDADE"}, 9)});
    c.append({col(40), col(42), Grupo, Grupo, linhas({"Custo de Construção da Unidade Autônoma"}, 8)});
    c.append({col(43), col(49), Grupo, Grupo,
              linhas({"Rerrateio do Custo(quando houver unidade(s) dada(s) em pagamento do terreno)"}, 8)});
    c.append({col(50), col(52), Grupo, Grupo, linhas({"Quantidade(número de unidades idênticas)"}, 8)});
    const struct {
        int n;
        std::initializer_list<const char*> texto;
        double pt;
        const char* formula;
    } celulas[] = {
        {40, {"Área Equivalente", "em área de custo", "padrão das", "unidades"}, 6, "(QII - 38)"},
        {41, {"CUSTO"}, 8, "(31xITEM 13 QIII)"},
        {42, {"Coeficiente de", "proporcionalidade", "para rateio do", "custo de", "construção"}, 6, "(QII - 31)"},
        {43,
         {"Coeficiente de", "proporcionalidade", "das unidades", "que suportam o", "custo de", "construção"},
         6,
         "(42)"},
        {44,
         {"Coeficiente de rateio", "de construção total", "(rerrateio do", "coeficiente de", "proporcionalidade",
          "incorpora coeficiente", "das unidades dadas", "em pagamento", "do terreno)"},
         5,
         "(43/T43)"},
        {45,
         {"Área equivalente", "em Área de Custo", "Padrão Total", "(rerrateio das", "áreas equivalentes",
          "em Área de Custo", "em Área Própria +", "quota da área", "subrogada)"},
         5,
         "(44xT40)"},
        {46, {"Custo de", "Construção", "Total", "(Re-rateio do", "Custo)"}, 7, "(44xITEM 13 QIII)"},
        {47, {"Custo da", "subrogação", "suportado", "por cada", "unidade"}, 7, "(46 - 41)"},
        {48, {"Área real", "das unidades", "subrogadas"}, 7, "(QII - 37)"},
        {49, {"Quota da", "área real", "dada em", "pagamento", "do terreno"}, 7, "(44xT48)"},
        {50, {"Total", "(total de unidades", "subrogadas", "ou não)"}, 7, ""},
        {51, {"Subrogadas"}, 7, ""},
        {52, {"Diferença", "(unidades que", "suportam o", "custo da", "edificação)"}, 7, "(50 - 51)"},
    };
    // Column 39's formula is added before the loop. The loop then gives each of columns 40 to 52
    // its caption and formula. Columns 50 and 51 have an empty formula, so their formula cell
    // prints nothing.
    c.append({col(39), col(39), Formula, Formula, linhas({"(QII - 19)"}, 7)});
    for (const auto& k : celulas) {
        c.append({col(k.n), col(k.n), Celulas, Celulas + 1, linhas(k.texto, k.pt)});
        c.append({col(k.n), col(k.n), Formula, Formula, linhas({k.formula}, 7)});
    }
    t.numeros = numeros(39, 52);

    t.colunaDeTexto(QStringLiteral("UNIDADE"));
    t.colunasDeArea(Quadro::IVA, 40, 52);
    return t;
}

} // namespace

Tfrm_ImprimeQ4::Tfrm_ImprimeQ4(TDM& dm, const ReportSource& source, const QDate& data)
    : Tfrm_ImprimeTabela(dm, source, data, quadro4A())
{
    ppRImprimeQ4.summary.beforePrint = [this] { ppSummaryBand1BeforePrint(); };
}

void Tfrm_ImprimeQ4::ppSummaryBand1BeforePrint()
{
    // This table's totals, each weighted by the count that fits it (see the registry); in mode
    // "N" the coefficients add to one by definition, and the areas and the cost are the work's
    // own global figures.
    const TotaisDaFolha t = totais(Quadro::IVA);
    const auto coluna = [](int k) { return QStringLiteral("COLUNA%1").arg(k); };
    const auto rotulo = [](int k) { return QStringLiteral("ppLblTC%1").arg(k); };
    // The coefficients 42 to 44 get six decimals, and the areas and costs go through total.
    for (int k : {42, 43, 44})
        poeTotal(rotulo(k), seisCasas(t.valor(coluna(k))));
    for (int k : {40, 41, 45, 46, 47, 48, 49})
        poeTotal(rotulo(k), total(t.valor(coluna(k))));
    // The unit counts 50 to 52 print as whole numbers through toLongLong.
    for (int k : {50, 51, 52})
        poeTotal(rotulo(k), QString::number(t.valor(coluna(k)).toLongLong()));

    // The remark: the three lines naming the sub-rogated units, trimmed, one space apart.
    fb::Query& g = m_dm.qryGeral;
    // The guard closes qryGeral on every exit from the hook, including an exception from open, so
    // the query shared through m_dm is not left open.
    const auto fechaG = qScopeGuard([&g] { g.close(); });
    g.setSql(QStringLiteral("select * from QUADRO4ASUBROGADAS where ID_OBRA=:id"));
    g.setParam(QStringLiteral("id"), idObra());
    g.open();
    QStringList sub;
    // With no row, all three parts are empty. With SUB1 "101", SUB2 empty and SUB3 "Loja", the
    // remark reads "Observações: 101  Loja", with two spaces where the empty part sits.
    for (const char* c : {"SUB1", "SUB2", "SUB3"})
        sub << (g.isEmpty() ? QString() : g.field(QString::fromLatin1(c)).toString().trimmed());
    observacao(QStringLiteral("Observações: ") + sub.join(u' '));
}
