// A report written to PDF page by page has the pages of its document, page numbers included;
// a hook's error leaves no file. The glyphs of one-line texts stand where the text layout
// puts them. The simple painting (QDX_PDF_SIMPLES=1) puts the same words in the same places.
#include "escritorpdf.h"
#include "fb.h"
#include "report.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <zlib.h>

namespace {

// Runs the program with the given arguments and waits up to 60 seconds. It returns what the
// program wrote to standard output, read as UTF-8, and never reads standard error.
QString saida(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int paginas(const QString& pdf)
{
    static const QRegularExpression linha(QStringLiteral("Pages:\\s+(\\d+)"));
    // pdfinfo prints a "Pages:" line. When that line is absent the empty capture converts to 0, so
    // a missing tool fails the page-count comparisons instead of matching them.
    return linha.match(saida(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

// Words with their boxes, page by page, without the file's metadata.
QString palavras(const QString& pdf)
{
    // With -bbox and "-", pdftotext writes an XHTML listing of every word and its box to standard
    // output. The meta and title lines are dropped so that two files compare by their words alone.
    QStringList linhas = saida(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")})
                             .split(u'\n');
    linhas.removeIf(
        [](const QString& l) { return l.contains(QStringLiteral("<meta")) || l.contains(QStringLiteral("<title")); });
    return linhas.join(u'\n');
}

// Words with their boxes, page by page, in the order of the page.
struct Palavra {
    int pagina;
    QString texto;
    QRectF caixa;
};
// Parses the word elements of pdftotext -bbox into a page number, the word and its box. It then
// sorts them so that two files list matching words at matching indexes.
QList<Palavra> caixas(const QString& pdf)
{
    static const QRegularExpression palavra(QStringLiteral(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    QList<Palavra> r;
    int pagina = 0;
    for (const QString& l :
         saida(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).split(u'\n')) {
        // Page numbers start at 1, because the counter rises on each page element before that
        // page's words.
        if (l.contains(QStringLiteral("<page ")))
            ++pagina;
        const QRegularExpressionMatch m = palavra.match(l);
        // Captures 1 to 4 are xMin, yMin, xMax and yMax, and capture 5 is the word.
        if (m.hasMatch())
            r.append({pagina, m.captured(5),
                      QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    std::sort(r.begin(), r.end(), [](const Palavra& a, const Palavra& b) {
        // The sort key rounds top and left to tenths, so a top of 72.34 becomes 723. Ties at the
        // same rounded place fall back to the word's text.
        return std::tuple(a.pagina, std::lround(a.caixa.top() * 10), std::lround(a.caixa.left() * 10), a.texto)
               < std::tuple(b.pagina, std::lround(b.caixa.top() * 10), std::lround(b.caixa.left() * 10), b.texto);
    });
    return r;
}

// The stream of the last page with text operators, as stored and uncompressed.
std::pair<QByteArray, QByteArray> paginaComprimida(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pdf = f.readAll();
    QByteArray pagina, conteudo;
    // Walks every "stream\n" and takes the bytes up to the next "endstream". It inflates them with
    // zlib and keeps the last stream whose content has a " Tj\n" text operator. The pair stays
    // empty if the file cannot be opened or no such stream exists.
    for (qsizetype de = pdf.indexOf("stream\n"); de >= 0; de = pdf.indexOf("stream\n", de + 1)) {
        // An "endstream\n" also contains "stream\n", and the three bytes before that match spell
        // "end", so it is skipped.
        if (pdf.mid(de - 3, 3) == "end")
            continue;
        const QByteArray s = pdf.mid(de + 7, pdf.indexOf("endstream", de) - de - 7);
        // Inflation gets a buffer of 4 << 20 bytes (4 MiB). A stream that is not zlib data, or
        // that inflates past this size, makes uncompress fail and is passed over.
        QByteArray c(4 << 20, Qt::Uninitialized);
        uLongf n = uLongf(c.size());
        if (uncompress(reinterpret_cast<Bytef*>(c.data()), &n, reinterpret_cast<const Bytef*>(s.constData()),
                       uLong(s.size()))
            != Z_OK)
            continue;
        // uncompress leaves in n the number of bytes it actually wrote.
        c.truncate(qsizetype(n));
        if (c.contains(" Tj\n")) {
            pagina = s;
            conteudo = c;
        }
    }
    return {pagina, conteudo};
}

QByteArray comprime(const QByteArray& conteudo, int nivel)
{
    // compressBound gives the largest size compress2 can produce for this input, and n comes back
    // as the size it used.
    QByteArray c(qsizetype(compressBound(uLong(conteudo.size()))), Qt::Uninitialized);
    uLongf n = uLongf(c.size());
    compress2(reinterpret_cast<Bytef*>(c.data()), &n, reinterpret_cast<const Bytef*>(conteudo.constData()),
              uLong(conteudo.size()), nivel);
    c.truncate(qsizetype(n));
    return c;
}

QString textoDaPagina(const QString& pdf, int pagina)
{
    const QString n = QString::number(pagina);
    // Giving -f and -l the same number limits the text to that one page. -layout keeps the
    // physical arrangement, so columns and spacing take part in the comparison.
    return saida(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n,
                                               QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// Numbered lines under a heading (with "Página N de M" when asked), then a total.
std::unique_ptr<rpt::Report> relatorio(int linhas, QPageLayout::Orientation orientacao, bool paginacao)
{
    // Builds a report whose rows are filled by the detail band's beforePrint hook from the row
    // number. Each call returns a new report, so the same rows can be written twice and compared.
    auto r = std::make_unique<rpt::Report>();
    r->title = QStringLiteral("Teste");
    r->orientation = orientacao;
    r->rows = linhas;
    const auto direita = Qt::AlignRight | Qt::AlignVCenter;
    r->header.height = 20;
    r->header.label(QString(), {0, 0, 150, 8}, QStringLiteral("RELATÓRIO DE TESTE"), 12, Qt::AlignCenter, true);
    // With paginacao set, the tests expect each written page to show "Página N de M" here, with no
    // placeholder left.
    if (paginacao)
        r->header.label(QStringLiteral("pg"), {150, 0, 45, 5}, QStringLiteral("Página %1 de %2"), 8, direita)
            .paginacao = true;
    r->header.label(QString(), {0, 10, 60, 8}, QStringLiteral("Unidade"), 9, Qt::AlignLeft | Qt::AlignBottom, true);
    r->header.label(QString(), {60, 10, 40, 8}, QStringLiteral("Área"), 9, direita, true);
    r->header.label(QString(), {100, 10, 40, 8}, QStringLiteral("Coeficiente"), 9, Qt::AlignHCenter | Qt::AlignBottom,
                    true);
    r->header.hline(0, 195, 19.5);
    r->detail.height = 6;
    r->detail.label(QStringLiteral("unidade"), {0, 0, 60, 6}, QString(), 9);
    r->detail.label(QStringLiteral("area"), {60, 0, 40, 6}, QString(), 9, direita);
    r->detail.label(QStringLiteral("coeficiente"), {100, 0, 40, 6}, QString(), 8, Qt::AlignCenter);
    r->detail.vline(60, 0, 6);
    r->detail.hline(0, 195, 6);
    // The hook captures the raw pointer, and the report keeps its heap address when the unique_ptr
    // is moved out. For row 0, i is 1 and the texts are "Apto 1", "37,01" and "0,000013". For row
    // 99 they are "Apto 100", "3700,00" and "0,001300".
    r->detail.beforePrint = [r = r.get()] {
        const int i = r->row() + 1;
        r->detail.setText(QStringLiteral("unidade"), QStringLiteral("Apto %1").arg(i));
        r->detail.setText(QStringLiteral("area"), QStringLiteral("%1,%2").arg(i * 37).arg(i % 100, 2, 10, QChar(u'0')));
        r->detail.setText(QStringLiteral("coeficiente"), QStringLiteral("0,%1").arg(i * 13, 6, 10, QChar(u'0')));
    };
    r->summary.height = 8;
    // The total's text is fixed when the report is built, from the row count asked for.
    r->summary.label(QStringLiteral("total"), {0, 0, 100, 8}, QStringLiteral("TOTAIS: %1 unidades").arg(linhas), 9,
                     Qt::AlignLeft | Qt::AlignVCenter, true);
    return r;
}

} // namespace

class TestPdfPaginas : public QObject {
    Q_OBJECT

private slots:
    void mesmasPaginas_data()
    {
        QTest::addColumn<int>("linhas");
        QTest::addColumn<bool>("paisagem");
        QTest::addColumn<bool>("paginacao");
        QTest::addColumn<int>("esperadas");
        // 100 portrait rows and 70 landscape rows each fill three pages. A report with no rows
        // still yields one page.
        QTest::newRow("portrait, numbered") << 100 << false << true << 3;
        QTest::newRow("landscape, numbered") << 70 << true << true << 3;
        QTest::newRow("one page, no numbers") << 20 << false << false << 1;
        QTest::newRow("no lines") << 0 << false << true << 1;
    }
    void mesmasPaginas()
    {
        QFETCH(int, linhas);
        QFETCH(bool, paisagem);
        QFETCH(bool, paginacao);
        QFETCH(int, esperadas);
        const auto orientacao = paisagem ? QPageLayout::Landscape : QPageLayout::Portrait;
        QTemporaryDir dir;
        const QString documento = dir.filePath(QStringLiteral("documento.pdf"));
        const QString direto = dir.filePath(QStringLiteral("direto.pdf"));
        // The same report is written two ways: laid out first with its Document written, and
        // written straight from the Report. The first file is the reference for the second.
        const rpt::Document d = relatorio(linhas, orientacao, paginacao)->layout();
        QCOMPARE(d.pages.size(), esperadas);
        QString erro;
        QVERIFY2(rpt::writePdf(d, documento, &erro), qPrintable(erro));
        QVERIFY2(rpt::writePdf(*relatorio(linhas, orientacao, paginacao), direto, &erro), qPrintable(erro));

        // Only the direct file's page count needs pdfinfo, since the laid-out document's count was
        // already checked against d.pages.
        QCOMPARE(paginas(direto), esperadas);
        const QString esperado = palavras(documento);
        // Requiring the total's word first keeps two empty listings, as from a missing pdftotext,
        // from comparing equal.
        QVERIFY(esperado.contains(QStringLiteral(">TOTAIS:</word>")));
        QCOMPARE(palavras(direto), esperado);
        for (int p = 1; p <= esperadas; ++p) {
            const QString texto = textoDaPagina(direto, p);
            QCOMPARE(texto, textoDaPagina(documento, p));
            // The page label appears exactly when paginacao is set, and no unfilled placeholder
            // remains on any page.
            QCOMPARE(texto.contains(QStringLiteral("Página %1 de %2").arg(p).arg(esperadas)), paginacao);
            QVERIFY(!texto.contains(QStringLiteral("%1")));
        }
        // Only the two PDFs remain in the directory, hidden files included, so writing leaves no
        // temporary files behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // A database error in a hook reaches the caller and leaves nothing behind.
    void erroNoGancho()
    {
        auto r = relatorio(200, QPageLayout::Portrait, true);
        const auto preenche = r->detail.beforePrint;
        // The new hook keeps a copy of the original and calls it for every row. It throws instead
        // when row 120 of the 200 is reached.
        r->detail.beforePrint = [&r, preenche] {
            if (r->row() == 120)
                throw fb::Error(QStringLiteral("conexão perdida"));
            preenche();
        };
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(fb::Error, rpt::writePdf(*r, dir.filePath(QStringLiteral("r.pdf"))));
        // Not even a partial or temporary file survives the exception.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Painted fast, the pages are compressed at zlib's level 3, not at the default level
    // QPdfWriter asks for; painted simply, at that default. Outside a fast painter zlib's
    // default stays, on the painter's thread too.
    void compressao_data()
    {
        QTest::addColumn<rpt::Pintura>("pintura");
        QTest::addColumn<int>("nivel");
        QTest::newRow("fast") << rpt::Pintura::Rapida << 3;
        QTest::newRow("simple") << rpt::Pintura::Simples << 6;
    }
    void compressao()
    {
        QFETCH(rpt::Pintura, pintura);
        QFETCH(int, nivel);
        QTemporaryDir dir;
        const QString relatorioPdf = dir.filePath(QStringLiteral("r.pdf")),
                      documentoPdf = dir.filePath(QStringLiteral("d.pdf"));
        // Both the Report path and the laid-out Document path are written with the painting under
        // test, and each file is then checked.
        QVERIFY(rpt::writePdf(*relatorio(40, QPageLayout::Portrait, true), relatorioPdf, nullptr, pintura));
        QVERIFY(rpt::writePdf(relatorio(40, QPageLayout::Portrait, true)->layout(), documentoPdf, nullptr, pintura));
        for (const QString& arquivo : {relatorioPdf, documentoPdf}) {
            const auto [pagina, conteudo] = paginaComprimida(arquivo);
            QVERIFY(!pagina.isEmpty());
            // Levels 6 and 3 must give different bytes for this content, otherwise the prefix
            // check could not tell them apart.
            QVERIFY(comprime(conteudo, 6) != comprime(conteudo, 3));
            // startsWith is used instead of equality because the stored bytes run up to
            // "endstream" and may carry a line end after the zlib data. Next, qCompress at its
            // default level uses zlib's default, so matching level 6 shows that painting left that
            // default in place on this thread.
            QVERIFY(pagina.startsWith(comprime(conteudo, nivel)));
            // qCompress's stream follows its four bytes of length
            QCOMPARE(qCompress(conteudo).mid(4), comprime(conteudo, 6));
        }
    }

    // QDX_PDF_SIMPLES=1 chooses the simple painting.
    void pinturaPadrao()
    {
        // The first check needs the variable unset in the test's environment. "1" chooses Simples
        // while "0" keeps Rapida, and the variable is removed so that later tests see the default.
        QCOMPARE(rpt::pinturaPadrao(), rpt::Pintura::Rapida);
        qputenv("QDX_PDF_SIMPLES", "1");
        QCOMPARE(rpt::pinturaPadrao(), rpt::Pintura::Simples);
        qputenv("QDX_PDF_SIMPLES", "0");
        QCOMPARE(rpt::pinturaPadrao(), rpt::Pintura::Rapida);
        qunsetenv("QDX_PDF_SIMPLES");
    }

    // Painted simply (every text by QPainter::drawText, every rule as given, one thread),
    // a report has the same pages, the same text and each word where the fast painting puts
    // it, to a quarter of a point (0.09 mm): QPainter's own layout of a line in its box lands
    // up to about a tenth of a point from the place the fast painting computes.
    void simplesIgualRapida_data()
    {
        QTest::addColumn<bool>("paisagem");
        QTest::addColumn<bool>("documento");
        QTest::newRow("report, portrait") << false << false;
        QTest::newRow("report, landscape") << true << false;
        QTest::newRow("document, portrait") << false << true;
    }
    void simplesIgualRapida()
    {
        QFETCH(bool, paisagem);
        QFETCH(bool, documento);
        const auto orientacao = paisagem ? QPageLayout::Landscape : QPageLayout::Portrait;
        QTemporaryDir dir;
        const QString rapida = dir.filePath(QStringLiteral("rapida.pdf")),
                      simples = dir.filePath(QStringLiteral("simples.pdf"));
        // The same report, with the same extra headings, is written once per painting into its own
        // file.
        for (const auto& [arquivo, pintura] :
             {std::pair{rapida, rpt::Pintura::Rapida}, {simples, rpt::Pintura::Simples}}) {
            QString erro;
            auto r = relatorio(150, orientacao, true);
            // a rotated and a two-line heading: laid out by QPainter in both paintings
            r->header.label(QString(), {180, 10, 8, 9}, QStringLiteral("Col"), 6, Qt::AlignCenter, false, 90);
            r->header.label(QString(), {145, 10, 35, 9}, QStringLiteral("Área\nprivativa"), 7, Qt::AlignCenter);
            // documento picks between writing the laid-out Document and writing the Report
            // directly.
            QVERIFY2(documento ? rpt::writePdf(r->layout(), arquivo, &erro, pintura)
                               : rpt::writePdf(*r, arquivo, &erro, pintura),
                     qPrintable(erro));
        }
        const int n = paginas(rapida);
        // Requiring more than one page makes sure page breaks are compared too.
        QVERIFY(n > 1);
        QCOMPARE(paginas(simples), n);
        for (int p = 1; p <= n; ++p)
            QCOMPARE(textoDaPagina(simples, p), textoDaPagina(rapida, p));
        const QList<Palavra> esperadas = caixas(rapida), obtidas = caixas(simples);
        // At least 100 words keep the comparison from passing on a nearly empty page. Equal counts
        // let the two sorted lists be paired by index.
        QVERIFY(esperadas.size() > 100);
        QCOMPARE(obtidas.size(), esperadas.size());
        for (qsizetype i = 0; i < esperadas.size(); ++i) {
            const Palavra &a = obtidas[i], &e = esperadas[i];
            QCOMPARE(a.pagina, e.pagina);
            QCOMPARE(a.texto, e.texto);
            // Each box is compared at its top-left and bottom-right corners, with each coordinate
            // within 0.25 pt.
            for (const auto& [x, y] :
                 {std::pair{a.caixa.topLeft(), e.caixa.topLeft()}, {a.caixa.bottomRight(), e.caixa.bottomRight()}})
                QVERIFY2(std::abs(x.x() - y.x()) < 0.25 && std::abs(x.y() - y.y()) < 0.25,
                         qPrintable(QStringLiteral("%1: %2, %3 against %4, %5")
                                        .arg(e.texto)
                                        .arg(x.x())
                                        .arg(x.y())
                                        .arg(y.x())
                                        .arg(y.y())));
        }
    }

    // The glyphs gathered for a text are the text layout's, at its positions, and its width
    // is the layout's: figures, names, kerned capitals, accents, blanks, marks and
    // characters of other fonts.
    void glifos_data()
    {
        QTest::addColumn<QString>("texto");
        for (const char* t : {"0",
                              "7,5",
                              "0,00",
                              "1.234.567,89",
                              "0,000048",
                              "-12,50",
                              "(100,00%)",
                              "Apto 12",
                              "Apto 12345",
                              "TOTAIS",
                              "AVATAR WAVE Tým",
                              "LTA 'Yo' To.",
                              "office fluff",
                              "ÁREA EQUIVALENTE GLOBAL: 289,81",
                              "Página 3 de 12",
                              "blank at the end ",
                              "  leading",
                              "naïve café",
                              "Ωμέγα",
                              "e\xcc\x81 mark",
                              "mixed 中文 12",
                              "face \xf0\x9f\x98\x80 ok"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void glifos()
    {
        QFETCH(QString, texto);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // The layout and the gathered glyphs are both measured on this one writer at 1200 dpi.
        writer.setResolution(1200);
        QPainter p(&writer);
        // Every text is tried in three faces: 6 pt plain, 8 pt bold and 9 pt italic.
        for (const auto& [pt, negrito, italico] :
             {std::tuple{6.0, false, false}, {8.0, true, false}, {9.0, false, true}}) {
            QFont f(QStringLiteral("Arial"));
            f.setStyleHint(QFont::SansSerif);
            f.setPointSizeF(pt);
            f.setBold(negrito);
            f.setItalic(italico);
            p.setFont(f);
            // Glyphs is built from the font as the painter resolved it and from the same device
            // the QTextLayout uses.
            rpt::Glyphs glifos(p.font(), p.device());

            // A single line of width 1e9 keeps the text from wrapping, so naturalTextWidth is the
            // width of the whole text, and that width is compared exactly.
            QTextLayout layout(texto, p.font(), p.device());
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(1e9);
            layout.endLayout();
            QCOMPARE(glifos.width(texto), line.naturalTextWidth());

            // The origin has fractional coordinates, so any rounding of positions shows up in the
            // comparison.
            const QPointF origem(1000.25, 2000.5);
            // add is given the baseline, origem's y plus the line's ascent. The expected positions
            // add the layout's own run positions to origem.
            glifos.add(p, texto, origem.x(), origem.y() + line.ascent());
            const QGlyphRun run = glifos.run();
            QList<quint32> indices;
            QList<QPointF> posicoes;
            // Glyphs of another font are drawn at once, after those gathered before them.
            for (const QGlyphRun& r : layout.glyphRuns()) {
                // A run in another font resets the expected lists, because the glyphs gathered
                // before it have already been drawn. Only the glyphs after the last such run
                // remain in run().
                if (r.rawFont() != run.rawFont()) {
                    indices.clear();
                    posicoes.clear();
                    continue;
                }
                indices += r.glyphIndexes();
                for (const QPointF& pos : r.positions())
                    posicoes << origem + pos;
            }
            QCOMPARE(run.glyphIndexes(), indices);
            QCOMPARE(run.positions(), posicoes);
            glifos.flush(p);
            // After flush, the gathered run is empty again for the next face.
            QVERIFY(glifos.run().glyphIndexes().isEmpty());
        }
    }
};

QTEST_MAIN(TestPdfPaginas)
#include "test_pdfpaginas.moc"
