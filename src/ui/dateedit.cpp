/*
 * A masked line edit that converts "dd/mm/yyyy" text to and from QDate. The empty mask means no
 * date, and an unparseable date reads as, and becomes, today.
 */
#include "dateedit.h"

#include "formats.h"

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
}

bool DateEdit::isBlank() const
{
    QString digits = text();
    digits.remove(u'/').remove(u'_').remove(u' ');
    return digits.isEmpty();
}

QDate DateEdit::date() const
{
    if (isBlank())
        return QDate();
    return Fmt::parseDate(text()).value_or(QDate::currentDate());
}

void DateEdit::setDate(const QDate& d)
{
    if (d.isValid())
        setText(Fmt::date(d));
    else
        clear();
}

void DateEdit::focusOutEvent(QFocusEvent* e)
{
    // Only non-blank text that fails to parse is rewritten, so an emptied field stays empty.
    if (!isBlank() && !Fmt::parseDate(text()))
        setDate(QDate::currentDate());
    QLineEdit::focusOutEvent(e);
}
