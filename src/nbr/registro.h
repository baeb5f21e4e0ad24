#pragma once
// One entry per Quadro: what the workbench, the reports, the help, the check and qdx-pdf
// need to know of a table, and what each of its columns means. A new column is one entry
// in definicoescolunas.cpp (plus its place in the grid and the printed layout); a new table
// is one entry here.

#include "quadro.h"

#include <QList>
#include <QString>
#include <QStringList>

struct DefinicaoColuna {
    Quadro quadro;
    QString campo;    // the query's column: "COLUNA23"
    QString numero;   // the standard's number or letter ("23", "B"); empty for none
    QString titulo;   // the heading as printed
    QString conteudo; // what the column holds
    QString calculo;  // how it is computed, or what to type and where
    bool digitada;    // typed by the user (else computed)

    // How the column adds up under its table, in the grid's footer, the printed total and the
    // check alike: each row weighted by `peso` (a column of the same row; empty: added as it
    // is), the sum rounded by the database to `casas` places. Text and keys have none.
    struct Soma {
        QString peso;
        int casas;
    };
    std::optional<Soma> soma;
    // Display formats (formats.h) of a figure: the grid's cell and footer, the printed cell.
    QString formato, formatoRodape, formatoImpressao;

    // The places a row's figure prints with; none for text and for a figure printed as typed.
    std::optional<int> casasImpressas() const;
    // "Coluna 23" (or the heading when the column has no number).
    QString rotulo() const;
    // The heading's tooltip (rich text): label and heading, what it holds, how it comes about.
    QString dica() const;
};

// A column of Quadros VI to VIII, lists of texts the user types with nothing calculated; the
// first column names the row and must not be empty.
struct ColunaDeLista {
    QString campo;     // the table's column: "EQUIPAMENTO"
    QString cabecalho; // the grid's heading: "TIPO (OU MARCA)"
    QString rotulo;    // the row dialog's: "Tipo (ou Marca)"
    int tamanho;       // most characters typed
};

struct InfoQuadro {
    Quadro quadro;
    QString tabela;             // "QUADRO2"
    QString nome;               // "Quadro II", "Quadro IV-B-1", "Resumo de Áreas"
    QString pagina;             // the workbench page's objectName: "tsQuadro2"
    QString titulo;             // the page's tab text
    int contextoAjuda;          // F1's context number on the page and its grid; 0 for none
    QString paginaAjuda;        // the guide's page of the tab: "quadro2.html"
    QString paginaColunas;      // the guide's page of the columns; empty when it has none
    QString relatorio;          // the report's name on qdx-pdf's command line: "4B1"
    QStringList apelidos;       // other names qdx-pdf takes: "4B-1"
    QString descricaoRelatorio; // one line of qdx-pdf --help
    QString calcula;            // "&Calcula"'s procedure (Quadro II: by mode, see Modos)
    QString refaz;              // "&Refaz"'s procedure, refilling the table from Quadro II
                                // (every column its Calcula writes, from Quadro II and the work
                                // alone: the seals of Refaz then Calcula count on it, selo.h)
    bool sobreQuadro2;          // its "&Calcula" and "&Refaz" take Quadro II's figures as they stand
    QString select;             // the rows of the tab and of the report; one parameter, ID
};

namespace Registro {

const InfoQuadro& info(Quadro q);
// The table printed under a qdx-pdf name ("2", "4b-1"), compared without case.
std::optional<Quadro> peloRelatorio(const QString& nome);

// Every column entry, table by table in page order, columns left to right.
const QList<DefinicaoColuna>& colunas();
// The entry of a table's column; null when the column has none.
const DefinicaoColuna* coluna(Quadro q, const QString& campo);
// The columns a table adds up, left to right.
QList<const DefinicaoColuna*> somadas(Quadro q);
// The tables whose columns have entries (and a page of the guide), in page order.
QList<Quadro> comColunas();
// The columns of a list (Quadros VI, VII and VIII), left to right; none for another table.
const QList<ColunaDeLista>& colunasDaLista(Quadro q);

} // namespace Registro
