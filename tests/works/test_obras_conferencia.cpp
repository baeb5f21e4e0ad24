// The check window on the sample work and on a work with a fault: each check a line, a
// failure in red with what to do below it, the verdict at the bottom; before printing it
// offers Imprime and Cancela.
#include "obras_conferencia.h"
#include "scriptedmessages.h"
#include "tdm.h"
#include "testdb.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

class TestObrasConferencia : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};

private slots:
    void initTestCase() { QVERIFY2(db.ok(), qPrintable(db.error())); }

    void sampleThenFault()
    {
        auto dm = db.connect();
        QVERIFY(dm);
        ScriptedMessages msgs;
        const qint64 id = 1;
        {
            TfObras_Conferencia w(*dm, id, QStringLiteral("IPE-01 - Residencial Ipê Amarelo"), TfObras_Conferencia::Consulta, nullptr);
            QVERIFY(w.confere());
            QVERIFY(w.aprovada());
            QVERIFY(!w.btnImprime);
            QCOMPARE(w.btnSair->text(), QStringLiteral("  &Sair"));
            QCOMPARE(w.lvConferencia->topLevelItemCount(), 25);
            QCOMPARE(w.lblResultado->text(), QStringLiteral("Todas as 25 conferências estão corretas."));
        }
        QVERIFY(dm->escreve(nullptr, QString(), [](fb::Command& c) {
            c.setSql(QStringLiteral("update OBRAS set QUANTIDADE_UNIDADES = 40"));
            c.execQuery();
        }));
        TfObras_Conferencia w(*dm, id, QStringLiteral("IPE-01"), TfObras_Conferencia::AntesDeImprimir, nullptr);
        QVERIFY(w.confere());
        QVERIFY(!w.aprovada());
        QVERIFY(w.btnImprime);
        QCOMPARE(w.btnSair->text(), QStringLiteral("  &Cancela"));
        QCOMPARE(w.lvConferencia->topLevelItemCount(), 26);
        const auto falha = w.lvConferencia->findItems(QStringLiteral("FALHA"), Qt::MatchExactly, 0);
        QCOMPARE(falha.size(), 1);
        QCOMPARE(falha[0]->text(3), QStringLiteral("Quadro II 36; página 1 40"));
        const int linha = w.lvConferencia->indexOfTopLevelItem(falha[0]);
        QVERIFY(w.lvConferencia->topLevelItem(linha + 1)->text(2).startsWith(QStringLiteral("→ Corrija a quantidade")));
        QCOMPARE(w.lblResultado->text(), QStringLiteral("1 de 25 conferências falharam: corrija os quadros antes de protocolar."));
        QSignalSpy aceito(&w, &QDialog::accepted);
        w.btnImprime->click();
        QCOMPARE(aceito.size(), 1);
        QVERIFY(msgs.shown().isEmpty());
    }
};

QTEST_MAIN(TestObrasConferencia)
#include "test_obras_conferencia.moc"
