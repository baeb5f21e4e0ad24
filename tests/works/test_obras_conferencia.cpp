// The check window on the sample work and on a work with a fault: each check a line, a
// failure in red with what to do below it, the verdict at the bottom; before printing it
// names the tables left out of the set and offers Imprime and Cancela, or, when a check
// fails, Imprimir rascunho and Corrigir. The works window opens it for its current work, and
// its "Dossiê" prints the whole set after the check and the print date, a failing one only
// as a draft marked on every sheet.
#include "../reports/reportdata.h"
#include "dadosteste.h"
#include "dataimpressao.h"
#include "dateedit.h"
#include "dossie.h"
#include "escritorpdf.h"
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
#include <QTemporaryDir>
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
            QVERIFY(ACHA(QPushButton, w, "btnImprime")->isVisible());
            QVERIFY(!ACHA(QPushButton, w, "btnRascunho")->isVisible());
            QVERIFY(!ACHA(QPushButton, w, "btnCorrigir")->isVisible());
            QVERIFY(!ACHA(QLabel, w, "lblForaDoConjunto")->isVisible()); // every table has rows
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
        QVERIFY(impresso->watermark.isEmpty());
        QCOMPARE(impresso->title, QStringLiteral("Quadros NBR 12721 – IPE-01"));
        QVERIFY(impresso->pdfa); // saved from the preview as PDF/A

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
        // A failing set: a draft or back to the work, no plain Imprime.
        QVERIFY(w.btnImprime && !w.btnImprime->isVisibleTo(&w));
        QCOMPARE(w.btnSair->text(), QStringLiteral("  &Cancela"));
        QVERIFY(!w.btnSair->isVisibleTo(&w));
        QVERIFY(w.btnRascunho->isVisibleTo(&w));
        QCOMPARE(w.btnRascunho->text(), QStringLiteral("  Imprimir &rascunho"));
        QVERIFY(w.btnCorrigir->isVisibleTo(&w));
        QCOMPARE(w.btnCorrigir->text(), QStringLiteral("  &Corrigir"));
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
        w.btnRascunho->click();
        QCOMPARE(aceito.size(), 1);
        QVERIFY(w.rascunho());
        QVERIFY(msgs.shown().isEmpty());
    }

    // From the works window, a work whose check fails (Quadro V without text) and whose
    // Quadro VII has no rows: the window lists the failure and the table left out; Corrigir
    // prints nothing; Imprimir rascunho prints the set with the mark across every sheet.
    void failingWorkPrintsOnlyADraft()
    {
        auto dm = db.connect();
        ScriptedMessages msgs;
        executa(*dm, {QStringLiteral("update QUADRO5 set TEXTO = ''"), QStringLiteral("delete from QUADRO7")});
        TfObras obras(*dm, nullptr);
        obras.show();
        ACHA(QRadioButton, &obras, "rbCodigo")->setChecked(true);
        ACHA(QLineEdit, &obras, "editPesquisa")->setText(QStringLiteral("IPE-01"));
        ACHA(QPushButton, &obras, "btnPesquisa")->click();
        auto* dossie = ACHA(QToolButton, &obras, "btnDossie");

        QStringList falhas, botoes;
        QString fora;
        onNextModal([&](QWidget* w) {
            for (QTreeWidgetItem* i :
                 ACHA(QTreeWidget, w, "lvConferencia")->findItems(QStringLiteral("FALHA"), Qt::MatchExactly, 0))
                falhas << i->text(1);
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->isVisible())
                    botoes << b->text();
            auto* l = ACHA(QLabel, w, "lblForaDoConjunto");
            fora = l->isVisible() ? l->text() : QString();
            ACHA(QPushButton, w, "btnCorrigir")->click();
        });
        dossie->click(); // a print-date dialog after Corrigir would be left open and fail the test
        QVERIFY(falhas.contains(QStringLiteral("Quadro V")));
        QCOMPARE(botoes, (QStringList{QStringLiteral("  Imprimir &rascunho"), QStringLiteral("  &Corrigir")}));
        QCOMPARE(fora, QStringLiteral("Fora do conjunto (sem linhas): Quadro VII - acabamentos das dependências de "
                                      "uso privativo"));

        std::optional<rpt::Document> impresso;
        onNextModal([&](QWidget* w) {
            onNextModal([&](QWidget* d) {
                auto* data = qobject_cast<TfDataImpressao*>(d);
                QVERIFY(data);
                data->mostraPrevia = [&](const rpt::Document& doc, QWidget*) { impresso = doc; };
                data->btnVisualiza->click();
                data->btnCancela->click();
            });
            ACHA(QPushButton, w, "btnRascunho")->click();
        });
        dossie->click();
        QVERIFY(impresso);
        QCOMPARE(impresso->watermark, QStringLiteral("RASCUNHO — NÃO CONFERIDO"));
        QCOMPARE(impresso->title, QStringLiteral("Quadros NBR 12721 – IPE-01 – RASCUNHO"));
        QCOMPARE(impresso->find(QStringLiteral("ppLblTotalFolhas"), 0)->text, QString::number(impresso->pages.size()));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("rascunho.pdf"));
        QVERIFY(rpt::writePdf(*impresso, pdf));
        QCOMPARE(textoDiagonal(pdf), QStringList(impresso->pages.size(), caracteres(Dossie::marcaRascunho())));
        QVERIFY(msgs.shown().isEmpty());
    }

    // Mode "N" prints rows that do not add up to their totals: the window passes the set and
    // shows each such sheet as a warning, in orange, with what the registry may question.
    void warningsPassInOrange()
    {
        auto dm = db.connect();
        ScriptedMessages msgs;
        // The faults the tests above planted are mended first.
        executa(*dm, QStringList{QStringLiteral("update QUADRO5 set TEXTO = 'Informações gerais.'"),
                                 QStringLiteral("update OBRAS set QUANTIDADE_UNIDADES = 36")}
                         + calculaTudo(1, ModoCalculo::Normal));
        TfObras_Conferencia w(*dm, 1, QStringLiteral("IPE-01"), TfObras_Conferencia::AntesDeImprimir, nullptr);
        QVERIFY(w.confere());
        QStringList falhas;
        for (const QTreeWidgetItem* i : w.lvConferencia->findItems(QStringLiteral("FALHA"), Qt::MatchExactly, 0))
            falhas << i->text(1) + u' ' + i->text(3);
        QVERIFY2(w.aprovada(), qPrintable(falhas.join(u'\n')));
        QVERIFY(w.btnImprime->isVisibleTo(&w));
        const auto avisos = w.lvConferencia->findItems(QStringLiteral("AVISO"), Qt::MatchExactly, 0);
        QVERIFY(!avisos.isEmpty());
        QCOMPARE(avisos[0]->text(1), QStringLiteral("Quadro II"));
        QVERIFY(avisos[0]->text(3).startsWith(QStringLiteral("Coluna 31: linhas 1,000003, total 1,000000")));
        QCOMPARE(avisos[0]->foreground(0).color(), QColor(0x9a, 0x5b, 0x00));
        const int linha = w.lvConferencia->indexOfTopLevelItem(avisos[0]);
        QVERIFY(w.lvConferencia->topLevelItem(linha + 1)->text(0).contains(QStringLiteral("No modo \"2\"")));
        QCOMPARE(w.lblResultado->text(),
                 QStringLiteral("Nenhuma das 37 conferências falhou. %1 aviso(s): o cartório pode questionar o que "
                                "está em laranja.")
                     .arg(avisos.size()));
        QVERIFY(msgs.shown().isEmpty());
    }
};

QTEST_MAIN(TestObrasConferencia)
#include "test_obras_conferencia.moc"
