/*
 * Builds glyph runs for one-line texts in one font, taking each text's glyphs from cached per-pair
 * layouts or from a cached layout of the whole text. The constructor lays out a plain text to
 * learn the font's raw font and ascent, and pair() compares later layouts against them. walk()
 * keeps the last text's pairs, so width() then add() on one text splits it once. add() gathers
 * glyphs at device positions until flush() draws them as one run.
 */
#include "glyphs.h"

#include <QPainter>
#include <QTextLayout>

namespace rpt {

namespace {

// Whole layouts kept at most: texts that repeat (headings) are found again, and a report of
// unique names does not make the cache grow with its pages.
constexpr qsizetype MaxWhole = 4096;

// Packs two UTF-16 units into one key, e.g. 'A' (0x41) and 'B' (0x42) give 0x00410042, so each
// ordered pair has its own key.
quint32 key(QChar a, QChar b) { return quint32(a.unicode()) << 16 | b.unicode(); }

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
    // Clearing everything bounds the cache; a reference returned by whole() is only good until the
    // next call, since insertion can also rehash.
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
            // A pair is simple only if its layout used the text's own raw font and line ascent,
            // and put both glyphs on the baseline.
            if (run.rawFont() == m_raw && w.ascent == m_ascent && pos[0].y() == m_ascent && pos[1].y() == m_ascent) {
                pr.simple = true;
                pr.first = run.glyphIndexes()[0];
                pr.second = run.glyphIndexes()[1];
                pr.firstX = pos[0].x();
                pr.step = pos[1].x() - pos[0].x();
                // width() adds this after the final step, so the second glyph's advance ends the
                // text's width.
                pr.lastAdvance = w.width - pos[1].x();   // meaningless after a blank: see walk()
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
    // A trailing blank cannot end a walk because its pair's lastAdvance is not usable (see
    // pair()), so such texts are laid out whole.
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
    // For "123", at starts where '1' starts, the steps of (1,2) and (2,3) bring it to where '3'
    // starts, and (2,3)'s lastAdvance adds the width of '3'.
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
            // The y comes to the baseline, since origin's y is baseline minus m_ascent.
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
        // Flushing first keeps the glyphs added so far painted before this run.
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
    // The positions are already in device coordinates, so the run is drawn from the origin.
    p.drawGlyphRun(QPointF(0, 0), run());
    m_glyphs.clear();
    m_positions.clear();
}

} // namespace rpt
