#pragma once
// Help: topics bundled with the program, one page per help context number.

#include <QString>

class QWidget;

namespace Ajuda {

// The topic's HTML, or the index page when the context has no topic of its own.
QString topico(int contexto);
void mostra(int contexto, QWidget* from);

} // namespace Ajuda
