// Quadro II through the workbench: units, the calculation in its three modes with the
// record of the mode, the adjustment, and the unit delete with its dependent rows.
#include "bancada.h"
#include "formats.h"
#include "scriptedmessages.h"

#include <QRadioButton>
#include <QtTest>

namespace {
// Compared character for character with the calculation warning, spelling included.
const QString Aviso = QStringLiteral("ATENÇÃO!\nTodos as alteracões feitas manualmente\nserão perdidas.\nCONTINUA?");
// Every table that holds one row per unit, keyed by ID_OBRA and ITEM. QUADRO2 itself is included,
// so a count covers the unit as well.
const QStringList Dependentes{QStringLiteral("QUADRO4A"), QStringLiteral("QUADRO4B"), QStringLiteral("QUADRO4B1"),
                              QStringLiteral("RESUMOAREA"), QStringLiteral("QUADRO2")};
} // namespace

class TestQuadro2 : public QObject {
    Q_OBJECT
    TestDb db;
    // Set by conecta in initTestCase; the helpers below all go through it.
    std::unique_ptr<TDM> dm;
    // Makes the generated codes "Q2-1", "Q2-2", … distinct across the run.
    int obras = 0;

    // One floor type and three units: A (2 identical), B and C.
    qint64 obra(const QString& codigo = QString(), const QVariant& tipo = QVariant(),
                const QString& unidadeB = QStringLiteral("B"))
    {
        // An empty codigo gets a generated code. tipo is passed through, null by default, which is
        // why calculationDeclined expects no recorded mode.
        const qint64 id = novaObra(*dm, codigo.isEmpty() ? QStringLiteral("Q2-%1").arg(++obras) : codigo, tipo);
        pavimento(*dm, id, 1, QStringLiteral("Tipo"), 180, 40, 2);
        unidade(*dm, id, 1, QStringLiteral("A"), 80, 2);
        // unidadeB lets deleteUnit name the second unit TRAVADA, the name its trigger blocks.
        unidade(*dm, id, 2, unidadeB, 40, 1);
        unidade(*dm, id, 3, QStringLiteral("C"), 60, 1);
        return id;
    }
    // Null until a calculation has recorded a mode for the work.
    QVariant tipoGravado(qint64 id)
    {
        return le(*dm, QStringLiteral("select TIPO_CALCULO from OBRAS where ID=:i"), {{QStringLiteral("I"), id}});
    }
    double coeficiente(qint64 id, int item)
    {
        return le(*dm, QStringLiteral("select COLUNA31 from QUADRO2 where ID_OBRA=:o and ITEM=:i"),
                  {{QStringLiteral("O"), id}, {QStringLiteral("I"), item}})
            .toDouble();
    }
    // The table name is spliced in with arg; the callers pass only the fixed names from
    // Dependentes.
    int linhas(qint64 id, const QString& tabela, int item)
    {
        return le(*dm, QStringLiteral("select count(*) from %1 where ID_OBRA=:o and ITEM=:i").arg(tabela),
                  {{QStringLiteral("O"), id}, {QStringLiteral("I"), item}})
            .toInt();
    }
    // Picks the mode's radio item and queues Yes before the click, so the warning is accepted.
    void calcula(Bancada& b, int item, ScriptedMessages& msgs)
    {
        b.achar<QRadioButton>(qPrintable(QStringLiteral("rgCalculoQ2Item%1").arg(item)))->click();
        msgs.answer(QMessageBox::Yes);
        b.achar("btnCalculaQ2")->click();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Failures on demand: the IV-B row of a unit named TRAVADA cannot be deleted, and the
        // work coded FALHA-TC cannot have its mode changed.
        QVERIFY(db.isql(QStringLiteral(
            "create exception QDX_TESTE 'falha de teste';\n"
            "set term ^ ;\n"
            "create trigger TESTE_QUADRO4B for QUADRO4B before delete as\n"
            "begin if (old.UNIDADE = 'TRAVADA') then exception QDX_TESTE; end^\n"
            "create trigger TESTE_OBRAS for OBRAS before update as\n"
            "begin if (new.CODIGO = 'FALHA-TC' and new.TIPO_CALCULO is distinct from old.TIPO_CALCULO) then exception QDX_TESTE; end^\n"
            "set term ; ^\ncommit;\n")));
        conecta(db, dm);
    }

    // A new work: only Inclui, Sair and Acerto; the first unit saved brings the rest.
    void includeUnits()
    {
        const qint64 id = novaObra(*dm, QStringLiteral("NOVA2"));
        Bancada b(*dm, id);
        b.aba(Quadro::II);
        for (const char* n : {"btnAlteraQ2", "btnExcluiQ2", "btnImprimeQ2", "btnCalculaQ2"})
            QVERIFY(b.achar(n)->isHidden());
        // Acerto is shown even though the work has no units.
        QVERIFY(!b.achar("btnAcertaQ2")->isHidden());
        QList<int> proximos;
        bool mostrados = false;
        dirige([&](RowDialog* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Dorvalis - QDX 12721 - Manutenção Quadro 2 - Inclusão"));
            for (const QString& u : {QStringLiteral("Apto 101"), QStringLiteral("Apto 102")}) {
                proximos << dlg->proximoItem();
                digita(dlg, "editColuna19", u);
                digita(dlg, "editColuna20", 70);
                digita(dlg, "editColuna27", 12.5);
                // A negative quantity is typed; the stored unit below has quantity 1.
                digita(dlg, "editQuantidade", -1);
                dlg->btnGrava->click();
                QCOMPARE(texto(dlg, "editColuna19"), QString());
                QCOMPARE(numero(dlg, "editQuantidade"), 1.0);
            }
            // Checked while the dialog is still open: the row buttons already show after the first
            // save.
            mostrados = !b.achar("btnAlteraQ2")->isHidden() && !b.achar("btnCalculaQ2")->isHidden();
        });
        b.achar("btnIncluiQ2")->click();
        QCOMPARE(proximos, (QList<int>{1, 2}));
        QVERIFY(mostrados);
        QCOMPARE(b.itens(), (QList<int>{1, 2}));
        // 82.5 is the 70 in editColuna20 plus the 12.5 in editColuna27, for the first unit, where
        // the grid stands.
        QCOMPARE(b.q().field(QStringLiteral("COLUNA30")).value<Decimal>(),
                 *Decimal::fromPlainText(QStringLiteral("82.5")));
        QCOMPARE(b.q().field(QStringLiteral("QUANTIDADE")).value<Decimal>(), Decimal::fromInt(1));
        // Saving unit 2 also created its row in every dependent table.
        for (const QString& t : Dependentes)
            QCOMPARE(linhas(id, t, 2), 1);
    }

    void emptyDesignation()
    {
        const qint64 id = obra();
        Bancada b(*dm, id);
        b.aba(Quadro::II);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        dirige([&](RowDialog* dlg) {
            digita(dlg, "editColuna20", 10);
            dlg->btnGrava->click();
            // The empty designation keeps the dialog open, and only the Ok is used.
            QVERIFY(dlg->isVisible());
        });
        b.achar("btnIncluiQ2")->click();
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Informe a Descrição da Unidade.")});
        QCOMPARE(b.itens(), (QList<int>{1, 2, 3}));
    }

    // Each item of the radio group runs its procedure, records its mode, and sets "&Acerto".
    void calculation_data()
    {
        // item is the radio index, modo the letter recorded in TIPO_CALCULO, acerto whether Acerto
        // shows afterwards.
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<bool>("acerto");
        QTest::newRow("sem arredondamento") << 0 << "6" << false;
        QTest::newRow("2 casas") << 1 << "2" << true;
        QTest::newRow("normal") << 2 << "N" << true;
    }
    void calculation()
    {
        QFETCH(int, item);
        QFETCH(QString, modo);
        QFETCH(bool, acerto);
        const qint64 id = obra();
        Bancada b(*dm, id);
        b.aba(Quadro::II);
        ScriptedMessages msgs;
        calcula(b, item, msgs);
        QCOMPARE(msgs.texts(), QStringList{Aviso});
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("ALERTA"));
        // Yes is the default here, unlike the delete confirmations, where No is.
        QCOMPARE(msgs.shown()[0].defaultButton, QMessageBox::Yes);
        QCOMPARE(tipoGravado(id).toString(), modo);
        // The window's idea of the mode must match the database.
        QCOMPARE(b.w->tipoCalculo(), modo);
        QCOMPARE(b.achar("btnAcertaQ2")->isHidden(), !acerto);
        // T30 = 80×2 + 40 + 60 = 260: unit A's coefficient is 80/260.
        QVERIFY(qAbs(b.q().field(QStringLiteral("COLUNA31")).toDouble() - 80.0 / 260.0) < 1e-6);
        // Unit B is 40/260.
        QVERIFY(qAbs(coeficiente(id, 2) - 40.0 / 260.0) < 1e-6);
    }

    // No to the warning changes nothing and does not even reload.
    void calculationDeclined()
    {
        const qint64 id = obra();
        Bancada b(*dm, id);
        b.aba(Quadro::II);
        // Selecting ITEM 3 first lets the test see that no reload took place, since a reload would
        // return to the first row.
        b.vaiPara(3);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::No);
        b.achar<QRadioButton>("rgCalculoQ2Item0")->click();
        b.achar("btnCalculaQ2")->click();
        QCOMPARE(msgs.texts(), QStringList{Aviso});
        QCOMPARE(b.itemAtual(), 3);
        // obra() leaves the mode null, and a declined calculation keeps it null.
        QVERIFY(tipoGravado(id).isNull());
        QCOMPARE(b.w->tipoCalculo(), QString());
        QCOMPARE(coeficiente(id, 1), 0.0);
    }

    // A failed calculation leaves the work's mode, in the database and in the window, and the
    // coefficients as they were.
    void calculationFails_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("areasZeradas");
        QTest::newRow("mode cannot be recorded") << "FALHA-TC" << false;
        // The zeroed areas make T30 zero, which the procedure refuses.
        QTest::newRow("procedure refuses T30 = 0") << "" << true;
    }
    void calculationFails()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, areasZeradas);
        // Mode "2" is recorded beforehand so the test can see it survive the failure.
        const qint64 id = obra(codigo, QStringLiteral("2"));
        if (areasZeradas)
            executa(*dm, QStringLiteral("update QUADRO2 set COLUNA20=0 where ID_OBRA=:o"), {{QStringLiteral("O"), id}});
        Bancada b(*dm, id);
        b.aba(Quadro::II);
        ScriptedMessages msgs;
        // Item 0 would record "6" if the calculation succeeded.
        b.achar<QRadioButton>("rgCalculoQ2Item0")->click();
        msgs.answer(QMessageBox::Yes);
        // Two answers: Yes to the warning, Ok to the error box.
        msgs.answer(QMessageBox::Ok);
        b.achar("btnCalculaQ2")->click();
        QCOMPARE(msgs.shown().size(), 2);
        QCOMPARE(msgs.shown()[1].caption, QStringLiteral("Erro"));
        QVERIFY(msgs.texts()[1].startsWith(QStringLiteral("Erro ao Calcular Dados do Quadro 2.\n")));
        QCOMPARE(tipoGravado(id).toString(), QStringLiteral("2"));
        QCOMPARE(b.w->tipoCalculo(), QStringLiteral("2"));
        // Acerto stays visible because mode "2" is still in force.
        QVERIFY(!b.achar("btnAcertaQ2")->isHidden());
        QCOMPARE(coeficiente(id, 1), 0.0);
        // IBTQDXGeral is not left active after the failure.
        QVERIFY(!dm->IBTQDXGeral.active());
    }

    // An adjustment is stored as typed, the grid comes back to the adjusted unit, and the
    // next calculation discards it.
    void adjustmentDiscardedByCalculation()
    {
        const qint64 id = obra();
        Bancada b(*dm, id);
        b.aba(Quadro::II);
        ScriptedMessages msgs;
        calcula(b, 1, msgs);
        // Coefficient of unit B after a calculation in mode "2", kept to compare the recalculation
        // against.
        const double calculado = coeficiente(id, 2);
        b.vaiPara(2);
        QString lido;
        dirige([&](RowDialog* dlg) {
            // The adjustment dialog names the selected unit in its title.
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Dorvalis - QDX 12721 - Acerto Quadro 2 - UNIDADE: B"));
            // The field shows the stored coefficient with six decimals, the pattern also given to
            // Fmt::format below.
            lido = ACHA(QLineEdit, dlg, "editColuna31")->text();
            // setDoubleValue sets the value directly instead of typing keys.
            ACHA(NumericEdit, dlg, "editColuna31")->setDoubleValue(0.123457);
            digita(dlg, "editColuna37", 999.99);
            dlg->btnGrava->click();
            // In adjustment mode one save closes the dialog.
            QVERIFY(!dlg->isVisible());
        });
        b.achar("btnAcertaQ2")->click();
        QCOMPARE(lido, Fmt::format(calculado, QStringLiteral("0.000000")));
        QCOMPARE(b.itemAtual(), 2);
        // Compared exactly: the value is stored as set, not recalculated.
        QCOMPARE(b.q().field(QStringLiteral("COLUNA31")).toDouble(), 0.123457);
        // Row 1 of gridQ2 is unit B.
        QCOMPARE(b.grade("gridQ2")->cellText(1, QStringLiteral("gridQ2COLUNA37")), QStringLiteral("999,99"));
        calcula(b, 1, msgs);
        // Recalculating restores the computed coefficient, discarding the adjustment.
        QCOMPARE(coeficiente(id, 2), calculado);
        // No box appeared without a queued answer for it.
        QVERIFY(msgs.unexpected().isEmpty());
    }

    void alterRemembersRow()
    {
        const qint64 id = obra();
        Bancada b(*dm, id);
        b.aba(Quadro::II);
        // Unit C, area 60.
        b.vaiPara(3);
        dirige([&](RowDialog* dlg) {
            QCOMPARE(texto(dlg, "editColuna19"), QStringLiteral("C"));
            QCOMPARE(numero(dlg, "editColuna20"), 60.0);
            digita(dlg, "editColuna19", QStringLiteral("C2"));
            // Quantity 3 for the altered unit.
            digita(dlg, "editQuantidade", 3);
            dlg->btnGrava->click();
        });
        b.achar("btnAlteraQ2")->click();
        QCOMPARE(b.itemAtual(), 3);
        QCOMPARE(b.q().field(QStringLiteral("UNIDADE")).toString(), QStringLiteral("C2"));
        // The window title follows the current unit's new designation.
        QCOMPARE(b.w->windowTitle().section(QStringLiteral(" - UNIDADE: "), 1), QStringLiteral("C2"));
        // The unit's rows in the later tables follow its designation and number.
        QCOMPARE(le(*dm, QStringLiteral("select COLUNA50 from QUADRO4A where ID_OBRA=:o and ITEM=3"),
                    {{QStringLiteral("O"), id}})
                     .value<Decimal>(),
                 Decimal::fromInt(3));
    }

    // The unit goes with its rows in IV-A, IV-B, IV-B-1 and the area summary, or nothing goes.
    void deleteUnit_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("restam");
        // Unit B with no blocking trigger: all of its rows go.
        QTest::newRow("deleted") << "B" << 0;
        // The trigger blocks the delete of the unit's IV-B row, so nothing of unit 2 may go.
        QTest::newRow("one delete fails") << "TRAVADA" << 1;
    }
    void deleteUnit()
    {
        QFETCH(QString, nome);
        QFETCH(int, restam);
        const qint64 id = obra(QString(), QVariant(), nome);
        Bancada b(*dm, id);
        b.aba(Quadro::II);
        b.vaiPara(2);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        // Ok is queued only when the error box is expected.
        if (restam)
            msgs.answer(QMessageBox::Ok);
        b.achar("btnExcluiQ2")->click();
        QCOMPARE(msgs.texts()[0], QStringLiteral("Confirma Exclusão da Unidade ") + nome + u'?');
        QCOMPARE(msgs.shown().size(), restam ? 2 : 1);
        if (restam)
            QVERIFY(msgs.texts()[1].startsWith(QStringLiteral("Erro ao Excluir Unidade.\n")));
        // Unit 2's rows are either all gone or all still there; unit 3 is never touched.
        for (const QString& t : Dependentes) {
            QCOMPARE(linhas(id, t, 2), restam);
            QCOMPARE(linhas(id, t, 3), 1);
        }
        QCOMPARE(b.itens(), restam ? (QList<int>{1, 2, 3}) : (QList<int>{1, 3}));
        // Either way the grid reloads back on the first row.
        QCOMPARE(b.itemAtual(), 1);
    }

    void deleteLastUnitHidesButtons()
    {
        // Recorded with mode "6", the mode whose calculation leaves Acerto hidden.
        const qint64 id = novaObra(*dm, QStringLiteral("UMA"), QStringLiteral("6"));
        unidade(*dm, id, 1, QStringLiteral("Única"), 50, 1);
        Bancada b(*dm, id);
        b.aba(Quadro::II);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        b.achar("btnExcluiQ2")->click();
        QVERIFY(b.q().isEmpty());
        // All five are hidden, Acerto included; a new work with no recorded mode shows Acerto.
        for (const char* n : {"btnAlteraQ2", "btnExcluiQ2", "btnImprimeQ2", "btnAcertaQ2", "btnCalculaQ2"})
            QVERIFY2(b.achar(n)->isHidden(), n);
    }
};

// Same harness as Quadro I: generated main plus the moc include for the Q_OBJECT class.
QTEST_MAIN(TestQuadro2)
#include "test_quadro2.moc"
