#pragma once
// A number field: right-aligned, shows its display format ("142,60"), also while it has
// the focus, where that text is edited as it stands. Only digits, dots grouping thousands,
// one ',' and a leading '-' can be typed; a lone dot that groups nothing is read as the
// decimal separator, as is the keypad's decimal key. The value is an exact Decimal.
// A typed value with more integer digits than the field takes is refused with a message
// (the text goes back to what it was), never cut; so is one longer than the field's most
// characters, where it has such a limit.

#include "decimal.h"

#include <QLineEdit>

class NumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericEdit(QWidget* parent = nullptr);

    // Display pattern of the formatter (",0.00", "0.000000", "0"...); decimals follow it.
    void setDisplayFormat(const QString& pattern);
    QString displayFormat() const { return m_format; }
    int decimals() const { return m_decimals; }
    // Most digits before the decimal separator; what a NUMERIC(18,4) column stores and
    // reads back (MaxDigits) when not set or 0.
    static constexpr int MaxDigits = 14;
    void setMaxDigits(int digits);
    int maxDigits() const { return m_maxDigits; }
    // Most characters typed ("0,123456" is 8); 0: no limit but the digits'.
    void setMaxChars(int chars) { m_maxChars = chars; }
    int maxChars() const { return m_maxChars; }
    // The largest value the field takes, as shown ("999.999,99").
    QString maiorValor() const;
    // Characters swallowed when typed (a tax number ignores "." and ",").
    void setDiscardedChars(const QString& chars) { m_discarded = chars; }

    Decimal value() const;
    double doubleValue() const { return m_exact ? m_value.toDouble() : m_double; }
    void setValue(Decimal v);
    // Coefficients keep more decimals than a Decimal: they are held as double.
    void setDoubleValue(double v);
    // Null shows as zero; Decimal, double, integers and text as their number.
    void setVariant(const QVariant& v);
    void clearValue() { setValue(Decimal{}); }

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void commitText();
    bool dentroDoLimite(const QString& typed) const;
    QString textoFormatado() const;
    void showDisplay();
    void updateValidator();
    QString m_format = QStringLiteral(",0.00");
    QString m_discarded;
    int m_decimals = 2;
    int m_maxDigits = MaxDigits;
    int m_maxChars = 0;
    QString m_aceito;    // the text as last accepted while typing
    bool m_exact = true; // value held as Decimal (else as double)
    Decimal m_value;
    double m_double = 0.0;
};
