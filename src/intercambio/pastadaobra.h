#pragma once
// A work's tables as a workbook: first its register, then each table that has rows, in the
// order of the printed set, as it prints: headings, rows, and the totals line of the work's
// mode (TotaisDaFolha).

#include "planilha.h"
#include "quadro.h"

#include <QVariantMap>

namespace fb {
class Transaction;
}

namespace PastaDaObra {

// The work's register sheet: the main fields of its OBRAS row, labelled.
Intercambio::Folha registro(const QVariantMap& obra);

// The sheet of one table of the work (its OBRAS row); none when the table has no rows.
// Throws fb::Error.
std::optional<Intercambio::Folha> folha(fb::Transaction& tr, const QVariantMap& obra, Quadro quadro);

// The register, and the sheet of each table with rows (only `so` when given). Throws fb::Error.
Intercambio::Pasta monta(fb::Transaction& tr, const QVariantMap& obra, std::optional<Quadro> so = std::nullopt);

} // namespace PastaDaObra
