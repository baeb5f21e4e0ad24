#pragma once
// A table's rows brought in from a spreadsheet: the fields a user types for the table, the
// column proposed for each from the sheet's headings, every cell checked before anything is
// stored, and the rows stored in one transaction. The database's triggers derive the other
// columns, as when the rows are typed.

#include "leitor.h"
#include "quadro.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace fb {
class Command;
class Transaction;
} // namespace fb

namespace Importacao {

// The tables rows can be brought into: Quadro I's floors, Quadro II's units, the lists of
// Quadros VI to VIII.
const QList<Quadro>& importaveis();

// The tables whose rows a replacement deletes with q's: for Quadro II, the ones made from
// its units (they reference them); each new unit gets new rows from the database.
QList<Quadro> apagadasJunto(Quadro q);

// A field the import fills: a column the user types in the table's dialog.
struct Campo {
    QString campo;     // the table's column: "COLUNA1", "QUANTIDADE"
    QString rotulo;    // for the window and the messages: "Pavimento (coluna 1)"
    bool obrigatorio;  // a row without it is refused
    QStringList nomes; // headings that propose this field, besides its number ("5", "Coluna 5")
};
QList<Campo> campos(Quadro q);

// For each of campos(q), the index (0 = column A) of the heading that names it, or -1.
QList<int> propoe(Quadro q, const QList<Intercambio::CelulaLida>& cabecalho);

// A cell that cannot be stored: its row as the sheet numbers it, its column (0 = A; -1 when
// the field has none), the field (Campo::campo), and why, in Portuguese ("não é um número",
// "negativo", "unidade repetida (também na linha 12)"...).
struct Problema {
    int linha;
    int coluna;
    QString campo;
    QString motivo;
};
// A problem as the window and qdx-planilha list it: "linha 7, coluna C (Pavimento (coluna 1)):
// não é um número"; the field's label from campos (its name when not there).
QString descreve(const Problema& p, const QList<Campo>& campos);

// The rows as they will be stored (values in the order of campos(q): texts as QString,
// numbers as Decimal; null where the cell is bad), the sheet's number of each, and every bad
// cell. Only a preview without problems is stored.
struct Previa {
    QList<QVariantList> linhas;
    QList<int> numeros;
    QList<Problema> problemas;
    int lidas = 0; // rows read, whether kept here or handed on
};

// A row without problems handed on as it is read, instead of kept in the preview.
using PorLinha = std::function<void(const QVariantList& valores)>;

// Reads the rows of sheet `folha` below the heading row `linhaCabecalho` into a preview, with
// the field i taken from column mapa[i] (-1: left empty). Rows whose mapped cells are all
// empty are skipped. `tr` reads what is already stored (a unit named twice). With porLinha,
// the good rows go to it and the preview keeps only the problems: a large sheet is then
// checked, and later stored, in memory that does not grow with its rows. Throws
// Intercambio::ErroLeitura, fb::Error.
Previa analisa(fb::Transaction& tr, int idObra, Quadro q, Intercambio::Leitor& leitor, int folha, int linhaCabecalho,
               const QList<int>& mapa, bool substitui, const PorLinha& porLinha = {});

// Stores rows into the work one by one, after deleting its rows of that table (and, for
// Quadro II, the rows made from its units) when `substitui`; numbered after the last row.
class Gravacao {
public:
    Gravacao(fb::Command& c, int idObra, Quadro q, bool substitui);
    void insere(const QVariantList& valores);

private:
    fb::Command& m_c;
    int m_idObra;
    int m_item;
    QString m_tabela;
    QStringList m_colunas, m_campos;
};

// The steps that store a preview without problems into the work, after deleting its rows of
// that table when `substitui`; meant for TDM::escreve, so that everything is one transaction.
void grava(fb::Command& c, int idObra, Quadro q, const Previa& previa, bool substitui);

} // namespace Importacao
