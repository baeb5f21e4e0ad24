#pragma once
// Rows with a current row that say when they open, close and move: what a grid shows. A
// database query is one (fb::Query); the grid knows nothing else of it.

#include "linhasdedados.h"

#include <QObject>

class FonteDeLinhas : public QObject, public LinhasDeDados {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isOpen() const = 0;
    virtual int currentRow() const = 0;      // -1 when empty or closed
    virtual void setCurrentRow(int row) = 0; // emits afterScroll when it moves

signals:
    void afterOpen();
    void afterClose();
    void afterScroll();
};
