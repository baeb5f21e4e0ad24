#include "escritorpdf.h"

#include "report.h"

#include "arquivodestino.h"

#include <QDateTime>
#include <QDir>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryFile>
#include <QTextLayout>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <zlib.h>

namespace {

// Fast painters at work on this thread.
thread_local int pintoresRapidos = 0;

} // namespace

// QPdfWriter compresses each page with zlib at its default level (6), and Qt offers no
// setting for it; a report's page is thousands of short text operators, and that compression
// cost more than everything else in writing it. This deflateInit_(), which the dynamic linker
// prefers to zlib's for the whole process (Qt's own calls included), turns the default level
// into 3 on a thread where a fast painter is at work: a third of the time for files a third
// larger. Any other call, and a level asked for explicitly, get zlib's own behaviour. Where
// Qt carries a zlib of its own (Qt's Windows builds) this changes nothing: pages at level 6.
extern "C" int deflateInit_(z_streamp strm, int level, const char* version, int stream_size)
{
    if (level == Z_DEFAULT_COMPRESSION && pintoresRapidos > 0)
        level = 3;
    return deflateInit2_(strm, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, version, stream_size);
}

namespace rpt {

Pintura pinturaPadrao()
{
    return qEnvironmentVariableIntValue("QDX_PDF_SIMPLES") == 1 ? Pintura::Simples : Pintura::Rapida;
}

// ------------------------------------------------------------------ Glyph runs

namespace {

// Whole layouts kept at most: texts that repeat (headings) are found again, and a report of
// unique names does not make the cache grow with its pages.
constexpr qsizetype MaxWhole = 4096;

quint32 key(QChar a, QChar b)
{
    return quint32(a.unicode()) << 16 | b.unicode();
}

} // namespace

Glyphs::Glyphs(const QFont& font, QPaintDevice* device) : m_font(font), m_device(device), m_metrics(font, device)
{
    // The font's own glyphs and line, as the layout gives them for a plain text.
    const Whole w = layout(QStringLiteral("00"));
    if (!w.runs.isEmpty()) {
        m_raw = w.runs[0].rawFont();
        m_ascent = w.ascent;
    }
}

Glyphs::Whole Glyphs::layout(const QString& text) const
{
    QTextLayout layout(text, m_font, m_device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    return {layout.glyphRuns(), line.naturalTextWidth(), line.ascent()};
}

const Glyphs::Whole& Glyphs::whole(const QString& text)
{
    auto it = m_whole.find(text);
    if (it != m_whole.end())
        return *it;
    if (m_whole.size() >= MaxWhole)
        m_whole.clear();
    return *m_whole.insert(text, layout(text));
}

const Glyphs::Pair& Glyphs::pair(QChar a, QChar b)
{
    const quint32 k = key(a, b);
    if (const auto it = m_pairs.find(k); it != m_pairs.end())
        return it->second;
    Pair pr;
    if (m_raw.isValid() && !a.isSurrogate() && !b.isSurrogate() && !a.isMark() && !b.isMark()) {
        const QChar both[] = {a, b};
        const Whole w = layout(QString(both, 2));
        if (w.runs.size() == 1 && w.runs[0].glyphIndexes().size() == 2) {
            const QGlyphRun& run = w.runs[0];
            const QList<QPointF> pos = run.positions();
            if (run.rawFont() == m_raw && w.ascent == m_ascent && pos[0].y() == m_ascent && pos[1].y() == m_ascent) {
                pr.simple = true;
                pr.first = run.glyphIndexes()[0];
                pr.second = run.glyphIndexes()[1];
                pr.firstX = pos[0].x();
                pr.step = pos[1].x() - pos[0].x();
                pr.lastAdvance = w.width - pos[1].x(); // meaningless after a blank: see walk()
            }
        }
    }
    return m_pairs.emplace(k, pr).first->second;
}

bool Glyphs::walk(const QString& text)
{
    // Right and centred texts are measured, then added.
    if (text == m_walked)
        return m_walkedSimple;
    m_walked = text;
    m_walkedSimple = false;
    m_walk.clear();
    if (text.size() < 2 || text.back().isSpace())
        return false;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const Pair& pr = pair(text[i], text[i + 1]);
        if (!pr.simple)
            return false;
        m_walk.append(&pr);
    }
    m_walkedSimple = true;
    return true;
}

double Glyphs::width(const QString& text)
{
    if (!walk(text))
        return whole(text).width;
    double at = m_walk[0]->firstX;
    for (const Pair* pr : m_walk)
        at += pr->step;
    return at + m_walk.back()->lastAdvance;
}

void Glyphs::add(QPainter& p, const QString& text, double x, double baseline)
{
    if (walk(text)) {
        // From the line's top, as a whole layout places them.
        const QPointF origin(x, baseline - m_ascent);
        double at = m_walk[0]->firstX;
        for (const Pair* pr : m_walk) {
            m_glyphs.append(pr->first);
            m_positions.append(origin + QPointF(at, m_ascent));
            at += pr->step;
        }
        m_glyphs.append(m_walk.back()->second);
        m_positions.append(origin + QPointF(at, m_ascent));
        return;
    }
    const Whole& w = whole(text);
    const QPointF origin(x, baseline - w.ascent);
    for (const QGlyphRun& run : w.runs) {
        if (run.rawFont() != m_raw) {
            flush(p);
            p.drawGlyphRun(origin, run);
            continue;
        }
        m_glyphs.append(run.glyphIndexes());
        for (const QPointF& pos : run.positions())
            m_positions.append(origin + pos);
    }
}

QGlyphRun Glyphs::run() const
{
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_positions);
    return run;
}

void Glyphs::flush(QPainter& p)
{
    if (m_glyphs.isEmpty())
        return;
    p.drawGlyphRun(QPointF(0, 0), run());
    m_glyphs.clear();
    m_positions.clear();
}

// ------------------------------------------------------------------ Painting

namespace {

QFont arial(double pt, bool bold, bool italic)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pt);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Joins touching or overlapping segments of the same horizontal or vertical rule (same
// width), grouped by pen width.
void mergeRules(const QVector<Line>& lines, QMap<double, QVector<QLineF>>& out)
{
    struct Key {
        double width;
        bool vertical;
        double at;
        bool operator<(const Key& o) const
        {
            return std::tie(width, vertical, at) < std::tie(o.width, o.vertical, o.at);
        }
    };
    std::map<Key, QVector<QPair<double, double>>> rules;
    for (const Line& l : lines) {
        const bool vertical = qFuzzyCompare(l.from.x() + 1, l.to.x() + 1);
        const bool horizontal = qFuzzyCompare(l.from.y() + 1, l.to.y() + 1);
        if (!vertical && !horizontal) {
            out[l.width].append(QLineF(l.from, l.to));
            continue;
        }
        // Coordinates rounded to a micrometre so rules computed by different sums meet.
        const double at = std::round((vertical ? l.from.x() : l.from.y()) * 1000) / 1000;
        double a = vertical ? l.from.y() : l.from.x(), b = vertical ? l.to.y() : l.to.x();
        if (a > b)
            std::swap(a, b);
        rules[Key{l.width, vertical, at}].append({a, b});
    }
    for (auto& [k, spans] : rules) {
        std::sort(spans.begin(), spans.end());
        auto push = [&, k = k](double a, double b) {
            out[k.width].append(k.vertical ? QLineF(k.at, a, k.at, b) : QLineF(a, k.at, b, k.at));
        };
        double a = spans[0].first, b = spans[0].second;
        for (int i = 1; i < spans.size(); ++i) {
            if (spans[i].first <= b + 1e-3)
                b = std::max(b, spans[i].second);
            else {
                push(a, b);
                a = spans[i].first;
                b = spans[i].second;
            }
        }
        push(a, b);
    }
}

// While it lives, the default compression of this thread is the fast painter's.
class CompressaoRapida {
public:
    explicit CompressaoRapida(bool sim) : m_sim(sim)
    {
        if (m_sim)
            ++pintoresRapidos;
    }
    ~CompressaoRapida()
    {
        if (m_sim)
            --pintoresRapidos;
    }
    CompressaoRapida(const CompressaoRapida&) = delete;
    CompressaoRapida& operator=(const CompressaoRapida&) = delete;

private:
    const bool m_sim;
};

// Paints pages one after the other on a paged device. It begins painting when made and
// ends when destroyed, on one thread: the device writes (and compresses) in between.
class Painter {
public:
    Painter(QPagedPaintDevice& device, Pintura pintura, const QString& watermark)
        : m_device(device), m_pdf(dynamic_cast<QPdfWriter*>(&device)), m_rapida(pintura == Pintura::Rapida),
          m_pdfa(m_pdf && m_pdf->pdfVersion() == QPagedPaintDevice::PdfVersion_A1b), m_watermark(watermark),
          m_compressao(m_rapida)
    {
        if (m_p.begin(&device))
            m_dpmm = device.logicalDpiX() / 25.4;
    }

    bool isActive() const { return m_p.isActive(); }

    // A PDF takes each page in its own orientation (a new layout applies from the next page
    // on); a printer keeps its paper, so a page of the other orientation is turned onto it,
    // its top along the paper's left edge.
    void paint(const Page& page)
    {
        if (m_pages++ > 0) {
            if (m_pdf && page.orientation != m_device.pageLayout().orientation())
                m_pdf->setPageLayout(pageLayout(page.orientation));
            m_device.newPage();
        }
        const bool virada = page.orientation != m_device.pageLayout().orientation();
        if (virada) {
            m_p.save();
            m_p.translate(0, m_device.height());
            m_p.rotate(-90);
        }
        // PDF/A has no transparency: there the watermark is opaque, under the sheet's own lines.
        if (m_pdfa)
            paintWatermark(page);
        paintPage(page);
        if (!m_pdfa)
            paintWatermark(page);
        if (virada)
            m_p.restore();
    }

private:
    Glyphs& font(double pt, bool bold, bool italic)
    {
        const auto key = std::make_tuple(pt, bold, italic);
        // Texts shrunk to fit their cells come in sizes of their own: a few fonts are kept.
        if (m_fonts.size() >= 32 && !m_fonts.count(key)) {
            flush();
            m_fonts.clear();
        }
        std::unique_ptr<Glyphs>& f = m_fonts[key];
        if (!f) {
            m_p.setFont(arial(pt, bold, italic));
            f = std::make_unique<Glyphs>(m_p.font(), m_p.device());
        }
        return *f;
    }

    void paintPage(const Page& page)
    {
        QPainter& p = m_p;
        const double dpmm = m_dpmm;
        auto mm = [dpmm](const QRectF& r) {
            return QRectF(r.x() * dpmm, r.y() * dpmm, r.width() * dpmm, r.height() * dpmm);
        };
        p.setBrush(Qt::NoBrush);
        QPen pen(Qt::black);
        pen.setCapStyle(Qt::SquareCap);
        double penWidth = -1;
        auto usePen = [&](double w) {
            if (w != penWidth) {
                penWidth = w;
                pen.setWidthF(w * dpmm);
                p.setPen(pen);
            }
        };
        usePen(0.2);
        for (const QRectF& r : page.boxes)
            p.drawRect(mm(r));
        if (!m_rapida) {
            for (const Line& l : page.lines) {
                usePen(l.width);
                p.drawLine(QLineF(l.from * dpmm, l.to * dpmm));
            }
            p.setPen(Qt::black);
            for (const Text& t : page.texts) {
                if (t.text.isEmpty())
                    continue;
                p.setFont(arial(t.pt, t.bold, t.italic));
                drawInBox(t, mm(t.box));
            }
            return;
        }
        // The rules of consecutive detail lines join into one stroke per column: a page of
        // thousands of short segments would cost more than its text.
        QMap<double, QVector<QLineF>> porLargura;
        mergeRules(page.lines, porLargura);
        for (auto it = porLargura.begin(); it != porLargura.end(); ++it) {
            usePen(it.key());
            QVector<QLineF> linhas = it.value();
            for (QLineF& l : linhas)
                l = QLineF(l.p1() * dpmm, l.p2() * dpmm);
            p.drawLines(linhas);
        }

        p.setPen(Qt::black);
        for (const Text& t : page.texts) {
            if (t.text.isEmpty())
                continue;
            Glyphs& f = font(t.pt, t.bold, t.italic);
            if (&f != m_pending)
                flush();
            const QRectF box = mm(t.box);
            const double folga = Folga * dpmm;
            if (t.rotation == 0 && !t.text.contains(u'\n')) {
                // One line: placed from the metrics, much cheaper than a rectangle layout
                // on reports of thousands of lines.
                const QFontMetricsF& fm = f.metrics();
                double x = box.left() + folga;
                if (t.align & Qt::AlignRight)
                    x = box.right() - folga - f.width(t.text);
                else if (t.align & Qt::AlignHCenter)
                    x = box.center().x() - f.width(t.text) / 2;
                double y = box.center().y() + (fm.ascent() - fm.descent()) / 2;
                if (t.align & Qt::AlignTop)
                    y = box.top() + fm.ascent();
                else if (t.align & Qt::AlignBottom)
                    y = box.bottom() - fm.descent();
                f.add(p, t.text, x, y);
                m_pending = &f;
                continue;
            }
            flush();
            p.setFont(f.font());
            drawInBox(t, box);
        }
        flush();
    }

    // The watermark over the sheet, along its diagonal from the bottom-left corner up, in a
    // grey that lets the sheet's own lines show through; in PDF/A, under them in the grey that
    // one makes on white paper.
    void paintWatermark(const Page& page)
    {
        if (m_watermark.isEmpty())
            return;
        const QSizeF papel = a4(page.orientation);
        const double diagonal = std::hypot(papel.width(), papel.height());
        // Three quarters of the diagonal.
        constexpr double Base = 10;
        const double pt = Base * 0.75 * diagonal / textWidth(m_watermark, Base, true);
        QPainter& p = m_p;
        p.save();
        p.translate(papel.width() / 2 * m_dpmm, papel.height() / 2 * m_dpmm);
        p.rotate(-std::atan2(papel.height(), papel.width()) * 180 / std::numbers::pi);
        p.setFont(arial(pt, true, false));
        p.setPen(m_pdfa ? QColor(0xd7, 0xd7, 0xd7) : QColor(0x80, 0x80, 0x80, 0x50));
        const double altura = pt * 25.4 / 72 * 2 * m_dpmm;
        p.drawText(QRectF(-diagonal / 2 * m_dpmm, -altura / 2, diagonal * m_dpmm, altura),
                   Qt::AlignCenter | Qt::TextDontClip, m_watermark);
        p.restore();
    }

    // The text laid out in its box (device units) by QPainter, in the current font.
    void drawInBox(const Text& t, const QRectF& box)
    {
        QPainter& p = m_p;
        const int flags = int(t.align) | Qt::TextDontClip;
        const double folga = Folga * m_dpmm;
        if (t.rotation == 0) {
            p.drawText(box.adjusted(folga, 0, -folga, 0), flags, t.text);
            return;
        }
        p.save();
        p.translate(box.center());
        p.rotate(-t.rotation); // Qt turns clockwise
        p.drawText(QRectF(-box.height() / 2 + folga, -box.width() / 2, box.height() - 2 * folga, box.width()), flags,
                   t.text);
        p.restore();
    }

    // Texts go into the PDF in the page's order (text extraction and screen readers follow
    // it): consecutive one-line texts in one font make one run.
    void flush()
    {
        if (m_pending)
            m_pending->flush(m_p);
        m_pending = nullptr;
    }

    QPagedPaintDevice& m_device;
    QPdfWriter* m_pdf;
    const bool m_rapida;
    const bool m_pdfa;
    const QString m_watermark;
    CompressaoRapida m_compressao; // made before the painter begins, gone after it ends
    QPainter m_p;
    double m_dpmm = 1;
    int m_pages = 0;
    std::map<std::tuple<double, bool, bool>, std::unique_ptr<Glyphs>> m_fonts;
    Glyphs* m_pending = nullptr; // the font whose run holds glyphs not drawn yet
};

// The XMP metadata of a PDF/A file: Qt's own for PDF/A-1b (title, creating program, dates,
// producer, the pdfaid mark) and the author, which Qt does not write. PDF/A wants each entry
// of /Info to say the same as its XMP twin, and Qt dates /Info when the painter begins: made
// just before that, at most a tenth of a second from the next second, so both have the
// same second.
QByteArray xmpPdfA(const QString& title, const QString& author, const QString& creator)
{
    QDateTime agora = QDateTime::currentDateTime();
    if (const int ms = agora.time().msec(); ms > 900) {
        QThread::msleep(1001 - ms);
        agora = QDateTime::currentDateTime();
    }
    const int minutos = agora.offsetFromUtc() / 60;
    const QString fuso = minutos == 0 ? QStringLiteral("Z")
                                      : QStringLiteral("%1%2:%3")
                                            .arg(minutos < 0 ? u'-' : u'+')
                                            .arg(std::abs(minutos) / 60, 2, 10, QLatin1Char('0'))
                                            .arg(std::abs(minutos) % 60, 2, 10, QLatin1Char('0'));
    const QString data = agora.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + fuso;
    const QString autor = author.trimmed().isEmpty()
                              ? QString()
                              : QStringLiteral(
                                    "      <dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
                                    .arg(author.trimmed().toHtmlEscaped());
    return QStringLiteral(
               "<?xpacket begin='\uFEFF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
               "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
               "    <rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" rdf:about=\"\">\n"
               "      <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
               "%2"
               "    </rdf:Description>\n"
               "    <rdf:Description xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" rdf:about=\"\" xmp:CreatorTool=\"%3\" "
               "xmp:CreateDate=\"%4\" xmp:ModifyDate=\"%4\"/>\n"
               "    <rdf:Description xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" rdf:about=\"\" pdf:Producer=\"Qt %5\"/>\n"
               "    <rdf:Description xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" rdf:about=\"\" pdfaid:part=\"1\" "
               "pdfaid:conformance=\"B\"/>\n"
               "  </rdf:RDF>\n"
               "</x:xmpmeta>\n"
               "<?xpacket end='w'?>\n")
        .arg(title.toHtmlEscaped(), autor, creator.toHtmlEscaped(), data, QString::fromLatin1(qVersion()))
        .toUtf8();
}

// Writes a PDF through a temporary file in the target folder, renamed at the end: the
// document gives the title, the author and whether it is PDF/A. paint paints the pages on the
// writer; false when it could not begin.
bool writeThrough(const QString& path, const Document& doc, QPageLayout::Orientation orientation, QString* error,
                  const std::function<bool(QPdfWriter&)>& paint)
{
    const QString why = ArquivoDestino::gravaPorTemporario(path, [&](QTemporaryFile& tmp) {
        {
            QPdfWriter writer(&tmp);
            const QString creator = QStringLiteral("QDX 12721");
            writer.setTitle(doc.title);
            writer.setCreator(creator);
            writer.setResolution(1200);
            writer.setPageLayout(pageLayout(orientation));
            if (doc.pdfa) {
                writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
                writer.setDocumentXmpMetadata(xmpPdfA(doc.title, doc.author, creator));
            }
            if (!paint(writer))
                return QStringLiteral("não foi possível iniciar a impressão");
        }
        if (!tmp.flush() || tmp.error() != QFileDevice::NoError)
            return QStringLiteral("erro ao gravar %1: %2").arg(QDir::toNativeSeparators(path), tmp.errorString());
        return QString();
    });
    if (!why.isEmpty() && error)
        *error = why;
    return why.isEmpty();
}

} // namespace

QPageLayout pageLayout(QPageLayout::Orientation orientation)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

namespace {

// Pages first..last (-1 = the last) on the device; false when painting could not begin.
bool paintPages(const Document& doc, QPagedPaintDevice& device, Pintura pintura, int first = 0, int last = -1)
{
    if (last < 0 || last >= doc.pages.size())
        last = int(doc.pages.size()) - 1;
    Painter painter(device, pintura, doc.watermark);
    if (!painter.isActive())
        return false;
    for (int i = first; i <= last; ++i)
        painter.paint(doc.pages[i]);
    return true;
}

} // namespace

void render(const Document& doc, QPagedPaintDevice& device, int first, int last, Pintura pintura)
{
    if (!paintPages(doc, device, pintura, first, last))
        throw std::runtime_error("não foi possível iniciar a impressão");
}

bool writePdf(const Document& doc, const QString& path, QString* error, Pintura pintura)
{
    return writeThrough(path, doc, doc.pages.isEmpty() ? doc.orientation : doc.pages[0].orientation, error,
                        [&doc, pintura](QPdfWriter& writer) { return paintPages(doc, writer, pintura); });
}

bool writePdf(const Document& doc, const PageStream& pages, const QString& path, QString* error, Pintura pintura)
{
    if (pintura == Pintura::Simples)
        return writeThrough(path, doc, doc.orientation, error, [&doc, &pages](QPdfWriter& writer) {
            Painter painter(writer, Pintura::Simples, doc.watermark);
            if (!painter.isActive())
                return false;
            pages([&painter](Page&& page) { painter.paint(page); });
            return true;
        });
    return writeThrough(path, doc, doc.orientation, error, [&doc, &pages](QPdfWriter& writer) {
        // Painting a page (and compressing it) costs more than laying it out: the pages are
        // painted on a thread of their own while the next ones are laid out here, where the
        // hooks read the database. A few pages wait at most. The painter lives and ends on
        // that thread: its fonts belong to it.
        constexpr std::size_t Espera = 4;
        std::mutex mutex;
        std::condition_variable mudou;
        std::deque<Page> fila;
        bool fim = false, ativo = true;
        std::thread pintor([&] {
            Painter painter(writer, Pintura::Rapida, doc.watermark);
            std::unique_lock lock(mutex);
            ativo = painter.isActive();
            for (;;) {
                mudou.wait(lock, [&] { return fim || !fila.empty(); });
                if (fila.empty())
                    return;
                const Page page = std::move(fila.front());
                fila.pop_front();
                lock.unlock();
                mudou.notify_all();
                if (painter.isActive())
                    painter.paint(page);
                lock.lock();
            }
        });
        auto termina = [&] {
            {
                const std::lock_guard lock(mutex);
                fim = true;
            }
            mudou.notify_all();
            pintor.join();
        };
        try {
            pages([&](Page&& page) {
                std::unique_lock lock(mutex);
                mudou.wait(lock, [&] { return fila.size() < Espera; });
                fila.push_back(std::move(page));
                lock.unlock();
                mudou.notify_all();
            });
        } catch (...) {
            termina();
            throw;
        }
        termina();
        return ativo;
    });
}

bool writePdf(Report& report, const QString& path, QString* error, Pintura pintura)
{
    return writePdf(
        report.emptyDocument(), [&report](const PageSink& sink) { report.layout(sink); }, path, error, pintura);
}

void print(const Document& doc, QPrinter* printer, Pintura pintura)
{
    printer->setFullPage(true);
    printer->setPageLayout(pageLayout(doc.pages.isEmpty() ? doc.orientation : doc.pages[0].orientation));
    render(doc, *printer, 0, -1, pintura);
}

} // namespace rpt
