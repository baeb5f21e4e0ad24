#pragma once
// What a Quadro report reads from outside: the active tab, the work and the tab's rows.

#include <QVariantMap>

namespace fb { class Query; }

struct ReportSource {
    // Active tab index of the workbench's pcQuadros (0 Quadro I, 1 Quadro II, 2 Quadro III...).
    int aba = -1;
    // The work's OBRAS row, column names in upper case: ID, ENDERECO_OBRA, INCORPORADOR,
    // PROFISSIONAL, CREA, TIPO_CALCULO (all columns may be given).
    QVariantMap obra;
    // The open query with the tab's rows (the workbench's qryQ), read in its order; the
    // report neither opens, closes nor moves it.
    fb::Query& linhas;

    // The current row of a query (the works window's qryObras) as an OBRAS row.
    static QVariantMap obraDe(const fb::Query& q);
};
