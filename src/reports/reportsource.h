#pragma once
// What a Quadro report reads from outside: the table, the work and the table's rows.

#include "quadro.h"

#include <QVariantMap>
#include <optional>

namespace fb {
class Query;
}

struct ReportSource {
    // The table printed; none for page 1, the listings and the worksheets.
    std::optional<Quadro> quadro;
    // The work's OBRAS row, column names in upper case: ID, ENDERECO_OBRA, INCORPORADOR,
    // PROFISSIONAL, CREA, TIPO_CALCULO (all columns may be given).
    QVariantMap obra;
    // The open query with the tab's rows (the workbench's qryQ), read in its order; the
    // report neither opens, closes nor moves it.
    fb::Query& linhas;

    // The current row of a query (the works window's qryObras) as an OBRAS row.
    static QVariantMap obraDe(const fb::Query& q);
};
