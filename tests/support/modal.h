#pragma once
// Runs a function on the next modal window that opens (found by polling the event loop),
// so tests can drive windows that the code under test shows with exec(). Nothing can hang:
// a window the function leaves open is closed at once when the test failed in it (a missing
// widget, a wrong value), else after the deadline (failing the test), and the polling stops
// after the deadline when no window opens. Widgets are found with acha.h.

#include "acha.h"

#include <QWidget>
#include <functional>

void onNextModal(const std::function<void(QWidget*)>& f, int deadlineMs = 20000);
