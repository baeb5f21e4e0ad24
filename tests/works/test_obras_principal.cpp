// The main window opens the works window modally and takes it down when it closes.
#include "formats.h"
#include "modal.h"
#include "obras.h"
#include "principal.h"
#include "scriptedmessages.h"
#include "tdm.h"
#include "testdb.h"

#include <QApplication>
#include <QToolButton>
#include <QtTest>

class TestObrasPrincipal : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};

private slots:
    void abreObras()
    {
        // The example database must be ready first; its error text becomes the failure message.
        QVERIFY2(db.ok(), qPrintable(db.error()));
        auto dm = db.connect();
        QVERIFY(dm);
        ScriptedMessages msgs;
        TfPrincipal principal(*dm);
        principal.show();
        QVERIFY(principal.btnObras->isEnabled());
        QString titulo;
        bool modal = false;
        // Starts at WaitCursor so the comparison fails if the handler never runs.
        Qt::CursorShape cursor = Qt::WaitCursor;
        // The handler is registered before the click; it records what the checks need, then
        // presses btnSair to close the window.
        onNextModal([&](QWidget* w) {
            titulo = w->windowTitle();
            modal = qobject_cast<TfObras*>(w) && w->isModal() && w->parentWidget() == &principal;
            // With no override cursor set, the arrow counts as the shown cursor.
            cursor = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
            ACHA(QToolButton, w, "btnSair")->click();
        });
        principal.btnObras->click();
        QCOMPARE(titulo, QStringLiteral("Dorvalis - QDX 12721 - Obras"));
        QVERIFY(modal);
        QCOMPARE(cursor, Qt::ArrowCursor);
        // After closing, no TfObras child may remain on the main window.
        QVERIFY(principal.findChildren<TfObras*>().isEmpty());
        // The whole flow must show no message box.
        QVERIFY(msgs.shown().isEmpty());
    }
};

QTEST_MAIN(TestObrasPrincipal)
#include "test_obras_principal.moc"
