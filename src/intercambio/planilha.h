#pragma once
// A workbook as spreadsheets exchange it: named sheets of rows of cells, numbers kept as
// numbers with the places they print with. One interface writes it, to .xlsx or .ods.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace Intercambio {

// How a number shows: its places, and whether thousands are grouped ("#,##0.00").
struct FormatoNumero {
    int casas = 0;
    bool milhar = false;

    // The format in the spreadsheets' notation: "#,##0.00", "0.000000", "0".
    QString codigo() const;
    // From the program's display format (formats.h: ",0.00", "0.000000", "0"); none for
    // text or a format of its own.
    static std::optional<FormatoNumero> deFmt(const QString& formato);
    // A number's format when nothing gives it one: amounts (a Decimal or a double) to the
    // cent with thousands grouped, whole numbers as they are.
    static FormatoNumero padrao(const QVariant& numero);
    friend bool operator==(const FormatoNumero&, const FormatoNumero&) = default;
};

struct Celula {
    // A QString is text; a Decimal, a double or an integer a number; null an empty cell.
    QVariant valor;
    std::optional<FormatoNumero> formato = {};
    bool destaque = false; // headings and totals, in bold
};

struct Folha {
    QString nome;
    QList<QList<Celula>> linhas;
};

struct Pasta {
    QList<Folha> folhas;
};

// A text as a sheet holds it: a row per line, an empty line an empty cell.
QList<QList<Celula>> linhasDeTexto(const QString& texto);

// The number a cell holds, when it holds one.
std::optional<double> numeroDe(const QVariant& valor);
// The number's text in the files: exact for a Decimal, 15 digits for a double.
QString textoDoNumero(const QVariant& valor);

// A sheet's name as both formats take it: at most 31 characters, none of []:*?/\, not
// blank, and different (without case) from the names already taken.
QString nomeDeFolha(const QString& nome, const QStringList& usados);

class Escritor {
public:
    virtual ~Escritor() = default;
    // Writes the workbook to caminho; "" when done, else why not.
    virtual QString grava(const Pasta& pasta, const QString& caminho) const = 0;
};

// The writer for a file name's extension (.xlsx or .ods, without regard to case); null for
// any other.
std::unique_ptr<Escritor> escritorPara(const QString& caminho);
std::unique_ptr<Escritor> escritorXlsx();
std::unique_ptr<Escritor> escritorOds();

// Writes the workbook to caminho through a temporary file in its folder, put in its place
// at the end, so a failure leaves neither a partial file nor a changed former one. ""
// when done, else why not (in Portuguese, for the user).
QString grava(const Pasta& pasta, const QString& caminho);

} // namespace Intercambio
