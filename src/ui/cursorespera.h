#pragma once
// The hourglass an opener sets before it creates a window. The window releases it once it
// shows (libera()); the guard restores it on every other path, such as an error before the
// window came up, so the cursor never stays an hourglass.

#include <QList>

class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;

    // The innermost pending hourglass goes back to the normal cursor (nothing when none is).
    static void libera();

private:
    bool m_pendente = true;
    static QList<CursorEspera*> s_pendentes;
};
