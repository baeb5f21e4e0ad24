#pragma once
// The glyphs of one-line texts in one font on one device, gathered into one run drawn at
// once: a run per text costs a PDF more than its glyphs.
// A text's glyphs come from what the text layout gives for each pair of its characters (their
// glyphs and the step from the first to the second, kerning included), so a report's figures,
// new strings on every line but made of a dozen characters, are not laid out one by one.
// A single character, a text ending in a blank, or one with a pair that is not two glyphs of
// this font (a ligature, a mark, a character from another font) is laid out whole.

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QVarLengthArray>
#include <unordered_map>

class QPainter;
class QPaintDevice;

namespace rpt {

class Glyphs {
public:
    // font: as resolved for the device (QPainter::font() after setFont).
    Glyphs(const QFont& font, QPaintDevice* device);

    const QFont& font() const { return m_font; }
    const QFontMetricsF& metrics() const { return m_metrics; }

    // The text's width in device units, as the text layout measures it.
    double width(const QString& text);
    // Adds the text's glyphs to the run, its left end at x and its baseline at baseline;
    // glyphs from another font are drawn at once, after the run so far.
    void add(QPainter& p, const QString& text, double x, double baseline);
    // The glyphs added since the last flush, in device coordinates.
    QGlyphRun run() const;
    // Draws them and empties the run.
    void flush(QPainter& p);

private:
    struct Whole {
        QList<QGlyphRun> runs;                 // placed from the line's top-left corner
        double width = 0;
        double ascent = 0;
    };
    struct Pair {
        bool simple = false;
        quint32 first = 0, second = 0;         // glyphs
        double firstX = 0;                     // where the first glyph starts
        double step = 0;                       // from the first glyph to the second
        double lastAdvance = 0;                // the second's advance when it ends a text
    };

    Whole layout(const QString& text) const;
    const Whole& whole(const QString& text);
    const Pair& pair(QChar a, QChar b);
    // The text's pairs in m_walk when every one is simple.
    bool walk(const QString& text);

    QFont m_font;
    QPaintDevice* m_device;
    QFontMetricsF m_metrics;
    QRawFont m_raw;                            // the font's own glyphs, as the layout gives them
    double m_ascent = 0;                       // of a line in this font alone
    std::unordered_map<quint32, Pair> m_pairs; // its elements stay where they are
    QHash<QString, Whole> m_whole;
    QString m_walked;
    bool m_walkedSimple = false;
    QVarLengthArray<const Pair*, 32> m_walk;
    QList<quint32> m_glyphs;                   // the run
    QList<QPointF> m_positions;
};

} // namespace rpt
