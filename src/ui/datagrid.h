#pragma once
// A read-only grid over a read query, with a footer row of sums under its columns.
// The grid and the query share the current row: selecting a row moves the query and a
// query that scrolls moves the selection. Footers are recomputed whenever the query
// opens or closes; a footer hook may replace each row's value before it is added
// (weighting it by the row's quantity, for instance). Tab leaves the grid for the next
// control; the arrows move between rows and cells.

#include "fb.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

class QTableView;
class QLabel;
class FooterBar;

struct GridColumn {
    enum Footer { NoFooter, Sum, SumOfField };
    QString name;            // e.g. "gridQ2COLUNA20"
    QString field;           // the query's column
    QString heading;
    QString format;          // display pattern of the formatter; empty shows the text as is
    bool hidden = false;
    int alignment = 0;       // 0: numbers right, text left
    Footer footer = NoFooter;
    QString footerField;     // SumOfField: the column whose values are added (tc2 under COLUNA2)
    QString footerFormat;
    QString tooltip;         // shown over the heading
    // Replaces the value the footer would add for a row; not called when unset.
    std::function<QVariant(const fb::Query& q, int row, const QVariant& value)> footerHook;

    // The columns of the workbench's grids, named after their grid and field ("gridQ2" +
    // "COLUNA20"): a text or bound value, a hidden key, a value with the sum in its footer.
    static GridColumn texto(const QString& grade, const QString& campo, const QString& titulo,
                            const QString& formato = QString());
    static GridColumn oculta(const QString& grade, const QString& campo);
    static GridColumn soma(const QString& grade, const QString& campo, const QString& titulo, const QString& formato,
                           const QString& formatoRodape);
};

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryModel(QObject* parent = nullptr);
    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    void setQuery(fb::Query* q);
    fb::Query* query() const { return m_query; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // The raw value of a cell (null when the query lacks the field).
    QVariant rawValue(int row, int column) const;
    // The footer of a column as the grid shows it ("" for columns without footer).
    QString footerText(int column) const;
    void recomputeFooters();

signals:
    void footersChanged();

private:
    void refresh();
    QList<GridColumn> m_columns;
    QList<int> m_fieldIndex;     // query column of each grid column, -1 when missing
    QStringList m_footers;
    QPointer<fb::Query> m_query;
    QList<QMetaObject::Connection> m_connections;
};

class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    void setColumns(const QList<GridColumn>& columns);
    void setQuery(fb::Query* q);
    fb::Query* query() const { return m_model->query(); }
    void setEmptyText(const QString& text);
    void setShowFooter(bool on);
    // Footer cells in bold (drawn on the grid's footer style).
    void setFooterBold(bool on);
    // The data module's highlight style (cxStyle1): the selected row, and the footer when
    // asked, in bold navy on light blue.
    void usaEstiloDestaque(bool tambemRodape);
    static inline const QColor DestaqueFundo{158, 190, 245};   // 552976030
    static inline const QColor DestaqueTexto{0, 64, 128};      // 8404992

    QTableView* view() const { return m_view; }
    QueryModel* model() const { return m_model; }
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
    void followQuery();
    // Columns widen to show their contents whole, as far as the grid's width allows.
    void ajustaColunas();
    QueryModel* m_model;
    QTableView* m_view;
    FooterBar* m_footer;
    QLabel* m_empty;
    bool m_syncing = false;
    QVector<int> m_larguras;           // the columns' widths as set, before any widening
    bool m_ajustando = false;
    bool m_ajustavel = true;           // false once the user sizes a column
};
