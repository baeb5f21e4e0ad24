// The general error display: an error escaping a handler becomes a message box and the
// program goes on.
#include "aplicacao.h"
#include "fb.h"
#include "scriptedmessages.h"

#include <QPushButton>
#include <QtTest>

class TestAplicacao : public QObject {
    Q_OBJECT
private slots:
    void uncaughtErrorIsShown()
    {
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        QPushButton b;
        bool after = false;
        connect(&b, &QPushButton::clicked, [&] {
            throw fb::Error(QStringLiteral("Column unknown\nNAO_EXISTE"));
            after = true;
        });
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QTest::mouseClick(&b, Qt::LeftButton);
        QVERIFY(!after);
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Column unknown\nNAO_EXISTE")});
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Erro"));
        // Still running: the next click is handled again.
        msgs.answer(QMessageBox::Ok);
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(msgs.shown().size(), 2);
    }
};

int main(int argc, char* argv[])
{
    Aplicacao app(argc, argv);
    TestAplicacao t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_aplicacao.moc"
