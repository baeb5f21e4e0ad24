// Spreadsheets read back: the files LibreOffice made from arquivos/*.fods (arquivos/faz.sh)
// as .xlsx, .ods and CSV, each cell's kind and text; and the files refused, made here: not a
// spreadsheet, protected by a password, a zip bomb, too many rows. The zips are written with
// the system's minizip, the one the readers use.
#include "leitor.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <zip.h>

using Intercambio::CelulaLida;

namespace {

const QString Arquivos = QStringLiteral(QDX_ARQUIVOS);

// A row as one line: "4: T:Cobertura | M: | N:6".
QString linha(int numero, const QList<CelulaLida>& celulas)
{
    // Each cell becomes one letter and its text. The letter is picked from "VTNDEM" by the numeric
    // value of celula.tipo, so that string must keep the order of the enum: tipo 2 gives "N:",
    // tipo 5 gives "M:".
    QStringList c;
    for (const CelulaLida& celula : celulas)
        c << QStringLiteral("%1:%2").arg(QStringLiteral("VTNDEM").at(int(celula.tipo)), celula.texto);
    // Row number first, then the cells joined by " | ". For example, row 4 with a text cell, a
    // merged cell and a number gives "4: T:Cobertura | M: | N:6".
    return QStringLiteral("%1: %2").arg(numero).arg(c.join(QStringLiteral(" | ")));
}

// Reads one sheet into lines. ate is how many rows to take before the callback asks the reader to
// stop; the default -1 is never equal to a size, so the whole sheet is read.
QStringList leFolha(Intercambio::Leitor& leitor, int folha, int ate = -1)
{
    QStringList linhas;
    // The reader calls back once per row it reports, with that row's number. Rows it leaves out,
    // such as empty ones, leave gaps in the numbers.
    leitor.le(folha, [&](int numero, const QList<CelulaLida>& celulas) {
        linhas << linha(numero, celulas);
        // Returning false ends the reading. With ate = 2 this happens right after the second row
        // is added.
        return linhas.size() != ate;
    });
    return linhas;
}

// A zip of entries, each given whole or as a number of MiB of zeros written a MiB at a time;
// one with a size declared (not -1) is written packed here, its headers saying that size,
// with spaces in place of the zeros (XML that goes on).
struct Entrada {
    // Path of the entry inside the zip, as minizip stores it.
    const char* nome;
    QByteArray conteudo;
    // How many MiB, 1024 * 1024 bytes each, go after conteudo: zeros in the normal path, spaces in
    // the declared-size path.
    int mibDeZeros = 0;
    // Uncompressed size written in the entry's headers. -1 means minizip computes the real size
    // and CRC itself.
    qint64 declarado = -1;
};

void zipa(const QString& caminho, const QList<Entrada>& entradas)
{
    // APPEND_STATUS_CREATE makes a new archive at caminho. QVERIFY returns from this void helper
    // when it fails, so the test reports the failure there.
    zipFile z = zipOpen(QFile::encodeName(caminho).constData(), APPEND_STATUS_CREATE);
    QVERIFY(z);
    // One MiB buffer reused for every MiB of zeros, so a 200 MiB entry never sits in memory whole.
    const QByteArray zeros(1024 * 1024, '\0');
    for (const Entrada& e : entradas) {
        // Zero-initialised, so the entries carry no dates or attributes.
        zip_fileinfo info{};
        if (e.declarado >= 0) {
            // qCompress's zlib stream without its length, header and checksum: raw deflate
            const QByteArray comprimido = qCompress(e.conteudo
                                                        + QByteArray(qsizetype(e.mibDeZeros) * zeros.size(), ' '),
                                                    9);
            // qCompress prefixes a 4-byte length and a 2-byte zlib header and ends with a 4-byte
            // Adler-32. Cutting 6 bytes in front and 4 at the end leaves the raw deflate data.
            const QByteArray cru = comprimido.mid(6, comprimido.size() - 10);
            // The two trailing 1s are raw and zip64. Raw makes minizip store the given bytes as
            // already compressed, with sizes supplied at close.
            QCOMPARE(zipOpenNewFileInZip2_64(z, e.nome, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1, 1),
                     ZIP_OK);
            zipWriteInFileInZip(z, cru.constData(), unsigned(cru.size()));
            // The headers get declarado as the uncompressed size and 0 as the CRC, whatever the
            // bytes unpack to.
            zipCloseFileInZipRaw64(z, quint64(e.declarado), 0);
            // Skips the normal path, which would open a second entry with the same name.
            continue;
        }
        // Normal entry with zip64 on: minizip compresses what is written and records the real
        // sizes and CRC.
        QCOMPARE(zipOpenNewFileInZip64(z, e.nome, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1), ZIP_OK);
        zipWriteInFileInZip(z, e.conteudo.constData(), unsigned(e.conteudo.size()));
        for (int i = 0; i < e.mibDeZeros; ++i)
            zipWriteInFileInZip(z, zeros.constData(), unsigned(zeros.size()));
        zipCloseFileInZip(z);
    }
    // Writes the central directory. Without this call the archive cannot be opened.
    zipClose(z, nullptr);
}

// Writes conteudo as the whole file. QFile flushes and closes when it goes out of scope.
void grava(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// The parts an .xlsx needs to be taken for one, with one sheet, and the parts given.
QList<Entrada> xlsx(const QByteArray& folha, int mibDeZeros = 0, const QList<Entrada>& outras = {})
{
    // The entries stay in this order: the tests patch partes[1] (workbook), partes[2]
    // (relationships) and partes[3] (sheet) by index, and outras only go after them. The workbook
    // names one sheet, Folha1, whose rId1 points to xl/worksheets/sheet1.xml.
    return QList<Entrada>{
               {"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
               {"xl/workbook.xml",
                "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                "<sheet name=\"Folha1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
               {"xl/_rels/workbook.xml.rels",
                "<?xml version=\"1.0\"?><Relationships "
                "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
               {"xl/worksheets/sheet1.xml", folha, mibDeZeros},
           }
           + outras;
}

// An .ods with the rows given of content.xml's one table, and the manifest given.
QList<Entrada> ods(const QByteArray& linhas, const QByteArray& manifesto = {})
{
    // mimetype comes first and content.xml holds one table, Folha1, around the given rows.
    QList<Entrada> e{
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml",
         "<?xml version=\"1.0\"?><office:document-content "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
         "<table:table table:name=\"Folha1\">"
             + linhas + "</table:table></office:spreadsheet></office:body></office:document-content>"},
    };
    // With no manifest given there is no META-INF/manifest.xml at all. Only the password test
    // passes one.
    if (!manifesto.isEmpty())
        e << Entrada{"META-INF/manifest.xml", manifesto};
    return e;
}

// One string cell whose text is "x", used as row content by the .ods tests.
const QByteArray Celula = "<table:table-cell office:value-type=\"string\"><text:p>x</text:p></table:table-cell>";

} // namespace

// Each slot opens a file with Intercambio::abreLeitor and checks either the rows it reports, as
// "number: letter:text" lines built by linha, or the ErroLeitura it throws.
class TestLeitor : public QObject {
    Q_OBJECT

private slots:
    // The same expected rows hold for the .xlsx and the .ods, since both come from the same
    // source. The CSV rows differ in kind.
    void le_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QStringList>("folhas");
        QTest::addColumn<int>("folha");
        QTest::addColumn<QStringList>("linhas");

        const QStringList folhas{QStringLiteral("Pavimentos"), QStringLiteral("Unidades")};
        // Row 5 is absent because it is empty. "M:" marks a cell covered by the merged area to its
        // left.
        const QStringList pavimentos{
            QStringLiteral("1: T:Pavimento | T:Área (m²) | T:Unidades | T:Início da obra"),
            QStringLiteral("2: T:Térreo | N:85.4 | N:2 | D:2024-03-15"),
            QStringLiteral("3: T:1º andar  (tipo) | N:120.25 | N:4"),
            QStringLiteral("4: T:Cobertura | M: | N:6"),
            QStringLiteral("6: T:Razão | E:#DIV/0!"),
        };
        const QStringList unidades{
            QStringLiteral("1: T:Unidade | T:Área | T:Observação"),
            QStringLiteral("2: T:101 | N:0.125 | T:Canto, \"frente\""),
            QStringLiteral("3: T:102 | N:1234.56 | T:Terraço\ne piscina"),
        };
        // Two rows per format: the first sheet, then the second, of the same file.
        for (const char* formato : {"xlsx", "ods"}) {
            const QString arquivo = QStringLiteral("pavimentos.%1").arg(QLatin1String(formato));
            const QString descricao = QLatin1String(formato) == u"xlsx"
                                          ? QStringLiteral("Planilha do Excel (.xlsx)")
                                          : QStringLiteral("Planilha OpenDocument (.ods)");
            QTest::addRow("%s, folha 1", formato) << arquivo << descricao << folhas << 0 << pavimentos;
            QTest::addRow("%s, folha 2", formato) << arquivo << descricao << folhas << 1 << unidades;
        }
        // In CSV, 101 comes back as a number (N). The same cell in the .xlsx and .ods is text (T).
        QTest::newRow("csv utf-8") << QStringLiteral("unidades-utf8.csv")
                                   << QStringLiteral("Texto CSV, UTF-8, separador ',', ponto decimal")
                                   << QStringList{QStringLiteral("unidades-utf8")} << 0
                                   << QStringList{
                                          QStringLiteral("1: T:Unidade | T:Área | T:Observação"),
                                          QStringLiteral("2: N:101 | N:0.125 | T:Canto, \"frente\""),
                                          QStringLiteral("3: N:102 | N:1234.56 | T:Terraço\ne piscina"),
                                      };
        // The expected numbers use a point, although the description says the decimal mark is a
        // comma, and 85.40 keeps its trailing zero.
        QTest::newRow("csv windows-1252") << QStringLiteral("unidades-cp1252.csv")
                                          << QStringLiteral("Texto CSV, Windows-1252, separador ';', vírgula decimal")
                                          << QStringList{QStringLiteral("unidades-cp1252")} << 0
                                          << QStringList{
                                                 QStringLiteral("1: T:Unidade | T:Área privativa | T:Observação"),
                                                 QStringLiteral("2: T:Apto 101 | N:85.40 | T:Canto; \"frente\""),
                                                 QStringLiteral("3: T:Cobertura | N:1234.56 | T:Terraço\ne piscina"),
                                             };
    }

    void le()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, descricao);
        QFETCH(QStringList, folhas);
        QFETCH(int, folha);
        QFETCH(QStringList, linhas);
        // The reader is not checked for null. A file it cannot read makes abreLeitor or le throw
        // ErroLeitura, as recusa() shows.
        const std::unique_ptr<Intercambio::Leitor> leitor = Intercambio::abreLeitor(Arquivos + u'/' + arquivo);
        QCOMPARE(leitor->descricao(), descricao);
        QCOMPARE(leitor->folhas(), folhas);
        // Reads the whole sheet. The next line reads the same sheet again from the same reader, so
        // le can be called more than once.
        QCOMPARE(leFolha(*leitor, folha), linhas);
        // the reader stops where the caller says
        QCOMPARE(leFolha(*leitor, folha, 2), linhas.mid(0, 2));
    }

    // LibreOffice closes a sheet with its empty rows written as one repeated row: they are
    // counted, not read one by one.
    void linhasVaziasRepetidas()
    {
        // The .ods is made on the fly and removed with the temporary folder.
        QTemporaryDir pasta;
        const QString caminho = pasta.filePath(QStringLiteral("vazias.ods"));
        // Row 1 holds x. Then 1048570 empty rows of 1024 empty cells, then a row of three empty
        // cells before x. The last row is 1 + 1048570 + 1 = 1048572. The repeated empty rows are
        // not reported and do not reach the 100.000-row limit that repetida.ods reaches.
        zipa(caminho, ods("<table:table-row>" + Celula
                          + "</table:table-row><table:table-row table:number-rows-repeated=\"1048570\">"
                            "<table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row>"
                            "<table:table-row><table:table-cell table:number-columns-repeated=\"3\"/>"
                          + Celula + "</table:table-row>"));
        const std::unique_ptr<Intercambio::Leitor> leitor = Intercambio::abreLeitor(caminho);
        // Empty cells before a filled one come back as V:. The 1024 trailing empty columns produce
        // nothing.
        QCOMPARE(leFolha(*leitor, 0),
                 (QStringList{QStringLiteral("1: T:x"), QStringLiteral("1048572: V: | V: | V: | T:x")}));
    }

    // What other programs write and LibreOffice does not: the 1904 date system, formats of
    // their own, inline and rich strings, a formula never calculated, a merged area over two
    // rows.
    void xlsxDeOutroPrograma()
    {
        // Builds an .xlsx by hand, with a styles part and cell types LibreOffice's files do not
        // use.
        QTemporaryDir pasta;
        const QString caminho = pasta.filePath(QStringLiteral("outro.xlsx"));
        // A1 and C1 use style 1, built-in format 14, a date; B1 uses 164 (hh:mm); D1 uses 165
        // (0.00 m²), a number. The inline string's runs are joined, its rPh text is left out,
        // _x0021_ becomes "!" and _x005F_ escapes the underscore. D2 has a formula with no value.
        // B4 is missing. Row 3 does not exist. C4:D5 is merged.
        QList<Entrada> partes = xlsx(
            "<?xml version=\"1.0\"?><worksheet><sheetData>"
            "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>43000</v></c><c r=\"B1\" s=\"2\"><v>0.5</v></c>"
            "<c r=\"C1\" s=\"1\"><v>43000.75</v></c><c r=\"D1\" s=\"3\"><v>85.4</v></c></row>"
            "<row r=\"2\"><c r=\"A2\" t=\"b\"><v>1</v></c><c r=\"B2\" t=\"str\"><f>\"abc\"</f><v>abc</v></c>"
            "<c r=\"C2\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>line_x0021__x005F_x0021_</t></r><rPh><t>x</t></rPh></is></c>"
            "<c r=\"D2\"><f>SUM(A1)</f></c><c r=\"E2\" t=\"e\"><v>#N/A</v></c></row>"
            "<row r=\"4\"><c r=\"A4\"><v>1</v></c><c r=\"C4\"><v>2</v></c></row>"
            "<row r=\"5\"><c r=\"A5\"><v>3</v></c></row>"
            "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"C4:D5\"/></mergeCells></worksheet>",
            0,
            {{"xl/styles.xml", "<?xml version=\"1.0\"?><styleSheet><numFmts count=\"2\">"
                               "<numFmt numFmtId=\"164\" formatCode=\"[$-416]hh:mm;@\"/>"
                               "<numFmt numFmtId=\"165\" formatCode=\"0.00&quot; m²&quot;\"/></numFmts>"
                               "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs><cellXfs count=\"4\">"
                               "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
                               "</cellXfs></styleSheet>"}});
        // Turns on the 1904 date system. Day 43000 then falls on 2021-09-23, not the 1900 system's
        // 2017-09-22, and 43000.75 is 18:00 that day.
        partes[1].conteudo.replace("<sheets>", "<workbookPr date1904=\"1\"/><sheets>");
        // The styles target starts with '/', so it is read from the package root, not relative to
        // xl/.
        partes[2].conteudo.replace(
            "</Relationships>", "<Relationship Id=\"rId2\" "
                                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                                "Target=\"/xl/styles.xml\"/></Relationships>");
        zipa(caminho, partes);
        const std::unique_ptr<Intercambio::Leitor> leitor = Intercambio::abreLeitor(caminho);
        // The sheet name comes from workbook.xml.
        QCOMPARE(leitor->folhas(), QStringList{QStringLiteral("Folha1")});
        // Only the top-left cell C4 keeps its value. D4, C5 and D5 become M:, while B4 and B5 have
        // no cell and read as V:.
        QCOMPARE(leFolha(*leitor, 0),
                 (QStringList{
                     QStringLiteral("1: D:2021-09-23 | D:12:00:00 | D:2021-09-23T18:00:00 | N:85.4"),
                     QStringLiteral(
                         "2: T:VERDADEIRO | T:abc | T:inline!_x0021_ | E:fórmula sem valor calculado | E:#N/A"),
                     QStringLiteral("4: N:1 | V: | N:2 | M:"),
                     QStringLiteral("5: N:3 | V: | M: | M:"),
                 }));
    }

    // What LibreOffice writes less often or older versions wrote: times, booleans, percentages,
    // a formula without a value, one whose text is empty, an error as text; spaces, tabs and
    // line breaks in a cell's text, a comment beside it, covered cells repeated.
    void odsDeOutroPrograma()
    {
        // An .ods with value types, formulas and text markup, built here.
        QTemporaryDir pasta;
        const QString caminho = pasta.filePath(QStringLiteral("outro.ods"));
        // Row 1: a time, a boolean, a percentage, a formula with no value type, a formula whose
        // string is empty, and one whose text is Err:502. Row 2: a cell with a comment and text
        // markup, then two covered cells written as one repeated.
        zipa(caminho,
             ods("<table:table-row>"
                 "<table:table-cell office:value-type=\"time\" office:time-value=\"PT10H30M00S\"/>"
                 "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"/>"
                 "<table:table-cell office:value-type=\"percentage\" office:value=\"0.15\"/>"
                 "<table:table-cell table:formula=\"of:=[.A9]\"/>"
                 "<table:table-cell table:formula=\"of:=IF(1;&quot;&quot;;1)\" office:value-type=\"string\" "
                 "office:string-value=\"\"><text:p/></table:table-cell>"
                 "<table:table-cell table:formula=\"of:=[.Z0]\" office:value-type=\"string\">"
                 "<text:p>Err:502</text:p></table:table-cell></table:table-row>"
                 "<table:table-row><table:table-cell office:value-type=\"string\">"
                 "<office:annotation><text:p>nota</text:p></office:annotation>"
                 "<text:p>a<text:s text:c=\"3\"/>b<text:tab/>c<text:line-break/>d<text:span>e</text:span></text:p>"
                 "</table:table-cell><table:covered-table-cell table:number-columns-repeated=\"2\"/>"
                 "</table:table-row>"));
        const std::unique_ptr<Intercambio::Leitor> leitor = Intercambio::abreLeitor(caminho);
        // The time is given as a D cell with its time only. The empty formula result is V:, and
        // Err:502 comes back as an error. The comment text is dropped. text:s with c=3 gives three
        // spaces, tab and line-break become \t and \n, and the span's text is kept.
        QCOMPARE(leFolha(*leitor, 0),
                 (QStringList{
                     QStringLiteral(
                         "1: D:10:30:00 | T:VERDADEIRO | N:0.15 | E:fórmula sem valor calculado | V: | E:Err:502"),
                     QStringLiteral("2: T:a   b\tc\nde | M: | M:"),
                 }));
    }

    // CSV written by hand or by other programs: the separator, the decimal mark and the
    // encoding chosen from the text.
    void csv_data()
    {
        // conteudo is written as areas.csv exactly as given, without encoding or newline changes.
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QStringList>("linhas");
        // a decimal comma splits by ',' as well: the separator is the one that splits less
        QTest::newRow("vírgulas decimais, sem títulos")
            << QByteArray("85,40;12,5\n1.234,56;0,25\n")
            << QStringLiteral("Texto CSV, UTF-8, separador ';', vírgula decimal")
            << QStringList{QStringLiteral("1: N:85.40 | N:12.5"), QStringLiteral("2: N:1234.56 | N:0.25")};
        // Row 3 is empty and is not reported, so the rows go 1, 2, 4. The comma in 1,5 makes the
        // decimal mark a comma.
        QTest::newRow("tabulação") << QByteArray("Pavimento\tÁrea\nTérreo\t1,5\n\n1º\t-2\n")
                                   << QStringLiteral("Texto CSV, UTF-8, separador tabulação, vírgula decimal")
                                   << QStringList{QStringLiteral("1: T:Pavimento | T:Área"),
                                                  QStringLiteral("2: T:Térreo | N:1.5"),
                                                  QStringLiteral("4: T:1º | N:-2")};
        // The byte order mark and CRLF are dropped. The quoted "1,234.5" keeps its comma inside
        // one field and loses it as a thousands mark. 1e3 is a number whose text stays as written.
        QTest::newRow("BOM, CRLF, milhares entre aspas")
            << QByteArray("\xEF\xBB\xBFUnidade,Área\r\n101,\"1,234.5\"\r\n102,1e3\r\n")
            << QStringLiteral("Texto CSV, UTF-8, separador ',', ponto decimal")
            << QStringList{QStringLiteral("1: T:Unidade | T:Área"), QStringLiteral("2: N:101 | N:1234.5"),
                           QStringLiteral("3: N:102 | N:1e3")};
        // The bytes 0xE9 and 0xBA are not valid UTF-8 here, so the text is read as Windows-1252.
        // With a single column, the description still names ';' and a decimal comma.
        QTest::newRow("uma coluna, Windows-1252")
            << QByteArray("T\xe9rreo\r\n1\xba andar\r\n")
            << QStringLiteral("Texto CSV, Windows-1252, separador ';', vírgula decimal")
            << QStringList{QStringLiteral("1: T:Térreo"), QStringLiteral("2: T:1º andar")};
        // The unclosed quote runs to the end of the file, so x;y stays one text field.
        QTest::newRow("aspas sem fechamento no fim")
            << QByteArray("a;b\n1;\"x;y") << QStringLiteral("Texto CSV, UTF-8, separador ';', vírgula decimal")
            << QStringList{QStringLiteral("1: T:a | T:b"), QStringLiteral("2: N:1 | T:x;y")};
    }

    void csv()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, descricao);
        QFETCH(QStringList, linhas);
        QTemporaryDir pasta;
        // The sheet name is the file's base name, so areas.csv gives one sheet named "areas".
        const QString caminho = pasta.filePath(QStringLiteral("areas.csv"));
        grava(caminho, conteudo);
        const std::unique_ptr<Intercambio::Leitor> leitor = Intercambio::abreLeitor(caminho);
        QCOMPARE(leitor->descricao(), descricao);
        QCOMPARE(leitor->folhas(), QStringList{QStringLiteral("areas")});
        QCOMPARE(leFolha(*leitor, 0), linhas);
    }

    // The index is zero-based: 0 is A, 26 is AA, 701 is ZZ (26 + 26 * 26 - 1) and 702 is AAA.
    // 16383 gives XFD, the last of the 16384 columns an .xlsx allows.
    void letraDaColuna()
    {
        QCOMPARE(Intercambio::letraDaColuna(0), QStringLiteral("A"));
        QCOMPARE(Intercambio::letraDaColuna(25), QStringLiteral("Z"));
        QCOMPARE(Intercambio::letraDaColuna(26), QStringLiteral("AA"));
        QCOMPARE(Intercambio::letraDaColuna(701), QStringLiteral("ZZ"));
        QCOMPARE(Intercambio::letraDaColuna(702), QStringLiteral("AAA"));
        QCOMPARE(Intercambio::letraDaColuna(16383), QStringLiteral("XFD"));
    }

    void recusa_data()
    {
        // mensagem only needs to be contained in the error's text, not equal to it.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("pdf") << QStringLiteral("quadro.pdf")
                             << QStringLiteral("não é uma planilha (.xlsx, .ods ou .csv)");
        QTest::newRow("bytes ao acaso") << QStringLiteral("acaso.xlsx")
                                        << QStringLiteral("não é uma planilha (.xlsx, .ods ou .csv)");
        QTest::newRow("vazio") << QStringLiteral("vazio.csv") << QStringLiteral("está vazio");
        QTest::newRow("zip sem planilha")
            << QStringLiteral("outro.zip") << QStringLiteral("não é uma planilha (.xlsx, .ods ou .csv)");
        QTest::newRow("ole: .xlsx com senha ou .xls")
            << QStringLiteral("senha.xlsx")
            << QStringLiteral("está protegido por senha ou está no formato antigo do Excel (.xls)");
        QTest::newRow("ods com senha") << QStringLiteral("senha.ods") << QStringLiteral("está protegida por senha");
        QTest::newRow("bomba") << QStringLiteral("bomba.xlsx") << QStringLiteral("ao ser descompactada");
        // minizip unpacks no more than the headers say: the sheet ends too soon
        QTest::newRow("bomba de tamanho falso")
            << QStringLiteral("falsa.xlsx") << QStringLiteral("termina antes do fim");
        QTest::newRow("xml quebrado") << QStringLiteral("quebrado.xlsx") << QStringLiteral("está danificada");
        // One heading line and 100001 data lines: 100002 lines in all.
        QTest::newRow("csv de 100 002 linhas")
            << QStringLiteral("longa.csv") << QStringLiteral("A planilha tem mais de 100.000 linhas");
        QTest::newRow("xlsx de 100 002 linhas")
            << QStringLiteral("longa.xlsx") << QStringLiteral("A planilha tem mais de 100.000 linhas");
        QTest::newRow("ods com uma linha repetida um milhão de vezes")
            << QStringLiteral("repetida.ods") << QStringLiteral("A planilha tem mais de 100.000 linhas");
    }

    void recusa()
    {
        QFETCH(QString, nome);
        QFETCH(QString, mensagem);
        QTemporaryDir pasta;
        // The file name selects which bad file to write below. Its extension is also the one the
        // reader sees.
        const QString caminho = pasta.filePath(nome);
        if (nome == u"quadro.pdf") {
            static const char pdf[] = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Length 8 /Filter /FlateDecode >>\n"
                                      "stream\n\x78\x9c\x03\x00\x00\x00\x00\x01\nendstream\nendobj\n";
            grava(caminho, QByteArray(pdf, sizeof pdf - 1));
        } else if (nome == u"acaso.xlsx") {
            // 4096 bytes from a fixed seed, so each run writes the same file.
            QByteArray b(4096, Qt::Uninitialized);
            QRandomGenerator g(12721);
            // 4096 / 4 = 1024 words of 32 bits fill the buffer exactly.
            g.fillRange(reinterpret_cast<quint32*>(b.data()), b.size() / 4);
            // A fixed first byte, so the content cannot begin with a zip's "PK" or with the
            // D0CF11E0 signature used for senha.xlsx.
            b[0] = 'x';
            grava(caminho, b);
        } else if (nome == u"vazio.csv") {
            grava(caminho, {});
        } else if (nome == u"outro.zip") {
            zipa(caminho, {{"leiame.txt", "nada aqui"}});
        } else if (nome == u"senha.xlsx") {
            // The OLE compound-file signature followed by zeros up to 512 bytes.
            grava(caminho, QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
        } else if (nome == u"senha.ods") {
            // The manifest gives content.xml encryption data. The content itself is plain.
            zipa(caminho, ods(Celula, "<?xml version=\"1.0\"?><manifest:manifest "
                                      "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
                                      "<manifest:file-entry manifest:full-path=\"content.xml\" "
                                      "manifest:media-type=\"text/xml\"><manifest:encryption-data "
                                      "manifest:checksum-type=\"SHA1/1K\" manifest:checksum=\"AAAA\"/>"
                                      "</manifest:file-entry></manifest:manifest>"));
        } else if (nome == u"bomba.xlsx") {
            // 200 MiB of zeros after the sheet's first bytes, packed about a thousand times
            zipa(caminho, xlsx("<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\">", 200));
            // Checks that the packing worked: 200 MiB of zeros must fit in less than 1 MiB.
            QVERIFY(QFileInfo(caminho).size() < 1024 * 1024);
        } else if (nome == u"falsa.xlsx") {
            // 20 MiB of spaces in a sheet whose headers say 1 KiB
            QList<Entrada> partes = xlsx("<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\">", 20);
            // partes[3] is the sheet. Its headers will claim 1024 bytes while the data unpacks to
            // more than 20 MiB of spaces.
            partes[3].declarado = 1024;
            zipa(caminho, partes);
        } else if (nome == u"quebrado.xlsx") {
            // The row is never closed before </sheetData>, so the sheet's XML is malformed.
            zipa(caminho, xlsx("<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\"></sheetData></worksheet>"));
        } else if (nome == u"longa.csv") {
            QByteArray csv = "unidade;área\n";
            for (int i = 1; i <= 100001; ++i)
                csv += "U" + QByteArray::number(i) + ";85,40\n";
            grava(caminho, csv);
        } else if (nome == u"longa.xlsx") {
            QByteArray folha = "<?xml version=\"1.0\"?><worksheet><sheetData>";
            // 100002 rows of one number each, one past the 100001 data rows of longa.csv.
            for (int i = 1; i <= 100002; ++i)
                folha += "<row r=\"" + QByteArray::number(i) + "\"><c r=\"A" + QByteArray::number(i) + "\"><v>"
                         + QByteArray::number(i) + "</v></c></row>";
            zipa(caminho, xlsx(folha + "</sheetData></worksheet>"));
        } else if (nome == u"repetida.ods") {
            // A single written row with one cell, repeated 1048576 times. Unlike the empty rows in
            // linhasVaziasRepetidas, these count toward the limit.
            zipa(caminho,
                 ods("<table:table-row table:number-rows-repeated=\"1048576\">" + Celula + "</table:table-row>"));
        }
        // Every sheet is read, since some failures, such as the bomb or the row limit, only come
        // up while rows are read. Getting past the loop fails the test.
        try {
            const std::unique_ptr<Intercambio::Leitor> leitor = Intercambio::abreLeitor(caminho);
            for (int i = 0; i < leitor->folhas().size(); ++i)
                leFolha(*leitor, i);
            QFAIL("o arquivo foi lido");
        } catch (const Intercambio::ErroLeitura& e) {
            QVERIFY2(e.texto().contains(mensagem), qPrintable(e.texto()));
            // Messages other than the row-limit one must also name the file, with the platform's
            // separators.
            if (!e.texto().contains(QStringLiteral("100.000")))
                QVERIFY2(e.texto().contains(QDir::toNativeSeparators(caminho)), qPrintable(e.texto()));
        }
    }
};

// QCoreApplication only: no GUI is created.
QTEST_GUILESS_MAIN(TestLeitor)
#include "test_leitor.moc"
