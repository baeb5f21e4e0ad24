#pragma once
// The row dialogs and the import of spreadsheets take numbers up to these digits.

// Most integer digits of the program's numbers. No real building reaches them, and with
// them every product and sum the program makes fits in 64 bits: Firebird multiplies an
// area by a quantity at eight decimals (up to 92 billion), and a row of Quadro I adds six
// areas, so 6 × 999.999,99 m² × 999 floors stays far below that, as do the weighted totals
// of a building of at most 999 units (the works register's own count) and the money
// totals at four decimals (9,2 × 10^14).
namespace Digitos {
inline constexpr int Area = 6;        // 999.999,99 m² a floor or unit
inline constexpr int Quantidade = 3;  // 999 identical floors or units
inline constexpr int Valor = 12;      // R$ 999.999.999.999,99
inline constexpr int Coeficiente = 1; // 9,999999
} // namespace Digitos
