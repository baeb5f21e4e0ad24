/*
 * Each guard sets the wait cursor and pushes itself on a shared stack. libera pops the newest
 * guard and restores its cursor, so that guard's destructor later restores nothing.
 */
#include "cursorespera.h"

#include <QApplication>

QList<CursorEspera*> CursorEspera::s_pendentes;

CursorEspera::CursorEspera()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    s_pendentes.append(this);
}

CursorEspera::~CursorEspera()
{
    if (m_pendente) {
        s_pendentes.removeOne(this);
        QApplication::restoreOverrideCursor();
    }
}

void CursorEspera::libera()
{
    if (s_pendentes.isEmpty())
        return;
    s_pendentes.takeLast()->m_pendente = false;
    QApplication::restoreOverrideCursor();
}
