#pragma once
// Rows read by position and column: what a report's detail band needs of its data. A
// database query is one (fb::Query); the report engine knows nothing else of it.

#include <QString>
#include <QVariant>

class LinhasDeDados {
public:
    virtual int rowCount() const = 0;
    // The column's index by name, case-insensitive; -1 when absent.
    virtual int columnIndex(const QString& name) const = 0;
    virtual QVariant valor(int row, int column) const = 0;

protected:
    ~LinhasDeDados() = default;
};
