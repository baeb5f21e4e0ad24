/*
 * Builds the layouts of Quadro IV-B and IV-B-1 and prints both through Tfrm_ImprimeAreasReais, a
 * Tfrm_ImprimeTabela with its own summary hook. The two layouts share one heading scheme and
 * differ in their columns. A Folha names the quadro, its area letters, its coefficient letter and
 * its quantity total label. The same Folha adds the row columns in colunas and drives the summary,
 * which keeps the row columns and the totals in step. The summary writes one total per area
 * letter, the coefficient with six decimals and the quantity as an integer. Tfrm_ImprimeQ4B and
 * Tfrm_ImprimeQ4B1 only pass in the matching table and Folha.
 */
#include "imprimeq4b.h"

#include "tdm.h"

using namespace Colunas;

namespace {

// Heading rows: the group, the cells (one tall row), the column letters.
const QVector<double> FaixasQ4B{42.9, 47.5, 47.5, 47.5, 78.4, 83.3};
// Cells end at row Letras - 1, which is row 3, and the letters take row 4.
enum { Grupo = 0, Celulas = 1, Letras = 4 };

// A cell over one column, from the group row when it has no group.
void celula(Tfrm_ImprimeTabela::Tabela& t, int k, bool agrupada, const Linhas& l)
{
    // A grouped cell starts at row 1, below its group caption. An ungrouped cell starts at row 0.
    // Both end at row 3.
    t.celulas.append({k, k, agrupada ? Celulas : Grupo, Letras - 1, l});
}

// The letters' row: "[A]" on, ruled; the columns without a letter run down to the frame.
void letras(Tfrm_ImprimeTabela::Tabela& t, int comLetra)
{
    // For Quadro IV-B, comLetra is 7, which gives "[A]" to "[G]" and seven empty ruled cells in
    // row 4.
    for (int k = 0; k < comLetra; ++k) {
        t.numeros << QStringLiteral("[%1]").arg(QChar(u'A' + k));
        t.celulas.append({k, k, Letras, Letras, {}});
    }
    // limites.size() - 1 is the column count. For Quadro IV-B's ten limits, columns 7 and 8
    // (quantity and remark) get an empty number.
    for (int k = comLetra; k + 1 < t.limites.size(); ++k)
        t.numeros << QString();
}

// The rows: A as text, the areas and the coefficient from their floating values, the
// quantity and the remark.
void colunas(Tfrm_ImprimeTabela::Tabela& t, const Tfrm_ImprimeAreasReais::Folha& q)
{
    t.colunaDeTexto(QStringLiteral("UNIDADE"));
    // Each area letter, then the coefficient letter, maps column COLUNA<letter> to total label
    // ppLblTC<letter>. For Q4B these are B to F, then G.
    for (const QString& letra : q.areas + QStringList{q.coeficiente})
        t.colunaDoRegistro(q.quadro, QStringLiteral("COLUNA") + letra, QStringLiteral("ppLblTC") + letra);
    // The quantity's total label comes from the Folha, because the two sheets name it differently.
    t.colunaDoRegistro(q.quadro, QStringLiteral("QUANTIDADE"), q.totalQuantidade);
    t.colunaDeTexto(QStringLiteral("OBSERVACOES"));
}

const Tfrm_ImprimeAreasReais::Folha Q4B{Quadro::IVB,
                                        {"B", "C", "D", "E", "F"},
                                        QStringLiteral("G"),
                                        QStringLiteral("ppLblTQTD")};
const Tfrm_ImprimeAreasReais::Folha Q4B1{Quadro::IVB1,
                                         {"B", "C", "D", "E", "F", "G", "H", "I"},
                                         QStringLiteral("J"),
                                         QStringLiteral("ppLblTCQTD")};

Tfrm_ImprimeTabela::Tabela quadro4B()
{
    Tfrm_ImprimeTabela::Tabela t;
    t.nome = QStringLiteral("Quadro IV-B");
    t.titulo = QStringLiteral(
        "QUADRO IV B - Resumo das áreas reais para os atos de registro e escrituração (Colunas A a G)");
    t.cabecalho = Tfrm_Imprime::Cabecalho::paisagem(83.3, 85.5);
    t.faixas = FaixasQ4B;
    t.resumo = Tfrm_ImprimeTabela::SoTotais;
    // A to G, the quantity, the remark; the last closes on the frame's right side.
    t.limites = {0, 36.5, 56.4, 77.0, 97.1, 116.2, 141.6, 191.0, 215.9, 284.7};

    celula(t, 0, false, linhas({"DESIGNAÇÃO", "DA", "UNIDADE"}, 9));
    // The "ÁREAS REAIS" group covers columns 1 to 5 in the group row, above cells that start at
    // row 1.
    t.celulas.append({1, 5, Grupo, Grupo, linhas({"ÁREAS REAIS"}, 9)});
    celula(t, 1, true, linhas({"Área Privada", "Principal"}, 8));
    celula(t, 2, true, linhas({"Outras Áreas", "Privativas", "(acessórias)"}, 8));
    celula(t, 3, true, linhas({"Área Privativa", "Total", "(23)=(B+C)"}, 8));
    celula(t, 4, true, linhas({"Área de Uso", "Comum", "(28+35)"}, 8));
    celula(t, 5, true, linhas({"Área Real - Total", "(27)=(D+E)"}, 8));
    celula(t, 6, false, linhas({"Coeficiente de", "Proporcionalidade"}, 9));
    // The quantity and remark cells run from the group row through the letters row, since they
    // have no letter.
    t.celulas.append({7, 7, Grupo, Letras, linhas({"Quantidade", "(número de", "unidades", "idênticas)"}, 9)});
    t.celulas.append({8, 8, Grupo, Letras, linhas({"Observações"}, 10)});
    letras(t, 7);
    colunas(t, Q4B);
    return t;
}

Tfrm_ImprimeTabela::Tabela quadro4B1()
{
    Tfrm_ImprimeTabela::Tabela t;
    t.nome = QStringLiteral("Quadro IV-B-1");
    t.titulo = QStringLiteral(
        "QUADRO IV B1 - Resumo das áreas raeis para os atos de registro e escrituração  (Colunas A a J)");
    t.cabecalho = Tfrm_Imprime::Cabecalho::paisagem(83.3, 85.5);
    t.faixas = FaixasQ4B;
    t.resumo = Tfrm_ImprimeTabela::SoTotais;
    // A to J, the quantity, the remark.
    t.limites = {0, 36.5, 56.4, 77.0, 97.1, 116.2, 135.2, 155.3, 174.4, 193.4, 210.3, 226.2, 284.7};

    celula(t, 0, false, linhas({"DESIGNAÇÃO", "DA", "UNIDADE"}, 9));
    t.celulas.append({1, 5, Grupo, Grupo, linhas({"ÁREAS REAIS"}, 8)});
    celula(t, 1, true, linhas({"Área Privativa", "Principal"}, 7));
    celula(t, 2, true, linhas({"Outras Áreas", "Privativas", "(acessórias)"}, 7));
    celula(t, 3, true, linhas({"Área Privativa", "Total", "(23)=(B+C)"}, 7));
    celula(t, 4, true, linhas({"Área de Uso", "Comum", "(28+35)"}, 7));
    celula(t, 5, true, linhas({"Área Real", "Total", "(37)=(D+E)"}, 7));
    // A second group, "ÁREA DE TERRENO", covers columns 6 to 8.
    t.celulas.append({6, 8, Grupo, Grupo, linhas({"ÁREA DE TERRENO"}, 8)});
    celula(t, 6, true,
           linhas({"Área de", "Terreno de Uso", "Exclusivo", "(inclui área do", "terreno na proje-",
                   "ção da edificação"},
                  7));
    celula(t, 7, true, linhas({"Área de", "Terreno de", "Uso Comum"}, 7));
    celula(t, 8, true, linhas({"Área de", "Terreno", "Total"}, 7));
    celula(t, 9, false, linhas({"Coeficiente de", "Proporciona-", "lidade", "(31)"}, 7));
    t.celulas.append({10, 10, Grupo, Letras, linhas({"Quantidade", "(número de", "unidades", "idênticas)"}, 7)});
    t.celulas.append({11, 11, Grupo, Letras, linhas({"Observações"}, 9)});
    letras(t, 10);
    // The quantity as the field holds it: 4 prints "4", 2,5 prints "2,5".
    colunas(t, Q4B1);
    return t;
}

} // namespace

Tfrm_ImprimeAreasReais::Tfrm_ImprimeAreasReais(TDM& dm, const ReportSource& source, const QDate& data, const Tabela& t,
                                               const Folha& f)
    : Tfrm_ImprimeTabela(dm, source, data, t), m_folha(f)
{
    // The hook is attached to the report that the base class builds from the table passed in.
    report().summary.beforePrint = [this] { ppSummaryBand1BeforePrint(); };
}

void Tfrm_ImprimeAreasReais::ppSummaryBand1BeforePrint()
{
    // In mode "N" the common and real areas are the work's, and the coefficients add to one.
    const TotaisDaFolha t = totais(m_folha.quadro);
    const auto coluna = [](const QString& letra) { return QStringLiteral("COLUNA") + letra; };
    const auto rotulo = [](const QString& letra) { return QStringLiteral("ppLblTC") + letra; };
    // std::as_const keeps the range-for from detaching the member QStringList.
    for (const QString& letra : std::as_const(m_folha.areas))
        poeTotal(rotulo(letra), total(t.valor(coluna(letra))));
    // The coefficient's total gets six decimals, the same as the coefficient totals of Quadros II
    // and IV-A.
    poeTotal(rotulo(m_folha.coeficiente), seisCasas(t.valor(coluna(m_folha.coeficiente))));
    poeTotal(m_folha.totalQuantidade, QString::number(t.valor(QStringLiteral("QUANTIDADE")).toLongLong()));
}

Tfrm_ImprimeQ4B::Tfrm_ImprimeQ4B(TDM& dm, const ReportSource& source, const QDate& data)
    : Tfrm_ImprimeAreasReais(dm, source, data, quadro4B(), Q4B)
{}

Tfrm_ImprimeQ4B1::Tfrm_ImprimeQ4B1(TDM& dm, const ReportSource& source, const QDate& data)
    : Tfrm_ImprimeAreasReais(dm, source, data, quadro4B1(), Q4B1)
{}
