#include "report.h"

#include "fb.h"
#include "formats.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <stdexcept>

namespace rpt {

// ------------------------------------------------------------------ Document

QSizeF Document::paper() const
{
    return orientation == QPageLayout::Landscape ? QSizeF(A4Height, A4Width) : QSizeF(A4Width, A4Height);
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
    if (ems * e.pt * 25.4 / 72 <= e.rect.width())
        return e.pt;
    const QString key = QString::number(e.pt) + (e.bold ? u'b' : u'r') + u'|' + e.text;
    auto it = widths.constFind(key);
    if (it == widths.constEnd())
        it = widths.insert(key, textWidth(e.text, e.pt, e.bold));
    return *it > e.rect.width() ? e.pt * e.rect.width() / *it : e.pt;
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

} // namespace

Document Report::layout()
{
    Document doc;
    doc.title = title;
    doc.orientation = orientation;
    const QSizeF paper = doc.paper();
    const double bottom = paper.height() - margins.bottom();
    double y = 0;
    double firstY = 0;                 // where the bands start under the page header
    Widths widths;

    auto newPage = [&] {
        doc.pages.append(Page());
        doc.pages.last().orientation = orientation;
        y = margins.top();
        if (header.height > 0) {
            if (header.beforePrint)
                header.beforePrint();
            place(header, doc.pages.last(), margins.left(), y, widths);
            y += header.height;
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
            place(detail, doc.pages.last(), margins.left(), y, widths);
            y += detail.height;
        }
    }
    m_row = -1;

    if (summary.height > 0) {
        if (summary.beforePrint)
            summary.beforePrint();
        if (!fits(summary))
            newPage();
        place(summary, doc.pages.last(), margins.left(), y, widths);
        y += summary.height;
    }
    // Only now is the number of pages known.
    const qsizetype paginas = doc.pages.size();
    for (qsizetype p = 0; p < paginas; ++p)
        for (Text& t : doc.pages[p].texts)
            if (t.paginacao)
                t.text = t.text.arg(p + 1).arg(paginas);
    return doc;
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

// Shaped one-line texts by font and text: reports repeat the same figures thousands of times.
struct Shaped {
    QList<QGlyphRun> runs;
    double width = 0;
    double ascent = 0;
};
using ShapeCache = QHash<QString, Shaped>;

const Shaped& shape(ShapeCache& cache, const QString& text, const QFont& font, QPaintDevice* device)
{
    const QString key = QString::number(font.pointSizeF()) + (font.bold() ? u'b' : u'r') + (font.italic() ? u'i' : u'r')
                        + u'|' + text;
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e9);
    layout.endLayout();
    Shaped s;
    s.runs = layout.glyphRuns();
    s.width = line.naturalTextWidth();
    s.ascent = line.ascent();
    return *cache.insert(key, s);
}

void paintPage(QPainter& p, const Page& page, double dpmm, ShapeCache& cache)
{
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
    double fontPt = -1;
    bool fontBold = false, fontItalic = false;
    std::optional<QFontMetricsF> fm;
    for (const Text& t : page.texts) {
        if (t.text.isEmpty())
            continue;
        if (t.pt != fontPt || t.bold != fontBold || t.italic != fontItalic) {
            fontPt = t.pt;
            fontBold = t.bold;
            fontItalic = t.italic;
            p.setFont(arial(t.pt, t.bold, t.italic));
            fm.emplace(p.font(), p.device());
        }
        const QRectF box = mm(t.box);
        const int flags = int(t.align) | Qt::TextDontClip;
        if (t.rotation == 0 && !t.text.contains(u'\n')) {
            // One line: placed from the metrics, much cheaper than a rectangle layout
            // on reports of thousands of lines.
            const Shaped& sh = shape(cache, t.text, p.font(), p.device());
            const double w = sh.width;
            double x = box.left();
            if (t.align & Qt::AlignRight)
                x = box.right() - w;
            else if (t.align & Qt::AlignHCenter)
                x = box.center().x() - w / 2;
            double y = box.center().y() + (fm->ascent() - fm->descent()) / 2;
            if (t.align & Qt::AlignTop)
                y = box.top() + fm->ascent();
            else if (t.align & Qt::AlignBottom)
                y = box.bottom() - fm->descent();
            for (const QGlyphRun& run : sh.runs)
                p.drawGlyphRun(QPointF(x, y - sh.ascent), run);
            continue;
        }
        if (t.rotation == 0) {
            p.drawText(box, flags, t.text);
            continue;
        }
        p.save();
        p.translate(box.center());
        p.rotate(-t.rotation);         // Qt turns clockwise
        p.drawText(QRectF(-box.height() / 2, -box.width() / 2, box.height(), box.width()), flags, t.text);
        p.restore();
    }
}

} // namespace

QPageLayout pageLayout(QPageLayout::Orientation orientation)
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void render(const Document& doc, QPagedPaintDevice& device, int first, int last)
{
    if (last < 0 || last >= doc.pages.size())
        last = int(doc.pages.size()) - 1;
    QPainter p;
    if (!p.begin(&device))
        throw std::runtime_error("não foi possível iniciar a impressão");
    const double dpmm = device.logicalDpiX() / 25.4;
    ShapeCache cache;
    // A PDF takes each page in its own orientation (a new layout applies from the next page
    // on); a printer keeps its paper, so a page of the other orientation is turned onto it,
    // its top along the paper's left edge.
    auto* pdf = dynamic_cast<QPdfWriter*>(&device);
    for (int i = first; i <= last; ++i) {
        const Page& page = doc.pages[i];
        if (i > first) {
            if (pdf && page.orientation != device.pageLayout().orientation())
                pdf->setPageLayout(pageLayout(page.orientation));
            device.newPage();
        }
        if (page.orientation == device.pageLayout().orientation()) {
            paintPage(p, page, dpmm, cache);
            continue;
        }
        p.save();
        p.translate(0, device.height());
        p.rotate(-90);
        paintPage(p, page, dpmm, cache);
        p.restore();
    }
    p.end();
}


bool writePdf(const Document& doc, const QString& path, QString* error)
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
    if (target.exists() && (target.isDir() || !target.isWritable()))
        return fail(QStringLiteral("não é possível gravar em %1").arg(QDir::toNativeSeparators(target.filePath())));

    QTemporaryFile tmp(dir.filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!tmp.open())
        return fail(QStringLiteral("não é possível gravar na pasta %1").arg(QDir::toNativeSeparators(dir.path())));
    {
        QPdfWriter writer(&tmp);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("QDX 12721"));
        writer.setResolution(1200);
        writer.setPageLayout(pageLayout(doc.pages.isEmpty() ? doc.orientation : doc.pages[0].orientation));
        try {
            render(doc, writer);
        } catch (const std::exception& e) {
            return fail(QString::fromUtf8(e.what()));
        }
    }
    if (!tmp.flush() || tmp.error() != QFileDevice::NoError)
        return fail(QStringLiteral("erro ao gravar %1: %2").arg(QDir::toNativeSeparators(path), tmp.errorString()));
    tmp.close();
    QFile::remove(path);
    if (!tmp.rename(path))
        return fail(QStringLiteral("não é possível gravar %1: %2").arg(QDir::toNativeSeparators(path), tmp.errorString()));
    tmp.setAutoRemove(false);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

void print(const Document& doc, QPrinter* printer)
{
    printer->setFullPage(true);
    printer->setPageLayout(pageLayout(doc.pages.isEmpty() ? doc.orientation : doc.pages[0].orientation));
    render(doc, *printer);
}

double textWidth(const QString& text, double pt, bool bold)
{
    // Measured at a large pixel size so hinting does not matter, then scaled to the point size.
    static constexpr int Px = 1000;
    auto metrics = [](bool negrito) {
        QFont f(QStringLiteral("Arial"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(Px);
        f.setBold(negrito);
        return QFontMetricsF(f);
    };
    static const QFontMetricsF regular = metrics(false), negrito = metrics(true);
    return (bold ? negrito : regular).horizontalAdvance(text) / Px * (pt * 25.4 / 72.0);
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
