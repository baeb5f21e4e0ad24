/*
 * Turns Decimals, doubles and text into Brazilian-style number strings, and reads typed numbers
 * and dates back. format picks a path by the value's type. Decimal and parseable text go through
 * formatDecimal, which works on the exact raw integer. Other values go through formatDouble, which
 * rounds the double's 15-digit decimal image. Both round half away from zero and hand a plain
 * "1234.56" string to assemble, which adds grouping and sign. Parsing first turns pt_BR text into
 * that plain form with one regular expression, then reuses Decimal's reader.
 */
#include "formats.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Fmt {

void installProcessFormats()
{
    QLocale l(QLocale::Portuguese, QLocale::Brazil);
    l.setNumberOptions(QLocale::DefaultNumberOptions);
    // Only QLocale objects built afterwards with the default constructor pick up these settings.
    QLocale::setDefault(l);
}

namespace {

// Groups the integer digits by thousands.
QString groupThousands(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes before each digit that starts a group of three counted from the right:
        // "1234567" becomes "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            out += ThousandSeparator;
        out += digits[i];
    }
    return out;
}

// digits: absolute value in plain form "1234.5600" or "1234".
QString assemble(bool negative, const QString& plain, bool thousands)
{
    const qsizetype dot = plain.indexOf(u'.');
    QString intPart = dot < 0 ? plain : plain.left(dot);
    const QString frac = dot < 0 ? QString() : plain.mid(dot + 1);
    if (thousands)
        intPart = groupThousands(intPart);
    QString s = frac.isEmpty() ? intPart : intPart + DecimalSeparator + frac;
    // The sign is dropped when every digit is zero, so a negative value that rounds to nothing
    // shows as "0,00" rather than "-0,00".
    bool allZero = true;
    for (QChar c : plain)
        if (c.isDigit() && c != u'0') {
            allZero = false;
            break;
        }
    if (negative && !allZero)
        s.prepend(u'-');
    return s;
}

struct Pattern {
    int decimals = 0;
    bool thousands = false;
    int width = 0;
};

// There are two forms. The first is "%W.Dn" or "%W.Df": decimals default to 2, and 'n' means
// grouping. The second is a picture, where a comma turns on grouping and the characters after '.'
// count the decimals. ",0.00" gives two decimals with grouping, and "%14.2n" also sets width 14. A
// '%' pattern that does not match gives zero decimals and no grouping.
Pattern parsePattern(const QString& p)
{
    Pattern r;
    if (p.startsWith(u'%')) {
        static const QRegularExpression re(QStringLiteral("^%(\\d*)(?:\\.(\\d+))?([nf])$"));
        const auto m = re.match(p);
        if (m.hasMatch()) {
            r.width = m.captured(1).toInt();
            r.decimals = m.captured(2).isEmpty() ? 2 : m.captured(2).toInt();
            r.thousands = m.captured(3) == u"n";
        }
        return r;
    }
    r.thousands = p.contains(u',');
    const qsizetype dot = p.indexOf(u'.');
    if (dot >= 0)
        r.decimals = int(p.size() - dot - 1);
    return r;
}

} // namespace

QString formatDecimal(Decimal value, int decimals, bool thousands)
{
    // Rounds half away from zero, as the database does when it casts a sum to two places.
    const bool negative = value.raw() < 0;
    unsigned long long a = negative ? 0ULL - static_cast<unsigned long long>(value.raw())
                                    : static_cast<unsigned long long>(value.raw());
    if (decimals < Decimal::Scale) {
        unsigned long long step = 1;
        for (int k = decimals; k < Decimal::Scale; ++k)
            step *= 10;
        // Adding half a step before the integer division rounds the magnitude half away from zero.
        // Raw 12345 at two decimals has step 100, and (12345+50)/100 = 123, which becomes "1.23";
        // raw 12350 gives 124.
        a = (a + step / 2) / step;
        QString plain = QString::number(a);
        if (decimals > 0) {
            // The digits are padded to at least decimals+1 so a result below one keeps its leading
            // zero: 5 at two decimals becomes "005", then "0.05".
            plain = plain.rightJustified(decimals + 1, u'0');
            plain.insert(plain.size() - decimals, u'.');
        }
        return assemble(negative, plain, thousands);
    }
    QString plain = QString::number(a / Decimal::One) + u'.'
                    + QString::number(a % Decimal::One).rightJustified(Decimal::Scale, u'0');
    // Decimals beyond four are filled with zeros, since the raw value holds no more.
    plain += QString(decimals - Decimal::Scale, u'0');
    return assemble(negative, plain, thousands);
}

namespace {

// The double's decimal image at 15 significant digits, rounded half away from zero to
// the given decimals: 410.505 (stored as 410.50499999...) shows as 410,51, as the
// database rounds the same exact sum.
QString roundedPlain(double a, int decimals)
{
    char buf[40];
    // "%.14e" writes one digit, the point, 14 more digits and the exponent. The first digit and
    // the 14 after the point make the 15 significant digits, and the exponent tells how many of
    // them are integer digits.
    std::snprintf(buf, sizeof buf, "%.14e", a);
    QString digits = QString::fromLatin1(buf, 1) + QString::fromLatin1(buf + 2, 14);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    int intDigits = exponent + 1;
    // Values below one get leading zeros so the string starts at the units place. 0.00123 has
    // exponent -3, so intDigits is -2; three zeros are prepended and intDigits becomes 1.
    if (intDigits <= 0) {
        digits.prepend(QString(1 - intDigits, u'0'));
        intDigits = 1;
    }
    const int keep = intDigits + decimals;
    if (digits.size() < keep)
        digits += QString(keep - digits.size(), u'0');
    // The value rounds up when the first dropped digit is 5 or more. The carry loop turns trailing
    // 9s into 0s. When the carry runs past the first digit, a 1 is prepended and an integer digit
    // added: 9.996 at two decimals becomes "10.00".
    const bool up = digits.size() > keep && digits[keep] >= u'5';
    digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
                continue;
            }
            digits[i] = QChar(digits[i].unicode() + 1);
            break;
        }
        if (i < 0) {
            digits.prepend(u'1');
            ++intDigits;
        }
    }
    QString plain = digits.left(intDigits);
    // This trims the zeros padded in for values below one, but keeps at least one digit.
    while (plain.size() > 1 && plain.startsWith(u'0'))
        plain.remove(0, 1);
    if (decimals > 0)
        plain += u'.' + digits.mid(intDigits, decimals);
    return plain;
}

} // namespace

QString formatDouble(double value, int decimals, bool thousands)
{
    if (!std::isfinite(value))
        return QString();
    // signbit also catches -0.0; assemble drops the sign again when every digit is zero.
    const bool negative = std::signbit(value);
    return assemble(negative, roundedPlain(std::fabs(value), decimals), thousands);
}

namespace {

// Trailing zeros of the decimals dropped, and the separator when none is left.
QString withoutTrailingZeros(QString s)
{
    if (!s.contains(DecimalSeparator))
        return s;
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(DecimalSeparator))
        s.chop(1);
    return s == u"-0" ? QStringLiteral("0") : s;
}

QString ownText(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return withoutTrailingZeros(formatDecimal(value.value<Decimal>(), Decimal::Scale, false));
    if (value.metaType().id() == QMetaType::QString) {
        const auto d = parseDecimal(value.toString());
        return d ? withoutTrailingZeros(formatDecimal(*d, Decimal::Scale, false)) : value.toString();
    }
    // A double keeps its 15 significant digits.
    const double v = value.toDouble();
    const double a = std::fabs(v);
    // This counts the integer digits, at least one, so the decimals take the rest of the 15
    // significant digits. 1234.5 has 4, so it is formatted at 11 decimals before its trailing
    // zeros are dropped.
    const int inteiros = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
    return withoutTrailingZeros(formatDouble(v, qMax(0, 15 - inteiros), false));
}

} // namespace

QString format(const QVariant& value, const QString& pattern)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (pattern == OwnText)
        return ownText(value);
    const Pattern p = parsePattern(pattern);
    QString s;
    if (value.metaType() == QMetaType::fromType<Decimal>())
        s = formatDecimal(value.value<Decimal>(), p.decimals, p.thousands);
    else if (value.metaType().id() == QMetaType::QString) {
        const auto d = parseDecimal(value.toString());
        s = d ? formatDecimal(*d, p.decimals, p.thousands) : value.toString();
    } else
        s = formatDouble(value.toDouble(), p.decimals, p.thousands);
    // Padding is spaces on the left; a string longer than the width is left whole.
    if (p.width > 0)
        s = s.rightJustified(p.width, u' ');
    return s;
}

QString date(const QDate& d)
{
    return d.isValid() ? d.toString(ShortDate) : QString();
}

QString time(const QTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
}

namespace {
// Typed pt_BR number to plain "-1234.56" text, or nothing when it is not a number.
std::optional<QString> plainNumber(const QString& text)
{
    // The integer part is either dot-separated groups of three ("1.234.567") or plain digits with
    // no dot, optionally followed by ',' and decimals. At least one of the two parts must be
    // present. ",5" gives "0.5" and "1.234,5" gives "1234.5", while "12.34" and "," are rejected.
    static const QRegularExpression re(QStringLiteral("^([+-]?)(\\d{1,3}(?:\\.\\d{3})+|\\d+)?(?:,(\\d*))?$"));
    const QString t = text.trimmed();
    const auto m = re.match(t);
    if (t.isEmpty() || !m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    QString plain = m.captured(1) + (m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2).remove(u'.'));
    if (!m.captured(3).isEmpty())
        plain += u'.' + m.captured(3);
    return plain;
}
} // namespace

std::optional<Decimal> parseDecimal(const QString& text)
{
    const auto plain = plainNumber(text);
    return plain ? Decimal::fromPlainText(*plain) : std::nullopt;
}

std::optional<double> parseDouble(const QString& text)
{
    const auto plain = plainNumber(text);
    if (!plain)
        return std::nullopt;
    bool ok = false;
    const double v = plain->toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

std::optional<QDate> parseDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern allows any one- or two-digit numbers; QDate's validity check then rejects
    // impossible dates such as 31/02.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace Fmt
