#pragma once
// The flat picture buttons of the launcher strips and the workbench panels:
// a picture above the caption, no frame until the mouse is over it, wide enough for the
// whole caption.

#include <QSize>
#include <QStyle>
#include <QToolButton>
#include <functional>

QToolButton* botaoPlano(QWidget* parent, const char* objectName, const QString& caption, QStyle::StandardPixmap picture,
                        QSize size = QSize(75, 60));

// The picture of one of the program's usual captions ("&Inclui", "&Altera", "&Imprime"...),
// the same on every window; SP_CustomBase for a caption without one.
QStyle::StandardPixmap figuraPadrao(const QString& caption);

class QMenu;

// A flat button that opens its menu on a click; widened for the menu's arrow, so that the
// whole caption still shows.
void poeMenu(QToolButton* botao, QMenu* menu);

class QBoxLayout;
class QDialog;
class QPushButton;

// A push button added to a dialog's row of buttons. Not a default button: Enter moves
// between fields (input aids), only a click or its Alt letter presses it.
QPushButton* botaoDaLinha(QBoxLayout* linha, QWidget* parent, const char* objectName, const QString& caption);

// The bottom panel of a dialog that saves or cancels: "  &Grava" and "  &Cancela" centred
// (pBotoes, btnGrava, btnCancela). They are not default buttons: Enter moves between
// fields (input aids); only a click or Alt+G saves. Esc, from any field, cancels as
// "&Cancela" does; when digitado() says something was typed it asks first (No keeps the
// dialog as it is).
QWidget* painelGravaCancela(QDialog* dialogo, QPushButton*& grava, QPushButton*& cancela,
                            std::function<bool()> digitado);

// A flat picture button with the standard picture of its caption.
QToolButton* botaoPlano(QWidget* parent, const char* objectName, const QString& caption, QSize size = QSize(75, 60));
