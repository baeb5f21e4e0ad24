#pragma once
// The one way tests find a window's widgets (and actions) by object name. A miss fails the
// current test function only, with a message naming the object, its type and the window;
// the test program goes on with the next function.
//
//   ACHA(QPushButton, dlg, "btnGrava")->click();   // a miss returns from the (void) function
//   clica(dlg, "btnGrava");                         // a button clicked, an action triggered
//   acha<QLineEdit>(dlg, "editObs")->text()         // anywhere, also in functions that return
//                                                   // a value: a miss gives a stand-in
//
// The stand-in is a new, empty object of the type, belonging to no window: what the rest
// of the failed function does with it reaches nothing, and the checks that follow report
// against empty values instead of crashing the program on a null pointer.

#include <QObject>
#include <QString>
#include <source_location>
#include <type_traits>

namespace acha_detalhe {

// Fails the current test: no object of the type and name under the root.
void falta(const QObject* raiz, const QString& nome, const char* tipo, const std::source_location& onde);
// Keeps a stand-in until the application goes.
void guarda(QObject* substituto);

} // namespace acha_detalhe

// The root's descendant of type T with the name; after a miss (the test failed), nullptr.
template <class T>
T* achaOuNulo(const QObject* raiz, const QString& nome, std::source_location onde = std::source_location::current())
{
    T* c = raiz ? raiz->findChild<T*>(nome) : nullptr;
    if (!c)
        acha_detalhe::falta(raiz, nome, T::staticMetaObject.className(), onde);
    return c;
}

// The root's descendant of type T with the name; after a miss (the test failed), a stand-in
// (nullptr only for a type that cannot be made on its own, such as QAbstractButton).
template <class T>
T* acha(const QObject* raiz, const QString& nome, std::source_location onde = std::source_location::current())
{
    if (T* c = achaOuNulo<T>(raiz, nome, onde))
        return c;
    if constexpr (std::is_default_constructible_v<T>) {
        T* substituto = new T;
        acha_detalhe::guarda(substituto);
        return substituto;
    } else {
        return nullptr;
    }
}

// Clicks the root's button (QAbstractButton) or triggers its action (QAction) of that name;
// false after a miss (the test failed).
bool clica(const QObject* raiz, const QString& nome, std::source_location onde = std::source_location::current());

// ACHA(T, root, name): the widget, or return from the enclosing void function (a test
// function, a modal window's driver) after failing the test, as QVERIFY does.
#define ACHA(T, raiz, nome)                                                                                            \
    ({                                                                                                                 \
        T* achado_ = achaOuNulo<T>((raiz), (nome));                                                                    \
        if (!achado_)                                                                                                  \
            return;                                                                                                    \
        achado_;                                                                                                       \
    })
