/*
 * Reads .xlsx and .ods workbooks into sheets of rows of cells, using minizip and QXmlStreamReader.
 * Zip owns the archive handle, and entrada extracts one member whole. For .xlsx, the shared
 * strings, styles and the workbook's relationships are collected before the sheet parts that use
 * them. For .ods, one pass over content.xml builds the style maps as it meets them. An archive
 * that cannot be opened gives an empty list.
 */
#include "planilhalida.h"

#include <QHash>
#include <QXmlStreamReader>
#include <unzip.h>

namespace {

// The archive, open for reading; closed with it.
class Zip {
public:
    // unzOpen64 gives null for a file it cannot open; aberto() reports that, and the destructor
    // then has nothing to close.
    explicit Zip(const QString& arquivo) : m_zip(unzOpen64(arquivo.toLocal8Bit().constData())) {}
    ~Zip()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    Zip(const Zip&) = delete;
    Zip& operator=(const Zip&) = delete;
    bool aberto() const { return m_zip != nullptr; }
    unzFile handle() const { return m_zip; }

private:
    unzFile m_zip;
};

QByteArray entrada(const Zip& zip, const QString& nome)
{
    // The 1 makes the name match case-sensitive. A missing member, or one that cannot be opened,
    // gives empty data, in which the readers find no elements.
    if (unzLocateFile(zip.handle(), nome.toUtf8().constData(), 1) != UNZ_OK
        || unzOpenCurrentFile(zip.handle()) != UNZ_OK)
        return {};
    QByteArray dados;
    char bloco[16384];
    int lidos = 0;
    while ((lidos = unzReadCurrentFile(zip.handle(), bloco, sizeof bloco)) > 0)
        dados.append(bloco, lidos);
    unzCloseCurrentFile(zip.handle());
    // A negative count from unzReadCurrentFile is a read error, and the partial data is dropped; a
    // count of 0 is the normal end.
    return lidos < 0 ? QByteArray() : dados;
}

// Turns a reference's letters into a zero-based column, in base 26 with A as 1. "B3" gives 2-1 =
// 1, and "AA10" gives 1*26+1-1 = 26. Reading stops at the first non-letter, and the letters are
// taken as upper case.
int colunaDe(QStringView ref)
{
    int c = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter())
            break;
        c = c * 26 + (ch.unicode() - 'A' + 1);
    }
    return c - 1;
}

// An .xlsx: the workbook's sheets in order, their cells, shared strings and number formats.
QList<FolhaLida> leXlsx(const QString& arquivo)
{
    const Zip zip(arquivo);
    if (!zip.aberto())
        return {};
    QStringList compartilhadas;
    {
        // Each si element starts a string and every t inside it is appended, so a string split
        // into formatted runs is joined back.
        QXmlStreamReader x(entrada(zip, QStringLiteral("xl/sharedStrings.xml")));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"si")
                compartilhadas << QString();
            else if (x.isStartElement() && x.name() == u"t")
                compartilhadas.last() += x.readElementText();
    }
    // Format 0 maps to an empty code. A built-in id with no numFmt entry in styles.xml also gives
    // an empty code, since QHash::value returns an empty string for a missing key.
    QHash<int, QString> codigos{{0, QString()}};
    QList<int> formatoDoEstilo;
    {
        QXmlStreamReader x(entrada(zip, QStringLiteral("xl/styles.xml")));
        // Only xf elements inside cellXfs are cell styles; their position is the index a cell's s
        // attribute names.
        bool emXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"numFmt")
                codigos.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                               x.attributes().value(QLatin1String("formatCode")).toString());
            else if (x.isStartElement() && x.name() == u"cellXfs")
                emXfs = true;
            else if (x.isEndElement() && x.name() == u"cellXfs")
                emXfs = false;
            else if (emXfs && x.isStartElement() && x.name() == u"xf")
                formatoDoEstilo << x.attributes().value(QLatin1String("numFmtId")).toInt();
        }
    }
    QHash<QString, QString> alvos;
    {
        QXmlStreamReader x(entrada(zip, QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"Relationship")
                alvos.insert(x.attributes().value(QLatin1String("Id")).toString(),
                             x.attributes().value(QLatin1String("Target")).toString());
    }
    QList<FolhaLida> folhas;
    QStringList partes;
    {
        QXmlStreamReader x(entrada(zip, QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == u"sheet") {
                folhas << FolhaLida{x.attributes().value(QLatin1String("name")).toString(), {}};
                // The sheet's relationship id is looked up by namespace URI, not by prefix. Its
                // Target is relative to xl/, so "worksheets/sheet1.xml" becomes
                // "xl/worksheets/sheet1.xml".
                const auto id = x.attributes().value(
                    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                    QLatin1String("id"));
                partes << QStringLiteral("xl/") + alvos.value(id.toString());
            }
    }
    for (qsizetype i = 0; i < folhas.size(); ++i) {
        QXmlStreamReader x(entrada(zip, partes[i]));
        QString tipo, ref;
        int estilo = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"row")
                folhas[i].linhas << QList<Lida>();
            else if (x.isStartElement() && x.name() == u"c") {
                tipo = x.attributes().value(QLatin1String("t")).toString();
                ref = x.attributes().value(QLatin1String("r")).toString();
                estilo = x.attributes().value(QLatin1String("s")).toInt();
            } else if (x.isStartElement() && x.name() == u"v") {
                const QString v = x.readElementText();
                QList<Lida>& linha = folhas[i].linhas.last();
                const int c = colunaDe(ref);
                // Cells are placed by their reference's column, and the row is padded with empty
                // cells: a first value in D gets three empty ones before it. Only a cell with a v
                // element gets a value.
                while (linha.size() <= c)
                    linha << Lida{};
                // A t="s" value is an index into the shared strings and carries no format. Any
                // other value is read as a double, with its style's format code.
                linha[c] = tipo == u"s" ? Lida{compartilhadas.value(v.toInt()), {}}
                                        : Lida{v.toDouble(), codigos.value(formatoDoEstilo.value(estilo))};
            }
        }
    }
    return folhas;
}

// An .ods: content.xml's tables, cells and the number styles they name.
QList<FolhaLida> leOds(const QString& arquivo)
{
    const Zip zip(arquivo);
    if (!zip.aberto())
        return {};
    QXmlStreamReader x(entrada(zip, QStringLiteral("content.xml")));
    QHash<QString, QString> numeros, estilos; // number style → code; cell style → number style
    QString estiloAtual;
    QList<FolhaLida> folhas;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const auto a = x.attributes();
        if (x.name() == u"number-style")
            estiloAtual = a.value(QLatin1String("style:name")).toString();
        else if (x.name() == u"number" && x.namespaceUri().endsWith(u"datastyle:1.0")) {
            const int casas = a.value(QLatin1String("number:decimal-places")).toInt();
            QString codigo = a.value(QLatin1String("number:grouping")) == u"true" ? QStringLiteral("#,##0")
                                                                                  : QStringLiteral("0");
            if (casas > 0)
                codigo += u'.' + QString(casas, u'0');
            numeros.insert(estiloAtual, codigo);
        } else if (x.name() == u"style" && a.hasAttribute(QLatin1String("style:data-style-name")))
            estilos.insert(a.value(QLatin1String("style:name")).toString(),
                           a.value(QLatin1String("style:data-style-name")).toString());
        else if (x.name() == u"table")
            folhas << FolhaLida{a.value(QLatin1String("table:name")).toString(), {}};
        else if (x.name() == u"table-row")
            folhas.last().linhas << QList<Lida>();
        else if (x.name() == u"table-cell") {
            Lida l;
            // A float cell's format is found in two steps: cell style to data style, then data
            // style to code.
            if (a.value(QLatin1String("office:value-type")) == u"float")
                l = {a.value(QLatin1String("office:value")).toDouble(),
                     numeros.value(estilos.value(a.value(QLatin1String("table:style-name")).toString()))};
            else if (a.value(QLatin1String("office:value-type")) == u"string") {
                QStringList p;
                // The string is the cell's child paragraphs, read in order and joined by newlines.
                while (x.readNextStartElement())
                    p << x.readElementText();
                l.valor = p.join(u'\n');
            }
            folhas.last().linhas.last() << l;
        }
    }
    return folhas;
}

} // namespace

QList<FolhaLida> lePlanilha(const QString& arquivo)
{
    // The choice is case-sensitive: any name not ending in ".ods" is read as .xlsx.
    return arquivo.endsWith(QStringLiteral(".ods")) ? leOds(arquivo) : leXlsx(arquivo);
}
