#pragma once
// The SELECT of each workbench tab, shared by the workbench and the reports printed
// without it. One parameter, ID: the work's OBRAS.ID.

#include <QString>

namespace QuadrosSql {

enum Aba { Q1, Q2, Q3, Q4A, Q4B, Q4B1, Q5, Q6, Q7, Q8, ResumoAreas, Abas };

QString select(int aba);

} // namespace QuadrosSql
