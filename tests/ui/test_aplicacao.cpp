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

    // Database errors go to the hook first: the one it handles (a lost connection) shows
    // no "Erro" box of its own; the others still do.
    void databaseErrorsOfferedToHook()
    {
        auto* app = static_cast<Aplicacao*>(QCoreApplication::instance());
        QStringList oferecidos;
        app->trataErroBanco = [&](QWidget*, const fb::Error& e) {
            oferecidos << e.text();
            return e.connectionLost();
        };
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        QPushButton b;
        fb::Error proximo{QString()};
        connect(&b, &QPushButton::clicked, [&] { throw proximo; });
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        proximo = fb::Error(QStringLiteral("Error reading data from the connection."), {335544726L});
        QTest::mouseClick(&b, Qt::LeftButton);
        QVERIFY(msgs.shown().isEmpty());
        proximo = fb::Error(QStringLiteral("Column unknown"), {335544578L});
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Column unknown")});
        QCOMPARE(oferecidos.size(), 2);
        app->trataErroBanco = nullptr;
    }
};

int main(int argc, char* argv[])
{
    Aplicacao app(argc, argv);
    TestAplicacao t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_aplicacao.moc"
