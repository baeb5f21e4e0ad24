#pragma once
// Runs a function on the next modal window that opens (found by polling the event loop),
// so tests can drive windows that the code under test shows with exec(). Nothing can hang:
// a window the function leaves open is closed after the deadline (failing the test), and the
// polling stops after the deadline when no window opens.

#include <QWidget>
#include <functional>

void onNextModal(const std::function<void(QWidget*)>& f, int deadlineMs = 20000);

// Reports a missing child of a window under test, and ends the test program at once (the
// caller would otherwise go on with a null pointer).
[[noreturn]] void missingChild(QWidget* w, const char* name);

// The modal window's child of the given type and object name (fails the test when missing).
template <typename T> T* child(QWidget* w, const char* name)
{
    T* c = w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!c)
        missingChild(w, name);
    return c;
}
