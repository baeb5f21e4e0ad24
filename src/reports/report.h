#pragma once
// The report engine: bands measured in millimetres (page header repeated on every page,
// one detail per row, summary), each with a BeforePrint hook. layout() runs the hooks and
// places the bands on pages of primitives; escritorpdf.h paints those pages on any paged
// device (QPrinter for the preview, QPdfWriter for files). A single report, or a set of
// them, goes to a PDF page by page (writePdf of a Report or of a PageStream): no page is kept
// once painted. All text is Arial, black; a draft's watermark alone is grey.

#include "linhasdedados.h"

#include <QHash>
#include <QMarginsF>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace rpt {

inline constexpr double A4Width = 210.0;
inline constexpr double A4Height = 297.0;
// A4 in mm, turned to the orientation.
inline QSizeF a4(QPageLayout::Orientation orientation)
{
    return orientation == QPageLayout::Landscape ? QSizeF(A4Height, A4Width) : QSizeF(A4Width, A4Height);
}

// A text on a page: box in mm from the paper's top-left corner.
struct Text {
    QRectF box;
    QString text;
    double pt = 8;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    int rotation = 0;       // degrees counter-clockwise: 0, 90 (reads upwards) or 270
    QString name;           // the label's component name; empty for fixed texts
    bool paginacao = false; // see Element::paginacao
    bool italic = false;
};

struct Line {
    QPointF from, to; // mm
    double width = 0.2;
};

struct Page {
    QVector<Text> texts;
    QVector<Line> lines;
    QVector<QRectF> boxes; // rectangles, 0.2 mm lines
    // Each page keeps its own: a set of reports mixes portrait and landscape sheets.
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

struct Document {
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QVector<Page> pages;
    // Printed across every page, diagonally and light, on every output (preview, printer,
    // PDF): a draft says so on each sheet ("" for none).
    QString watermark;
    // Who answers for it (see Tfrm_Imprime::autor): named in a PDF/A file's metadata.
    QString author;
    // Written to a PDF file as PDF/A-1b, the archival form a registry may ask for (see
    // escritorpdf.h); the preview and the printer ignore it.
    bool pdfa = false;
    // The preview offers to sign it (the set of a work, for the registry); not a draft's.
    bool assinavel = false;

    QSizeF paper() const; // mm, oriented (the first page's, for a set of reports)
    // Every text of a page, in placing order.
    QStringList texts(int page) const;
    // The texts of the labels with this component name, page by page, in placing order.
    QStringList named(const QString& name) const;
    // The first label with this name on a page (nullptr when none).
    const Text* find(const QString& name, int page = 0) const;
};

// A part of a band: a label (fixed or filled by a hook or from a column), a rule or a frame.
struct Element {
    enum Kind { Label, Rule, Frame };
    Kind kind = Label;
    QString name;
    QRectF rect; // mm from the band's top-left; a rule goes from topLeft to bottomRight
    QString text;
    double pt = 8;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    int rotation = 0;
    // Data-bound label: the row's value of this column in this display format.
    QString field;
    QString format;
    bool visible = true;
    double lineWidth = 0.2;
    // A text wider than its box (less the Folga at each side) is printed smaller to fit it:
    // nothing crosses a rule and nothing is cut (long unit names, large totals, headings).
    bool encolhe = false;
    // The text is a pattern whose %1 becomes the page's number and %2 the number of pages,
    // filled once the whole document is laid out ("Página %1 de %2").
    bool paginacao = false;
    bool italico = false;
};

class Band {
public:
    double height = 0;
    std::function<void()> beforePrint;
    QVector<Element> elements;

    Element& label(const QString& name, const QRectF& rect, const QString& text, double pt,
                   Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false, int rotation = 0);
    Element& field(const QString& column, const QRectF& rect, const QString& format, double pt,
                   Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter);
    void hline(double x1, double x2, double y, double width = 0.2);
    void vline(double x, double y1, double y2, double width = 0.2);
    void frame(const QRectF& r);

    // The label with this component name (throws std::logic_error when there is none).
    Element& operator[](const QString& name);
    void setText(const QString& name, const QString& text) { (*this)[name].text = text; }

private:
    void rule(const QPointF& from, const QPointF& to, double width);

    QHash<QString, int> m_index;
};

// Receives each page as soon as it is laid out.
using PageSink = std::function<void(Page&&)>;

class Report {
public:
    QString title;
    QString author; // as Document's, for the PDF file
    bool pdfa = false;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{6.35, 6.35, 6.35, 8.0}; // left, top, right, bottom (mm)
    // Kept clear at the foot of the last page, from the paper's edge (mm; 0 for none): the last
    // sheet of what is to be signed leaves the signatures' blocks room. The detail line or
    // summary that would reach into it goes, with what follows it, to a page of its own.
    double rodapeLivre = 0;
    Band header;  // on top of every page
    Band detail;  // once per row of the data
    Band summary; // once, after the last row

    // The rows of the detail band. The report reads them by index and leaves the query's
    // current row alone (it is the user's selection in the workbench).
    const LinhasDeDados* data = nullptr;
    // Without data the detail prints this many times (0 = no detail).
    int rows = 0;

    int row() const { return m_row; } // the row being printed, for the hooks
    // Every page, kept (the preview, tests, a set of reports renumbered together).
    Document layout();
    // Each page handed to the sink as soon as it is complete, its page-number labels filled:
    // when there are such labels, a first pass that runs the hooks but places nothing counts
    // the pages (so the hooks of such a report must not add up across rows).
    void layout(const PageSink& sink);
    // The number of pages, from a pass that runs the hooks but places nothing.
    int pageCount() { return paginate({}); }
    // The document its pages go to, none in it yet: the title, author, form and orientation.
    Document emptyDocument() const;

private:
    // The one layout pass; returns the number of pages. Without a sink it only counts them.
    int paginate(const PageSink& sink);
    bool numbersPages() const;

    int m_row = -1;
};

// Width in mm of a text in Arial at this size (for labels placed right after another).
double textWidth(const QString& text, double pt, bool bold = false);
// What a text keeps clear of its box's sides along its lines (mm): a cell's text never
// touches the cell's rules.
inline constexpr double Folga = 0.5;
// The rectangle (mm) a text covers when painted, placed in its box as the painting places
// it: along its lines their width, across them the ink of their glyphs.
QRectF extent(const Text& text);
// The text in lines no wider than width (mm) at this size: its own line breaks (CR LF, LF or
// CR) kept, each paragraph broken between words, a word wider than a line broken where it
// must. Every character but the blanks at a break is kept, in order.
QStringList wrap(const QString& text, double width, double pt, bool bold = false);

} // namespace rpt
