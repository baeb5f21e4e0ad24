// Quadros IV-B and IV-B-1 through the workbench: "&Calcula" and "&Refaz" with their
// questions, a procedure the database refuses, and the hand-correction dialogs.
#include "bancada.h"
#include "scriptedmessages.h"

#include <QGroupBox>
#include <QtTest>

namespace {
// Warning that follows the question on the IV-B-1 calculate and on both refills, but not on the
// IV-B calculate. Because it starts with a line break, it sits on its own lines under the question
// text.
const QString Aviso = QStringLiteral("\nATENÇÃO!\nTodos as alteracões feitas manualmente serão perdidas. CONTINUA?");
// The second message expected after a Yes. When a row answers No, only the question is shown.
const QString Concluida = QStringLiteral("Operação concluída com exito.");

// Any tab other than IVB1 maps to QUADRO4B, so the helpers below work on IV-B unless the row names
// IV-B-1.
QString tabela(Quadro aba)
{
    return aba == Quadro::IVB1 ? QStringLiteral("QUADRO4B1") : QStringLiteral("QUADRO4B");
}
// Widget names get the suffix only for IV-B-1: "gridQ4B" becomes "gridQ4B1", "btnAlteraQ4B"
// becomes "btnAlteraQ4B1".
QString sufixo(Quadro aba)
{
    return aba == Quadro::IVB1 ? QStringLiteral("1") : QString();
}
} // namespace

class TestQuadro4B : public QObject {
    Q_OBJECT
    TestDb db;
    // Created by conecta in initTestCase. Every helper dereferences it, so nothing here may run
    // before that slot.
    std::unique_ptr<TDM> dm;
    // Counter for the work codes. All tests share one database, so each call to obra makes a fresh
    // code (Q4B-1, Q4B-2, ...) and no row sees another row's changes.
    int obras = 0;

    // Units A (2 identical), B and C with their Quadro II calculated, both tables filled
    // from it, on a lot of 1 000 m².
    qint64 obra()
    {
        const qint64 id = novaObra(*dm, QStringLiteral("Q4B-%1").arg(++obras), QStringLiteral("2"));
        // The 1 000 m² lot is the limit that the IV-B-1 refusal row goes beyond with COLUNAG=600.
        executa(*dm, QStringLiteral("update OBRAS set AREA_TERRENO=1000 where ID=:o"), {{QStringLiteral("O"), id}});
        pavimento(*dm, id, 1, QStringLiteral("Tipo"), 180, 40, 2);
        // Unit A counts twice (quantity 2), so it weighs double in every footer sum. Row 2 is unit
        // B.
        unidade(*dm, id, 1, QStringLiteral("A"), 80, 2);
        unidade(*dm, id, 2, QStringLiteral("B"), 40, 1);
        unidade(*dm, id, 3, QStringLiteral("C"), 60, 1);
        // Order matters: Quadro II must be calculated first, because both refill procedures copy
        // from it.
        for (const char* p : {"QUADRO2_31_2COL", "QUADRO4B_REFAZ", "QUADRO4B1_REFAZ"})
            executa(*dm, QStringLiteral("execute procedure %1(:o)").arg(QString::fromLatin1(p)),
                    {{QStringLiteral("O"), id}});
        return id;
    }
    double coluna(Quadro aba, qint64 id, int item, const QString& c)
    {
        const QVariant v = le(*dm, QStringLiteral("select %1 from %2 where ID_OBRA=:o and ITEM=:i").arg(c, tabela(aba)),
                              {{QStringLiteral("O"), id}, {QStringLiteral("I"), item}});
        // A Double is taken as it comes. Any other type, such as a numeric column, goes through
        // decimalOf before conversion.
        return v.typeId() == QMetaType::Double ? v.toDouble() : decimalOf(v).toDouble();
    }
    // By default only row 2 (unit B) changes. Passing an empty string for onde updates every row
    // of the work, which procedureRefused uses for its preparation.
    void ajusta(Quadro aba, qint64 id, const QString& atribuicao, const QString& onde = QStringLiteral(" and ITEM=2"))
    {
        executa(*dm, QStringLiteral("update %1 set %2 where ID_OBRA=:o%3").arg(tabela(aba), atribuicao, onde),
                {{QStringLiteral("O"), id}});
    }
    // The grid's footer of a column against the database's weighted sum.
    QString rodapeEsperado(Quadro aba, qint64 id, const QString& c)
    {
        // The sum is weighted by QUANTIDADE, matching how the grid footer counts repeated units.
        // For example, A at 2 units adds its value twice.
        const QVariant v = le(*dm,
                              QStringLiteral("select sum(%1*QUANTIDADE) from %2 where ID_OBRA=:o").arg(c, tabela(aba)),
                              {{QStringLiteral("O"), id}});
        return Fmt::formatDecimal(decimalOf(v), 2, true);
    }

private slots:
    void initTestCase() { conecta(db, dm); }

    // Each button after a hand correction of row 2's D (and B, C): its question; on Yes the
    // procedure, the grid read again from its first row and the message; on No nothing.
    void procedures_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<double>("colunaD"); // row 2's D afterwards; -1: Quadro II's column 23
        const QString c4b = QStringLiteral("Confirma Calculo do Quadro4B?");
        const QString c4b1 = QStringLiteral("Confirma Calculo do Quadro4B1?") + Aviso;
        const QString r4b = QStringLiteral("Confirma Retorno dos Dados do Quadro 2 para o Quadro 4B?") + Aviso;
        const QString r4b1 = QStringLiteral("Confirma Retorno dos Dados do Quadro 2 para o Quadro 4B1?") + Aviso;
        QTest::newRow("IV-B calculate: D = B + C") << Quadro::IVB << "btnCalculaQ4B" << true << c4b << 15.0;
        QTest::newRow("IV-B refill undoes the correction") << Quadro::IVB << "btnRefazQ4B" << true << r4b << -1.0;
        // Declining leaves the hand-typed 999 in place.
        QTest::newRow("IV-B calculate declined") << Quadro::IVB << "btnCalculaQ4B" << false << c4b << 999.0;
        QTest::newRow("IV-B refill declined") << Quadro::IVB << "btnRefazQ4B" << false << r4b << 999.0;
        QTest::newRow("IV-B-1 calculate: D = B + C") << Quadro::IVB1 << "btnCalculaQ4B1" << true << c4b1 << 15.0;
        QTest::newRow("IV-B-1 refill undoes the correction") << Quadro::IVB1 << "btnRefazQ4B1" << true << r4b1 << -1.0;
        QTest::newRow("IV-B-1 calculate declined") << Quadro::IVB1 << "btnCalculaQ4B1" << false << c4b1 << 999.0;
    }
    void procedures()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, botao);
        QFETCH(bool, sim);
        QFETCH(QString, pergunta);
        QFETCH(double, colunaD);
        const qint64 id = obra();
        // Hand correction of row 2, made after the procedures in obra. D=999 is a marker that
        // cannot come from B + C.
        ajusta(aba, id, QStringLiteral("COLUNAB=10, COLUNAC=5, COLUNAD=999"));
        // Replaces the -1 marker with Quadro II's column 23 for item 2 before any comparison.
        if (colunaD < 0)
            colunaD = decimalOf(le(*dm, QStringLiteral("select COLUNA23 from QUADRO2 where ID_OBRA=:o and ITEM=2"),
                                   {{QStringLiteral("O"), id}}))
                          .toDouble();
        QVERIFY(sim == (colunaD != 999.0));
        Bancada b(*dm, id, aba);
        b.vaiPara(3);
        ScriptedMessages msgs;
        // Answers are queued in order of appearance: first the question, then Ok for the success
        // message, which appears only after a Yes.
        msgs.answer(sim ? QMessageBox::Yes : QMessageBox::No);
        if (sim)
            msgs.answer(QMessageBox::Ok);
        b.achar(qPrintable(botao))->click();

        const QStringList textos = sim ? QStringList{pergunta, Concluida} : QStringList{pergunta};
        QCOMPARE(msgs.texts(), textos);
        // The question is a warning with caption "ALERTA". The success message that follows has
        // caption "Mensagem" and only an Ok button.
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("ALERTA"));
        QCOMPARE(msgs.shown()[0].icon, QMessageBox::Warning);
        if (sim) {
            QCOMPARE(msgs.shown()[1].caption, QStringLiteral("Mensagem"));
            QCOMPARE(msgs.shown()[1].buttons, QMessageBox::Ok);
        }
        QVERIFY(msgs.unexpected().isEmpty());
        // Reads the database itself, not the grid, so this checks what the procedure stored.
        QCOMPARE(coluna(aba, id, 2, QStringLiteral("COLUNAD")), colunaD);
        // Reloaded on the first row after a run; left alone when declined.
        QCOMPARE(b.itemAtual(), sim ? 1 : 3);
        const QString grade = QStringLiteral("gridQ4B") + sufixo(aba);
        // The footer must agree with the weighted sum read after the run. For a calculate row,
        // that sum includes B's new 15.
        QCOMPARE(b.grade(qPrintable(grade))->footerText(grade + QStringLiteral("COLUNAD")),
                 rodapeEsperado(aba, id, QStringLiteral("COLUNAD")));
        // The general query used for the procedure call must be closed again afterwards, whether
        // the answer was Yes or No.
        QVERIFY(!dm->IBTQDXGeral.active());
    }

    // A procedure the database refuses: its sentence with Firebird's text, the table rolled
    // back, the grid not reloaded (same row, same values).
    void procedureRefused_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("preparo"); // applied to the whole work
        QTest::addColumn<QString>("sentenca");
        // All coefficients and areas are zeroed on every row, a state the calculation refuses.
        QTest::newRow("IV-B: no coefficient and no area") << Quadro::IVB << "btnCalculaQ4B"
                                                          << "COLUNAB=0, COLUNAC=0, COLUNAE=0, COLUNAG=0"
                                                          << "Erro ao Calcular Dados do Quadro 4B.";
        // 600 is written as exclusive land on every row of the work.
        QTest::newRow("IV-B-1: exclusive land beyond the lot") << Quadro::IVB1 << "btnCalculaQ4B1"
                                                               << "COLUNAG=600"
                                                               << "Erro ao Calcular Dados do Quadro 4B1.";
    }
    void procedureRefused()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, botao);
        QFETCH(QString, preparo);
        QFETCH(QString, sentenca);
        const qint64 id = obra();
        // An empty onde applies the preparation to all rows, not only row 2.
        ajusta(aba, id, preparo, QString());
        ajusta(aba, id, QStringLiteral("COLUNAD=999"));
        Bancada b(*dm, id, aba);
        b.vaiPara(3);
        ajusta(aba, id, QStringLiteral("COLUNAD=777")); // not shown until a reload
        ScriptedMessages msgs;
        // Yes to the question, then Ok for the error box.
        msgs.answer(QMessageBox::Yes);
        msgs.answer(QMessageBox::Ok);
        b.achar(qPrintable(botao))->click();
        QCOMPARE(msgs.shown().size(), 2);
        QCOMPARE(msgs.shown()[1].caption, QStringLiteral("Erro"));
        QCOMPARE(msgs.shown()[1].icon, QMessageBox::Critical);
        QVERIFY2(msgs.texts()[1].startsWith(sentenca + u'\n'), qPrintable(msgs.texts()[1]));
        QVERIFY(msgs.texts()[1].size() > sentenca.size() + 1);
        // 777 is still stored, so the procedure's partial changes were rolled back rather than
        // committed.
        QCOMPARE(coluna(aba, id, 2, QStringLiteral("COLUNAD")), 777.0);
        // The grid was not reloaded: it stays on row 3, and its data still shows 999 instead of
        // the 777 now in the table.
        QCOMPARE(b.itemAtual(), 3);
        QCOMPARE(decimalOf(b.q().value(1, QStringLiteral("COLUNAD"))).toDouble(), 999.0);
        QVERIFY(!dm->IBTQDXGeral.active());
    }

    // The dialogs, opened by a double-click on row 2: caption, groups, fields in order, the
    // row's values, bold figures, the focus on B.
    void dialogLayout_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("grupos");
        QTest::addColumn<QStringList>("campos");
        // The caption ends with the unit of the current row (row 2, unit B).
        QTest::newRow("IV-B") << Quadro::IVB << "Dorvalis - QDX 12721 - Manutenção Quadro 4B - UNIDADE: B"
                              << QStringList{" ÁREAS REAIS ", " Observações "}
                              << QStringList{"editColunaB", "editColunaC", "editColunaD", "editColunaE",
                                             "editColunaF", "editColunaG", "editObs"};
        QTest::newRow("IV-B-1") << Quadro::IVB1 << "Dorvalis - QDX 12721 - Manutenção Quadro 4B1 - UNIDADE: B"
                                << QStringList{" ÁREAS REAIS ", " ÁREA DE TERRENO ", " Observações "}
                                << QStringList{"editColunaB", "editColunaC", "editColunaD", "editColunaE",
                                               "editColunaF", "editColunaG", "editColunaH", "editColunaI",
                                               "editColunaJ", "editObs"};
    }
    void dialogLayout()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, titulo);
        QFETCH(QStringList, grupos);
        QFETCH(QStringList, campos);
        const qint64 id = obra();
        // Distinct values that the dialog must show for row 2: 12.5 for B and the remark "canto".
        ajusta(aba, id, QStringLiteral("COLUNAB=12.5, OBSERVACOES='canto'"));
        Bancada b(*dm, id, aba);
        b.vaiPara(2);
        QString visto, foco, obs;
        double valorB = 0;
        QStringList vistos, ordem;
        bool negrito = false;
        // The dialog is inspected from inside the callback while it is open. Closing it with
        // Cancela lets the double-click below return.
        onNextModal([&](QWidget* dlg) {
            visto = dlg->windowTitle();
            for (QGroupBox* g : dlg->findChildren<QGroupBox*>())
                vistos << g->title();
            foco = dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString();
            // The tab order from B through every field.
            for (QWidget* x = ACHA(QWidget, dlg, "editColunaB"); ordem.size() < campos.size();
                 x = x->nextInFocusChain())
                if (campos.contains(x->objectName()))
                    ordem << x->objectName();
            negrito = ACHA(QLineEdit, dlg, "editColunaF")->font().bold();
            valorB = ACHA(NumericEdit, dlg, "editColunaB")->doubleValue();
            obs = ACHA(QLineEdit, dlg, "editObs")->text();
            ACHA(QPushButton, dlg, "btnCancela")->click();
        });
        // The double-click opens the dialog for the current row, which vaiPara(2) set.
        emit b.grade(qPrintable(QStringLiteral("gridQ4B") + sufixo(aba)))->doubleClicked();
        QCOMPARE(visto, titulo);
        QCOMPARE(vistos, grupos);
        QCOMPARE(ordem, campos);
        QCOMPARE(foco, QStringLiteral("editColunaB"));
        QVERIFY(negrito);
        QCOMPARE(valorB, 12.5);
        QCOMPARE(obs, QStringLiteral("canto"));
        // Cancelling the dialog leaves the grid on row 2.
        QCOMPARE(b.itemAtual(), 2);
    }

    // What a field stores as typed: a coefficient every digit up to 8 characters, an area at
    // four places, the remark its first 20 characters.
    void dialogSaves_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravadoEm");
        QTest::addColumn<QVariant>("gravado");
        QTest::addColumn<QString>("mensagem");
        const QString oito = QStringLiteral("Valor acima do limite deste campo: no máximo 8 caracteres.");
        // The value is typed with a decimal comma, and every digit is kept.
        QTest::newRow("IV-B coefficient") << Quadro::IVB << "editColunaG"
                                          << "0,123456"
                                          << "COLUNAG" << QVariant(0.123456) << "";
        // "0,12345678" has 10 characters. The first 8 ("0,123456") are accepted, and each of the
        // last two is refused with the message.
        QTest::newRow("IV-B coefficient, 8 characters") << Quadro::IVB << "editColunaG"
                                                        << "0,12345678"
                                                        << "COLUNAG" << QVariant(0.123456) << oito;
        QTest::newRow("IV-B-1 coefficient") << Quadro::IVB1 << "editColunaJ"
                                            << "0,654321"
                                            << "COLUNAJ" << QVariant(0.654321) << "";
        QTest::newRow("IV-B-1 coefficient, 8 characters") << Quadro::IVB1 << "editColunaJ"
                                                          << "0,65432109"
                                                          << "COLUNAJ" << QVariant(0.654321) << oito;
        // An area keeps four decimal places, so 1,23456 is stored as 1.2346.
        QTest::newRow("IV-B-1 land area") << Quadro::IVB1 << "editColunaH"
                                          << "1,23456"
                                          << "COLUNAH" << QVariant(1.2346) << "";
        // The remark is 31 characters typed; only the first 20 are stored.
        QTest::newRow("IV-B remark limited") << Quadro::IVB << "editObs"
                                             << "Cobertura com terraco e piscina"
                                             << "OBSERVACOES" << QVariant(QStringLiteral("Cobertura com terrac")) << "";
        QTest::newRow("IV-B-1 remark limited")
            << Quadro::IVB1 << "editObs"
            << "123456789012345678901234"
            << "OBSERVACOES" << QVariant(QStringLiteral("12345678901234567890")) << "";
    }
    void dialogSaves()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, gravadoEm);
        QFETCH(QVariant, gravado);
        QFETCH(QString, mensagem);
        const qint64 id = obra();
        Bancada b(*dm, id, aba);
        b.vaiPara(2);
        onNextModal([&](QWidget* dlg) {
            auto* e = ACHA(QLineEdit, dlg, qPrintable(campo));
            // Focusing and selecting all makes the typed text replace whatever the field already
            // held.
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, digitado);
            // Grava is clicked inside the callback, after typing, so the dialog saves and closes.
            ACHA(QPushButton, dlg, "btnGrava")->click();
        });
        ScriptedMessages msgs;
        // A character past the limit is refused: the digits typed after it are refused too,
        // each with the message.
        const int recusados = mensagem.isEmpty() ? 0 : int(digitado.size()) - 8;
        // One Ok is queued for each refused character.
        msgs.answer(QMessageBox::Ok, recusados);
        b.achar(qPrintable(QStringLiteral("btnAlteraQ4B") + sufixo(aba)))->click();
        // value(0) returns an empty string when no message appeared, so rows with no message also
        // pass this line.
        QCOMPARE(msgs.texts().value(0), mensagem);
        QCOMPARE(msgs.texts(), QStringList(recusados, mensagem));
        // Numbers are compared as doubles; remarks are compared as text.
        if (gravado.typeId() == QMetaType::Double)
            QCOMPARE(coluna(aba, id, 2, gravadoEm), gravado.toDouble());
        else
            QCOMPARE(le(*dm,
                        QStringLiteral("select %1 from %2 where ID_OBRA=:o and ITEM=2").arg(gravadoEm, tabela(aba)),
                        {{QStringLiteral("O"), id}})
                         .toString(),
                     gravado.toString());
        QCOMPARE(b.itemAtual(), 2);
    }

    // A plain override: B and C typed, D stored as it was; the footer follows what is stored.
    void dialogOverride_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::newRow("IV-B") << Quadro::IVB;
        QTest::newRow("IV-B-1") << Quadro::IVB1;
    }
    void dialogOverride()
    {
        QFETCH(Quadro, aba);
        const qint64 id = obra();
        // D as left by the refill in obra, captured before the dialog opens.
        const double d = coluna(aba, id, 2, QStringLiteral("COLUNAD"));
        Bancada b(*dm, id, aba);
        b.vaiPara(2);
        onNextModal([&](QWidget* dlg) {
            ACHA(NumericEdit, dlg, "editColunaB")->setValue(Decimal::fromInt(100));
            ACHA(NumericEdit, dlg, "editColunaC")->setValue(Decimal::fromInt(7));
            ACHA(QPushButton, dlg, "btnGrava")->click();
        });
        ScriptedMessages msgs;
        b.achar(qPrintable(QStringLiteral("btnAlteraQ4B") + sufixo(aba)))->click();
        // A plain save shows no message at all.
        QVERIFY(msgs.shown().isEmpty());
        QCOMPARE(coluna(aba, id, 2, QStringLiteral("COLUNAB")), 100.0);
        QCOMPARE(coluna(aba, id, 2, QStringLiteral("COLUNAC")), 7.0);
        // D is not recalculated from the typed 100 + 7; it stays as stored.
        QCOMPARE(coluna(aba, id, 2, QStringLiteral("COLUNAD")), d);
        const QString grade = QStringLiteral("gridQ4B") + sufixo(aba);
        // The footer of B follows the stored 100 for unit B plus the other units' B values times
        // their quantities.
        QCOMPARE(b.grade(qPrintable(grade))->footerText(grade + QStringLiteral("COLUNAB")),
                 rodapeEsperado(aba, id, QStringLiteral("COLUNAB")));
    }
};

QTEST_MAIN(TestQuadro4B)
#include "test_quadro4b.moc"
