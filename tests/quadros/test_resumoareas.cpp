// The area summary through the workbench: "&Calcula" and "&Refaz" answered Yes or No or
// refused by the database, and the two hand-correction dialogs with their typing limits.
#include "bancada.h"
#include "scriptedmessages.h"

#include <QGroupBox>
#include <QLabel>
#include <QtTest>

namespace {
// Aviso ends both confirmation questions. procedures compares the whole question with QCOMPARE, so
// every character here must match the text the button shows, including the leading newline and the
// spacing.
const QString Aviso = QStringLiteral("\nATENÇÃO!\nTodos as alteracões feitas manualmente serão perdidas. CONTINUA?");
const QString Calcula = QStringLiteral("Confirma Calculo do Resumo de Áreas?") + Aviso;
const QString Refaz = QStringLiteral("Confirma Retorno dos Dados do Quadro 2 para o Resumode Áreas?") + Aviso;
// The Ok message expected after a Yes, when the procedure ran.
const QString Concluida = QStringLiteral("Operação concluída com exito.");
// Only a prefix: typingLimits and storedBeyondLimit check it with startsWith, so the refusal
// message may carry more text after it.
const QString Limite = QStringLiteral("Valor acima do limite deste campo");
} // namespace

// Each test builds its own work through obra(), so rows written by one data row never reach the
// next. All helpers and tests share dm, which initTestCase opens once.
class TestResumoAreas : public QObject {
    Q_OBJECT
    TestDb db;
    std::unique_ptr<TDM> dm;
    // Incremented before use, so the first work is "RA-1", the next "RA-2", and names never repeat
    // within a run.
    int obras = 0;

    // Units A (2 identical), B and C with their Quadro II calculated and the summary filled
    // from it, on a lot of 1 000 m² worth 500 000,00.
    qint64 obra()
    {
        // Every call takes a new name from the counter, so repeated data rows don't collide on the
        // work's name.
        const qint64 id = novaObra(*dm, QStringLiteral("RA-%1").arg(++obras), QStringLiteral("2"));
        // RESUMOAREA_REFAZ reads this land value: the refused-refill case makes it fail by raising
        // VALOR_TERRENO alone, which shows the procedure uses it.
        executa(*dm, QStringLiteral("update OBRAS set AREA_TERRENO=1000, VALOR_TERRENO=500000 where ID=:o"),
                {{QStringLiteral("O"), id}});
        pavimento(*dm, id, 1, QStringLiteral("Tipo"), 180, 40, 2);
        // Units get items 1 to 3 in the summary. Item 2 (unit B) is the row every test corrects
        // and opens, as the "UNIDADE: B" captions confirm. A's quantity of 2 counts in the
        // footer's weighted sum.
        unidade(*dm, id, 1, QStringLiteral("A"), 80, 2);
        unidade(*dm, id, 2, QStringLiteral("B"), 40, 1);
        unidade(*dm, id, 3, QStringLiteral("C"), 60, 1);
        // Quadro II is calculated first, then the summary is refilled from it; the order matters
        // because the refill copies Quadro II's result.
        for (const char* p : {"QUADRO2_31_2COL", "RESUMOAREA_REFAZ"})
            executa(*dm, QStringLiteral("execute procedure %1(:o)").arg(QString::fromLatin1(p)),
                    {{QStringLiteral("O"), id}});
        return id;
    }
    // Reads one column of one summary row. The value may come back as a double or as a decimal, so
    // both are turned into double for QCOMPARE against literals.
    double coluna(qint64 id, int item, const QString& c)
    {
        const QVariant v = le(*dm, QStringLiteral("select %1 from RESUMOAREA where ID_OBRA=:o and ITEM=:i").arg(c),
                              {{QStringLiteral("O"), id}, {QStringLiteral("I"), item}});
        return v.typeId() == QMetaType::Double ? v.toDouble() : decimalOf(v).toDouble();
    }
    // The default limits the update to item 2. Passing an empty onde updates every row of the
    // work. The assignment is pasted into the SQL as given.
    void ajusta(qint64 id, const QString& atribuicao, const QString& onde = QStringLiteral(" and ITEM=2"))
    {
        executa(*dm, QStringLiteral("update RESUMOAREA set %1 where ID_OBRA=:o%2").arg(atribuicao, onde),
                {{QStringLiteral("O"), id}});
    }
    // Opens a dialog on row 2 by its button (or a double-click for "dxDBGrid1") and drives it.
    void abre(Bancada& b, const QString& como, const std::function<void(QWidget*)>& f)
    {
        // The dialogs edit the current row, so item 2 is made current before opening.
        b.vaiPara(2);
        // The driver is registered before the click, so it is in place when the modal dialog
        // appears.
        onNextModal([f](QWidget* dlg) {
            f(dlg);
            // The layout and typing drivers never save, so Cancela closes whatever dialog is still
            // open and the test can go on.
            if (dlg->isVisible())
                ACHA(QPushButton, dlg, "btnCancela")->click();
        });
        // "dxDBGrid1" selects the double-click path: the grid's signal is emitted directly, with
        // no mouse position involved.
        if (como == u"dxDBGrid1")
            emit b.grade("dxDBGrid1")->doubleClicked();
        else
            b.achar(qPrintable(como))->click();
    }
    // selectAll followed by keyClicks replaces the whole content, one keystroke at a time through
    // the field's own checks. A refused keystroke therefore leaves the text different from what
    // was typed, which typingLimits relies on.
    static void digitaNoCampo(QWidget* dlg, const QString& campo, const QString& texto)
    {
        auto* e = ACHA(QLineEdit, dlg, qPrintable(campo));
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }

private slots:
    void initTestCase() { conecta(db, dm); }

    // Each button after a hand correction of row 2 (private 10, common 5, total 999): its
    // question; on Yes the procedure, the grid read again from its first row and the message;
    // on No nothing; refused by the database its sentence with Firebird's text, the table as
    // it was and the grid not reloaded.
    void procedures_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("pergunta");
        // With 2, the database refusal is prepared by preparo, and the answer is still Yes.
        QTest::addColumn<int>("resposta");    // 0 No, 1 Yes, 2 Yes but the database refuses
        QTest::addColumn<QString>("preparo"); // SQL on the work (:o) making the procedure fail
        QTest::addColumn<QString>("sentenca");
        // A negative value is a marker: procedures replaces it with item 2's COLUNA37 from
        // QUADRO2, read before any button is pressed.
        QTest::addColumn<double>("total"); // row 2's AREA_TOTAL afterwards; -1: Quadro II's column 37
        const QString erroCalcula = QStringLiteral("Erro ao Calcular Dados do Resumo de Áreas.");
        const QString erroRefaz = QStringLiteral("Erro ao Retornar Dados do Quadro 2 para o Resumo de Áreas.");
        // After the correction (private 10, common 5, total 999), the calculation writes 10 + 5 =
        // 15 over the hand-typed 999.
        QTest::newRow("calculate: total = private + common") << "btnCalculaRA" << Calcula << 1 << ""
                                                             << "" << 15.0;
        // No leaves the hand-typed 999.
        QTest::newRow("calculate declined") << "btnCalculaRA" << Calcula << 0 << ""
                                            << "" << 999.0;
        // With areas and fraction zeroed the procedure fails. 777, written after the workbench
        // opened, must still be in the table: the failed run changed nothing.
        QTest::newRow("calculate refused: no fraction and no area")
            << "btnCalculaRA" << Calcula << 2
            << "update RESUMOAREA set AREA_PRIVATIVA=0, AREA_COMUM=0, FRACAO_SOLO=0 where ID_OBRA=:o" << erroCalcula
            << 777.0;
        QTest::newRow("refill undoes the correction") << "btnRefazRA" << Refaz << 1 << ""
                                                      << "" << -1.0;
        QTest::newRow("refill declined") << "btnRefazRA" << Refaz << 0 << ""
                                         << "" << 999.0;
        // Two statements joined by ';', run one by one. The oversized land value makes the refill
        // fail. The QUADRO2 edit also brings up the "not recalculated" warning, which is answered
        // Yes before the question.
        QTest::newRow("refill refused: land value beyond the column")
            << "btnRefazRA" << Refaz << 2
            << "update OBRAS set VALOR_TERRENO=900000000000000 where ID=:o; "
               "update QUADRO2 set COLUNA31=2 where ID_OBRA=:o and ITEM=1"
            << erroRefaz << 777.0;
    }
    void procedures()
    {
        QFETCH(QString, botao);
        QFETCH(QString, pergunta);
        QFETCH(int, resposta);
        QFETCH(QString, preparo);
        QFETCH(QString, sentenca);
        QFETCH(double, total);
        const qint64 id = obra();
        ajusta(id, QStringLiteral("AREA_PRIVATIVA=10, AREA_COMUM=5, AREA_TOTAL=999"));
        // Empty pieces are dropped, so an empty preparo runs nothing and a trailing ';' adds no
        // statement.
        for (const QString& s : preparo.split(u';', Qt::SkipEmptyParts))
            executa(*dm, s.trimmed(), {{QStringLiteral("O"), id}});
        if (total < 0)
            total = decimalOf(le(*dm, QStringLiteral("select COLUNA37 from QUADRO2 where ID_OBRA=:o and ITEM=2"),
                                 {{QStringLiteral("O"), id}}))
                        .toDouble();
        Bancada b(*dm, id, Quadro::ResumoAreas);
        // Item 3 is made current, so a reload shows as a move to item 1, while a decline or
        // refusal leaves item 3.
        b.vaiPara(3);
        // Written behind the open grid: after a refusal the table holds 777 while the grid still
        // shows 999 from its load.
        if (resposta == 2)
            ajusta(id, QStringLiteral("AREA_TOTAL=777")); // not shown until a reload
        // A preparation that adjusts Quadro II by hand leaves it as no calculation would: the
        // button says so first, and goes on when told to.
        const bool quadro2Acertado = preparo.contains(QStringLiteral("update QUADRO2"));
        // Answers are used in order: Yes to the Quadro II warning when present, then Yes or No to
        // the question, then Ok to either the success message or the error.
        ScriptedMessages msgs;
        if (quadro2Acertado)
            msgs.answer(QMessageBox::Yes);
        msgs.answer(resposta ? QMessageBox::Yes : QMessageBox::No);
        if (resposta)
            msgs.answer(QMessageBox::Ok);
        b.achar(qPrintable(botao))->click();

        // A message with no scripted answer would be listed here.
        QVERIFY(msgs.unexpected().isEmpty());
        if (quadro2Acertado)
            QVERIFY2(msgs.texts().value(0).startsWith(
                         QStringLiteral("O Quadro II não foi recalculado depois da última alteração (A).")),
                     qPrintable(msgs.texts().value(0)));
        // The procedure's own messages.
        const QList<Message> vistas = msgs.shown().mid(quadro2Acertado ? 1 : 0);
        const QStringList textos = msgs.texts().mid(quadro2Acertado ? 1 : 0);
        // No shows only the question. Yes and a refusal both add a second message.
        QCOMPARE(vistas.size(), resposta ? 2 : 1);
        QCOMPARE(textos[0], pergunta);
        QCOMPARE(vistas[0].caption, QStringLiteral("ALERTA"));
        QCOMPARE(vistas[0].icon, QMessageBox::Warning);
        QCOMPARE(vistas[0].buttons, QMessageBox::Yes | QMessageBox::No);
        if (resposta == 1) {
            QCOMPARE(textos[1], Concluida);
            QCOMPARE(vistas[1].caption, QStringLiteral("Mensagem"));
            QCOMPARE(vistas[1].buttons, QMessageBox::Ok);
        } else if (resposta == 2) {
            QCOMPARE(vistas[1].caption, QStringLiteral("Erro"));
            QCOMPARE(vistas[1].icon, QMessageBox::Critical);
            // The error text is the sentence, a newline, then the database's text. The size check
            // makes sure that text is not empty.
            QVERIFY2(textos[1].startsWith(sentenca + u'\n'), qPrintable(textos[1]));
            QVERIFY(textos[1].size() > sentenca.size() + 1);
        }
        QCOMPARE(coluna(id, 2, QStringLiteral("AREA_TOTAL")), total);
        // Reloaded on the first row after a run; left alone when declined or refused.
        QCOMPARE(b.itemAtual(), resposta == 1 ? 1 : 3);
        // Row index 1 is item 2. Its buffered 999 shows the grid was not read again after a
        // decline or a refusal.
        if (resposta != 1)
            QCOMPARE(decimalOf(b.q().value(1, QStringLiteral("AREA_TOTAL"))).toDouble(), 999.0);
        // The footer sums AREA_TOTAL weighted by QUANTIDADE; unit A, with quantity 2, counts
        // twice. The sum is formatted with two decimals for the comparison.
        const QVariant soma = le(*dm,
                                 QStringLiteral("select sum(AREA_TOTAL*QUANTIDADE) from RESUMOAREA where ID_OBRA=:o"),
                                 {{QStringLiteral("O"), id}});
        if (resposta == 1)
            QCOMPARE(b.grade("dxDBGrid1")->footerText(QStringLiteral("dxDBGrid1AREA_TOTAL")),
                     Fmt::formatDecimal(decimalOf(soma), 2, true));
        // Whatever the answer, the button must leave dm's IBTQDXGeral closed.
        QVERIFY(!dm->IBTQDXGeral.active());
    }

    // The dialogs on row 2: caption, group, labels and fields in order, the row's values,
    // bold figures, the focus on the first field.
    void dialogLayout_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QStringList>("campos");
        // Field names in their expected tab order; the "Altera" dialog and the double-click share
        // these names.
        const QStringList manutencao{"editAPrivativa", "editAComum",  "editATotal",
                                     "editFSolo",      "editVFracao", "editPSolo"};
        // The "Acerto" dialog's names for the same six values, in the same order.
        const QStringList acerto{"editAreaPrivativa", "editAreaComum",   "editAreaTotal",
                                 "editFracaoSolo",    "editValorFracao", "editPercentualSolo"};
        QTest::newRow("Altera") << "btnAlteraRA"
                                << "Dorvalis - QDX 12721 - Manutenção Resumo de Áreas - UNIDADE: B"
                                << " ÁREAS REAIS " << manutencao;
        // The double-click must open the same dialog as "Altera", with the same caption.
        QTest::newRow("double-click") << "dxDBGrid1"
                                      << "Dorvalis - QDX 12721 - Manutenção Resumo de Áreas - UNIDADE: B"
                                      << " ÁREAS REAIS " << manutencao;
        QTest::newRow("Acerto") << "btnAcertoRA"
                                << "Dorvalis - QDX 12721 - Acerto Resumode Áreas - UNIDADE: B"
                                << " Resumo de Áreas  " << acerto;
    }
    void dialogLayout()
    {
        QFETCH(QString, como);
        QFETCH(QString, titulo);
        QFETCH(QString, grupo);
        QFETCH(QStringList, campos);
        const qint64 id = obra();
        // Each value has a different number of decimals, so a field that showed fewer places than
        // stored would fail the comparison of valores.
        ajusta(id, QStringLiteral("AREA_PRIVATIVA=12.5, AREA_COMUM=3.25, AREA_TOTAL=15.75, FRACAO_SOLO=0.123456, "
                                  "VALOR_FRACAO=61728, PERCENTUAL_SOLO=123.456789"));
        Bancada b(*dm, id, Quadro::ResumoAreas);
        QString visto, foco;
        QStringList grupos, rotulos, ordem;
        QList<double> valores;
        bool negrito = true;
        abre(b, como, [&](QWidget* dlg) {
            visto = dlg->windowTitle();
            for (QGroupBox* g : dlg->findChildren<QGroupBox*>())
                grupos << g->title();
            for (QLabel* l : dlg->findChildren<QLabel*>())
                rotulos << l->text();
            // Read inside the driver, while the dialog is open; an empty name means no widget had
            // focus.
            foco = dlg->focusWidget() ? dlg->focusWidget()->objectName() : QString();
            // Walks the focus chain from the first field and records only the names listed in
            // campos, skipping other widgets, so ordem holds the fields' relative tab order.
            for (QWidget* x = ACHA(QWidget, dlg, qPrintable(campos[0])); ordem.size() < campos.size();
                 x = x->nextInFocusChain())
                if (campos.contains(x->objectName()))
                    ordem << x->objectName();
            for (const QString& c : campos) {
                auto* e = ACHA(NumericEdit, dlg, qPrintable(c));
                valores << e->doubleValue();
                // Accumulated over all six fields: a single field that is not bold or not
                // right-aligned fails the check.
                negrito = negrito && e->font().bold() && (e->alignment() & Qt::AlignRight);
            }
        });
        QCOMPARE(visto, titulo);
        // Exactly one group box is expected, with this title including its spaces.
        QCOMPARE(grupos, QStringList{grupo});
        QCOMPARE(rotulos, (QStringList{"Área Privativa", "Área Comum", "Área Total", "Fração Solo", "Valor Fração",
                                       "Percentual Solo"}));
        QCOMPARE(ordem, campos);
        QCOMPARE(foco, campos[0]);
        QVERIFY(negrito);
        QCOMPARE(valores, (QList<double>{12.5, 3.25, 15.75, 0.123456, 61728, 123.456789}));
        // Opening and cancelling a dialog must not move the grid's current row.
        QCOMPARE(b.itemAtual(), 2);
    }

    // What a field stores as typed, nothing else recomputed: areas and money at four places,
    // the fraction and the land share with every digit; the total stays as it was.
    void dialogSaves_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravadoEm");
        QTest::addColumn<double>("gravado");
        // Typed with five decimals, stored with four: 1.23456 rounds to 1.2346.
        QTest::newRow("Altera private area") << "btnAlteraRA"
                                             << "editAPrivativa"
                                             << "1,23456"
                                             << "AREA_PRIVATIVA" << 1.2346;
        QTest::newRow("Altera fraction") << "btnAlteraRA"
                                         << "editFSolo"
                                         << "0,654321"
                                         << "FRACAO_SOLO" << 0.654321;
        // Dots group thousands and the comma marks decimals; the stored value is 1234567.89.
        QTest::newRow("Altera value") << "btnAlteraRA"
                                      << "editVFracao"
                                      << "1.234.567,89"
                                      << "VALOR_FRACAO" << 1234567.89;
        QTest::newRow("Acerto common area") << "btnAcertoRA"
                                            << "editAreaComum"
                                            << "12345,67"
                                            << "AREA_COMUM" << 12345.67;
        // The land share keeps all seven decimals: 98.7654321.
        QTest::newRow("Acerto land share") << "btnAcertoRA"
                                           << "editPercentualSolo"
                                           << "98,7654321"
                                           << "PERCENTUAL_SOLO" << 98.7654321;
        QTest::newRow("Acerto fraction") << "btnAcertoRA"
                                         << "editFracaoSolo"
                                         << "0,012345"
                                         << "FRACAO_SOLO" << 0.012345;
    }
    void dialogSaves()
    {
        QFETCH(QString, como);
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, gravadoEm);
        QFETCH(double, gravado);
        const qint64 id = obra();
        // Setting 999 by hand lets the test see that saving a single field doesn't recompute the
        // total.
        ajusta(id, QStringLiteral("AREA_TOTAL=999"));
        Bancada b(*dm, id, Quadro::ResumoAreas);
        ScriptedMessages msgs;
        abre(b, como, [&](QWidget* dlg) {
            digitaNoCampo(dlg, campo, digitado);
            ACHA(QPushButton, dlg, "btnGrava")->click();
        });
        // A save within the limits shows no message at all.
        QVERIFY(msgs.shown().isEmpty());
        QCOMPARE(coluna(id, 2, gravadoEm), gravado);
        QCOMPARE(coluna(id, 2, QStringLiteral("AREA_TOTAL")), 999.0);
        QCOMPARE(b.itemAtual(), 2);
        // The grid's buffered total also stays at 999, and the current row stays on item 2.
        QCOMPARE(decimalOf(b.q().field(QStringLiteral("AREA_TOTAL"))).toDouble(), 999.0);
    }

    // "&Acerto" takes at most 8 characters in its areas and fraction ("12345,67", "0,123456");
    // "&Altera" takes the program's bounds. A keystroke beyond is refused with a message.
    void typingLimits_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("recusado");
        QTest::newRow("Acerto area of 8 characters") << "btnAcertoRA"
                                                     << "editAreaPrivativa"
                                                     << "12345,67" << false;
        // "123456,78" has nine characters, one more than "Acerto" accepts in an area.
        QTest::newRow("Acerto area of 9 characters") << "btnAcertoRA"
                                                     << "editAreaTotal"
                                                     << "123456,78" << true;
        QTest::newRow("Acerto fraction of 8 characters") << "btnAcertoRA"
                                                         << "editFracaoSolo"
                                                         << "0,123456" << false;
        QTest::newRow("Acerto fraction of 9 characters") << "btnAcertoRA"
                                                         << "editFracaoSolo"
                                                         << "10,12345" << true;
        // "Altera" accepts the same nine characters in its private area.
        QTest::newRow("Altera area of 9 characters") << "btnAlteraRA"
                                                     << "editAPrivativa"
                                                     << "123456,78" << false;
    }
    void typingLimits()
    {
        QFETCH(QString, como);
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(bool, recusado);
        const qint64 id = obra();
        Bancada b(*dm, id, Quadro::ResumoAreas);
        ScriptedMessages msgs;
        // Ok is scripted only when a refusal is expected; otherwise any message would be listed as
        // unexpected.
        if (recusado)
            msgs.answer(QMessageBox::Ok);
        QString texto;
        abre(b, como, [&](QWidget* dlg) {
            digitaNoCampo(dlg, campo, digitado);
            texto = ACHA(QLineEdit, dlg, qPrintable(campo))->text();
        });
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(msgs.shown().size(), recusado ? 1 : 0);
        if (recusado)
            QVERIFY2(msgs.texts()[0].startsWith(Limite), qPrintable(msgs.texts()[0]));
        // A refused keystroke never reaches the text, so the field differs from what was typed
        // exactly when a refusal is expected.
        QCOMPARE(texto == digitado, !recusado);
    }

    // A stored value beyond the "&Acerto" limits is shown whole, saved back unchanged, and
    // a keystroke that would make it longer still is refused.
    void storedBeyondLimit()
    {
        const qint64 id = obra();
        // Both stored values have nine characters as shown: "123456,78", and "12,500000" with its
        // six decimals.
        ajusta(id, QStringLiteral("AREA_PRIVATIVA=123456.78, FRACAO_SOLO=12.5"));
        Bancada b(*dm, id, Quadro::ResumoAreas);
        ScriptedMessages msgs;
        // Answers the single refusal caused by the extra "9".
        msgs.answer(QMessageBox::Ok);
        QString area, fracao, depois;
        abre(b, QStringLiteral("btnAcertoRA"), [&](QWidget* dlg) {
            area = ACHA(QLineEdit, dlg, "editAreaPrivativa")->text();
            fracao = ACHA(QLineEdit, dlg, "editFracaoSolo")->text();
            auto* e = ACHA(QLineEdit, dlg, "editAreaPrivativa");
            e->setFocus();
            // Moves the cursor to the end without a selection, so the "9" would append instead of
            // replacing the text.
            e->end(false);
            QTest::keyClicks(e, QStringLiteral("9"));
            depois = e->text();
            // Saves with nothing changed; the table must keep both values as they were.
            ACHA(QPushButton, dlg, "btnGrava")->click();
        });
        QCOMPARE(area, QStringLiteral("123456,78"));
        QCOMPARE(fracao, QStringLiteral("12,500000"));
        // Exactly one message: the refusal. Displaying and saving the oversized values raise none.
        QCOMPARE(msgs.texts().size(), 1);
        QVERIFY(msgs.texts()[0].startsWith(Limite));
        QCOMPARE(depois, QStringLiteral("123456,78"));
        QCOMPARE(coluna(id, 2, QStringLiteral("AREA_PRIVATIVA")), 123456.78);
        QCOMPARE(coluna(id, 2, QStringLiteral("FRACAO_SOLO")), 12.5);
    }
};

QTEST_MAIN(TestResumoAreas)
#include "test_resumoareas.moc"
