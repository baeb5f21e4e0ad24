#pragma once
// Painting laid-out pages: PDF files (QPdfWriter) and the printer, through one painter.
//
// A report of thousands of lines is written fast by three tricks, all in escritorpdf.cpp:
// - the glyphs of consecutive one-line texts of one font go out as one glyph run, taken from
//   what the text layout gives for each pair of characters (Glyphs, below);
// - a Report's pages are painted on a thread of their own while the next ones are laid out;
// - the pages are compressed at zlib level 3 rather than QPdfWriter's 6 (Qt has no setting
//   for it: the file replaces zlib's deflateInit_ for the process, and that replacement keeps
//   the default level except on a thread painting fast).
// Pintura::Simples, or QDX_PDF_SIMPLES=1 in the environment, paints with none of them: every
// text through QPainter::drawText, every rule as given, one thread, Qt's own compression.
// The two give the same text in the same places; the simple one is the reference when a
// fast page looks wrong, and the measure of what the tricks are worth (bench/reports).
//
// A document marked pdfa is written as PDF/A-1b through Qt's own support: fonts embedded (as
// in every file), the sRGB output intent, XMP metadata with its title, author and date; the
// watermark, the only transparent thing painted, is then opaque and under the sheet's lines.

#include "report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPageLayout>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QVarLengthArray>
#include <unordered_map>

class QPagedPaintDevice;
class QPainter;
class QPaintDevice;
class QPrinter;

namespace rpt {

enum class Pintura { Rapida, Simples };
// Simples when the environment has QDX_PDF_SIMPLES=1 (read at each call), else Rapida.
Pintura pinturaPadrao();

// A4 with no margins: the bands are placed from the paper's edge.
QPageLayout pageLayout(QPageLayout::Orientation orientation);
// Paints the document on the device; pages first..last (0-based, inclusive; -1 = last).
void render(const Document& doc, QPagedPaintDevice& device, int first = 0, int last = -1,
            Pintura pintura = pinturaPadrao());
// Writes a PDF through a temporary file in the target folder, renamed at the end, so a
// failure leaves no partial file. False with the reason in error.
bool writePdf(const Document& doc, const QString& path, QString* error = nullptr, Pintura pintura = pinturaPadrao());
// Pages made while they are written: the function hands each to the sink when complete.
using PageStream = std::function<void(const PageSink& sink)>;
// The same for pages made while they are written, in memory that does not grow with them:
// the document gives the title, the first page's orientation and the watermark (its own
// pages are not read). Errors of the stream (fb::Error of a report's hooks) reach the
// caller, no file left behind.
bool writePdf(const Document& doc, const PageStream& pages, const QString& path, QString* error = nullptr,
              Pintura pintura = pinturaPadrao());
// A report laid out while it is written.
bool writePdf(Report& report, const QString& path, QString* error = nullptr, Pintura pintura = pinturaPadrao());
void print(const Document& doc, QPrinter* printer, Pintura pintura = pinturaPadrao());

// The glyphs of one-line texts in one font on one device, gathered into one run drawn at
// once: a run per text costs a PDF more than its glyphs.
// A text's glyphs come from what the text layout gives for each pair of its characters (their
// glyphs and the step from the first to the second, kerning included), so a report's figures,
// new strings on every line but made of a dozen characters, are not laid out one by one.
// A single character, a text ending in a blank, or one with a pair that is not two glyphs of
// this font (a ligature, a mark, a character from another font) is laid out whole.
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
        QList<QGlyphRun> runs; // placed from the line's top-left corner
        double width = 0;
        double ascent = 0;
    };
    struct Pair {
        bool simple = false;
        quint32 first = 0, second = 0; // glyphs
        double firstX = 0;             // where the first glyph starts
        double step = 0;               // from the first glyph to the second
        double lastAdvance = 0;        // the second's advance when it ends a text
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
    QList<quint32> m_glyphs; // the run
    QList<QPointF> m_positions;
};

} // namespace rpt
