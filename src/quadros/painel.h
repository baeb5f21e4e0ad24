#pragma once
// The bottom panel of every workbench tab: 59 high, flat picture buttons of 62 × 56 from
// the left in the tab's order, and the tab's "&Sair" at the right edge.

#include <QWidget>

class QToolButton;

class PainelBotoes : public QWidget {
public:
    PainelBotoes(QWidget* parent, const char* nome);
    // The next button from the left, with the standard picture of its caption.
    QToolButton* botao(const char* nome, const QString& texto);
    // Any other control placed between the buttons (Quadro II's radio group).
    void adiciona(QWidget* w);
    // A button placed just before another of the panel.
    QToolButton* botaoAntes(const char* nome, const QString& texto, QWidget* antes);
    // Another control placed just before a button of the panel.
    void adicionaAntes(QWidget* w, QWidget* antes);
    // "&Sair" at the right edge; closes the window that holds the panel.
    QToolButton* sair(const char* nome);
};
