#pragma once
// A date field with the mask "dd/mm/aaaa". A typed text that is not a date becomes
// today's date when the field loses the focus; an empty field holds no date.

#include <QDate>
#include <QLineEdit>

class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    QDate date() const;           // null when empty
    void setDate(const QDate& d); // null empties the field
    bool isBlank() const;

protected:
    void focusOutEvent(QFocusEvent* e) override;
};
