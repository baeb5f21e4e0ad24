// Focus colour, Enter/Esc/arrow navigation and F1 help on a small data-entry form.
#include "ajuda.h"
#include "inputaids.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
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
        QCOMPARE(a->palette().color(QPalette::Base), normal);       // colour given back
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

    void helpTopics()
    {
        QVERIFY(Ajuda::topico(2).contains(QStringLiteral("Cadastro de Obras")));
        QVERIFY(Ajuda::topico(5).contains(QStringLiteral("Quadro II")));
        QCOMPARE(Ajuda::topico(999), Ajuda::topico(1));          // unknown context: the index
        QVERIFY(!Ajuda::topico(1).isEmpty());
    }
};

QTEST_MAIN(TestInputAids)
#include "test_inputaids.moc"
