#pragma once
// What the three readers share: the zip of an .xlsx or .ods read entry by entry with limits
// on what an entry may unpack to, an entry's XML fed to QXmlStreamReader a buffer at a time,
// and the rows handed on with the cap on their number.

#include "leitor.h"

#include <QByteArray>
#include <QFile>
#include <QXmlStreamReader>
#include <unzip.h>

namespace Intercambio::Leitura {

constexpr qint64 MiB = 1024 * 1024;
// What an entry may unpack to: a sheet, and the parts read whole (shared strings, styles,
// the workbook and its lists).
constexpr qint64 LimiteFolha = 512 * MiB;
constexpr qint64 LimiteParte = 64 * MiB;
// Past a few MiB, an entry that grew more than this many times from its compressed bytes is
// a zip bomb, not a sheet (a sheet's XML packs some tens of times at most).
constexpr qint64 RazaoMaxima = 500;
constexpr qint64 RazaoDepoisDe = 4 * MiB;
// Rows read from a sheet: the data rows the program imports, plus one of headings.
constexpr int LinhasMaximas = 100000;
constexpr int ColunasMaximas = 16384; // XFD, the last column a workbook may have

// The errors the readers share, in words for the user.
QString nomeDoArquivo(const QString& caminho); // as the system writes it, for the messages
void abre(QFile& f);                           // throws when it cannot be opened
ErroLeitura danificada(const QString& caminho, const QString& oque);
[[noreturn]] void naoEPlanilha(const QString& caminho);
[[noreturn]] void semAFolha(const QString& caminho, int folha);
[[noreturn]] void linhasDemais();

// An .xlsx or .ods opened with minizip; one entry is read at a time.
class Zip {
public:
    explicit Zip(const QString& caminho);
    ~Zip();
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;

    const QString& caminho() const { return m_caminho; }
    bool tem(const char* entrada) const;
    // The whole entry, for the small parts; throws ErroLeitura past limite.
    QByteArray le(const QString& entrada, qint64 limite = LimiteParte);

    // An entry open for reading, a buffer at a time.
    class Entrada {
    public:
        Entrada(Zip& zip, const QString& nome, qint64 limite);
        ~Entrada();
        Entrada(const Entrada&) = delete;
        Entrada& operator=(const Entrada&) = delete;
        // The next bytes; empty at the end of the entry.
        QByteArray proximos();

    private:
        [[noreturn]] void grandeDemais() const;
        Zip& m_zip;
        QString m_nome;
        qint64 m_limite;
        qint64 m_comprimido = 0;
        qint64 m_lidos = 0;
    };

private:
    QString m_caminho;
    unzFile m_zip = nullptr;
};

// The XML of an entry, read as QXmlStreamReader asks for more.
class XmlDaEntrada {
public:
    XmlDaEntrada(Zip& zip, const QString& nome, qint64 limite);
    // The next token; throws ErroLeitura when the XML is damaged or ends too soon.
    QXmlStreamReader::TokenType proximo();
    QXmlStreamReader& xml() { return m_xml; }
    // The text inside the current element, its children's included; leaves the reader on
    // the element's end.
    QString texto();
    void pulaElemento();

private:
    Zip::Entrada m_entrada;
    QString m_nome;
    QString m_caminho;
    QXmlStreamReader m_xml;
};

// Hands the rows on: drops the empty ones and the empty cells at their end, and stops past
// the cap on rows.
class Linhas {
public:
    using PorLinha = std::function<bool(int numero, const QList<CelulaLida>& celulas)>;
    explicit Linhas(const PorLinha& porLinha) : m_porLinha(porLinha) {}
    // False when the caller asked to stop.
    bool entrega(int numero, QList<CelulaLida>& celulas);

private:
    const PorLinha& m_porLinha;
    int m_entregues = 0;
};

std::unique_ptr<Leitor> leitorXlsx(std::unique_ptr<Zip> zip);
std::unique_ptr<Leitor> leitorOds(std::unique_ptr<Zip> zip);
std::unique_ptr<Leitor> leitorCsv(const QString& caminho);

} // namespace Intercambio::Leitura
