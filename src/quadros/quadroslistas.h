#pragma once
// The tabs whose rows and totals the workbench shows before their dialogs and procedures
// exist (now the area summary), each a description of its grid and buttons on the grid-tab
// base. A tab's buttons act once its description says it is ready (pronta).

#include "abaquadro.h"

namespace QuadrosListas {

AbaGrade* cria(TfQuadros& bancada, Aba indice);

} // namespace QuadrosListas
