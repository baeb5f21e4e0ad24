// The edit guard of the workbench: while Quadro III or Quadro V is being edited the user
// cannot change tab or close the window, and nothing typed is lost on the way back.
#include "bancada.h"
#include "formats.h"
#include "scriptedmessages.h"

#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

namespace {
const QString Guarda = QStringLiteral("Grave ou Cancele as alterações antes de mudar/sair dos Quadros da NBR.");
}

class TestQuadrosGuarda : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};
    std::unique_ptr<TDM> dm;
    qint64 exemplo = 0;

    // Puts the tab in edit mode and types into its first field; returns the typed text's reader.
    std::function<QString()> edita(Bancada& b, Quadro aba)
    {
        b.aba(aba);
        if (aba == Quadro::III) {
            b.achar("btnAlteraQ3")->click();
            auto* e = b.achar<QLineEdit>("editDesignacao");
            e->setText(QStringLiteral("R8-N"));
            return [e] { return e->text(); };
        }
        b.achar("btnAlteraQ5")->click();
        auto* e = b.achar<QTextEdit>("reQ5");
        e->setPlainText(QStringLiteral("Texto digitado\nem duas linhas"));
        return [e] { return e->toPlainText(); };
    }

    // The two tabs that edit in place, and the button that leaves their editing.
    static void abasEditaveis()
    {
        QTest::addColumn<Quadro>("editada");
        QTest::addColumn<QString>("cancela");
        QTest::newRow("III") << Quadro::III << "btnCancelaQ3";
        QTest::newRow("V") << Quadro::V << "btnCancelaQ5";
    }

private slots:
    void initTestCase() { conectaExemplo(db, dm, exemplo); }

    void tabChange_data()
    {
        QTest::addColumn<Quadro>("editada");
        QTest::addColumn<Quadro>("destino");
        QTest::newRow("III to I") << Quadro::III << Quadro::I;
        QTest::newRow("III to V") << Quadro::III << Quadro::V;
        QTest::newRow("V to II") << Quadro::V << Quadro::II;
        QTest::newRow("V to summary") << Quadro::V << Quadro::ResumoAreas;
    }
    void tabChange()
    {
        QFETCH(Quadro, editada);
        QFETCH(Quadro, destino);
        Bancada b(*dm, exemplo);
        const auto digitado = edita(b, editada);
        const QString antes = digitado();
        const QString sql = b.q().sql();
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        b.aba(destino);
        QCOMPARE(msgs.texts(), QStringList{Guarda});
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("ALERTA"));
        QCOMPARE(b.w->pcQuadros->currentIndex(), pagina(editada));
        QCOMPARE(digitado(), antes);
        QCOMPARE(b.q().sql(), sql);
        QVERIFY(b.q().isOpen());
    }

    // After "&Cancela" the tab no longer counts as edited: the change goes through.
    void cancelReleases_data() { abasEditaveis(); }
    void cancelReleases()
    {
        QFETCH(Quadro, editada);
        QFETCH(QString, cancela);
        Bancada b(*dm, exemplo);
        edita(b, editada);
        ScriptedMessages msgs;
        b.achar(qPrintable(cancela))->click();
        b.aba(Quadro::II);
        QCOMPARE(b.w->pcQuadros->currentIndex(), int(Quadro::II));
        QVERIFY(b.q().sql().contains(QStringLiteral("QUADRO2")));
        QVERIFY(msgs.shown().isEmpty());
    }

    void close_data() { abasEditaveis(); }
    void close()
    {
        QFETCH(Quadro, editada);
        QFETCH(QString, cancela);
        Bancada b(*dm, exemplo);
        const auto digitado = edita(b, editada);
        const QString antes = digitado();
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        QVERIFY(!b.w->close());
        QVERIFY(b.w->isVisible());
        QCOMPARE(msgs.texts(), (QStringList{Guarda}));
        QCOMPARE(digitado(), antes);
        b.achar(qPrintable(cancela))->click();
        QVERIFY(b.w->close());
        QVERIFY(!b.q().isOpen());
    }

    // After No to the save question the tab is no longer edited; loaded again it is at
    // rest: the stored values, "&Grava" and "&Cancela" hidden, "&Sair" back.
    void noThenReload_data()
    {
        QTest::addColumn<Quadro>("editada");
        QTest::addColumn<QStringList>("mostrados");
        QTest::addColumn<QStringList>("ocultos");
        QTest::newRow("III") << Quadro::III << QStringList{"btnAlteraQ3", "btnTotaisQ3", "btnImprimeQ3", "btnSairQ3"}
                             << QStringList{"btnGravaQ3", "btnCancelaQ3"};
        QTest::newRow("V") << Quadro::V << QStringList{"btnAlteraQ5", "btnImprimeQ5", "btnSairQ5"}
                           << QStringList{"btnGravaQ5", "btnCancelaQ5"};
    }
    void noThenReload()
    {
        QFETCH(Quadro, editada);
        QFETCH(QStringList, mostrados);
        QFETCH(QStringList, ocultos);
        Bancada b(*dm, exemplo);
        const auto digitado = edita(b, editada);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::No);
        b.achar(editada == Quadro::III ? "btnGravaQ3" : "btnGravaQ5")->click();
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Confirma Gravacao dos Dados?")});
        b.aba(Quadro::I);
        QCOMPARE(b.w->pcQuadros->currentIndex(), int(Quadro::I));
        b.aba(editada);
        const QString coluna = editada == Quadro::III ? QStringLiteral("DESIGNACAO") : QStringLiteral("TEXTO");
        QCOMPARE(digitado(), b.q().field(coluna).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        for (const QString& n : mostrados)
            QVERIFY2(!b.achar(qPrintable(n))->isHidden(), qPrintable(n));
        for (const QString& n : ocultos)
            QVERIFY2(b.achar(qPrintable(n))->isHidden(), qPrintable(n));
        QCOMPARE(msgs.shown().size(), 1);
    }

    // A save of the tab reloads the workbench query, and the tab shows what was stored.
    void saveReloads()
    {
        Bancada b(*dm, exemplo);
        const auto digitado = edita(b, Quadro::V);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        b.achar("btnGravaQ5")->click();
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(b.q().field(QStringLiteral("TEXTO")).toString(), QStringLiteral("Texto digitado\r\nem duas linhas"));
        QCOMPARE(digitado(), QStringLiteral("Texto digitado\nem duas linhas"));
        b.aba(Quadro::I);
        QCOMPARE(b.w->pcQuadros->currentIndex(), int(Quadro::I));
    }
};

QTEST_MAIN(TestQuadrosGuarda)
#include "test_quadros_guarda.moc"
