#pragma once
// The workbench's tabs and the SELECT each one opens, shared by the workbench, the reports
// and qdx-pdf. One parameter, ID: the work's OBRAS.ID.

#include <QString>

// The tabs in page order: the index of pcQuadros, of the tab's SELECT and of its report.
enum Aba { AbaQ1, AbaQ2, AbaQ3, AbaQ4A, AbaQ4B, AbaQ4B1, AbaQ5, AbaQ6, AbaQ7, AbaQ8, AbaResumoAreas, NumAbas };

namespace QuadrosSql {

QString select(int aba);

} // namespace QuadrosSql
