// The general error display: an error escaping a handler becomes a message box and the
// program goes on.
#include "aplicacao.h"
#include "fb.h"
#include "scriptedmessages.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestAplicacao : public QObject {
    Q_OBJECT
private slots:
    void uncaughtErrorIsShown()
    {
        ScriptedMessages msgs;
        // One scripted Ok per expected box; a second is scripted before the second click, so each
        // click must show exactly one box.
        msgs.answer(QMessageBox::Ok);
        QPushButton b;
        bool after = false;
        connect(&b, &QPushButton::clicked, [&] {
            throw fb::Error(QStringLiteral("Column unknown\nNAO_EXISTE"));
            // Stays false because the throw leaves the lambda first; the check after the click
            // proves the handler ended there.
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
        // Captured by reference, so each assignment before a click decides what that click throws;
        // it starts with a null text.
        fb::Error proximo{QString()};
        connect(&b, &QPushButton::clicked, [&] { throw proximo; });
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        proximo = fb::Error(QStringLiteral("Error reading data from the connection."), {335544726L});
        QTest::mouseClick(&b, Qt::LeftButton);
        // The hook returns connectionLost(), which is true for this first error, so no box is
        // shown. The second error gets false and the usual box, yet both errors pass through the
        // hook.
        QVERIFY(msgs.shown().isEmpty());
        proximo = fb::Error(QStringLiteral("Column unknown"), {335544578L});
        QTest::mouseClick(&b, Qt::LeftButton);
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Column unknown")});
        QCOMPARE(oferecidos.size(), 2);
        // Clears the hook on the shared application object so later functions don't call a lambda
        // that refers to this function's locals.
        app->trataErroBanco = nullptr;
    }

    // Qt's standard buttons and dialogs speak Portuguese.
    void qtEmPortugues()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirma"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sim"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Não"));
        QDialogButtonBox botoes(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        QCOMPARE(botoes.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
        QFileDialog arquivo;
        // Only the widget-based dialog has QLabel children to search; a native one would leave the
        // list empty.
        arquivo.setOption(QFileDialog::DontUseNativeDialog);
        QStringList rotulos;
        for (const QLabel* l : arquivo.findChildren<QLabel*>())
            rotulos << l->text();
        QVERIFY2(rotulos.contains(QStringLiteral("Procurar em:")), qPrintable(rotulos.join(u'|')));
    }
};

int main(int argc, char* argv[])
{
    // The tests run under the program's own Aplicacao rather than QTEST_MAIN's application; the
    // cast in databaseErrorsOfferedToHook relies on this, and so does the error display the tests
    // exercise.
    Aplicacao app(argc, argv);
    TestAplicacao t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_aplicacao.moc"
