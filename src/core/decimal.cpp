/*
 * Implements Decimal's arithmetic and text conversions on the raw integer scaled by One. Every
 * step that can lose digits widens to __int128 and goes through roundDivHalfEven, so ties go to
 * the even result. These steps are parsing text with more than four decimals, multiplying,
 * dividing and rounding. fromDouble and decimalOf reach their value through fromPlainText. The
 * converters registered at the end let QVariant turn a Decimal into a double or into text.
 */
#include "decimal.h"

#include <cmath>

// The sign is moved so that d > 0; then a floor quotient and a non-negative remainder are taken,
// and 2r is compared with d. For n=25, d=10 the result is q=2, r=5, a tie with even q, so 2 stays;
// 35 gives 4. For -25 the floor gives q=-3, r=5; q is odd, so the result is -2.
std::int64_t roundDivHalfEven(__int128 n, __int128 d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    __int128 q = n / d;
    __int128 r = n % d;
    if (r < 0) {
        r += d;
        --q;
    } // floor division
    const __int128 twice = 2 * r;
    if (twice > d || (twice == d && (q % 2 != 0)))
        ++q;
    return std::int64_t(q);
}

std::optional<Decimal> Decimal::fromPlainText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    // At most one leading sign is read. decimals counts the digits after the point, and an
    // exponent later shifts it.
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        ++i;
    }
    __int128 digits = 0;
    int decimals = 0;
    bool seenPoint = false, seenDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.') {
            if (seenPoint)
                return std::nullopt;
            seenPoint = true;
        } else if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
            // The cap stops digits*10 from leaving the __int128 range on very long input.
            if (digits > (__int128(1) << 100))
                return std::nullopt; // absurdly long
            digits = digits * 10 + (c.unicode() - '0');
            if (seenPoint)
                ++decimals;
        } else if ((c == u'e' || c == u'E') && seenDigit) {
            bool ok = false;
            const int exp = t.mid(i + 1).toInt(&ok);
            if (!ok || exp > 30 || exp < -30)
                return std::nullopt;
            decimals -= exp;
            break;
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit)
        return std::nullopt;
    __int128 scaled;
    // Up to four decimals are padded with zeros; more are divided off with half-even rounding.
    // "0.00005" is 5/10, which gives raw 0, while "0.00015" is 15/10, which gives raw 2.
    if (decimals <= Scale) {
        scaled = digits;
        for (int k = decimals; k < Scale; ++k)
            scaled *= 10;
    } else {
        __int128 div = 1;
        for (int k = Scale; k < decimals; ++k)
            div *= 10;
        scaled = roundDivHalfEven(digits, div);
    }
    // Only the magnitude is compared with INT64_MAX, so the result always fits before the sign is
    // applied.
    const __int128 limit = __int128(INT64_MAX);
    if (scaled > limit)
        return std::nullopt;
    return fromRaw(std::int64_t(negative ? -scaled : scaled));
}

Decimal Decimal::fromDouble(double v)
{
    if (!std::isfinite(v))
        return {};
    // A non-finite double and text that fromPlainText rejects both give zero.
    return fromPlainText(QString::number(v, 'g', 15)).value_or(Decimal{});
}

QString Decimal::toPlainText() const
{
    const bool negative = m_raw < 0;
    // The magnitude is taken in unsigned arithmetic, so the most negative raw value negates
    // without overflow.
    const unsigned long long a = negative ? 0ULL - static_cast<unsigned long long>(m_raw)
                                          : static_cast<unsigned long long>(m_raw);
    QString s = QString::number(a / One) + u'.' + QString::number(a % One).rightJustified(Scale, u'0');
    return negative ? u'-' + s : s;
}

// step is 10^(4 - decimals). At two decimals, raw 12345 (1.2345) is divided by 100 to give 123,
// then multiplied back to raw 12300.
Decimal Decimal::rounded(int decimals) const
{
    if (decimals >= Scale)
        return *this;
    std::int64_t step = 1;
    for (int k = decimals; k < Scale; ++k)
        step *= 10;
    return fromRaw(roundDivHalfEven(m_raw, step) * step);
}

Decimal operator*(Decimal a, Decimal b)
{
    // The product of two raws carries scale 10^8, and dividing by One brings it back to four
    // decimals.
    return Decimal::fromRaw(roundDivHalfEven(__int128(a.m_raw) * b.m_raw, Decimal::One));
}

Decimal operator/(Decimal a, Decimal b)
{
    // The numerator is scaled up by One first, so the quotient of two raws keeps four decimals.
    return Decimal::fromRaw(roundDivHalfEven(__int128(a.m_raw) * Decimal::One, b.m_raw));
}

Decimal decimalOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return Decimal::fromInt(v.toLongLong());
    case QMetaType::QString: return Decimal::fromPlainText(v.toString()).value_or(Decimal{});
    default: return Decimal::fromDouble(v.toDouble());
    }
}

// Lets generic code (sorting, QVariant::toDouble) see a Decimal as its number.
static const bool decimalConverters = [] {
    QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
    QMetaType::registerConverter<Decimal, QString>(&Decimal::toPlainText);
    return true;
}();
