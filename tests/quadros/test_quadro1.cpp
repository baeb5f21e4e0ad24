// Quadro I through the workbench: including floors in one opening of the dialog, altering,
// deleting, numbering after deletes, validation and a failed save.
#include "bancada.h"
#include "formats.h"
#include "scriptedmessages.h"

#include <QtTest>

// Each slot shares one TestDb and one connection but builds its own work, so rows from one test
// never show up in another test's grid.
class TestQuadro1 : public QObject {
    Q_OBJECT
    TestDb db;
    // Created by conecta in initTestCase, which QtTest runs before every other slot; each helper
    // and each Bancada dereferences it.
    std::unique_ptr<TDM> dm;
    // Counter behind the work codes "Q1-1", "Q1-2", …, so every work created through
    // obraComPavimentos in a run gets a distinct code.
    int obras = 0;

    // Creates a work and stores floors numbered 1 to quantos with areas 10, 20 and 30. Names come
    // from a three-entry list, so quantos must be from 0 to 3. The floor named Dois therefore has
    // area 20, which rememberedRow reads back as "Dois|20".
    qint64 obraComPavimentos(int quantos)
    {
        const qint64 obra = novaObra(*dm, QStringLiteral("Q1-%1").arg(++obras));
        const QStringList nomes{QStringLiteral("Um"), QStringLiteral("Dois"), QStringLiteral("Três")};
        for (int i = 1; i <= quantos; ++i)
            pavimento(*dm, obra, i, nomes[i - 1], 10 * i, 0, 1);
        return obra;
    }

private slots:
    // The trigger is created through isql before conecta opens the connection, and the exception
    // it raises is what refusedSave expects to surface as "Erro ao Gravar Dados.".
    void initTestCase()
    {
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // A floor named FALHA cannot be stored: the way to see a save fail.
        QVERIFY(db.isql(QStringLiteral("create exception QDX_TESTE 'falha de teste';\n"
                                       "set term ^ ;\n"
                                       "create trigger TESTE_QUADRO1 for QUADRO1 before insert or update as\n"
                                       "begin if (new.COLUNA1 = 'FALHA') then exception QDX_TESTE; end^\n"
                                       "set term ; ^\ncommit;\n")));
        conecta(db, dm);
    }

    // One click on Inclui opens the dialog once, and three floors are saved from it in a row
    // without closing it.
    void includeThreeInOneOpening()
    {
        const qint64 obra = obraComPavimentos(0);
        Bancada b(*dm, obra);
        QList<int> proximos;
        QStringList depois;
        // dirige registers the handler that drives the dialog once it opens; it runs inside the
        // Inclui click below, so everything it collects is ready when the click returns.
        dirige([&](RowDialog* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Dorvalis - QDX 12721 - Manutenção Quadro 1 - Inclusão"));
            const QList<std::tuple<QString, double, double>> pisos{{QStringLiteral("Térreo"), 100, 3},
                                                                   {QStringLiteral("Tipo"), 80.25, 0},
                                                                   {QStringLiteral("Cobertura"), 40, 2.5}};
            for (const auto& [nome, area, quantidade] : pisos) {
                // Read before each save, so the three reads show the numbering moving on 1, 2, 3
                // within the same opening.
                proximos << dlg->proximoItem();
                digita(dlg, "editColuna1", nome);
                digita(dlg, "editColuna2", area);
                digita(dlg, "editColuna4", 5);
                digita(dlg, "editQuantidade", quantidade);
                dlg->btnGrava->click();
                // Snapshot taken right after each save. "|0|0|1" every time means the designation
                // was cleared, both numbers went back to 0 and the quantity back to 1, ready for
                // the next floor.
                depois << texto(dlg, "editColuna1") + u'|' + QString::number(numero(dlg, "editColuna2")) + u'|'
                              + QString::number(numero(dlg, "editColuna4")) + u'|'
                              + QString::number(numero(dlg, "editQuantidade"));
            }
            // In inclusion mode a successful save leaves the dialog open.
            QVERIFY(dlg->isVisible());
        });
        b.achar("btnIncluiQ1")->click();
        QCOMPARE(proximos, (QList<int>{1, 2, 3}));
        QCOMPARE(depois, QStringList(3, QStringLiteral("|0|0|1")));
        QCOMPARE(b.itens(), (QList<int>{1, 2, 3}));
        // Quantity 0 becomes 1; 2.5 stays; the database derives the totals.
        QCOMPARE(b.q().value(1, QStringLiteral("QUANTIDADE")).value<Decimal>(), Decimal::fromInt(1));
        QCOMPARE(b.q().value(2, QStringLiteral("QUANTIDADE")).value<Decimal>(),
                 *Decimal::fromPlainText(QStringLiteral("2.5")));
        // Row 1 is Tipo. Its 85,25 matches 80,25 + 5 from editColuna4, at the quantity of 1 it was
        // given in place of 0.
        QCOMPARE(b.grade("gridQ1")->cellText(1, QStringLiteral("gridQ1DBTableView1COLUNA6")), QStringLiteral("85,25"));
        // 480,25 matches 100×3 + 80,25×1 + 40×2,5 = 300 + 80,25 + 100. The grid shows Brazilian
        // formatting, with a comma for decimals.
        QCOMPARE(b.grade("gridQ1")->footerText(QStringLiteral("gridQ1DBTableView1COLUNA2")), QStringLiteral("480,25"));
        // The row buttons appear once the grid has rows.
        for (const char* n : {"btnAlteraQ1", "btnExcluiQ1", "btnImprimeQ1"})
            QVERIFY(!b.achar(n)->isHidden());
    }

    // Floors 1, 2, 3; the middle one deleted; the next floor takes 4 and the gap stays.
    void deleteInTheMiddle()
    {
        const qint64 obra = obraComPavimentos(3);
        Bancada b(*dm, obra);
        // Selects ITEM 2, the floor named Dois, which the confirmation text must then name.
        b.vaiPara(2);
        ScriptedMessages msgs;
        // Answers are queued before the click; ScriptedMessages replies to each box in turn and
        // records its text, caption and default button.
        msgs.answer(QMessageBox::Yes);
        b.achar("btnExcluiQ1")->click();
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Confirma Exclusão do Pavimento Dois?")});
        // No is the default button, so a stray Enter does not delete the floor.
        QCOMPARE(msgs.shown()[0].defaultButton, QMessageBox::No);
        QCOMPARE(b.itens(), (QList<int>{1, 3}));
        int proximo = 0;
        dirige([&](RowDialog* dlg) {
            proximo = dlg->proximoItem();
            digita(dlg, "editColuna1", QStringLiteral("Quatro"));
            dlg->btnGrava->click();
        });
        b.achar("btnIncluiQ1")->click();
        QCOMPARE(proximo, 4);
        QCOMPARE(b.itens(), (QList<int>{1, 3, 4}));
    }

    // No deletes nothing but still reloads, back on the first row; deleting the last floor hides the row buttons.
    void deleteAnswers_data()
    {
        // pavimentos is both the number of floors created and the row selected before the delete,
        // so the last floor is always the one offered.
        QTest::addColumn<int>("pavimentos");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<QList<int>>("restam");
        QTest::newRow("no") << 3 << int(QMessageBox::No) << QList<int>{1, 2, 3};
        QTest::newRow("last floor") << 1 << int(QMessageBox::Yes) << QList<int>{};
    }
    void deleteAnswers()
    {
        QFETCH(int, pavimentos);
        QFETCH(int, resposta);
        QFETCH(QList<int>, restam);
        Bancada b(*dm, obraComPavimentos(pavimentos));
        b.vaiPara(pavimentos);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::StandardButton(resposta));
        b.achar("btnExcluiQ1")->click();
        QCOMPARE(b.itens(), restam);
        // The last row was selected, yet after the reload the current row is 0; with nothing left
        // it is -1.
        QCOMPARE(b.q().currentRow(), restam.isEmpty() ? -1 : 0);
        for (const char* n : {"btnAlteraQ1", "btnExcluiQ1", "btnImprimeQ1"})
            QCOMPARE(b.achar(n)->isHidden(), restam.isEmpty());
        // Inclui never hides, whatever is left.
        QVERIFY(!b.achar("btnIncluiQ1")->isHidden());
    }

    // Altering (by the button or a double-click) brings the grid back to the altered row;
    // including brings it to the first row.
    void rememberedRow_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<int>("depois");
        // Each row selects ITEM 2 first; depois is the ITEM the grid must show once the dialog
        // closes.
        QTest::newRow("altera") << "btnAlteraQ1" << 2;
        QTest::newRow("double-click") << "grid" << 2;
        QTest::newRow("inclui") << "btnIncluiQ1" << 1;
    }
    void rememberedRow()
    {
        QFETCH(QString, como);
        QFETCH(int, depois);
        const qint64 obra = obraComPavimentos(3);
        Bancada b(*dm, obra);
        b.vaiPara(2);
        QString lido;
        // One handler serves all three paths. Altering opens on floor 2 and reads "Dois|20".
        // Including opens blank and reads "|0", then saves a fourth floor.
        dirige([&](RowDialog* dlg) {
            lido = texto(dlg, "editColuna1") + u'|' + QString::number(numero(dlg, "editColuna2"));
            digita(dlg, "editColuna2", 55.5);
            digita(dlg, "editColuna1", QStringLiteral("Dois mudado"));
            dlg->btnGrava->click();
        });
        // Model index (1, 1) is the second row, ITEM 2. Its centre is double-clicked on the
        // viewport, where the view takes mouse events.
        if (como == QStringLiteral("grid")) {
            DataGrid* g = b.grade("gridQ1");
            QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, {},
                               g->view()->visualRect(g->view()->model()->index(1, 1)).center());
        } else {
            b.achar(qPrintable(como))->click();
        }
        // 2 when the grid returns to the altered row; 1 when it goes back to the first row after
        // an inclusion.
        QCOMPARE(b.itemAtual(), depois);
        if (como == QStringLiteral("btnIncluiQ1")) {
            QCOMPARE(lido, QStringLiteral("|0"));
            QCOMPARE(b.itens(), (QList<int>{1, 2, 3, 4}));
        } else {
            QCOMPARE(lido, QStringLiteral("Dois|20"));
            // The row is read back from the grid's query, positioned on the altered floor.
            QCOMPARE(b.q().field(QStringLiteral("COLUNA1")).toString(), QStringLiteral("Dois mudado"));
            // The 55.5 typed into editColuna2 is checked through COLUNA5.
            QCOMPARE(b.q().field(QStringLiteral("COLUNA5")).value<Decimal>(),
                     *Decimal::fromPlainText(QStringLiteral("55.5")));
            QCOMPARE(b.itens(), (QList<int>{1, 2, 3}));
        }
    }

    // Nothing is written on an empty designation or a failed save, and the dialog keeps
    // what was typed and its next ITEM.
    void refusedSave_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("titulo");
        // Empty name: the dialog refuses the save with its own alert before anything reaches the
        // database.
        QTest::newRow("empty designation") << ""
                                           << "Informe a Descrição do Pavimento."
                                           << "ALERTA";
        // FALHA is let through by the dialog and refused by the trigger from initTestCase.
        QTest::newRow("database refuses") << "FALHA"
                                          << "Erro ao Gravar Dados.\n"
                                          << "Erro";
    }
    void refusedSave()
    {
        QFETCH(QString, nome);
        QFETCH(QString, mensagem);
        QFETCH(QString, titulo);
        const qint64 obra = obraComPavimentos(1);
        Bancada b(*dm, obra);
        ScriptedMessages msgs;
        // One Ok, because each case must show exactly one message.
        msgs.answer(QMessageBox::Ok);
        bool aberto = false;
        QString guardado;
        int proximo = 0;
        QString foco;
        dirige([&](RowDialog* dlg) {
            digita(dlg, "editColuna1", nome);
            digita(dlg, "editColuna2", 12.34);
            dlg->btnGrava->click();
            aberto = dlg->isVisible();
            // QString::number writes 12.34 with a point, unlike the comma of the on-screen
            // formats.
            guardado = texto(dlg, "editColuna1") + u'|' + QString::number(numero(dlg, "editColuna2"));
            // The work has one floor, so the next ITEM stays 2 after the refusal.
            proximo = dlg->proximoItem();
            // Focus goes back to the designation field so it can be corrected.
            foco = dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString();
        });
        b.achar("btnIncluiQ1")->click();
        QVERIFY(aberto);
        QCOMPARE(guardado, nome + QStringLiteral("|12.34"));
        QCOMPARE(proximo, 2);
        QCOMPARE(foco, QStringLiteral("editColuna1"));
        QCOMPARE(msgs.shown().size(), 1);
        QVERIFY(msgs.texts()[0].startsWith(mensagem));
        QCOMPARE(msgs.shown()[0].caption, titulo);
        // Still 1: only the floor from obraComPavimentos(1) is stored.
        QCOMPARE(le(*dm, QStringLiteral("select count(*) from QUADRO1 where ID_OBRA=:o"), {{QStringLiteral("O"), obra}})
                     .toInt(),
                 1);
    }

    // Another station took the dialog's number: the save is refused, what was typed stays,
    // and saving again takes the next free number.
    void numberTakenMeanwhile()
    {
        const qint64 obra = obraComPavimentos(1);
        Bancada b(*dm, obra);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        QList<int> proximos;
        QString guardado;
        dirige([&](RowDialog* dlg) {
            // The first read is 2, the dialog's number for the new floor.
            proximos << dlg->proximoItem();
            // Stores ITEM 2 directly through dm while the dialog is open, as another station
            // would.
            pavimento(*dm, obra, 2, QStringLiteral("De outra estação"), 1, 0, 1);
            digita(dlg, "editColuna1", QStringLiteral("Meu"));
            // This save collides on ITEM 2 and shows the only message; the single Ok answers it.
            dlg->btnGrava->click();
            guardado = texto(dlg, "editColuna1");
            // After the refusal the dialog has moved to 3, the next free number.
            proximos << dlg->proximoItem();
            // The second save succeeds as ITEM 3 and shows no message.
            dlg->btnGrava->click();
        });
        b.achar("btnIncluiQ1")->click();
        QCOMPARE(msgs.shown().size(), 1);
        QVERIFY(msgs.texts()[0].startsWith(QStringLiteral("Erro ao Gravar Dados.\n")));
        QCOMPARE(guardado, QStringLiteral("Meu"));
        QCOMPARE(proximos, (QList<int>{2, 3}));
        QCOMPARE(b.itens(), (QList<int>{1, 2, 3}));
        // Row index 2 is ITEM 3, the floor typed in the dialog.
        QCOMPARE(b.q().value(2, QStringLiteral("COLUNA1")).toString(), QStringLiteral("Meu"));
    }

    // A floor stored before the fields had bounds, with 99.999.999.999.999 m²: its product by
    // the quantity overflows Firebird's eight-decimal arithmetic. The tab loads all the same,
    // and the floor can be mended or deleted.
    void floorTooLargeStillMendable_data()
    {
        QTest::addColumn<bool>("exclui");
        QTest::newRow("mended") << false;
        QTest::newRow("deleted") << true;
    }
    void floorTooLargeStillMendable()
    {
        QFETCH(bool, exclui);
        const qint64 obra = obraComPavimentos(0);
        // Written straight through dm, so the bounds the dialog enforces are never applied.
        pavimento(*dm, obra, 1, QStringLiteral("Enorme"), 99999999999999.0, 0, 1);
        pavimento(*dm, obra, 2, QStringLiteral("Normal"), 10, 0, 1);
        // Created before Bancada so any message raised while the tab loads is captured.
        ScriptedMessages msgs;
        Bancada b(*dm, obra);
        // Loading shows no message; on failure, the texts of any shown messages are printed.
        QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join(u'|')));
        QCOMPARE(b.itens(), (QList<int>{1, 2}));
        QCOMPARE(b.grade("gridQ1")->cellText(0, QStringLiteral("gridQ1DBTableView1COLUNA2")),
                 QStringLiteral("99.999.999.999.999,00"));
        // Selects the oversized floor, Enorme.
        b.vaiPara(1);
        if (exclui) {
            msgs.answer(QMessageBox::Yes);
            b.achar("btnExcluiQ1")->click();
            QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Confirma Exclusão do Pavimento Enorme?")});
            QCOMPARE(b.itens(), QList<int>{2});
        } else {
            dirige([&](RowDialog* dlg) {
                QCOMPARE(texto(dlg, "editColuna2"), QStringLiteral("99.999.999.999.999,00"));
                // Replaces the area with 100.
                digita(dlg, "editColuna2", 100);
                dlg->btnGrava->click();
            });
            b.achar("btnAlteraQ1")->click();
            QVERIFY2(msgs.shown().isEmpty(), qPrintable(msgs.texts().join(u'|')));
            // 110,00 is 100 from the mended floor plus 10 from Normal.
            QCOMPARE(b.grade("gridQ1")->footerText(QStringLiteral("gridQ1DBTableView1COLUNA2")),
                     QStringLiteral("110,00"));
        }
    }

    // More than 999 identical floors is refused as it is typed, with a message.
    void quantityBound()
    {
        const qint64 obra = obraComPavimentos(0);
        Bancada b(*dm, obra);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        double quantidade = 0;
        dirige([&](RowDialog* dlg) {
            // ACHA finds the dialog's child by type and object name.
            auto* e = ACHA(NumericEdit, dlg, "editQuantidade");
            e->setFocus();
            // Selecting everything first makes the typed keys replace the field's 0.
            e->selectAll();
            // The keys 1, 2 and 3 are accepted. The 4 would make 1234, over the 999,99 limit, so
            // it is rejected and the field keeps 123.
            QTest::keyClicks(e, QStringLiteral("1234"));
            quantidade = numero(dlg, "editQuantidade");
        });
        b.achar("btnIncluiQ1")->click();
        QCOMPARE(quantidade, 123.0);
        QCOMPARE(msgs.texts(),
                 QStringList{QStringLiteral("Valor acima do limite deste campo: o maior valor aceito é 999,99.")});
    }
};

// QTEST_MAIN supplies main, creates the application and runs the slots in order. The moc include
// is needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestQuadro1)
#include "test_quadro1.moc"
