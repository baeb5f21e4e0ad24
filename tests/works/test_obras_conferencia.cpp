// The check window on the sample work and on a work with a fault: each check a line, a
// failure in red with what to do below it, the verdict at the bottom; before printing it
// offers Imprime and Cancela. The works window opens it for its current work, and its
// "Dossiê" prints the whole set after the check and the print date.
#include "dataimpressao.h"
#include "dateedit.h"
#include "modal.h"
#include "obras.h"
#include "obras_conferencia.h"
#include "scriptedmessages.h"
#include "tdm.h"
#include "testdb.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

class TestObrasConferencia : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};

private slots:
    void initTestCase() { QVERIFY2(db.ok(), qPrintable(db.error())); }

    // From the works window: Conferência shows the check; Dossiê shows it with Imprime,
    // then asks the date once and previews the numbered set; Cancela prints nothing.
    void fromTheWorksWindow()
    {
        auto dm = db.connect();
        ScriptedMessages msgs;
        TfObras obras(*dm, nullptr);
        obras.show();
        ACHA(QRadioButton, &obras, "rbCodigo")->setChecked(true);
        ACHA(QLineEdit, &obras, "editPesquisa")->setText(QStringLiteral("IPE-01"));
        ACHA(QPushButton, &obras, "btnPesquisa")->click();
        auto* conferencia = ACHA(QToolButton, &obras, "btnConferencia");
        auto* dossie = ACHA(QToolButton, &obras, "btnDossie");
        QVERIFY(conferencia->isVisible() && dossie->isVisible());

        QString resultado, titulo;
        onNextModal([&](QWidget* w) {
            titulo = ACHA(QLabel, w, "lblTitulo")->text();
            resultado = ACHA(QLabel, w, "lblResultado")->text();
            ACHA(QPushButton, w, "btnSair")->click();
        });
        conferencia->click();
        QCOMPARE(titulo, QStringLiteral(" Conferência da obra IPE-01 - Residencial Ipê Amarelo"));
        QCOMPARE(resultado, QStringLiteral("Todas as 37 conferências estão corretas."));

        std::optional<rpt::Document> impresso;
        onNextModal([&](QWidget* w) {
            onNextModal([&](QWidget* d) {
                auto* data = qobject_cast<TfDataImpressao*>(d);
                QVERIFY(data);
                data->mostraPrevia = [&](const rpt::Document& doc, QWidget*) { impresso = doc; };
                data->editData->setText(QStringLiteral("05/06/2024"));
                data->btnVisualiza->click();
                data->btnCancela->click();
            });
            ACHA(QPushButton, w, "btnImprime")->click();
        });
        dossie->click();
        QVERIFY(impresso);
        QCOMPARE(impresso->named(QStringLiteral("ppLblFolha")).value(0), QStringLiteral("1"));
        QCOMPARE(impresso->find(QStringLiteral("ppLblTotalFolhas"), 0)->text, QString::number(impresso->pages.size()));
        QVERIFY(impresso->texts(1).contains(QStringLiteral("05/06/2024")));

        // Cancela on the check: no date asked (a dialog left open would fail the test).
        QString botao;
        onNextModal([&](QWidget* w) {
            botao = ACHA(QPushButton, w, "btnSair")->text();
            ACHA(QPushButton, w, "btnSair")->click();
        });
        dossie->click();
        QCOMPARE(botao, QStringLiteral("  &Cancela"));
        QVERIFY(msgs.shown().isEmpty());
    }

    void sampleThenFault()
    {
        auto dm = db.connect();
        QVERIFY(dm);
        ScriptedMessages msgs;
        const qint64 id = 1;
        {
            TfObras_Conferencia w(*dm, id, QStringLiteral("IPE-01 - Residencial Ipê Amarelo"),
                                  TfObras_Conferencia::Consulta, nullptr);
            QVERIFY(w.confere());
            QVERIFY(w.aprovada());
            QVERIFY(!w.btnImprime);
            QCOMPARE(w.btnSair->text(), QStringLiteral("  &Sair"));
            QCOMPARE(w.lvConferencia->topLevelItemCount(), 37);
            QCOMPARE(w.lblResultado->text(), QStringLiteral("Todas as 37 conferências estão corretas."));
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
        QCOMPARE(w.lvConferencia->topLevelItemCount(), 38);
        const auto falha = w.lvConferencia->findItems(QStringLiteral("FALHA"), Qt::MatchExactly, 0);
        QCOMPARE(falha.size(), 1);
        QCOMPARE(falha[0]->text(3), QStringLiteral("Quadro II 36; página 1 40"));
        const int linha = w.lvConferencia->indexOfTopLevelItem(falha[0]);
        QVERIFY(w.lvConferencia->topLevelItem(linha + 1)->text(0).trimmed().startsWith(
            QStringLiteral("→ Corrija a quantidade")));
        QCOMPARE(w.lblResultado->text(),
                 QStringLiteral("1 de 37 conferências falharam: corrija os quadros antes de protocolar."));
        // At the window's own size every figure shows whole: within the viewport, wrapped when long.
        QVERIFY(dm->escreve(nullptr, QString(), [](fb::Command& c) {
            c.setSql(QStringLiteral("update QUADRO2 set COLUNA32 = COLUNA32 + 1 where ITEM = 1"));
            c.execQuery();
        }));
        QVERIFY(w.confere());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QHeaderView* h = w.lvConferencia->header();
        QVERIFY(h->sectionPosition(3) + h->sectionSize(3) <= w.lvConferencia->viewport()->width());
        const int largura = h->sectionSize(3) - 2 * w.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 2;
        for (int i = 0; i < w.lvConferencia->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = w.lvConferencia->topLevelItem(i);
            if (item->text(3).isEmpty())
                continue;
            const QRect texto = w.lvConferencia->fontMetrics().boundingRect(QRect(0, 0, largura, 0), Qt::TextWordWrap,
                                                                            item->text(3));
            QVERIFY2(texto.width() <= largura, qPrintable(item->text(3)));
            QTRY_VERIFY2(texto.height() <= w.lvConferencia->visualItemRect(item).height(), qPrintable(item->text(3)));
        }
        QSignalSpy aceito(&w, &QDialog::accepted);
        w.btnImprime->click();
        QCOMPARE(aceito.size(), 1);
        QVERIFY(msgs.shown().isEmpty());
    }
};

QTEST_MAIN(TestObrasConferencia)
#include "test_obras_conferencia.moc"
