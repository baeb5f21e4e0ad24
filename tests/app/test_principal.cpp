// The main window: version text, company panel, clock, exit confirmation; the About window.
#include "frmbackuprestore.h"
#include "frmscripts_execucao.h"
#include "modal.h"
#include "principal.h"
#include "scriptedmessages.h"
#include "sobre.h"
#include "tdm.h"
#include "teclas.h"
#include "testdb.h"

#include <QFrame>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

class TestPrincipal : public QObject {
    Q_OBJECT
    TestDb db;

private slots:
    // Every test here needs the shared database; a failed setup stops the run with the database's
    // own error text rather than failing each test later.
    void initTestCase() { QVERIFY2(db.ok(), qPrintable(db.error())); }

    void limpaString_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("limpo");
        QTest::newRow("separators removed") << "5.20"
                                            << "520";
        QTest::newRow("leading blank kept") << " 5 20"
                                            << " 5 20";
        QTest::newRow("only separators") << "(..)"
                                         << "";
        QTest::newRow("blanks left") << " -/ "
                                     << "";
        QTest::newRow("all kinds") << "a/b\\c.d,e-f(g)h"
                                   << "abcdefgh";
    }
    // QFETCH reads the current row by the column names given in limpaString_data, so renaming a
    // column there breaks this fetch.
    void limpaString()
    {
        QFETCH(QString, texto);
        QFETCH(QString, limpo);
        QCOMPARE(TfPrincipal::LimpaString(texto), limpo);
    }

    void textoVersao_data()
    {
        QTest::addColumn<QString>("produto");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("release") << "2.0"
                                 << "2.0.5.20"
                                 << "Versão 2.0   Compilação 520";
        QTest::newRow("short file version") << "2.0"
                                            << "2.0"
                                            << "Versão 2.0   Compilação ";
        // The part past "2.0." is "-.(", all separators, so the build comes out empty while the
        // label stays.
        QTest::newRow("only separators") << "2.0"
                                         << "2.0.-.("
                                         << "Versão 2.0   Compilação ";
        QTest::newRow("no product version") << ""
                                            << "2.0.5.20"
                                            << "   Compilação 520";
        QTest::newRow("no version at all") << ""
                                           << ""
                                           << "";
    }
    void textoVersao()
    {
        QFETCH(QString, produto);
        QFETCH(QString, arquivo);
        QFETCH(QString, texto);
        QCOMPARE(TfPrincipal::textoVersao(produto, arquivo), texto);
    }

    void window()
    {
        auto dm = db.connect();
        QVERIFY(dm);
        // The blanks around the name check that the company panel shows it trimmed.
        dm->empresa.empresa = QStringLiteral("  Construtora Exemplo  ");
        TfPrincipal w(*dm);
        QCOMPARE(w.windowTitle(), QStringLiteral("Dorvalis - QDX 12721"));
        QCOMPARE(w.painel(0), QStringLiteral("Versão 2.0   Compilação 520"));
        // The clock panel stays empty until the timer first fires.
        QCOMPARE(w.painel(1), QString());
        QCOMPARE(w.painel(2), QStringLiteral("Construtora Exemplo"));
        for (const char* name : {"btnObras", "btnFazBackup", "btnRestaura", "btnScripts", "btnSair", "btnLogo"})
            ACHA(QToolButton, &w, name);
        ACHA(QFrame, &w, "Bevel1");
        QCOMPARE(w.btnLogo->focusPolicy(), Qt::NoFocus);
        QVERIFY(w.btnFazBackup->isEnabled() && w.btnRestaura->isEnabled() && w.btnScripts->isEnabled());

        // Calls the timer's slot by name through the meta-object system instead of waiting for a
        // real tick; invokeMethod returns false when no such slot exists, so a renamed slot fails
        // here.
        QVERIFY(QMetaObject::invokeMethod(&w, "Timer1Timer"));
        // Date as two, two and four digits split by slashes, four blanks, then the time; the
        // anchors make the whole panel match.
        static const QRegularExpression clock(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}    \\d\\d:\\d\\d:\\d\\d$"));
        QVERIFY2(clock.match(w.painel(1)).hasMatch(), qPrintable(w.painel(1)));
    }

    // The strip's captions are whole ("&Reestruturar" was cut to "Rees…urar").
    void captionsWhole()
    {
        auto dm = db.connect();
        QVERIFY(dm);
        TfPrincipal w(*dm);
        // Shown so that the layout sets real widths; the size checks below mean nothing on a
        // widget that was never laid out.
        w.show();
        for (QToolButton* b : {w.btnObras, w.btnFazBackup, w.btnRestaura, w.btnScripts, w.btnSair}) {
            // A width below the size hint is what cuts a caption short; the failure message names
            // the button.
            QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
            QVERIFY(b->width() >= 75 && b->height() == 60);
        }
    }

    // One Alt letter per button ("Restaura" and "Reestruturar" both began with R), and each
    // clicks its button.
    void altLetters()
    {
        auto dm = db.connect();
        QVERIFY(dm);
        TfPrincipal w(*dm);
        w.show();
        QString vistas;
        // Letters are joined in the order letrasAlt returns them, so "OBRES" also fixes which
        // button gets which letter.
        for (const LetraAlt& l : letrasAlt(&w))
            vistas += l.letra;
        QCOMPARE(vistas, QStringLiteral("OBRES"));
        confereLetrasAlt(&w);
    }

    void exitConfirmation()
    {
        auto dm = db.connect();
        TfPrincipal w(*dm);
        w.show();
        ScriptedMessages msgs;
        // No to the confirmation keeps the window open; only this first box's text, caption and
        // default button are checked.
        msgs.answer(QMessageBox::No);
        w.btnSair->click();
        QVERIFY(w.isVisible());
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Confirma Encerramento do Sistema ?")});
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Mensagem"));
        QCOMPARE(msgs.shown()[0].defaultButton, QMessageBox::Yes);
        msgs.answer(QMessageBox::Yes);
        w.btnSair->click();
        QVERIFY(!w.isVisible());
    }

    // Backup and restore open the same window, told apart by its Tag; scripts open theirs.
    void maintenanceButtonsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("backup") << "btnFazBackup"
                                << "TfrmBackupRestore"
                                << "QDX - Backup";
        QTest::newRow("restore") << "btnRestaura"
                                 << "TfrmBackupRestore"
                                 << "QDX - Restaura";
        QTest::newRow("scripts") << "btnScripts"
                                 << "TfrmScripts_Execucao"
                                 << "Execução de Scripts";
    }
    // The backup and restore windows first show a warning, answered Ok; onNextModal's handler
    // records the dialog's class, title and whether an override cursor is set, then closes it,
    // ending its modal loop so the click returns.
    void maintenanceButtonsOpenTheirWindows()
    {
        QFETCH(QString, botao);
        QFETCH(QString, janela);
        QFETCH(QString, titulo);
        auto dm = db.connect();
        TfPrincipal w(*dm);
        ScriptedMessages msgs;
        if (janela == u"TfrmBackupRestore")
            msgs.answer(QMessageBox::Ok); // the warning on opening
        QString aberta, tituloVisto;
        bool cursorNormal = false;
        onNextModal([&](QWidget* m) {
            aberta = QString::fromLatin1(m->metaObject()->className());
            tituloVisto = m->windowTitle();
            // No override cursor while the dialog is up, so any wait cursor set while opening it
            // was restored first.
            cursorNormal = !QApplication::overrideCursor();
            m->close();
        });
        ACHA(QToolButton, &w, botao)->click();
        QCOMPARE(aberta, janela);
        QCOMPARE(tituloVisto, titulo);
        QVERIFY(cursorNormal);
        QVERIFY(msgs.unexpected().isEmpty());
    }

    // The About window has a fixed size, and focus sent to its logo ends up on Panel1 instead.
    void sobreKeepsFocusOffTheLogo()
    {
        TfSobre s;
        QCOMPARE(s.windowTitle(), QStringLiteral("QDX - Sobre"));
        QCOMPARE(s.size(), QSize(429, 282));
        s.show();
        // Focus only moves within an active window, so the test waits for activation before
        // setting it.
        QVERIFY(QTest::qWaitForWindowActive(&s));
        s.btnLogo->setFocus();
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.Panel1));
    }
};

QTEST_MAIN(TestPrincipal)
#include "test_principal.moc"
