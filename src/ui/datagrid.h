#pragma once
// A read-only grid over rows that keep a current row (a database query, for one), with a
// footer row of sums under its columns. The grid and the rows share the current row:
// selecting a row moves it and rows that scroll move the selection. Footers are
// recomputed whenever the rows open or close: the column added over the loaded rows, or
// the totals the grid's owner supplies (a table's weighted totals, read from the
// database). Tab leaves the grid for the next control; the arrows move between rows and
// cells.

#include "fontedelinhas.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QTableView;
class QLabel;
class FooterBar;

struct GridColumn {
    enum Footer { NoFooter, Sum };
    QString name;  // e.g. "gridQ2COLUNA20"
    QString field; // the rows' column
    QString heading;
    QString format; // display pattern of the formatter; empty shows the text as is
    bool hidden = false;
    int alignment = 0; // 0: numbers right, text left
    Footer footer = NoFooter;
    QString footerFormat; // the footer's pattern when not the column's
    QString tooltip;      // shown over the heading

    // The pattern the footer shows its sum in.
    QString footerPattern() const { return footerFormat.isEmpty() ? format : footerFormat; }

    // The columns of the workbench's grids, named after their grid and field ("gridQ2" +
    // "COLUNA20"): a text or bound value, a hidden key, a value with the sum in its footer.
    static GridColumn texto(const QString& grade, const QString& campo, const QString& titulo,
                            const QString& formato = QString());
    static GridColumn oculta(const QString& grade, const QString& campo);
    static GridColumn soma(const QString& grade, const QString& campo, const QString& titulo, const QString& formato,
                           const QString& formatoRodape);
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The footers' values by field; nothing leaves the footers blank.
    using Totais = std::function<std::optional<QHash<QString, QVariant>>()>;

    explicit GridModel(QObject* parent = nullptr);
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    void setLinhas(FonteDeLinhas* linhas);
    FonteDeLinhas* linhas() const { return m_linhas; }
    // The totals of the footers, in place of adding the loaded rows.
    void setTotais(Totais totais);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // The raw value of a cell (null when the rows lack the field).
    QVariant rawValue(int row, int column) const;
    // The footer of a column as the grid shows it ("" for columns without footer).
    QString footerText(int column) const;
    // The value behind that text (null for columns without footer).
    QVariant footerValue(int column) const { return m_footerValues.value(column); }
    void recomputeFooters();

signals:
    void footersChanged();

private:
    void refresh();
    QList<GridColumn> m_columns;
    QList<int> m_fieldIndex;     // the rows' column of each grid column, -1 when missing
    QVariantList m_footerValues; // shown in each column's footerPattern()
    QPointer<FonteDeLinhas> m_linhas;
    Totais m_totais;
    QList<QMetaObject::Connection> m_connections;
};

class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setColumns(const QList<GridColumn>& columns);
    void setLinhas(FonteDeLinhas* linhas);
    FonteDeLinhas* linhas() const { return m_model->linhas(); }
    void setTotais(GridModel::Totais totais) { m_model->setTotais(std::move(totais)); }
    void setEmptyText(const QString& text);
    void setShowFooter(bool on);
    // Footer cells in bold (drawn on the grid's footer style).
    void setFooterBold(bool on);
    // The data module's highlight style (cxStyle1): the selected row, and the footer when
    // asked, in bold navy on light blue.
    void usaEstiloDestaque(bool tambemRodape);
    static inline const QColor DestaqueFundo{158, 190, 245}; // 552976030
    static inline const QColor DestaqueTexto{0, 64, 128};    // 8404992

    QTableView* view() const { return m_view; }
    GridModel* model() const { return m_model; }
    QString footerText(const QString& columnName) const;
    QString cellText(int row, const QString& columnName) const;
    int columnIndex(const QString& columnName) const;
    void recomputeFooters() { m_model->recomputeFooters(); }

signals:
    void clicked();
    void doubleClicked();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void followRows();
    // Columns widen to show their contents whole, as far as the grid's width allows.
    void ajustaColunas();
    GridModel* m_model;
    QTableView* m_view;
    FooterBar* m_footer;
    QLabel* m_empty;
    bool m_syncing = false;
    QVector<int> m_larguras; // the columns' widths as set, before any widening
    bool m_ajustando = false;
    bool m_ajustavel = true; // false once the user sizes a column
};
