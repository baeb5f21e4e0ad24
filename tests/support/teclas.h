#pragma once
// The keyboard over a window as its user finds it: the Alt letters of the visible buttons.

#include <QList>
#include <QString>

class QAbstractButton;
class QWidget;

// Every visible button of the window (or of one of its panels) that has an Alt letter,
// with that letter ('A' for "&Altera").
struct LetraAlt {
    QChar letra;
    QAbstractButton* botao;
};
QList<LetraAlt> letrasAlt(QWidget* janela);

// Checks the window's Alt letters: no two visible buttons share one, and Alt+letter, with
// the focus where it is, clicks its button. The buttons' own actions are disconnected first
// (the test sees the click; nothing opens or closes). The window is made active.
void confereLetrasAlt(QWidget* janela);
