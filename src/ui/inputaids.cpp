/*
 * An application-wide event filter that reacts only to focus-in, focus-out and key presses on
 * widgets outside Qt's standard dialogs. On focus-in it tints the base colour of input fields and
 * gives flat tool buttons a frame. It saves the palette and read-only state in dynamic properties
 * so that focus-out can restore them. Key presses turn F1 into a help request for the nearest
 * positive "helpContext", and Enter into a click on push and tool buttons. Enter, Esc and the
 * arrows become moves along the focus chain, chosen by the kind of widget.
 */
#include "inputaids.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

InputAids::InputAids(QObject* parent) : QObject(parent) {}

bool InputAids::isColoured(const QWidget* w)
{
    // Item views are coloured only when they are list views, so tables and trees keep their own
    // background.
    if (qobject_cast<const QAbstractItemView*>(w))
        return qobject_cast<const QListView*>(w) != nullptr;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w);
}

int InputAids::contextoDeAjuda(const QWidget* w)
{
    // Walks from the widget up through its parents, and the first positive "helpContext" wins, so
    // an inner widget's topic overrides its window's.
    for (; w; w = w->parentWidget()) {
        const int n = w->property("helpContext").toInt();
        if (n > 0)
            return n;
    }
    return 0;
}

namespace {

// The widget whose background shows the focus: a line edit inside a spin box or an
// editable combo colours its owner.
QWidget* colourTarget(QWidget* w)
{
    // Focus arrives at the inner line edit, but the visible field is the spin box or combo, so
    // that is the palette changed.
    if (auto* p = w->parentWidget();
        p && qobject_cast<QLineEdit*>(w) && (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p)))
        return p;
    return w;
}

bool isReadOnly(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->isReadOnly();
    if (auto* e = qobject_cast<const QAbstractSpinBox*>(w))
        return e->isReadOnly();
    return false;
}

void setFocusBackground(QWidget* w, bool on)
{
    if (on) {
        // Saves only on the first focus-in, so a second focus-in before focus-out does not store
        // the tinted palette as the original.
        if (!w->property("qdxPaletaOriginal").isValid()) {
            w->setProperty("qdxPaletaOriginal", QVariant::fromValue(w->palette()));
            w->setProperty("qdxSomenteLeitura", isReadOnly(w));
        }
        QPalette p = w->palette();
        p.setColor(QPalette::Base, InputAids::FocusColor);
        // Text takes the application's window-text colour so it stays readable on the light
        // background, whatever the field's palette held.
        p.setColor(QPalette::Text, QApplication::palette().color(QPalette::WindowText));
        w->setPalette(p);
    } else if (const QVariant original = w->property("qdxPaletaOriginal"); original.isValid()) {
        w->setPalette(original.value<QPalette>());
        // Turned editable or read-only while focused: its own colour is the one of its
        // state now, which the style (a style sheet on the state) gives on a new polish.
        if (w->property("qdxSomenteLeitura").toBool() != isReadOnly(w)) {
            w->style()->unpolish(w);
            w->style()->polish(w);
        }
        w->setProperty("qdxPaletaOriginal", QVariant());
        w->setProperty("qdxSomenteLeitura", QVariant());
    }
}

// A flat button has no frame at rest: while it has the focus it shows one, so the
// keyboard's path never ends on an unmarked button.
void setFocusFrame(QToolButton* b, bool on)
{
    // Only a button that was flat gets the marker, so focus-out restores auto-raise to those
    // buttons alone.
    if (on && b->autoRaise()) {
        b->setProperty("qdxPlano", true);
        b->setAutoRaise(false);
    } else if (!on && b->property("qdxPlano").toBool()) {
        b->setProperty("qdxPlano", QVariant());
        b->setAutoRaise(true);
    }
}

// Qt's own dialogs (files, printing, messages...) keep their own keys and colours.
bool isQtDialog(const QWidget* window)
{
    static const char* const dialogs[] = {"QFileDialog",         "QAbstractPrintDialog", "QPageSetupDialog",
                                          "QPrintPreviewDialog", "QMessageBox",          "QColorDialog",
                                          "QFontDialog",         "QInputDialog",         "QProgressDialog",
                                          "QErrorMessage"};
    for (const char* d : dialogs)
        if (window->inherits(d))
            return true;
    return false;
}

enum class Nav { None, All, EnterEscOnly };

Nav navigationOf(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w)) {
        // The line edit of a spin box or editable combo follows its owner.
        if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()))
            return combo->view()->isVisible() ? Nav::None : Nav::All;
        return Nav::All;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->view()->isVisible() ? Nav::None : Nav::All;
    if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QCheckBox*>(w))
        return Nav::All;
    // Radio buttons and list views use the arrows themselves, so only Enter and Esc move away from
    // them.
    if (qobject_cast<QRadioButton*>(w) || qobject_cast<QListView*>(w))
        return Nav::EnterEscOnly;
    return Nav::None;
}

} // namespace

bool InputAids::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::KeyPress)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    // Checking window() leaves every child inside a Qt dialog alone, not only the dialog itself.
    if (!w || isQtDialog(w->window()))
        return false;
    switch (type) {
    case QEvent::FocusIn:
        if (isColoured(w))
            setFocusBackground(colourTarget(w), true);
        if (auto* b = qobject_cast<QToolButton*>(w))
            setFocusFrame(b, true);
        // Buttons draw their focus mark when the focus came from the keyboard.
        if (qobject_cast<QAbstractButton*>(w) && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        break;
    case QEvent::FocusOut:
        if (isColoured(w))
            setFocusBackground(colourTarget(w), false);
        if (auto* b = qobject_cast<QToolButton*>(w))
            setFocusFrame(b, false);
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_F1 && ke->modifiers() == Qt::NoModifier) {
            // Handled only on the focus widget, so a key the filter also sees on its way to a
            // parent is not acted on twice; with no help callback installed, F1 passes through.
            if (mostraAjuda && w == QApplication::focusWidget()) {
                mostraAjuda(contextoDeAjuda(w), w);
                return true;
            }
            break;
        }
        // Any modifier other than the keypad flag leaves the key alone, so Ctrl+Up or Shift+Enter
        // keep their meaning while the keypad's Enter still counts.
        if (w != QApplication::focusWidget() || (ke->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            break;
        // Enter presses a focused push or picture button, as Space does.
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
            && (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w))) {
            // Auto-repeats are swallowed without clicking, so holding Enter presses the button
            // once.
            if (!ke->isAutoRepeat())
                static_cast<QAbstractButton*>(w)->click();
            return true;
        }
        const Nav nav = navigationOf(w);
        if (nav == Nav::None)
            break;
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        // The parent is checked too, so the inner edit of a combo or spin box marked
        // "qdxTrataEnter" also leaves Enter to it.
        if (enter
            && (w->property("qdxTrataEnter").toBool()
                || (w->parentWidget() && w->parentWidget()->property("qdxTrataEnter").toBool())))
            break;
        QWidget* window = w->window();
        const bool arrows = nav == Nav::All;
        const bool forward = enter || (arrows && ke->key() == Qt::Key_Down);
        // When the window has "qdxEscCancela", Esc is not taken here and reaches the window.
        const bool backward = (ke->key() == Qt::Key_Escape && !window->property("qdxEscCancela").toBool())
                              || (arrows && ke->key() == Qt::Key_Up);
        if (!forward && !backward)
            break;
        QWidget* target = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        // Skip widgets that do not take tab focus (and the inner edit of the current field).
        for (int guard = 0; target && guard < 500; ++guard) {
            if (target != w && target->window() == window && target->isVisible() && target->isEnabled()
                && (target->focusPolicy() & Qt::TabFocus) && target->focusProxy() == nullptr
                && target != w->parentWidget() && target->parentWidget() != w)
                break;
            target = forward ? target->nextInFocusChain() : target->previousInFocusChain();
        }
        if (target && target != w)
            target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // The key is consumed even when no target is found, so a navigation key never reaches the
        // field itself.
        return true;
    }
    default: break;
    }
    return false;
}
