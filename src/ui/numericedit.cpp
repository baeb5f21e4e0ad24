#include "numericedit.h"

#include "formats.h"
#include "messages.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <algorithm>

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Typed and pasted text counts at once, not only when the field is left.
    connect(this, &QLineEdit::textEdited, this, &NumericEdit::commitText);
    updateValidator();
    showDisplay();
}

void NumericEdit::setDisplayFormat(const QString& pattern)
{
    m_format = pattern;
    const qsizetype dot = pattern.indexOf(u'.');
    m_decimals = dot < 0 ? 0 : int(pattern.size() - dot - 1);
    if (pattern.startsWith(u'%'))
        m_decimals = pattern.section(u'.', 1).left(1).toInt();
    updateValidator();
    showDisplay();
}

void NumericEdit::setMaxDigits(int digits)
{
    m_maxDigits = digits > 0 ? std::min(digits, MaxDigits) : MaxDigits;
}

QString NumericEdit::maiorValor() const
{
    const QString nines = QString(m_maxDigits, u'9') + (m_decimals > 0 ? u'.' + QString(m_decimals, u'9') : QString());
    if (m_decimals > Decimal::Scale)
        return Fmt::format(nines.toDouble(), m_format).trimmed();
    return Fmt::format(QVariant::fromValue(Decimal::fromPlainText(nines).value_or(Decimal{})), m_format).trimmed();
}

void NumericEdit::updateValidator()
{
    // The shape of a number only; its size is checked as it is typed (commitText).
    // Dots may group thousands while typing ("1.234,56").
    const QString fraction = m_decimals > 0 ? QStringLiteral("(,\\d*)?") : QString();
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^-?[\\d.]*") + fraction + QStringLiteral("$")), this));
}

bool NumericEdit::dentroDoLimite(const QString& typed) const
{
    QString inteiro = typed.section(u',', 0, 0);
    inteiro.remove(u'-').remove(u'.');
    qsizetype zeros = 0;
    while (zeros < inteiro.size() && inteiro[zeros] == u'0')
        ++zeros;
    return inteiro.size() - zeros <= m_maxDigits;
}

Decimal NumericEdit::value() const
{
    return m_exact ? m_value : Decimal::fromDouble(m_double);
}

void NumericEdit::setValue(Decimal v)
{
    m_exact = true;
    m_value = v;
    showDisplay();
}

void NumericEdit::setDoubleValue(double v)
{
    m_exact = false;
    m_double = v;
    showDisplay();
}

void NumericEdit::setVariant(const QVariant& v)
{
    if (v.isValid() && !v.isNull() && (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float))
        setDoubleValue(v.toDouble());
    else
        setValue(decimalOf(v));
}

QString NumericEdit::textoFormatado() const
{
    return (m_exact ? Fmt::format(QVariant::fromValue(m_value), m_format) : Fmt::format(m_double, m_format)).trimmed();
}

void NumericEdit::showDisplay()
{
    // What is shown is the value as it stands: leaving the field untouched changes nothing.
    setText(textoFormatado());
    m_aceito = text();
}

void NumericEdit::commitText()
{
    // The text as loaded or last accepted already is the value: only a change is read and
    // checked, so a stored value beyond the field's limit is neither refused nor rounded
    // when the user merely passes through the field.
    if (text() == m_aceito)
        return;
    const QString t = text().trimmed();
    if (t.isEmpty() || t == u"-") {
        m_exact = true;
        m_value = Decimal{};
        m_aceito = text();
        return;
    }
    // A lone dot that groups nothing ("10.5") is the decimal point the user meant; other
    // dots group thousands, also where editing the shown value left them ("1.2345,60").
    QString typed = t;
    if (!Fmt::parseDecimal(typed)) {
        if (typed.count(u'.') == 1 && !typed.contains(u','))
            typed.replace(u'.', u',');
        else
            typed.remove(u'.');
    }
    // Back to the last value that fits, and the user told why.
    if (m_maxChars > 0 && t.size() > m_maxChars) {
        setText(m_aceito);
        Messages::alerta(this,
                         QStringLiteral("Valor acima do limite deste campo: no máximo %1 caracteres.").arg(m_maxChars));
        return;
    }
    if (!dentroDoLimite(typed)) {
        setText(m_aceito);
        Messages::alerta(
            this, QStringLiteral("Valor acima do limite deste campo: o maior valor aceito é %1.").arg(maiorValor()));
        return;
    }
    m_aceito = text();
    // A coefficient keeps every digit typed, whatever the field was loaded from (a null or
    // an exact value would otherwise round it to four decimals).
    if (m_decimals > Decimal::Scale) {
        if (const auto d = Fmt::parseDouble(typed)) {
            m_exact = false;
            m_double = *d;
        }
    } else if (const auto d = Fmt::parseDecimal(typed)) {
        m_exact = true;
        m_value = *d;
    }
}

void NumericEdit::focusOutEvent(QFocusEvent* e)
{
    // What was typed, in the display format.
    commitText();
    showDisplay();
    QLineEdit::focusOutEvent(e);
}

void NumericEdit::keyPressEvent(QKeyEvent* e)
{
    const QString t = e->text();
    if (t.size() == 1 && m_discarded.contains(t[0]))
        return;
    // The keypad's decimal key types the decimal separator.
    if (t == u"." && (e->modifiers() & Qt::KeypadModifier) && m_decimals > 0) {
        insert(QStringLiteral(","));
        return;
    }
    QLineEdit::keyPressEvent(e);
}
