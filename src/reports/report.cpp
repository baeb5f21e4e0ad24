#include "report.h"

#include "glyphs.h"

#include "arquivodestino.h"

#include "fb.h"
#include "formats.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QMap>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <stdexcept>
#include <thread>
#include <zlib.h>

// QPdfWriter compresses each page with zlib at its default level (6); a report's page is
// thousands of short text operators, and that compression cost more than everything else in
// writing it. The program's own deflateInit_(), which the dynamic linker prefers to the
// library's, turns the default level into 3: a third of the time for files a third larger.
// A level asked for explicitly is kept.
extern "C" int deflateInit_(z_streamp strm, int level, const char* version, int stream_size)
{
    if (level == Z_DEFAULT_COMPRESSION)
        level = 3;
    return deflateInit2_(strm, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY, version, stream_size);
}

namespace rpt {

// ------------------------------------------------------------------ Document

QSizeF Document::paper() const
{
    return a4(orientation);
}

QStringList Document::texts(int page) const
{
    QStringList out;
    if (page >= 0 && page < pages.size())
        for (const Text& t : pages[page].texts)
            out << t.text;
    return out;
}

QStringList Document::named(const QString& name) const
{
    QStringList out;
    for (const Page& p : pages)
        for (const Text& t : p.texts)
            if (t.name == name)
                out << t.text;
    return out;
}

const Text* Document::find(const QString& name, int page) const
{
    if (page < 0 || page >= pages.size())
        return nullptr;
    for (const Text& t : pages[page].texts)
        if (t.name == name)
            return &t;
    return nullptr;
}

// ------------------------------------------------------------------ Band

Element& Band::label(const QString& name, const QRectF& rect, const QString& text, double pt,
                     Qt::Alignment align, bool bold, int rotation)
{
    Element e;
    e.kind = Element::Label;
    e.name = name;
    e.rect = rect;
    e.text = text;
    e.pt = pt;
    e.align = align;
    e.bold = bold;
    e.rotation = rotation;
    elements << e;
    if (!name.isEmpty())
        m_index.insert(name, int(elements.size() - 1));
    return elements.last();
}

Element& Band::field(const QString& column, const QRectF& rect, const QString& format, double pt, Qt::Alignment align)
{
    Element& e = label(column, rect, QString(), pt, align);
    e.field = column;
    e.format = format;
    return e;
}

void Band::rule(const QPointF& from, const QPointF& to, double width)
{
    Element e;
    e.kind = Element::Rule;
    e.rect = QRectF(from, to);
    e.lineWidth = width;
    elements << e;
}

void Band::hline(double x1, double x2, double y, double width) { rule({x1, y}, {x2, y}, width); }

void Band::vline(double x, double y1, double y2, double width) { rule({x, y1}, {x, y2}, width); }

void Band::frame(const QRectF& r)
{
    Element e;
    e.kind = Element::Frame;
    e.rect = r;
    elements << e;
}

Element& Band::operator[](const QString& name)
{
    const auto it = m_index.constFind(name);
    if (it == m_index.constEnd())
        throw std::logic_error("report label not found: " + name.toStdString());
    return elements[*it];
}

// ------------------------------------------------------------------ Layout

namespace {

// Widths of texts already measured: a report repeats the same figures on every line.
using Widths = QHash<QString, double>;

double fittedPt(const Element& e, Widths& widths)
{
    if (!e.encolhe || e.rotation != 0 || e.text.isEmpty())
        return e.pt;
    // Most texts are figures far narrower than their cell: an upper bound of their width
    // (Arial's digits are 0.556 em, no glyph is wider than 1.02 em) spares measuring them.
    double ems = 0;
    for (const QChar c : e.text)
        ems += c.isDigit() || c == u'.' || c == u',' || c == u' ' || c == u'-' ? 0.556 : 1.02;
    const double largura = e.rect.width() - 2 * Folga;
    if (ems * e.pt * 25.4 / 72 <= largura)
        return e.pt;
    const QString key = QString::number(e.pt) + (e.bold ? u'b' : u'r') + u'|' + e.text;
    auto it = widths.constFind(key);
    if (it == widths.constEnd())
        it = widths.insert(key, textWidth(e.text, e.pt, e.bold));
    return *it > largura ? e.pt * largura / *it : e.pt;
}

void place(const Band& band, Page& page, double left, double top, Widths& widths)
{
    for (const Element& e : band.elements) {
        if (!e.visible)
            continue;
        const QRectF r = e.rect.translated(left, top);
        switch (e.kind) {
        case Element::Label:
            page.texts.append(Text{r, e.text, fittedPt(e, widths), e.bold, e.align, e.rotation, e.name, e.paginacao, e.italico});
            break;
        case Element::Rule:
            page.lines.append(Line{r.topLeft(), r.bottomRight(), e.lineWidth});
            break;
        case Element::Frame:
            page.boxes.append(r);
            break;
        }
    }
}

// A column's value as printed: text as stored, numbers in the display format.
QString textOf(const QVariant& v, const QString& format)
{
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QString)
        return v.toString();
    if (v.metaType().id() == QMetaType::QDate)
        return Fmt::date(v.toDate());
    return Fmt::format(v, format.isEmpty() ? QStringLiteral("0") : format);
}

// The page's number and the number of pages in its page-number labels.
void number(Page& page, qsizetype n, qsizetype total)
{
    for (Text& t : page.texts)
        if (t.paginacao)
            t.text = t.text.arg(n).arg(total);
}

} // namespace

bool Report::numbersPages() const
{
    for (const Band* b : {&header, &detail, &summary})
        for (const Element& e : b->elements)
            if (e.paginacao && e.kind == Element::Label)
                return true;
    return false;
}

int Report::paginate(const std::function<void(Page&&)>& sink)
{
    const bool counting = !sink;
    const double bottom = a4(orientation).height() - margins.bottom();
    double y = 0;
    double firstY = 0;                 // where the bands start under the page header
    Widths widths;
    Page page;
    int pages = 0;

    auto put = [&](const Band& b) {
        if (!counting)
            place(b, page, margins.left(), y, widths);
        y += b.height;
    };
    auto newPage = [&] {
        if (pages > 0 && !counting)
            sink(std::move(page));
        page = Page();
        page.orientation = orientation;
        ++pages;
        y = margins.top();
        if (header.height > 0) {
            if (header.beforePrint)
                header.beforePrint();
            put(header);
        }
        firstY = y;
    };
    // A band that does not fit goes to the next page, unless the page has nothing but the
    // header already (it would not fit on any page: print it there, cut by the margin).
    auto fits = [&](const Band& b) { return y + b.height <= bottom + 1e-6 || y <= firstY + 1e-6; };

    m_row = -1;
    newPage();

    // Data-bound labels: the column index of each, looked up once.
    QVector<QPair<int, int>> bound;
    for (int i = 0; i < detail.elements.size(); ++i)
        if (!detail.elements[i].field.isEmpty() && data) {
            const int c = data->columnIndex(detail.elements[i].field);
            if (c < 0)
                throw fb::Error(QStringLiteral("Campo não encontrado: %1").arg(detail.elements[i].field));
            bound.append({i, c});
        }

    const int count = data ? data->rowCount() : rows;
    if (detail.height > 0) {
        for (int r = 0; r < count; ++r) {
            m_row = r;
            for (const auto& [e, c] : bound)
                detail.elements[e].text = textOf(data->value(r, c), detail.elements[e].format);
            if (detail.beforePrint)
                detail.beforePrint();
            if (!fits(detail))
                newPage();
            put(detail);
        }
    }
    m_row = -1;

    if (summary.height > 0) {
        if (summary.beforePrint)
            summary.beforePrint();
        if (!fits(summary))
            newPage();
        put(summary);
    }
    if (!counting)
        sink(std::move(page));
    return pages;
}

Document Report::layout()
{
    Document doc;
    doc.title = title;
    doc.orientation = orientation;
    paginate([&doc](Page&& p) { doc.pages.append(std::move(p)); });
    // Only now is the number of pages known.
    const qsizetype paginas = doc.pages.size();
    for (qsizetype p = 0; p < paginas; ++p)
        number(doc.pages[p], p + 1, paginas);
    return doc;
}

void Report::layout(const std::function<void(Page&&)>& sink)
{
    if (!numbersPages()) {
        paginate(sink);
        return;
    }
    const int paginas = paginate({});
    int n = 0;
    paginate([&](Page&& p) {
        number(p, ++n, paginas);
        sink(std::move(p));
    });
}

// ------------------------------------------------------------------ Render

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
        double width; bool vertical; double at;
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

// Paints pages one after the other on a paged device.
class Painter {
public:
    explicit Painter(QPagedPaintDevice& device)
        : m_device(device), m_pdf(dynamic_cast<QPdfWriter*>(&device))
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
        if (page.orientation == m_device.pageLayout().orientation()) {
            paintPage(page);
            return;
        }
        m_p.save();
        m_p.translate(0, m_device.height());
        m_p.rotate(-90);
        paintPage(page);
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
            const int flags = int(t.align) | Qt::TextDontClip;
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
            if (t.rotation == 0) {
                p.drawText(box.adjusted(folga, 0, -folga, 0), flags, t.text);
                continue;
            }
            p.save();
            p.translate(box.center());
            p.rotate(-t.rotation);         // Qt turns clockwise
            p.drawText(QRectF(-box.height() / 2 + folga, -box.width() / 2, box.height() - 2 * folga, box.width()), flags,
                       t.text);
            p.restore();
        }
        flush();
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
    QPainter m_p;
    double m_dpmm = 1;
    int m_pages = 0;
    std::map<std::tuple<double, bool, bool>, std::unique_ptr<Glyphs>> m_fonts;
    Glyphs* m_pending = nullptr;               // the font whose run holds glyphs not drawn yet
};

// Writes a PDF through a temporary file in the target folder, renamed at the end. paint
// paints the pages on the writer; false when it could not begin.
bool writeThrough(const QString& path, const QString& title, QPageLayout::Orientation orientation, QString* error,
                  const std::function<bool(QPdfWriter&)>& paint)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QFileInfo target(path);
    const QDir dir = target.absoluteDir();
    if (!dir.exists())
        return fail(QStringLiteral("a pasta %1 não existe").arg(QDir::toNativeSeparators(dir.path())));
    if (const QString recusa = ArquivoDestino::recusa(path); !recusa.isEmpty())
        return fail(recusa);

    QTemporaryFile tmp(dir.filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!tmp.open())
        return fail(QStringLiteral("não é possível gravar na pasta %1").arg(QDir::toNativeSeparators(dir.path())));
    {
        QPdfWriter writer(&tmp);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("QDX 12721"));
        writer.setResolution(1200);
        writer.setPageLayout(pageLayout(orientation));
        if (!paint(writer))
            return fail(QStringLiteral("não foi possível iniciar a impressão"));
    }
    if (!tmp.flush() || tmp.error() != QFileDevice::NoError)
        return fail(QStringLiteral("erro ao gravar %1: %2").arg(QDir::toNativeSeparators(path), tmp.errorString()));
    tmp.close();
    ArquivoDestino::ajustaPermissoes(tmp.fileName());
    // rename(2) replaces a former file in one step; the target was checked to be one
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QStringLiteral("não é possível gravar %1: %2").arg(QDir::toNativeSeparators(path),
                                                                       QString::fromLocal8Bit(std::strerror(errno))));
    tmp.setAutoRemove(false);
    return true;
}

} // namespace

QPageLayout pageLayout(QPageLayout::Orientation orientation)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

namespace {

// Pages first..last (-1 = the last) on the device; false when painting could not begin.
bool paintPages(const Document& doc, QPagedPaintDevice& device, int first = 0, int last = -1)
{
    if (last < 0 || last >= doc.pages.size())
        last = int(doc.pages.size()) - 1;
    Painter painter(device);
    if (!painter.isActive())
        return false;
    for (int i = first; i <= last; ++i)
        painter.paint(doc.pages[i]);
    return true;
}

} // namespace

void render(const Document& doc, QPagedPaintDevice& device, int first, int last)
{
    if (!paintPages(doc, device, first, last))
        throw std::runtime_error("não foi possível iniciar a impressão");
}

bool writePdf(const Document& doc, const QString& path, QString* error)
{
    return writeThrough(path, doc.title, doc.pages.isEmpty() ? doc.orientation : doc.pages[0].orientation, error,
                        [&doc](QPdfWriter& writer) { return paintPages(doc, writer); });
}

bool writePdf(Report& report, const QString& path, QString* error)
{
    return writeThrough(path, report.title, report.orientation, error, [&report](QPdfWriter& writer) {
        // Painting a page (and compressing it) costs more than laying it out: the pages are
        // painted on a thread of their own while the next ones are laid out here, where the
        // hooks read the database. A few pages wait at most. The painter lives and ends on
        // that thread: its fonts belong to it.
        constexpr std::size_t Espera = 4;
        std::mutex mutex;
        std::condition_variable mudou;
        std::deque<Page> fila;
        bool fim = false, ativo = true;
        std::thread pintura([&] {
            Painter painter(writer);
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
            pintura.join();
        };
        try {
            report.layout([&](Page&& page) {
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

void print(const Document& doc, QPrinter* printer)
{
    printer->setFullPage(true);
    printer->setPageLayout(pageLayout(doc.pages.isEmpty() ? doc.orientation : doc.pages[0].orientation));
    render(doc, *printer);
}

namespace {

// Arial measured at a large pixel size so hinting does not matter; scaled to a point size
// by emMm().
constexpr int Px = 1000;

const QFontMetricsF& arialMetrics(bool bold)
{
    auto metrics = [](bool negrito) {
        QFont f(QStringLiteral("Arial"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(Px);
        f.setBold(negrito);
        return QFontMetricsF(f);
    };
    static const QFontMetricsF regular = metrics(false), negrito = metrics(true);
    return bold ? negrito : regular;
}

double emMm(double pt) { return pt * 25.4 / 72.0 / Px; }

} // namespace

double textWidth(const QString& text, double pt, bool bold)
{
    return arialMetrics(bold).horizontalAdvance(text) * emMm(pt);
}

QRectF extent(const Text& t)
{
    const QFontMetricsF& fm = arialMetrics(t.bold);
    const double em = emMm(t.pt);
    const QStringList linhas = t.text.split(u'\n');
    // Laid out along the text's own lines, as the painting lays them out, then turned with it.
    const bool girado = t.rotation == 90 || t.rotation == 270;
    const QRectF caixa = girado ? QRectF(0, 0, t.box.height(), t.box.width()) : QRectF(0, 0, t.box.width(), t.box.height());
    const double passo = fm.lineSpacing() * em;
    const double bloco = passo * double(linhas.size()) - fm.leading() * em;
    double topo = caixa.center().y() - bloco / 2;
    if (t.align & Qt::AlignTop)
        topo = caixa.top();
    else if (t.align & Qt::AlignBottom)
        topo = caixa.bottom() - bloco;
    QRectF r;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (linhas[i].trimmed().isEmpty())
            continue;
        const double largura = fm.horizontalAdvance(linhas[i]) * em;
        double x = caixa.left() + Folga;
        if (t.align & Qt::AlignRight)
            x = caixa.right() - Folga - largura;
        else if (t.align & Qt::AlignHCenter)
            x = caixa.center().x() - largura / 2;
        // Across the line, the ink of its glyphs.
        const QRectF tinta = fm.tightBoundingRect(linhas[i]);
        const double base = topo + double(i) * passo + fm.ascent() * em;
        r |= QRectF(x, base + tinta.top() * em, largura, tinta.height() * em);
    }
    if (!girado)
        return r.translated(t.box.topLeft());
    // 90 reads upwards: the line's start is at the box's bottom.
    const QRectF virado = t.rotation == 90 ? QRectF(r.top(), caixa.right() - r.right(), r.height(), r.width())
                                           : QRectF(caixa.bottom() - r.bottom(), r.left(), r.height(), r.width());
    return virado.translated(t.box.topLeft());
}

QStringList wrap(const QString& text, double width, double pt, bool bold)
{
    const auto cabe = [&](const QString& s) { return textWidth(s, pt, bold) <= width; };
    QStringList linhas;
    static const QRegularExpression quebras(QStringLiteral("\r\n|\r|\n"));
    for (const QString& paragrafo : text.split(quebras)) {
        QString linha;
        bool iniciada = false;
        for (QString palavra : paragrafo.split(u' ')) {
            const QString junto = iniciada ? linha + u' ' + palavra : palavra;
            if (cabe(junto)) {
                linha = junto;
                iniciada = true;
                continue;
            }
            if (iniciada)
                linhas << linha;
            // A word wider than a line: the longest head that fits (at least one character).
            while (!cabe(palavra)) {
                qsizetype de = 1, ate = palavra.size() - 1;
                while (de < ate) {
                    const qsizetype meio = (de + ate + 1) / 2;
                    if (cabe(palavra.left(meio)))
                        de = meio;
                    else
                        ate = meio - 1;
                }
                if (de > 1 && palavra.at(de - 1).isHighSurrogate())
                    --de;
                linhas << palavra.left(de);
                palavra = palavra.mid(de);
            }
            linha = palavra;
            iniciada = true;
        }
        linhas << linha;
    }
    return linhas;
}

} // namespace rpt
