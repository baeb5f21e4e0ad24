/*
 * Finds the Alt letters of a window's visible buttons and proves them by pressing each one.
 * letrasAlt asks QKeySequence::mnemonic for the letter that an & in a button's text marks, and
 * skips hidden buttons and texts without such a letter. confereLetrasAlt takes that list and fails
 * on any letter used twice. It then cuts the buttons' own clicked connections, activates the
 * window and sends Alt+letter to the focused widget, expecting exactly one click per button.
 */
#include "teclas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QSignalSpy>
#include <QTest>

QList<LetraAlt> letrasAlt(QWidget* janela)
{
    QList<LetraAlt> r;
    for (QAbstractButton* b : janela->findChildren<QAbstractButton*>()) {
        const QKeySequence tecla = QKeySequence::mnemonic(b->text());
        if (b->isVisible() && !tecla.isEmpty())
            r << LetraAlt{QChar(int(tecla[0].key())), b};
    }
    return r;
}

void confereLetrasAlt(QWidget* janela)
{
    const QList<LetraAlt> letras = letrasAlt(janela);
    QVERIFY(!letras.isEmpty());
    for (int i = 0; i < letras.size(); ++i)
        for (int j = i + 1; j < letras.size(); ++j)
            QVERIFY2(letras[i].letra != letras[j].letra,
                     qPrintable(letras[i].botao->text() + QStringLiteral(" / ") + letras[j].botao->text()));
    for (const LetraAlt& l : letras)
        QObject::disconnect(l.botao, &QAbstractButton::clicked, nullptr, nullptr);
    janela->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(janela->window()));
    for (const LetraAlt& l : letras) {
        // The spy is made after the disconnect loop, because disconnecting every receiver of
        // clicked would also remove the spy's connection.
        QSignalSpy cliques(l.botao, &QAbstractButton::clicked);
        QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : janela->window();
        QTest::keyClick(foco, char(l.letra.toLower().unicode()), Qt::AltModifier);
        QTRY_COMPARE_WITH_TIMEOUT(cliques.count(), 1, 2000);
    }
}
