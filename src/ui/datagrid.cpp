/*
 * GridColumn factories describe columns, and GridModel shows a FonteDeLinhas as a read-only table.
 * The model caches each column's source-field index and footer value, and rebuilds them when the
 * source opens, closes or is replaced. FooterBar paints those footers cell by cell under the
 * header sections. GridView keeps a strip free below its viewport to hold the footer. DataGrid
 * wires the view, model, footer and empty-text label together, keeps the view's current row and
 * the source's current row in step, and widens columns to fill spare room.
 */
#include "datagrid.h"

#include "decimal.h"
#include "formats.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

GridColumn GridColumn::texto(const QString& grade, const QString& campo, const QString& titulo, const QString& formato)
{
    GridColumn c;
    // The name is the grid prefix followed by the field: grade "grd" and campo "VALOR" give
    // "grdVALOR". DataGrid::columnIndex looks columns up by this name.
    c.name = grade + campo;
    c.field = campo;
    c.heading = titulo;
    c.format = formato;
    return c;
}

GridColumn GridColumn::oculta(const QString& grade, const QString& campo)
{
    // A hidden column uses the field itself as its heading.
    GridColumn c = texto(grade, campo, campo);
    c.hidden = true;
    return c;
}

GridColumn GridColumn::soma(const QString& grade, const QString& campo, const QString& titulo, const QString& formato,
                            const QString& formatoRodape)
{
    GridColumn c = texto(grade, campo, titulo, formato);
    c.footer = Sum;
    c.footerFormat = formatoRodape;
    return c;
}

// ---------------------------------------------------------------- model

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setColumns(const QList<GridColumn>& columns)
{
    // The reset wraps refresh, so the field indexes are rebuilt before the view asks for data
    // again. Footers are recomputed after the reset because they depend on m_columns.
    beginResetModel();
    m_columns = columns;
    refresh();
    endResetModel();
    recomputeFooters();
}

void GridModel::setTotais(Totais totais)
{
    // Once set, footers come from this function instead of a sum over the rows.
    m_totais = std::move(totais);
    recomputeFooters();
}

void GridModel::setLinhas(FonteDeLinhas* q)
{
    // Dropping the old connections stops the previous source from resetting this model.
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    beginResetModel();
    m_linhas = q;
    refresh();
    endResetModel();
    if (q) {
        // Opening or closing can change both the row count and the field positions, so a full
        // reset is needed.
        const auto reset = [this] {
            beginResetModel();
            refresh();
            endResetModel();
            recomputeFooters();
        };
        m_connections << connect(q, &FonteDeLinhas::afterOpen, this, reset);
        m_connections << connect(q, &FonteDeLinhas::afterClose, this, reset);
        // A scroll only moves the current row, so only the vertical header is repainted to move
        // the ▶ mark. With no rows the range would be 0 to -1, so nothing is emitted.
        m_connections << connect(q, &FonteDeLinhas::afterScroll, this, [this] {
            if (rowCount() > 0)
                emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
        });
    }
    // This also runs with a null source, and then every footer becomes empty.
    recomputeFooters();
}

void GridModel::refresh()
{
    m_fieldIndex.clear();
    for (const GridColumn& c : std::as_const(m_columns))
        m_fieldIndex << (m_linhas && m_linhas->isOpen() ? m_linhas->columnIndex(c.field) : -1);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: any valid parent has no children.
    return parent.isValid() || !m_linhas || !m_linhas->isOpen() ? 0 : m_linhas->rowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::rawValue(int row, int column) const
{
    // value(column, -1) also covers columns past the end of the cache.
    const int f = m_fieldIndex.value(column, -1);
    if (f < 0 || !m_linhas || row < 0 || row >= m_linhas->rowCount())
        return QVariant();
    return m_linhas->valor(row, f);
}

namespace {

bool isNumber(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return v.metaType() == QMetaType::fromType<Decimal>();
    }
}

QString displayOf(const QVariant& v, const QString& format)
{
    // An invalid or null value shows as empty and an explicit format wins. Otherwise Decimal and
    // floating values get two decimals, date-times show only their date, and anything else uses
    // toString.
    if (!v.isValid() || v.isNull())
        return QString();
    if (!format.isEmpty())
        return Fmt::format(v, format);
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return Fmt::formatDecimal(v.value<Decimal>(), 2, true);
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
        return Fmt::formatDouble(v.toDouble(), 2, true);
    if (v.metaType().id() == QMetaType::QDate)
        return Fmt::date(v.toDate());
    if (v.metaType().id() == QMetaType::QDateTime)
        return Fmt::date(v.toDateTime().date());
    return v.toString();
}

} // namespace

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const GridColumn& c = m_columns[index.column()];
    if (role == Qt::DisplayRole) {
        QString text = displayOf(rawValue(index.row(), index.column()), c.format);
        // Carriage returns are removed and line feeds become spaces, so text from several lines
        // stays on one row; word wrap is off.
        return text.replace(u'\r', QString()).replace(u'\n', u' ');
    }
    if (role == Qt::TextAlignmentRole) {
        // An alignment of 0 means automatic: numbers go right, everything else goes left, both
        // centred vertically. An empty cell is not a number, so it goes left.
        if (c.alignment)
            return c.alignment;
        return int((isNumber(rawValue(index.row(), index.column())) ? Qt::AlignRight : Qt::AlignLeft)
                   | Qt::AlignVCenter);
    }
    return QVariant();
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal) {
        if (role == Qt::DisplayRole)
            return m_columns.value(section).heading;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role == Qt::ToolTipRole && !m_columns.value(section).tooltip.isEmpty())
            return m_columns.value(section).tooltip;
        return QVariant();
    }
    // The row indicator: a mark on the current row.
    if (role == Qt::DisplayRole)
        return m_linhas && m_linhas->currentRow() == section ? QStringLiteral("▶") : QString();
    return QVariant();
}

void GridModel::recomputeFooters()
{
    m_footerValues.clear();
    const bool aberta = m_linhas && m_linhas->isOpen();
    // totais is called once per recompute, and only while the source is open. If it returns
    // nullopt, every footer is blanked by the test below.
    const std::optional<QHash<QString, QVariant>> totais = m_totais && aberta ? m_totais() : std::nullopt;
    for (int c = 0; c < m_columns.size(); ++c) {
        const GridColumn& col = m_columns[c];
        if (col.footer == GridColumn::NoFooter || !aberta || (m_totais && !totais)) {
            m_footerValues << QVariant();
            continue;
        }
        QVariant sum;
        if (m_totais) {
            // Totals are keyed by the field name in upper case.
            sum = totais->value(col.field.toUpper());
        } else {
            const int f = m_linhas->columnIndex(col.field);
            Decimal exact;
            double approx = 0.0;
            bool allExact = true;
            // A field missing from the source skips the loop, so the sum stays the default
            // Decimal.
            for (int r = 0; f >= 0 && r < m_linhas->rowCount(); ++r) {
                const QVariant v = m_linhas->valor(r, f);
                if (!v.isValid() || v.isNull())
                    continue;
                if (v.metaType() == QMetaType::fromType<Decimal>())
                    exact += v.value<Decimal>();
                else {
                    allExact = false;
                    approx += v.toDouble();
                }
            }
            // The sum stays a Decimal only when every value was a Decimal. Any other type turns
            // the result into a double: Decimal 1.10 plus double 2.5 gives 3.6 as a double.
            sum = allExact ? QVariant::fromValue(exact) : QVariant(approx + exact.toDouble());
        }
        m_footerValues << sum;
    }
    emit footersChanged();
}

QString GridModel::footerText(int column) const
{
    // An out-of-range column, such as -1 from DataGrid::columnIndex, gives an empty text.
    if (column < 0 || column >= m_columns.size())
        return QString();
    return Fmt::format(m_footerValues.value(column), m_columns[column].footerPattern());
}

// ---------------------------------------------------------------- footer

class FooterBar : public QWidget {
public:
    FooterBar(QTableView* view, GridModel* model, QWidget* parent) : QWidget(parent), m_view(view), m_model(model)
    {
        setAutoFillBackground(true);
    }
    // The width is 0 because GridView sets the footer's geometry itself; only the height matters.
    QSize sizeHint() const override { return QSize(0, fontMetrics().height() + 8); }
    bool bold = false;
    QColor fundo; // invalid: the palette's button colour

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), fundo.isValid() ? fundo : palette().color(QPalette::Button));
        QFont f = font();
        f.setBold(bold);
        p.setFont(f);
        p.setPen(Qt::black);
        const QHeaderView* h = m_view->horizontalHeader();
        // Cells are shifted right by the vertical header's width and follow
        // sectionViewportPosition, so they stay under their header sections while scrolling. This
        // is why a scroll-bar change repaints the footer.
        const int x0 = m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0;
        for (int c = 0; c < m_model->columnCount(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            const QRect cell(x0 + h->sectionViewportPosition(c), 0, h->sectionSize(c), height());
            p.setPen(palette().color(QPalette::Mid));
            // Each cell gets a border in the Mid colour, then right-aligned text with 3 px of
            // padding on the left and 4 px on the right.
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            p.setPen(Qt::black);
            p.drawText(cell.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, m_model->footerText(c));
        }
    }

private:
    QTableView* m_view;
    GridModel* m_model;
};

// ---------------------------------------------------------------- grid

// The footer sits inside the view, under the last row and above the horizontal scroll
// bar, in a strip the view leaves free below its viewport.
class GridView : public QTableView {
public:
    using QTableView::QTableView;
    QWidget* footer = nullptr;

    void placeFooter()
    {
        if (!footer)
            return;
        // A hidden footer leaves no bottom margin.
        const int h = footer->isVisibleTo(this) ? footer->sizeHint().height() : 0;
        // setViewportMargins replaces all four margins, so the left and top repeat the room the
        // headers need, and the bottom adds the footer strip.
        setViewportMargins(verticalHeader()->isVisible() ? verticalHeader()->width() : 0,
                           horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0, 0, h);
        const QRect vp = viewport()->geometry();
        // The footer sits just below the viewport and spans the view's inner width.
        footer->setGeometry(frameWidth(), vp.bottom() + 1, width() - 2 * frameWidth(), h);
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QTableView::resizeEvent(e);
        placeFooter();
    }
    void updateGeometries() override
    {
        // The base class sets its own margins here, so the footer strip has to be reserved again
        // afterwards.
        QTableView::updateGeometries();
        placeFooter();
    }
};

DataGrid::DataGrid(QWidget* parent) : QWidget(parent)
{
    m_model = new GridModel(this);
    auto* view = new GridView(this);
    m_view = view;
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control (the arrows walk the cells): from the
    // keyboard alone the buttons under a grid are reachable.
    m_view->setTabKeyNavigation(false);
    m_view->setSortingEnabled(false);
    m_view->setWordWrap(false);
    m_view->horizontalHeader()->setSectionsMovable(false);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font's height plus 6.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->verticalHeader()->setMinimumWidth(18);
    // The viewport filter reports clicks and follows resizes; see eventFilter.
    m_view->viewport()->installEventFilter(this);

    // The footer is a child of the view rather than of the layout, so GridView can place it inside
    // its own frame.
    m_footer = new FooterBar(m_view, m_model, m_view);
    view->footer = m_footer;
    // The empty-text label lies over the viewport; eventFilter resizes it to cover the whole
    // viewport.
    m_empty = new QLabel(m_view->viewport());
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);

    connect(m_model, &GridModel::footersChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, m_footer, qOverload<>(&QWidget::update));
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // After each reset the label shows only when it has text and there are no rows, the
        // current row is synced again, and the columns are widened again.
        m_empty->setVisible(!m_empty->text().isEmpty() && m_model->rowCount() == 0);
        followRows();
        ajustaColunas();
    });
    // Widths set before the first widening are the columns' own; a column sized afterwards
    // by the user stays as the user left it.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // An empty m_larguras means no widening has happened yet, and m_ajustando marks this
        // class's own resizes.
        if (!m_ajustando && !m_larguras.isEmpty())
            m_ajustavel = false;
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // m_syncing keeps followRows' own move of the view from being written back to the
                // source.
                if (!m_syncing && current.isValid() && linhas())
                    linhas()->setCurrentRow(current.row());
            });
}

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    m_model->setColumns(columns);
    m_larguras.clear();
    m_ajustavel = true;
    for (int c = 0; c < columns.size(); ++c) {
        m_view->setColumnHidden(c, columns[c].hidden);
        // The starting width is the heading plus 24, but at least 120 for unformatted columns and
        // 90 for formatted ones. A heading 50 px wide gives 74, so the column starts at 120 or 90.
        const int w = m_view->fontMetrics().horizontalAdvance(columns[c].heading) + 24;
        m_view->setColumnWidth(c, qMax(w, columns[c].format.isEmpty() ? 120 : 90));
    }
}

void DataGrid::ajustaColunas()
{
    const int n = m_model->columnCount();
    // Nothing is done after the user has resized a column, during this method's own resizes, with
    // no columns, or while the view is hidden.
    if (!m_ajustavel || m_ajustando || n == 0 || !m_view->isVisible())
        return;
    // The base widths are captured once per column set. Later calls widen from these, not from the
    // already widened widths, so repeated resizes never add up.
    if (m_larguras.size() != n) {
        m_larguras.clear();
        for (int c = 0; c < n; ++c)
            m_larguras << m_view->columnWidth(c);
    }
    // The room left by the columns' own widths is shared in proportion to what each lacks.
    const QAbstractItemView* view = m_view;
    std::vector<int> falta(static_cast<std::size_t>(n), 0);
    qint64 ocupado = 0, faltando = 0;
    for (int c = 0; c < n; ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        ocupado += m_larguras[c];
        const int conteudo = std::max(view->sizeHintForColumn(c), m_view->horizontalHeader()->sectionSizeHint(c));
        falta[c] = std::max(0, conteudo - m_larguras[c]);
        faltando += falta[c];
    }
    const qint64 sobra = std::max<qint64>(0, m_view->viewport()->width() - ocupado);
    // The flag tells the sectionResized handler that these resizes are not the user's.
    m_ajustando = true;
    for (int c = 0; c < n; ++c)
        if (!m_view->isColumnHidden(c))
            m_view->setColumnWidth(c, m_larguras[c] + int(faltando <= sobra ? falta[c] : falta[c] * sobra / faltando));
    m_ajustando = false;
}

void DataGrid::setLinhas(FonteDeLinhas* q)
{
    // Only this grid's own afterScroll link is cut here; the model manages its own connections.
    if (linhas())
        disconnect(linhas(), &FonteDeLinhas::afterScroll, this, nullptr);
    m_model->setLinhas(q);
    if (q)
        connect(q, &FonteDeLinhas::afterScroll, this, &DataGrid::followRows);
    // The view jumps to the new source's current row at once.
    followRows();
}

void DataGrid::followRows()
{
    const FonteDeLinhas* q = linhas();
    // Nothing happens without a source, or when the current row lies outside the model's rows,
    // such as -1.
    if (!q || q->currentRow() < 0 || q->currentRow() >= m_model->rowCount())
        return;
    int firstVisible = 0;
    // The current index is placed on the first visible column, so it never lands on a hidden one.
    while (firstVisible < m_model->columnCount() && m_view->isColumnHidden(firstVisible))
        ++firstVisible;
    m_syncing = true;
    const QModelIndex idx = m_model->index(q->currentRow(), firstVisible);
    m_view->setCurrentIndex(idx);
    m_view->scrollTo(idx);
    m_syncing = false;
}

void DataGrid::setEmptyText(const QString& text)
{
    m_empty->setText(text);
    m_empty->setVisible(!text.isEmpty() && m_model->rowCount() == 0);
}

void DataGrid::setShowFooter(bool on)
{
    m_footer->setVisible(on);
    // The viewport margins depend on whether the footer is visible, so the footer is placed again.
    static_cast<GridView*>(m_view)->placeFooter();
}

void DataGrid::setFooterBold(bool on)
{
    m_footer->bold = on;
    m_footer->update();
}

void DataGrid::usaEstiloDestaque(bool tambemRodape)
{
    QPalette p = m_view->palette();
    p.setColor(QPalette::Highlight, DestaqueFundo);
    p.setColor(QPalette::HighlightedText, DestaqueTexto);
    m_view->setPalette(p);
    // Selected rows also turn bold.
    m_view->setStyleSheet(QStringLiteral("QTableView::item:selected { font-weight: bold; }"));
    // The footer takes the highlight background only when asked; otherwise it keeps the background
    // it had.
    if (tambemRodape)
        m_footer->fundo = DestaqueFundo;
    m_footer->update();
}

int DataGrid::columnIndex(const QString& columnName) const
{
    const auto& cols = m_model->columns();
    // Columns are matched by their full name (grid prefix plus field); -1 makes footerText and
    // cellText return empty.
    for (int c = 0; c < cols.size(); ++c)
        if (cols[c].name == columnName)
            return c;
    return -1;
}

QString DataGrid::footerText(const QString& columnName) const
{
    return m_model->footerText(columnIndex(columnName));
}

QString DataGrid::cellText(int row, const QString& columnName) const
{
    return m_model->data(m_model->index(row, columnIndex(columnName)), Qt::DisplayRole).toString();
}

bool DataGrid::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_view->viewport()) {
        // A double click is followed by its own release, so clicked is emitted with it as well.
        if (e->type() == QEvent::MouseButtonDblClick)
            emit doubleClicked();
        else if (e->type() == QEvent::MouseButtonRelease)
            emit clicked();
        else if (e->type() == QEvent::Resize) {
            m_empty->setGeometry(m_view->viewport()->rect());
            ajustaColunas();
        }
    }
    // The events are passed on and never consumed.
    return QWidget::eventFilter(o, e);
}
