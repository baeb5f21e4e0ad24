/*
 * Builds Quadros VI, VII and VIII as Tfrm_ImprimeTabela tables described by data. lista fills a
 * Tabela with its title, a landscape frame 49.2 mm high in a 52.7 mm band, no summary and the
 * column boundaries. It also adds one 9 pt heading cell and one stored text column for each list
 * entry. VII and VIII both go through dependencias, so they differ only in name and title.
 */
#include "imprimememorial.h"

using namespace Colunas;

namespace {

// One heading row under the names, closing on the frame's bottom; no column numbers.
const QVector<double> FaixaUnica{42.9, 49.2, 49.2, 49.2, 49.2, 49.2};

// A list: its title, boundaries (the last closes on the frame's right side), and per column
// the heading and the stored column printed under it.
Tfrm_ImprimeTabela::Tabela lista(const QString& nome, const QString& titulo, const QVector<double>& limites,
                                 const QList<QPair<const char*, const char*>>& colunas)
{
    Tfrm_ImprimeTabela::Tabela t;
    t.nome = nome;
    t.titulo = titulo;
    // This leaves 52.7 - 49.2 = 3.5 mm of band above the frame.
    t.cabecalho = Tfrm_Imprime::Cabecalho::paisagem(49.2, 52.7);
    t.faixas = FaixaUnica;
    t.resumo = Tfrm_ImprimeTabela::SemResumo;
    t.limites = limites;
    // Entry i is the column between limites[i] and limites[i + 1], so n entries need n + 1
    // boundaries: Quadro VI has 4 entries and 5 boundaries, dependencias has 5 and 6. Headings and
    // stored columns are added in the same order.
    for (int i = 0; i < colunas.size(); ++i) {
        t.celulas.append({i, i, 0, 0, {{QString::fromUtf8(colunas[i].first), 9}}});
        t.colunaDeTexto(QString::fromLatin1(colunas[i].second));
    }
    return t;
}

Tfrm_ImprimeTabela::Tabela dependencias(const QString& nome, const QString& titulo)
{
    return lista(nome, titulo, {0, 58.0, 116.0, 176.2, 232.0, 284.7},
                 {{"DEPENDÊNCIA", "DEPENDENCIAS"},
                  {"PISOS", "PISOS"},
                  {"PAREDES", "PAREDES"},
                  {"TETOS", "TETOS"},
                  {"OUTROS", "OUTROS"}});
}

} // namespace

Tfrm_ImprimeQ6::Tfrm_ImprimeQ6(TDM& dm, const ReportSource& source, const QDate& data)
    : Tfrm_ImprimeTabela(dm, source, data,
                         lista(QStringLiteral("Quadro VI"),
                               QStringLiteral("QUADRO VI - MEMORIAL DESCRITIVO DOS EQUIPAMENTOS"),
                               {0, 65.0, 129.9, 200.0, 284.7},
                               {{"EQUIPAMENTO", "EQUIPAMENTO"},
                                {"TIPO(OU MARCA)", "TIPO"},
                                {"ACABAMENTO", "ACABAMENTO"},
                                {"DETALHES GERAIS", "DETALHES"}}))
{}

Tfrm_ImprimeQ7::Tfrm_ImprimeQ7(TDM& dm, const ReportSource& source, const QDate& data)
    : Tfrm_ImprimeTabela(
        dm, source, data,
        dependencias(QStringLiteral("Quadro VII"),
                     QStringLiteral(
                         "QUADRO VII - MEMORIAL DESCRITIVO DOS ACABAMENTOS (Dependências de Uso Privativo)")))
{}

Tfrm_ImprimeQ8::Tfrm_ImprimeQ8(TDM& dm, const ReportSource& source, const QDate& data)
    : Tfrm_ImprimeTabela(
        dm, source, data,
        dependencias(QStringLiteral("Quadro VIII"),
                     QStringLiteral("QUADRO VIII - MEMORIAL DESCRITIVO DOS ACABAMENTOS (Dependências de Uso Comum)")))
{}
