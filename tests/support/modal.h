#pragma once
// Runs a function on the next modal window that opens (found by polling the event loop),
// so tests can drive windows that the code under test shows with exec().

#include <QWidget>
#include <functional>

void onNextModal(std::function<void(QWidget*)> f);

// The modal window's child of the given type and object name (fails the test when missing).
template <typename T> T* child(QWidget* w, const char* name)
{
    return w ? w->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}
