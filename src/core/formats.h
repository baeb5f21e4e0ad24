#pragma once
// The program's one number and date formatter and parser, with the process-wide
// Brazilian settings: short date "dd/MM/yyyy", decimal ',' and thousands '.'.
// Every number or date shown on screen, bound as text or printed goes through here.

#include "decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace Fmt {

inline constexpr QChar DecimalSeparator = u',';
inline constexpr QChar ThousandSeparator = u'.';
inline const QString ShortDate = QStringLiteral("dd/MM/yyyy");

// Sets the application's default locale to these settings (called once at start-up).
void installProcessFormats();

// The pattern of a number shown without display format: its own text, the decimals it has
// and no more, no grouping (4 -> "4", 2,5 -> "2,5", 1234,125 -> "1234,125").
inline const QString OwnText = QStringLiteral("g");

// Display patterns in use: ",0.00", "0.00", "0.000000", ",0.000000", "0", ",0",
// "%14.2n" and "%6.2n" (right-aligned in the given width, with thousands), and OwnText.
// Values: Decimal, double, float, integers; a null or invalid value gives "".
QString format(const QVariant& value, const QString& pattern);
QString formatDecimal(Decimal value, int decimals, bool thousands);
QString formatDouble(double value, int decimals, bool thousands);

QString date(const QDate& d); // "dd/MM/yyyy"
QString time(const QTime& t); // "hh:mm:ss"

// Typed numbers: optional sign, digits, '.' only as a thousands separator between
// groups of three, ',' as the decimal separator. Anything else is rejected.
std::optional<Decimal> parseDecimal(const QString& text);
std::optional<double> parseDouble(const QString& text);
// "dd/MM/yyyy", also with one-digit day or month.
std::optional<QDate> parseDate(const QString& text);

} // namespace Fmt
