#pragma once
// Exact decimal for areas, money and quantities: a 64-bit integer scaled by 10 000.
// It travels to and from Firebird as SQL_INT64 with scale -4, so the database receives
// exactly the value the user typed (rounded half to even to four decimals).

#include <QMetaType>
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

class Decimal {
public:
    static constexpr int Scale = 4;
    static constexpr std::int64_t One = 10000;

    constexpr Decimal() = default;
    static constexpr Decimal fromRaw(std::int64_t raw)
    {
        Decimal d;
        d.m_raw = raw;
        return d;
    }
    static constexpr Decimal fromInt(std::int64_t units) { return fromRaw(units * One); }
    // Shortest decimal text of the double, then rounded half to even to four decimals,
    // so 1.00005 (typed) becomes 1.0000 rather than whatever its binary image rounds to.
    static Decimal fromDouble(double v);
    // Plain text with '.' as decimal point and optional sign ("-1234.56789"); rounds half to even.
    static std::optional<Decimal> fromPlainText(const QString& text);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(One); }
    // "-1234.5600": four decimals, '.' as decimal point.
    QString toPlainText() const;
    // Rounded half to even to the given number of decimals (0..4).
    Decimal rounded(int decimals) const;
    bool isZero() const { return m_raw == 0; }

    friend constexpr auto operator<=>(Decimal, Decimal) = default;
    friend constexpr Decimal operator+(Decimal a, Decimal b) { return fromRaw(a.m_raw + b.m_raw); }
    friend constexpr Decimal operator-(Decimal a, Decimal b) { return fromRaw(a.m_raw - b.m_raw); }
    friend constexpr Decimal operator-(Decimal a) { return fromRaw(-a.m_raw); }
    Decimal& operator+=(Decimal b)
    {
        m_raw += b.m_raw;
        return *this;
    }
    Decimal& operator-=(Decimal b)
    {
        m_raw -= b.m_raw;
        return *this;
    }
    // Product rounded half to even to four decimals.
    friend Decimal operator*(Decimal a, Decimal b);
    // Quotient rounded half to even to four decimals; b must not be zero.
    friend Decimal operator/(Decimal a, Decimal b);

private:
    std::int64_t m_raw = 0;
};

Q_DECLARE_METATYPE(Decimal)

// Rounds n / d half to even (d > 0 or d < 0, not zero).
std::int64_t roundDivHalfEven(__int128 n, __int128 d);

#include <QVariant>
// A column or parameter value as Decimal: Decimal as is, numbers through fromDouble,
// text through the plain-text reader; null gives zero.
Decimal decimalOf(const QVariant& v);
