#include "report.h"

#include "fb.h"
#include "formats.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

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

Element& Band::label(const QString& name, const QRectF& rect, const QString& text, double pt, Qt::Alignment align,
                     bool bold, int rotation)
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

void Band::hline(double x1, double x2, double y, double width)
{
    rule({x1, y}, {x2, y}, width);
}

void Band::vline(double x, double y1, double y2, double width)
{
    rule({x, y1}, {x, y2}, width);
}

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
            page.texts.append(
                Text{r, e.text, fittedPt(e, widths), e.bold, e.align, e.rotation, e.name, e.paginacao, e.italico});
            break;
        case Element::Rule: page.lines.append(Line{r.topLeft(), r.bottomRight(), e.lineWidth}); break;
        case Element::Frame: page.boxes.append(r); break;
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

int Report::paginate(const PageSink& sink)
{
    const bool counting = !sink;
    const double bottom = a4(orientation).height() - margins.bottom();
    double y = 0;
    double firstY = 0; // where the bands start under the page header
    Widths widths;
    Page page;
    int pages = 0;
    // The first band of this page that reaches into the foot kept clear, and where its
    // primitives begin: should this page be the last, it and what follows move to a new one.
    const double livre = rodapeLivre > 0 ? a4(orientation).height() - rodapeLivre : bottom;
    struct Invasao {
        double y = -1; // none yet
        qsizetype texts = 0, lines = 0, boxes = 0;
    } invasao;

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
        invasao = {};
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
    auto marca = [&](const Band& b) {
        if (invasao.y < 0 && y > firstY + 1e-6 && y + b.height > livre + 1e-6)
            invasao = {y, page.texts.size(), page.lines.size(), page.boxes.size()};
    };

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
                detail.elements[e].text = textOf(data->valor(r, c), detail.elements[e].format);
            if (detail.beforePrint)
                detail.beforePrint();
            if (!fits(detail))
                newPage();
            marca(detail);
            put(detail);
        }
    }
    m_row = -1;

    if (summary.height > 0) {
        if (summary.beforePrint)
            summary.beforePrint();
        if (!fits(summary))
            newPage();
        marca(summary);
        put(summary);
    }
    if (invasao.y >= 0) {
        // The last page reaches into the foot kept clear: its bands from the first that does
        // go, as placed, to a new page under its header.
        const Invasao de = invasao;
        Page resto;
        if (!counting) {
            resto.texts = page.texts.mid(de.texts);
            resto.lines = page.lines.mid(de.lines);
            resto.boxes = page.boxes.mid(de.boxes);
            page.texts.resize(de.texts);
            page.lines.resize(de.lines);
            page.boxes.resize(de.boxes);
        }
        newPage();
        if (!counting) {
            const QPointF sobe(0, firstY - de.y);
            for (Text& t : resto.texts) {
                t.box.translate(sobe);
                page.texts.append(std::move(t));
            }
            for (const Line& l : resto.lines)
                page.lines.append(Line{l.from + sobe, l.to + sobe, l.width});
            for (const QRectF& r : resto.boxes)
                page.boxes.append(r.translated(sobe));
        }
    }
    if (!counting)
        sink(std::move(page));
    return pages;
}

Document Report::emptyDocument() const
{
    Document doc;
    doc.title = title;
    doc.author = author;
    doc.pdfa = pdfa;
    doc.orientation = orientation;
    return doc;
}

Document Report::layout()
{
    Document doc = emptyDocument();
    paginate([&doc](Page&& p) { doc.pages.append(std::move(p)); });
    // Only now is the number of pages known.
    const qsizetype paginas = doc.pages.size();
    for (qsizetype p = 0; p < paginas; ++p)
        number(doc.pages[p], p + 1, paginas);
    return doc;
}

void Report::layout(const PageSink& sink)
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

double emMm(double pt)
{
    return pt * 25.4 / 72.0 / Px;
}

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
    const QRectF caixa = girado ? QRectF(0, 0, t.box.height(), t.box.width())
                                : QRectF(0, 0, t.box.width(), t.box.height());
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
