// Quadro IV-A through the workbench: the calculation with its warning (and, over a stale
// Quadro II, the question before it), the three dialogs (sub-rogated units, adjustment, the
// remark lines) and what each stores.
#include "bancada.h"
#include "scriptedmessages.h"

#include <QtTest>

namespace {
const QString Aviso = QStringLiteral("ATENÇÃO!\nTodos as alteracões feitas manualmente\nserão perdidas.\nCONTINUA?");
}

class TestQuadro4A : public QObject {
    Q_OBJECT
    TestDb db;
    std::unique_ptr<TDM> dm;
    int obras = 0;

    // Units A (2 identical), B and C with their Quadro II calculated and a global cost.
    qint64 obra()
    {
        const qint64 id = novaObra(*dm, QStringLiteral("Q4A-%1").arg(++obras), QStringLiteral("2"));
        pavimento(*dm, id, 1, QStringLiteral("Tipo"), 180, 40, 2);
        unidade(*dm, id, 1, QStringLiteral("A"), 80, 2);
        unidade(*dm, id, 2, QStringLiteral("B"), 40, 1);
        unidade(*dm, id, 3, QStringLiteral("C"), 60, 1);
        executa(*dm, QStringLiteral("execute procedure QUADRO2_31_2COL(:o)"), {{QStringLiteral("O"), id}});
        executa(*dm, QStringLiteral("update QUADRO3 set TOTALQ3=1000000 where ID_OBRA=:o"),
                {{QStringLiteral("O"), id}});
        executa(*dm, QStringLiteral("execute procedure QUADRO4_CALC(:o)"), {{QStringLiteral("O"), id}});
        return id;
    }
    // A column's value as a number (exact decimals and doubles alike).
    double coluna(qint64 id, int item, const QString& c)
    {
        return numero(le(*dm, QStringLiteral("select %1 from QUADRO4A where ID_OBRA=:o and ITEM=:i").arg(c),
                         {{QStringLiteral("O"), id}, {QStringLiteral("I"), item}}));
    }
    static double numero(const QVariant& v)
    {
        return v.typeId() == QMetaType::Double ? v.toDouble() : decimalOf(v).toDouble();
    }
    void ajusta(qint64 id, int item, const QString& atribuicao)
    {
        executa(*dm, QStringLiteral("update QUADRO4A set %1 where ID_OBRA=:o and ITEM=:i").arg(atribuicao),
                {{QStringLiteral("O"), id}, {QStringLiteral("I"), item}});
    }

private slots:
    void initTestCase() { conecta(db, dm); }

    // Yes: every row back to the calculation, the adjustment gone, the sub-rogated count kept;
    // the grid reloaded without a message.
    void calculation()
    {
        const qint64 id = obra();
        const double calculado = coluna(id, 2, QStringLiteral("COLUNA41"));
        ajusta(id, 2, QStringLiteral("COLUNA41=12345, COLUNA42=0.9"));
        ajusta(id, 1, QStringLiteral("COLUNA51=1"));
        Bancada b(*dm, id, Quadro::IVA);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        b.achar("btnCalculaQ4A")->click();
        QCOMPARE(msgs.texts(), QStringList{Aviso});
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("ALERTA"));
        QCOMPARE(msgs.shown()[0].icon, QMessageBox::Question);
        QCOMPARE(coluna(id, 1, QStringLiteral("COLUNA51")), 1.0);
        QCOMPARE(coluna(id, 1, QStringLiteral("COLUNA52")), 1.0);
        // With one of A's units sub-rogated, B bears a larger share than before.
        QVERIFY(coluna(id, 2, QStringLiteral("COLUNA41")) == calculado);
        QVERIFY(coluna(id, 2, QStringLiteral("COLUNA46")) > calculado);
        QVERIFY(qAbs(coluna(id, 2, QStringLiteral("COLUNA42")) - 40.0 / 260.0) < 1e-6); // QII-31, back from 0,9
        QCOMPARE(b.grade("gridQ4A")->footerText(QStringLiteral("gridQ4ACOLUNA51")), QStringLiteral("1"));
        QCOMPARE(b.grade("gridQ4A")->footerText(QStringLiteral("gridQ4ACOLUNA46")), QStringLiteral("1.000.000,00"));
        QVERIFY(!dm->IBTQDXGeral.active());
    }

    // No: nothing runs, the adjustment stays, the current row stays.
    void calculationDeclined()
    {
        const qint64 id = obra();
        ajusta(id, 2, QStringLiteral("COLUNA41=12345"));
        Bancada b(*dm, id, Quadro::IVA);
        b.vaiPara(3);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::No);
        b.achar("btnCalculaQ4A")->click();
        QCOMPARE(msgs.texts(), QStringList{Aviso});
        QCOMPARE(b.itemAtual(), 3);
        QCOMPARE(coluna(id, 2, QStringLiteral("COLUNA41")), 12345.0);
    }

    // More sub-rogated units than the row has: the database refuses, one message says so, and
    // nothing changes; the grid is reloaded all the same.
    void calculationRefused()
    {
        const qint64 id = obra();
        ajusta(id, 2, QStringLiteral("COLUNA41=12345"));
        ajusta(id, 1, QStringLiteral("COLUNA51=5"));
        Bancada b(*dm, id, Quadro::IVA);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        msgs.answer(QMessageBox::Ok);
        b.achar("btnCalculaQ4A")->click();
        QCOMPARE(msgs.shown().size(), 2);
        QCOMPARE(msgs.shown()[1].caption, QStringLiteral("Erro"));
        // The procedure's own sentence, without the engine's lines around it.
        QCOMPARE(msgs.texts()[1],
                 QStringLiteral("Erro ao Calcular Dados do Quadro 4A.\nUnidades subrogadas (coluna 51) "
                                "maiores que o número de unidades da linha (coluna 50): A."));
        QCOMPARE(coluna(id, 2, QStringLiteral("COLUNA41")), 12345.0);
        QCOMPARE(b.itemAtual(), 1);
        QVERIFY(!dm->IBTQDXGeral.active());
    }

    // A unit added to Quadro II that was not calculated again: "Calcula" names the units that
    // a calculation of Quadro II would change. No runs nothing and writes nothing; Yes goes on
    // to the usual question and the calculation; once Quadro II is calculated, only that is asked.
    void quadro2NotCalculated()
    {
        const qint64 id = obra();
        unidade(*dm, id, 4, QStringLiteral("D"), 30, 1);
        ajusta(id, 2, QStringLiteral("COLUNA41=12345"));
        const QString defasado = QStringLiteral(
            "O Quadro II não foi recalculado depois da última alteração (A, B, C, D). O Quadro IV-A é calculado "
            "sobre o Quadro II: calcule o Quadro II primeiro.\nCalcular o Quadro IV-A assim mesmo?");
        Bancada b(*dm, id, Quadro::IVA);
        const auto q2 = linhasDaTabela(*dm, QStringLiteral("QUADRO2"), id);
        const auto q4a = linhasDaTabela(*dm, QStringLiteral("QUADRO4A"), id);
        {
            ScriptedMessages msgs;
            msgs.answer(QMessageBox::No);
            b.achar("btnCalculaQ4A")->click();
            QCOMPARE(msgs.texts(), QStringList{defasado});
            QCOMPARE(msgs.shown()[0].caption, QStringLiteral("ALERTA"));
            QCOMPARE(msgs.shown()[0].icon, QMessageBox::Warning);
            QCOMPARE(msgs.shown()[0].buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(msgs.shown()[0].defaultButton, QMessageBox::No);
            QVERIFY(linhasDaTabela(*dm, QStringLiteral("QUADRO2"), id) == q2);
            QVERIFY(linhasDaTabela(*dm, QStringLiteral("QUADRO4A"), id) == q4a);
        }
        {
            ScriptedMessages msgs;
            msgs.answer(QMessageBox::Yes, 2);
            b.achar("btnCalculaQ4A")->click();
            QCOMPARE(msgs.texts(), (QStringList{defasado, Aviso}));
            QVERIFY(coluna(id, 2, QStringLiteral("COLUNA41")) != 12345.0);
        }
        b.aba(Quadro::II);
        {
            ScriptedMessages msgs;
            msgs.answer(QMessageBox::Yes);
            b.achar("btnCalculaQ2")->click();
            QCOMPARE(msgs.texts(), QStringList{Aviso});
        }
        b.aba(Quadro::IVA);
        ajusta(id, 2, QStringLiteral("COLUNA41=12345"));
        {
            ScriptedMessages msgs;
            msgs.answer(QMessageBox::Yes);
            b.achar("btnCalculaQ4A")->click();
            QCOMPARE(msgs.texts(), QStringList{Aviso});
            QVERIFY(coluna(id, 2, QStringLiteral("COLUNA41")) != 12345.0);
        }
        QVERIFY(!dm->IBTQDXGeral.active());
    }

    // Each dialog on the second row: its caption, the value typed and what is stored; the grid
    // stands on the row again afterwards.
    void dialogs_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QVariant>("gravado");
        QTest::newRow("sub-rogated units")
            << "btnAlteraQ4A"
            << "Dorvalis - QDX 12721 - Manutenção Quadro 4A - UNIDADE: B"
            << "editColuna51"
            << "1"
            << "select COLUNA51 from QUADRO4A where ID_OBRA=:o and ITEM=2" << QVariant(1.0);
        QTest::newRow("adjusted cost rounded to four places")
            << "btnAcertaQ4"
            << "Dorvalis - QDX 12721 - Acerto Quadro 4A - UNIDADE: B"
            << "editColuna41"
            << "1234,567891"
            << "select COLUNA41 from QUADRO4A where ID_OBRA=:o and ITEM=2" << QVariant(1234.5679);
        QTest::newRow("adjusted coefficient keeps its digits")
            << "btnAcertaQ4"
            << "Dorvalis - QDX 12721 - Acerto Quadro 4A - UNIDADE: B"
            << "editColuna44"
            << "0,123456"
            << "select COLUNA44 from QUADRO4A where ID_OBRA=:o and ITEM=2" << QVariant(0.123456);
        QTest::newRow("remark line") << "btnSubrogadas"
                                     << "Dorvalis - QDX 12721 - Quadro 4A - Subrogadas"
                                     << "editSub2"
                                     << "Apto 101 e 102"
                                     << "select SUB2 from QUADRO4ASUBROGADAS where ID_OBRA=:o"
                                     << QVariant(QStringLiteral("Apto 101 e 102"));
    }
    void dialogs()
    {
        QFETCH(QString, botao);
        QFETCH(QString, titulo);
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, consulta);
        QFETCH(QVariant, gravado);
        const qint64 id = obra();
        Bancada b(*dm, id, Quadro::IVA);
        b.vaiPara(2);
        QString visto;
        onNextModal([&](QWidget* dlg) {
            visto = dlg->windowTitle();
            auto* e = ACHA(QLineEdit, dlg, qPrintable(campo));
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, digitado);
            ACHA(QPushButton, dlg, "btnGrava")->click();
        });
        ScriptedMessages msgs;
        b.achar(qPrintable(botao))->click();
        QCOMPARE(visto, titulo);
        QVERIFY(msgs.shown().isEmpty());
        const QVariant v = le(*dm, consulta, {{QStringLiteral("O"), id}});
        if (gravado.typeId() == QMetaType::Double)
            QCOMPARE(numero(v), gravado.toDouble());
        else
            QCOMPARE(v, gravado);
        QCOMPARE(b.itemAtual(), 2);
    }

    // Column 51 above column 50 is refused in the dialog, in the program's words, and nothing is
    // written; the field keeps what was typed and takes the focus again.
    void subrogadasAlemDaLinha()
    {
        const qint64 id = obra();
        Bancada b(*dm, id, Quadro::IVA);
        b.vaiPara(1); // unit A stands for 2 identical units
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        QString texto;
        bool focado = false;
        onNextModal([&](QWidget* dlg) {
            auto* e = ACHA(QLineEdit, dlg, "editColuna51");
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("3"));
            ACHA(QPushButton, dlg, "btnGrava")->click();
            texto = e->text();
            // the dialog's focus widget: hasFocus() also needs the window active, which a
            // loaded machine may not have made it yet
            focado = dlg->focusWidget() == e;
            ACHA(QPushButton, dlg, "btnCancela")->click();
        });
        b.achar("btnAlteraQ4A")->click();
        QCOMPARE(msgs.texts().value(0),
                 QStringLiteral("A unidade A representa 2 unidade(s) (coluna 50): a quantidade de "
                                "subrogadas (coluna 51) não pode passar disso."));
        QCOMPARE(texto, QStringLiteral("3"));
        QVERIFY(focado);
        QCOMPARE(coluna(id, 1, QStringLiteral("COLUNA51")), 0.0);
    }

    // A double-click on a row opens the sub-rogated units' dialog on it.
    void doubleClickAlters()
    {
        const qint64 id = obra();
        Bancada b(*dm, id, Quadro::IVA);
        b.vaiPara(3);
        QString valor;
        onNextModal([&](QWidget* dlg) {
            valor = ACHA(QLineEdit, dlg, "editColuna51")->text();
            ACHA(QPushButton, dlg, "btnCancela")->click();
        });
        ajusta(id, 3, QStringLiteral("COLUNA51=1"));
        b.w->recarrega();
        b.vaiPara(3);
        emit b.grade("gridQ4A")->doubleClicked();
        QCOMPARE(valor, QStringLiteral("1"));
    }

    // A work whose remark row is missing keeps what is typed: the save inserts the row.
    void remarksWithoutRow()
    {
        const qint64 id = obra();
        executa(*dm, QStringLiteral("delete from QUADRO4ASUBROGADAS where ID_OBRA=:o"), {{QStringLiteral("O"), id}});
        Bancada b(*dm, id, Quadro::IVA);
        QStringList vistos;
        onNextModal([&](QWidget* dlg) {
            for (const char* n : {"editSub1", "editSub2", "editSub3"})
                vistos << ACHA(QLineEdit, dlg, n)->text();
            ACHA(QLineEdit, dlg, "editSub1")->setText(QStringLiteral("Unidades 101 e 102"));
            ACHA(QLineEdit, dlg, "editSub3")->setText(QString(50, u'x'));
            ACHA(QPushButton, dlg, "btnGrava")->click();
        });
        ScriptedMessages msgs;
        b.achar("btnSubrogadas")->click();
        QCOMPARE(vistos, (QStringList{QString(), QString(), QString()}));
        QVERIFY(msgs.shown().isEmpty());
        QCOMPARE(le(*dm, QStringLiteral("select SUB1 from QUADRO4ASUBROGADAS where ID_OBRA=:o"),
                    {{QStringLiteral("O"), id}})
                     .toString(),
                 QStringLiteral("Unidades 101 e 102"));
        QCOMPARE(le(*dm, QStringLiteral("select SUB3 from QUADRO4ASUBROGADAS where ID_OBRA=:o"),
                    {{QStringLiteral("O"), id}})
                     .toString(),
                 QString(50, u'x'));
    }
};

QTEST_MAIN(TestQuadro4A)
#include "test_quadro4a.moc"
