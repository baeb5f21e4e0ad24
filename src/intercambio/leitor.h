#pragma once
// Spreadsheets read back: an .xlsx, .ods or .csv file as sheets of rows of cells, read row by
// row so that a large sheet never sits whole in memory. Numbers keep the digits the file
// stores; what the file says a cell is (a date, a formula's error, part of a merged area)
// stays visible, so that the import can refuse it in words.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace Intercambio {

struct CelulaLida {
    enum class Tipo {
        Vazia,
        Texto,
        Numero,   // texto: the number as the file stores it, with a point: "-1234.5", "1E-3"
        Data,     // a date or time; texto: as ISO 8601
        Erro,     // a formula without a value, or with an error ("#DIV/0!"); texto: what it shows
        Mesclada, // covered by a merged area whose first cell is elsewhere
    };
    Tipo tipo = Tipo::Vazia;
    QString texto;
};

// A file that cannot be read (further), in words for the user (Portuguese).
class ErroLeitura : public std::runtime_error {
public:
    explicit ErroLeitura(const QString& texto) : std::runtime_error(texto.toStdString()), m_texto(texto) {}
    const QString& texto() const { return m_texto; }

private:
    QString m_texto;
};

class Leitor {
public:
    virtual ~Leitor() = default;
    // What was found, for the window: "Planilha do Excel (.xlsx)", "Texto CSV, UTF-8, separador
    // ';', vírgula decimal".
    virtual QString descricao() const = 0;
    // The sheets' names in the file's order (a .csv has one, named after the file).
    virtual QStringList folhas() const = 0;
    // Calls porLinha(numero, celulas) for each row of sheet `folha` that has a cell that is not
    // empty, in order; numero counts from 1 as spreadsheets show it, and celulas[0] is column A.
    // Stops when porLinha returns false. Throws ErroLeitura.
    virtual void le(int folha, const std::function<bool(int numero, const QList<CelulaLida>& celulas)>& porLinha) = 0;
};

// A column as spreadsheets name it: 0 → "A", 26 → "AA".
QString letraDaColuna(int coluna);

// The reader for caminho, chosen by what the file holds (a zip with a workbook, or text), not
// by its name. Throws ErroLeitura: not a spreadsheet, protected by a password, damaged, too
// large once unpacked.
std::unique_ptr<Leitor> abreLeitor(const QString& caminho);

} // namespace Intercambio
