// Focus colour, Enter/Esc/arrow navigation and F1 help on a small data-entry form.
#include "acha.h"
#include "inputaids.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

class TestInputAids : public QObject {
    Q_OBJECT
    InputAids aids;
    QList<int> help;

private slots:
    void initTestCase()
    {
        aids.mostraAjuda = [this](int context, QWidget*) { help << context; };
        qApp->installEventFilter(&aids);
    }

    void navigationAndColour()
    {
        QWidget form;
        form.setProperty("helpContext", 2);
        auto* a = new QLineEdit(&form);
        auto* b = new QLineEdit(&form);
        auto* check = new QCheckBox(QStringLiteral("c"), &form);
        auto* memo = new QTextEdit(&form);
        auto* search = new QLineEdit(&form);
        search->setProperty("qdxTrataEnter", true);
        auto* button = new QPushButton(QStringLiteral("ok"), &form);
        auto* layout = new QVBoxLayout(&form);
        for (QWidget* w : std::initializer_list<QWidget*>{a, b, check, memo, search, button})
            layout->addWidget(w);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QColor normal = b->palette().color(QPalette::Base);

        a->setFocus();
        QCOMPARE(a->palette().color(QPalette::Base), InputAids::FocusColor);
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), b);
        QCOMPARE(a->palette().color(QPalette::Base), normal); // colour given back
        QTest::keyClick(b, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), a);
        QTest::keyClick(a, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), b);
        QTest::keyClick(b, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), check);
        QTest::keyClick(check, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), b);

        // A memo keeps Enter for its own line breaks.
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), memo);
        QCOMPARE(memo->toPlainText(), QStringLiteral("\n"));

        // A field that handles Enter itself keeps it; Down still moves on.
        search->setFocus();
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), search);
        QTest::keyClick(search, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), button);

        // F1 asks for the topic of the nearest help context.
        help.clear();
        a->setFocus();
        QTest::keyClick(a, Qt::Key_F1);
        QCOMPARE(help, QList<int>{2});
    }

    // A window that cancels with Esc gets it from its fields; Enter and the arrows still
    // move between them.
    void escLeftToWindow()
    {
        QDialog dialogo;
        dialogo.setProperty("qdxEscCancela", true);
        auto* a = new QLineEdit(&dialogo);
        auto* b = new QLineEdit(&dialogo);
        auto* layout = new QVBoxLayout(&dialogo);
        layout->addWidget(a);
        layout->addWidget(b);
        QSignalSpy cancelado(&dialogo, &QDialog::rejected);
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialogo));
        a->setFocus();
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), b);
        QTest::keyClick(b, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), a);
        QTest::keyClick(a, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), b);
        QCOMPARE(cancelado.count(), 0);
        QTest::keyClick(b, Qt::Key_Escape);
        QCOMPARE(cancelado.count(), 1);
        QVERIFY(!dialogo.isVisible());
    }

    // Enter on a focused button presses it, as Space does, and a button reached from the
    // keyboard shows that it has the focus.
    void enterPressesFocusedButton()
    {
        QWidget form;
        auto* a = new QLineEdit(&form);
        auto* ok = new QPushButton(QStringLiteral("&Grava"), &form);
        auto* picture = new QToolButton(&form);
        picture->setText(QStringLiteral("&Sair"));
        picture->setAutoRaise(true);
        picture->setFocusPolicy(Qt::TabFocus);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(a);
        layout->addWidget(ok);
        layout->addWidget(picture);
        int pressedOk = 0, pressedPicture = 0;
        connect(ok, &QPushButton::clicked, [&] { ++pressedOk; });
        connect(picture, &QToolButton::clicked, [&] { ++pressedPicture; });
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QImage okAtRest = ok->grab().toImage();
        const QImage pictureAtRest = picture->grab().toImage();

        a->setFocus();
        QTest::keyClick(a, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ok);
        QVERIFY(ok->grab().toImage() != okAtRest); // focus mark drawn
        QTest::keyClick(ok, Qt::Key_Return);
        QCOMPARE(pressedOk, 1);
        QTest::keyClick(ok, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(pressedOk, 2);

        picture->setFocus(Qt::TabFocusReason);
        QVERIFY(!picture->autoRaise());
        QVERIFY(picture->grab().toImage() != pictureAtRest);
        QTest::keyClick(picture, Qt::Key_Return);
        QCOMPARE(pressedPicture, 1);
        a->setFocus();
        QVERIFY(picture->autoRaise()); // flat again
    }

    // A field that turns editable while it has the focus (a picture button such as the
    // works window's "&Altera" takes no focus) ends with the colour of its new state when
    // it loses the focus, not the read-only grey it had when focused; and back.
    void colourOfTheCurrentState()
    {
        QWidget form;
        form.setStyleSheet(QStringLiteral("QLineEdit[readOnly=\"true\"] { background-color: #e4e4e4; }"));
        auto* valor = new QLineEdit(&form);
        auto* outro = new QLineEdit(&form);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(valor);
        layout->addWidget(outro);
        // As the works window does: the style sheet reads the state on a new polish.
        const auto somenteLeitura = [](QLineEdit* e, bool sim) {
            e->setReadOnly(sim);
            e->style()->unpolish(e);
            e->style()->polish(e);
        };
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const auto centre = [](QLineEdit* e) {
            return e->grab().toImage().pixelColor(e->width() / 2, e->height() / 2);
        };
        outro->setFocus();
        const QColor editable = centre(valor);
        const QColor grey(0xe4, 0xe4, 0xe4);
        somenteLeitura(valor, true);
        QCOMPARE(centre(valor), grey);

        valor->setFocus();
        somenteLeitura(valor, false);
        outro->setFocus();
        QCOMPARE(centre(valor), editable);

        valor->setFocus();
        somenteLeitura(valor, true);
        outro->setFocus();
        QCOMPARE(centre(valor), grey);

        // Unchanged while focused: its colour comes back as it was.
        valor->setFocus();
        outro->setFocus();
        QCOMPARE(centre(valor), grey);
    }

    // Qt's own dialogs keep their keys: Enter in the file name of a save dialog saves at
    // once, and their fields are not coloured.
    void qtDialogsKeepTheirKeys()
    {
        QTemporaryDir dir;
        QFileDialog dlg(nullptr, QStringLiteral("Salvar"), dir.path());
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        auto* nome = ACHA(QLineEdit, &dlg, "fileNameEdit");
        nome->setFocus();
        QVERIFY(nome->palette().color(QPalette::Base) != InputAids::FocusColor);
        QTest::keyClicks(nome, QStringLiteral("quadro.pdf"));
        QTest::keyClick(nome, Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(QFileInfo(dlg.selectedFiles().value(0)).fileName(), QStringLiteral("quadro.pdf"));
    }
};

QTEST_MAIN(TestInputAids)
#include "test_inputaids.moc"
