// Quadro III tab: fill, edit, save with the global cost, cancel, the No answer, a failed
// save, and the totals dialog; each case on its own work of one database.
#include "abateste.h"
#include "dateedit.h"
#include "formats.h"
#include "modal.h"
#include "quadro3aba.h"
#include "scriptedmessages.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {

// Floors: "T500" adds up to T18 = 500 (250 m² twice); "AREAS" gives every global area
// its own value (T5 220, T10+T15 260, T17 480, T6 210, T11+T16 290, T18 500);
// "SO_DESCOBERTA" has T17 = 0 and T18 = 100; "MEIO" has T18 = 0,50.
const char* const Preparo = R"(
create exception QDX_TESTE_FALHA 'Falha provocada pelo teste';
commit;
set term ^ ;
create procedure OBRA_TESTE (CODIGO varchar(10), PISOS varchar(20)) returns (ID integer) as
begin
  insert into OBRAS (CODIGO, OBRA) values (:CODIGO, 'Obra ' || :CODIGO) returning ID into :ID;
  if (PISOS = 'T500') then
    insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, QUANTIDADE) values (:ID, 1, 'Tipo', 250, 2);
  if (PISOS = 'AREAS') then
    insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, COLUNA3, COLUNA4, COLUNA7, COLUNA8, COLUNA9,
                         COLUNA12, COLUNA13, COLUNA14, QUANTIDADE)
      values (:ID, 1, 'Tipo', 100, 10, 5, 50, 5, 20, 75, 0, 0, 2);
  if (PISOS = 'SO_DESCOBERTA') then
    insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA4, QUANTIDADE) values (:ID, 1, 'Terraço', 100, 1);
  if (PISOS = 'MEIO') then
    insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, QUANTIDADE) values (:ID, 1, 'Guarita', 0.5, 1);
  suspend;
end^
set term ; ^
commit;
select ID from OBRA_TESTE('FILL', '');
update QUADRO3 set DESIGNACAO = 'R8-N', PADRAOACABAMENTO = 'Normal', PAVIMENTOS = 8, AREA = 1234.5,
  QUARTOS = 3, SALAS = 1, BANHEIROS = 2, QEMPREGADO = 0, SINDICATO = 'Sinduscon-PR', CUB = 2345.6789,
  PMATERIAL = 45.5, PMAODEOBRA = null, DATA = '2024-03-01', FUNDACOES = 12345.67, RENUMINCORPORADOR = 1000000
  where ID_OBRA = (select ID from OBRAS where CODIGO = 'FILL');
select ID from OBRA_TESTE('VAZIA', '');
delete from QUADRO3 where ID_OBRA = (select ID from OBRAS where CODIGO = 'VAZIA');
select ID from OBRA_TESTE('EDIT', 'T500');
select ID from OBRA_TESTE('AREA', '');
select ID from OBRA_TESTE('EX1', 'T500');
select ID from OBRA_TESTE('EX2', 'T500');
select ID from OBRA_TESTE('SEMPAV', '');
select ID from OBRA_TESTE('MEIO', 'MEIO');
select ID from OBRA_TESTE('NAO1', '');
select ID from OBRA_TESTE('NAO2', '');
select ID from OBRA_TESTE('CANC', '');
select ID from OBRA_TESTE('FALHA', '');
select ID from OBRA_TESTE('TOT1', 'AREAS');
select ID from OBRA_TESTE('TOT2', 'AREAS');
select ID from OBRA_TESTE('TOT3', '');
select ID from OBRA_TESTE('TOT4', 'SO_DESCOBERTA');
select ID from OBRA_TESTE('TOT5', 'MEIO');
update QUADRO3 set CUB = 1234.5699 where ID_OBRA = (select ID from OBRAS where CODIGO = 'TOT5');
update QUADRO3 set CUB = 1000, FUNDACOES = 10000, RENUMINCORPORADOR = 5000
  where ID_OBRA in (select ID from OBRAS where CODIGO in ('TOT1', 'TOT2', 'TOT3', 'TOT4'));
update QUADRO3 set IMPOSTOS = 2000 where ID_OBRA = (select ID from OBRAS where CODIGO = 'TOT2');
update QUADRO3 set DESIGNACAO = 'ANTIGA', CUB = 100 where ID_OBRA in
  (select ID from OBRAS where CODIGO in ('NAO1', 'NAO2', 'CANC', 'FALHA'));
commit;
set term ^ ;
create trigger QUADRO3_TESTE_FALHA for QUADRO3 before update as
begin
  if (exists(select 1 from OBRAS where ID = new.ID_OBRA and CODIGO = 'FALHA')) then
    exception QDX_TESTE_FALHA;
end^
set term ; ^
commit;
)";

using Bancada = AbaTeste<Quadro3Aba>;

// Opens the Quadro III tab on the work whose OBRAS.CODIGO is codigo, over table QUADRO3; every
// caller QVERIFYs the result, so an empty pointer fails the case before any widget is touched.
std::unique_ptr<Bancada> abre(const TestDb& db, const QString& codigo)
{
    return abreAba<Bancada>(db, codigo, Quadro::III, QStringLiteral("QUADRO3"));
}

// What a field shows; a date field shows its date, "" when blank.
QString mostra(QLineEdit* e)
{
    // qobject_cast yields null for a plain QLineEdit, so only DateEdit fields take the
    // formatted-date path; the others report their raw text.
    if (auto* d = qobject_cast<DateEdit*>(e))
        return Fmt::date(d->date());
    return e->text();
}

// Types into a field as the user does (it must be able to take the focus).
void digita(QLineEdit* e, const QString& texto)
{
    // The field takes the focus first so the key events below reach it as they would from the
    // keyboard.
    e->setFocus();
    // Selecting all and pressing Delete clears the old value, so the typed text replaces it; an
    // empty texto leaves the field blank, as "editData=" needs.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    // keyClicks sends one key event per character, so any input mask or validator on the field
    // filters the text as it would for a user.
    QTest::keyClicks(e, texto);
}

// Reports which of the six Quadro III buttons are visible; the tests compare the result with
// Consulta or Edicao.
QStringList visiveis(const Bancada& b)
{
    return b.visiveis({"btnAlteraQ3", "btnGravaQ3", "btnCancelaQ3", "btnTotaisQ3", "btnImprimeQ3", "btnSairQ3"});
}
// Buttons expected while the tab only shows the row.
const QStringList Consulta{"btnAlteraQ3", "btnTotaisQ3", "btnImprimeQ3", "btnSairQ3"};
// Buttons expected while a row is being edited, including after a No to the save question.
const QStringList Edicao{"btnGravaQ3", "btnCancelaQ3"};

// findChildren searches recursively, so line edits nested in layouts or inner widgets of gbDadosQ3
// are counted too; the tests expect 37.
QList<QLineEdit*> campos(const Bancada& b)
{
    return b.w<QGroupBox>("gbDadosQ3")->findChildren<QLineEdit*>();
}
int editaveis(const Bancada& b)
{
    // Each editable field adds 1 (the negated bool converts to 0 or 1), so 0 means all are
    // read-only and 37 means all can be typed into.
    int n = 0;
    for (QLineEdit* e : campos(b))
        n += !e->isReadOnly();
    return n;
}

// Builds an exact Decimal from plain text with a dot separator, e.g. "1500.5"; the result is
// dereferenced directly, so only literals that parse are passed in.
Decimal dec(const char* plain)
{
    return *Decimal::fromPlainText(QString::fromLatin1(plain));
}

} // namespace

// Failed comparisons show the values.
char* toString(const Decimal& d)
{
    // QTest calls this overload to print both sides of a failed Decimal QCOMPARE and delete[]s the
    // string, which is why it is copied with qstrdup.
    return qstrdup(qPrintable(d.toPlainText()));
}

// One database is shared by every slot; each case opens its own work code from Preparo, so one
// case's saves never change another's rows.
class TestQuadro3 : public QObject {
    Q_OBJECT
    TestDb db;

    // Edit, type the given "field=text" pairs, answer Yes and save.
    static void gravaDigitando(Bancada& b, const QStringList& digitar)
    {
        // A failed check in this static helper returns only from the helper; the calling test goes
        // on, though QTest has already recorded the failure.
        QVERIFY(b.mostra());
        b.botao("btnAlteraQ3")->click();
        for (const QString& par : digitar) {
            // The part before the first '=' is the widget's object name; an unknown name fails
            // with the whole pair in the message.
            auto* e = b.w(qPrintable(par.section(u'=', 0, 0)));
            QVERIFY2(e, qPrintable(par));
            // section(u'=', 1) keeps everything after the first '=', so an empty value clears the
            // field.
            digita(e, par.section(u'=', 1));
        }
        // The script is set up only after typing, so it catches just the confirmation raised by
        // Grava; its Yes lets the save go through.
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        b.botao("btnGravaQ3")->click();
        QCOMPARE(msgs.texts(), QStringList{"Confirma Gravacao dos Dados?"});
        QVERIFY(msgs.unexpected().isEmpty());
    }

private slots:
    void initTestCase()
    {
        // A connection failure stops the whole run here, with the database's own error text.
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Preparo runs once, before any case: it creates the works, fills their rows and installs
        // the trigger that makes the FALHA save fail.
        QVERIFY(db.isql(QString::fromUtf8(Preparo)));
    }

    // The 37 fields, read-only, chained in tab order down each column and on to the next.
    void camposEmOrdem()
    {
        // FILL has a full QUADRO3 row, so every field is filled and in view mode.
        auto b = abre(db, QStringLiteral("FILL"));
        QVERIFY(b);
        QCOMPARE(campos(*b).size(), 37);
        QCOMPARE(editaveis(*b), 0);
        QStringList cadeia;
        // The walk starts at the first field; the chain is taken from nextInFocusChain, the same
        // order the Tab key follows.
        QWidget* w = b->w("editDesignacao");
        for (int i = 0; i < 37; ++i) {
            cadeia << w->objectName();
            // The do-while always steps at least once and skips labels, buttons and any other
            // non-QLineEdit widget in the chain.
            do
                w = w->nextInFocusChain();
            while (!qobject_cast<QLineEdit*>(w));
        }
        // Positions 2 and 3 of the chain: Pavimentos is followed by Area within the same column.
        QCOMPARE(cadeia.mid(2, 2), (QStringList{"editPavimentos", "editArea"}));
        // Positions 12 and 13 cross from editData to editFundacoes, where the chain passes to the
        // next column.
        QCOMPARE(cadeia.mid(12, 2), (QStringList{"editData", "editFundacoes"}));
        // mid(33) takes the last four of the 37 names, closing the chain.
        QCOMPARE(cadeia.mid(33),
                 (QStringList{"editProjInstalacoes", "editProjEspeciais", "editRemConstrutor", "editRemIncorporador"}));
        // The label whose buddy is editArea is searched for over the whole tab, not only the group
        // box.
        QLabel* rotulo = nullptr;
        for (QLabel* l : b->aba->findChildren<QLabel*>())
            if (l->buddy() == b->w("editArea"))
                rotulo = l;
        QVERIFY(rotulo);
        QCOMPARE(rotulo->text(), QStringLiteral("Área Equiv. Total "));
    }

    // Fill from the work's row, and from a work without one (after the row's values were shown).
    void preenche_data()
    {
        // obra is the work to load, esperado the "field=text" pairs to find, linha whether that
        // work has a QUADRO3 row.
        QTest::addColumn<QString>("obra");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<bool>("linha");
        // CUB 2345,6789 is shown rounded to two places as 2.345,68, and the null PMAODEOBRA is
        // shown as 0,00.
        QTest::newRow("com linha") << "FILL"
                                   << QStringList{"editDesignacao=R8-N",
                                                  "editPadrao=Normal",
                                                  "editPavimentos=8",
                                                  "editArea=1.234,50",
                                                  "editQuartos=3",
                                                  "editSalas=1",
                                                  "editBanheiros=2",
                                                  "editQEmpregados=0",
                                                  "editSindicato=Sinduscon-PR",
                                                  "editCUB=2.345,68",
                                                  "editPMaterial=45,50",
                                                  "editPMao=0,00",
                                                  "editData=01/03/2024",
                                                  "editFundacoes=12.345,67",
                                                  "editElevadores=0,00",
                                                  "editRemIncorporador=1.000.000,00"}
                                   << true;
        // VAZIA's QUADRO3 row was deleted in Preparo: text fields come back empty, numbers as 0 or
        // 0,00 and the date blank.
        QTest::newRow("sem linha") << "VAZIA" << QStringList{"editDesignacao=",    "editPavimentos=0",
                                                             "editArea=0,00",      "editSindicato=",
                                                             "editCUB=0,00",       "editData=",
                                                             "editFundacoes=0,00", "editRemIncorporador=0,00"}
                                   << false;
    }
    void preenche()
    {
        QFETCH(QString, obra);
        QFETCH(QStringList, esperado);
        QFETCH(bool, linha);
        // The tab always opens on FILL, so the "sem linha" case checks that loading a work without
        // a row clears values that were on screen.
        auto b = abre(db, QStringLiteral("FILL"));
        QVERIFY(b);
        // Repointing id and reopening the query before carrega reloads the tab on another work
        // without building a new one.
        b->id = b->idDe(obra);
        b->abreQuery();
        b->aba->carrega();
        for (const QString& par : esperado)
            QCOMPARE(par.section(u'=', 0, 0) + u'=' + mostra(b->w(qPrintable(par.section(u'=', 0, 0)))), par);
        // With a row the view buttons appear; without one only btnSairQ3 is offered.
        QCOMPARE(visiveis(*b), linha ? Consulta : QStringList{"btnSairQ3"});
        QVERIFY(!b->aba->emEdicao());
    }

    // Altera, type, Grava with Yes: the values are stored, the fields read-only again.
    void alteraEGrava()
    {
        auto b = abre(db, QStringLiteral("EDIT"));
        QVERIFY(b);
        QVERIFY(b->mostra());
        b->botao("btnAlteraQ3")->click();
        QCOMPARE(visiveis(*b), Edicao);
        QCOMPARE(editaveis(*b), 37);
        QVERIFY(b->aba->emEdicao());
        // Altera puts the focus on the first field of the chain.
        QCOMPARE(QApplication::focusWidget(), b->w("editDesignacao"));

        // "editData=" clears the date, which the save replaces with today's date.
        gravaDigitando(*b, {"editDesignacao=R16-A", "editPadrao=Alto", "editPavimentos=16", "editQEmpregados=1",
                            "editSindicato=Sinduscon-SP", "editCUB=1500,5", "editPMaterial=52,3",
                            "editData=", "editElevadores=80000"});
        QCOMPARE(b->gravado("DESIGNACAO").toString(), QStringLiteral("R16-A"));
        QCOMPARE(b->gravado("PADRAOACABAMENTO").toString(), QStringLiteral("Alto"));
        QCOMPARE(b->gravado("PAVIMENTOS").toInt(), 16);
        QCOMPARE(b->gravado("QEMPREGADO").toInt(), 1);
        QCOMPARE(b->gravado("SINDICATO").toString(), QStringLiteral("Sinduscon-SP"));
        QCOMPARE(decimalOf(b->gravado("CUB")), dec("1500.5"));
        QCOMPARE(decimalOf(b->gravado("PMATERIAL")), dec("52.3"));
        QCOMPARE(b->gravado("DATA").toDate(), QDate::currentDate()); // empty date: today
        QCOMPARE(decimalOf(b->gravado("ELEVADORES")), dec("80000"));
        QCOMPARE(decimalOf(b->gravado("TOTALQ3")), dec("830250")); // 1500,5 × 500 + 80000

        QCOMPARE(visiveis(*b), Consulta);
        QCOMPARE(editaveis(*b), 0);
        QVERIFY(!b->aba->emEdicao());
        // After a save the focus leaves the fields for the button panel.
        QCOMPARE(QApplication::focusWidget(), b->w<QWidget>("pBotoesQ3"));
        QCOMPARE(b->w("editCUB")->text(), QStringLiteral("1.500,50")); // reloaded from the row
        QCOMPARE(mostra(b->w("editData")), Fmt::date(QDate::currentDate()));
    }

    // TOTALQ3 = CUB × T18 + the 24 items, exact, rounded once at the end (half to even).
    void totalQ3_data()
    {
        // obra is the work, digitar the "field=text" pairs typed before saving, total the exact
        // TOTALQ3 expected.
        QTest::addColumn<QString>("obra");
        QTest::addColumn<QStringList>("digitar");
        QTest::addColumn<Decimal>("total");
        // 1000 × 500 m² = 500000, with no items.
        QTest::newRow("CUB × 500 m²") << "EX1" << QStringList{"editCUB=1000"} << dec("500000");
        // 1000 × 500 + 10000 + 5000 = 515000.
        QTest::newRow("com itens A e C") << "EX2"
                                         << QStringList{"editCUB=1000", "editFundacoes=10000",
                                                        "editRemIncorporador=5000"}
                                         << dec("515000");
        // SEMPAV has no floors, so T18 = 0 and the total is just the items: 10000 + 250,5 + 0,25 =
        // 10250,75.
        QTest::newRow("sem pavimentos") << "SEMPAV"
                                        << QStringList{"editCUB=1000", "editFundacoes=10000", "editImpostos=250,5",
                                                       "editRemConstrutor=0,25"}
                                        << dec("10250.75");
        // 1,0025 × 0,50 = 0,50125; + 0,0001 = 0,50135 → 0,5014 (rounding the product first gives 0,5013)
        QTest::newRow("uma só rodada") << "MEIO" << QStringList{"editCUB=1,0025", "editFundacoes=0,0001"}
                                       << dec("0.5014");
    }
    // Each row opens its own work, so every total starts from a clean row.
    void totalQ3()
    {
        QFETCH(QString, obra);
        QFETCH(QStringList, digitar);
        QFETCH(Decimal, total);
        auto b = abre(db, obra);
        QVERIFY(b);
        gravaDigitando(*b, digitar);
        QCOMPARE(decimalOf(b->gravado("TOTALQ3")), total);
        // The tab's open query must hold the same total as the stored row, so the screen reflects
        // the saved value.
        QCOMPARE(decimalOf(b->qryQ->field(QStringLiteral("TOTALQ3"))), total);
    }

    // AREA reaches the database exactly as typed (a float would lose the cents).
    void areaExata_data()
    {
        // digitado is typed with a comma and no thousands dots; gravado is the exact value
        // expected in AREA.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<Decimal>("gravado");
        // 131072,99 and 1234567,89 have more significant digits than single precision keeps.
        QTest::newRow("131.072,99") << "131072,99" << dec("131072.99");
        QTest::newRow("1.234.567,89") << "1234567,89" << dec("1234567.89");
        QTest::newRow("0,01") << "0,01" << dec("0.01");
    }
    void areaExata()
    {
        QFETCH(QString, digitado);
        QFETCH(Decimal, gravado);
        auto b = abre(db, QStringLiteral("AREA"));
        QVERIFY(b);
        gravaDigitando(*b, {"editArea=" + digitado});
        QCOMPARE(decimalOf(b->gravado("AREA")), gravado);
        // The field shows the stored value back in the row name's form, e.g. 1.234.567,89.
        QCOMPARE(b->w("editArea")->text(), Fmt::formatDecimal(gravado, 2, true));
    }

    // No to the question: read-only fields under Grava/Cancela, nothing written, the tab
    // no longer being edited; then Grava saves what is shown, or Cancela returns.
    void respostaNao_data()
    {
        // obra is the work, depois the button clicked after the No.
        QTest::addColumn<QString>("obra");
        QTest::addColumn<QString>("depois");
        QTest::newRow("grava de novo") << "NAO1"
                                       << "btnGravaQ3";
        QTest::newRow("cancela") << "NAO2"
                                 << "btnCancelaQ3";
    }
    // NAO1, NAO2, CANC and FALHA start with DESIGNACAO 'ANTIGA' and CUB 100, the values checked
    // against below.
    void respostaNao()
    {
        QFETCH(QString, obra);
        QFETCH(QString, depois);
        auto b = abre(db, obra);
        QVERIFY(b);
        QVERIFY(b->mostra());
        b->botao("btnAlteraQ3")->click();
        digita(b->w("editDesignacao"), QStringLiteral("NOVA"));
        digita(b->w("editCUB"), QStringLiteral("200"));
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::No);
        // The script answers No to the one confirmation.
        b->botao("btnGravaQ3")->click();
        QCOMPARE(msgs.shown().size(), 1);
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Confirma"));
        QCOMPARE(msgs.shown()[0].icon, QMessageBox::Question);
        // The confirmation defaults to No, so Enter alone does not save.
        QCOMPARE(msgs.shown()[0].defaultButton, QMessageBox::No);
        QCOMPARE(visiveis(*b), Edicao);
        // After No the save buttons stay in view but the fields are read-only and the tab is not
        // in edit mode.
        QCOMPARE(editaveis(*b), 0);
        QVERIFY(!b->aba->emEdicao());
        QCOMPARE(b->gravado("DESIGNACAO").toString(), QStringLiteral("ANTIGA"));
        // The typed value stays on screen though nothing was written.
        QCOMPARE(b->w("editDesignacao")->text(), QStringLiteral("NOVA"));

        // Clearing the recorded messages makes shown() count only those raised by the second
        // click.
        msgs.clear();
        const bool grava = depois == u"btnGravaQ3";
        if (grava)
            msgs.answer(QMessageBox::Yes);
        b->botao(qPrintable(depois))->click();
        // A second Grava asks again and, on Yes, saves the shown values; Cancela asks nothing.
        QCOMPARE(msgs.shown().size(), grava ? 1 : 0);
        QCOMPARE(b->gravado("DESIGNACAO").toString(), grava ? QStringLiteral("NOVA") : QStringLiteral("ANTIGA"));
        QCOMPARE(decimalOf(b->gravado("CUB")), grava ? dec("200") : dec("100"));
        QCOMPARE(visiveis(*b), Consulta);
        QCOMPARE(editaveis(*b), 0);
        // Neither path reloads the fields, so NOVA remains shown even after Cancela.
        QCOMPARE(b->w("editDesignacao")->text(), QStringLiteral("NOVA"));
    }

    // Cancela writes nothing and leaves the typed values on screen until the tab reloads.
    void cancela()
    {
        // CANC has no trigger: only Cancela keeps its row from being written.
        auto b = abre(db, QStringLiteral("CANC"));
        QVERIFY(b);
        QVERIFY(b->mostra());
        b->botao("btnAlteraQ3")->click();
        digita(b->w("editDesignacao"), QStringLiteral("DIGITADA"));
        digita(b->w("editCUB"), QStringLiteral("999"));
        // No answers are scripted, since Cancela must not raise any message.
        ScriptedMessages msgs;
        b->botao("btnCancelaQ3")->click();
        QVERIFY(msgs.shown().isEmpty());
        QCOMPARE(visiveis(*b), Consulta);
        QCOMPARE(editaveis(*b), 0);
        QCOMPARE(QApplication::focusWidget(), b->w<QWidget>("pBotoesQ3"));
        QCOMPARE(b->w("editDesignacao")->text(), QStringLiteral("DIGITADA"));
        QCOMPARE(b->gravado("DESIGNACAO").toString(), QStringLiteral("ANTIGA"));
        QCOMPARE(decimalOf(b->gravado("CUB")), dec("100"));

        // Reopening the query and reloading is what brings the stored values back to the fields.
        b->abreQuery();
        b->aba->carrega();
        QCOMPARE(b->w("editDesignacao")->text(), QStringLiteral("ANTIGA"));
        // The stored CUB 100 is shown with two places as 100,00.
        QCOMPARE(b->w("editCUB")->text(), QStringLiteral("100,00"));
    }

    // A failed update is rolled back and reported; the tab stays in edit mode with the typing.
    void erroAoGravar()
    {
        // The trigger from Preparo raises QDX_TESTE_FALHA on any update of FALHA's QUADRO3 row.
        auto b = abre(db, QStringLiteral("FALHA"));
        QVERIFY(b);
        QVERIFY(b->mostra());
        b->botao("btnAlteraQ3")->click();
        digita(b->w("editDesignacao"), QStringLiteral("PERDIDA?"));
        digita(b->w("editCUB"), QStringLiteral("1234,56"));
        // Two answers are scripted: Yes for the confirmation, Ok for the error box that follows.
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        msgs.answer(QMessageBox::Ok);
        b->botao("btnGravaQ3")->click();
        QCOMPARE(msgs.shown().size(), 2);
        QCOMPARE(msgs.shown()[1].caption, QStringLiteral("Erro"));
        QCOMPARE(msgs.shown()[1].icon, QMessageBox::Critical);
        // The error text starts with the program's own sentence and then carries the exception's
        // message.
        QVERIFY(msgs.texts()[1].startsWith(QStringLiteral("Erro ao Gravar Dados.\n")));
        QVERIFY2(msgs.texts()[1].contains(QStringLiteral("Falha provocada pelo teste")), qPrintable(msgs.texts()[1]));
        QVERIFY(msgs.unexpected().isEmpty());
        // The transaction must not be left open after the failed update.
        QVERIFY(!b->dm->IBTQDXGeral.active());

        // Unlike a No, a failed save leaves the tab in edit mode with all 37 fields editable and
        // the focus back on the first one.
        QVERIFY(b->aba->emEdicao());
        QCOMPARE(editaveis(*b), 37);
        QCOMPARE(visiveis(*b), Edicao);
        QCOMPARE(QApplication::focusWidget(), b->w("editDesignacao"));
        QCOMPARE(b->w("editDesignacao")->text(), QStringLiteral("PERDIDA?"));
        // Typed as 1234,56, the field now reads 1.234,56, with the thousands dot.
        QCOMPARE(b->w("editCUB")->text(), QStringLiteral("1.234,56"));
        QCOMPARE(b->gravado("DESIGNACAO").toString(), QStringLiteral("ANTIGA"));
        QCOMPARE(decimalOf(b->gravado("CUB")), dec("100"));
    }

    // The totals dialog over the saved row and Quadro I: areas, shares, subtotals, cost per m².
    void totais_data()
    {
        // obra is the work, esperado the fourteen texts in the order of the names listed below.
        QTest::addColumn<QString>("obra");
        QTest::addColumn<QStringList>("esperado");
        // editAreaPG, Label11, editAreaUCG, Label12, editAreaRG, editAreaCPG, Label14,
        // editAreaCUCG, Label15, editAreaCG, editSubTotal1, editSubTotal2, editCustoGC, editPreco
        QTest::newRow("exemplo") << "TOT1" << QStringList{"220,00",     " 45,83%",    "260,00",     " 54,17%", "480,00",
                                                          "210,00",     " 42,00%",    "290,00",     " 58,00%", "500,00",
                                                          "510.000,00", "510.000,00", "515.000,00", "1.030,00"};
        // TOT2 adds IMPOSTOS 2000 to the second subtotal: 512000, then 517000 and 517000 / 500 =
        // 1.034,00.
        QTest::newRow("com grupo B") << "TOT2"
                                     << QStringList{"220,00",     " 45,83%",    "260,00",     " 54,17%", "480,00",
                                                    "210,00",     " 42,00%",    "290,00",     " 58,00%", "500,00",
                                                    "510.000,00", "512.000,00", "517.000,00", "1.034,00"};
        // With no floors every area and share is zero and the price is 0,00 rather than a division
        // by a zero area.
        QTest::newRow("sem pavimentos") << "TOT3"
                                        << QStringList{"0,00",      "  0,00%",   "0,00",      "  0,00%", "0,00",
                                                       "0,00",      "  0,00%",   "0,00",      "  0,00%", "0,00",
                                                       "10.000,00", "10.000,00", "15.000,00", "0,00"};
        // T18 = 100 alone: 1000 × 100 + 10000 = 110000, + 5000 = 115000, / 100 = 1.150,00.
        QTest::newRow("T17 zero") << "TOT4"
                                  << QStringList{"0,00",       "  0,00%",    "0,00",       "  0,00%", "0,00",
                                                 "100,00",     "100,00%",    "0,00",       "  0,00%", "100,00",
                                                 "110.000,00", "110.000,00", "115.000,00", "1.150,00"};
        // 1.234,5699 × 0,50 = 617,28495: shown as 617,28, not first rounded to 617,2850
        QTest::newRow("uma só rodada") << "TOT5" << QStringList{"0,50",   "100,00%", "0,00",   "  0,00%", "0,50",
                                                                "0,50",   "100,00%", "0,00",   "  0,00%", "0,50",
                                                                "617,28", "617,28",  "617,28", "1.234,57"};
    }
    // The shares are padded to seven characters, so 0,00% shows with two leading spaces and
    // 100,00% with none.
    void totais()
    {
        QFETCH(QString, obra);
        QFETCH(QStringList, esperado);
        // The dialog reads the saved row, so each work was prepared in Preparo without typing.
        auto b = abre(db, obra);
        QVERIFY(b);
        QVERIFY(b->mostra());
        QStringList lido, fixos;
        QString titulo;
        bool ativo = false;
        QString focoDepois;
        // The handler runs while the dialog is modal, reads every value and then closes it with
        // OK, so the Totais click returns.
        onNextModal([&](QWidget* w) {
            titulo = w->windowTitle();
            for (const char* n : {"editAreaPG", "Label11", "editAreaUCG", "Label12", "editAreaRG", "editAreaCPG",
                                  "Label14", "editAreaCUCG", "Label15", "editAreaCG", "editSubTotal1", "editSubTotal2",
                                  "editCustoGC", "editPreco"}) {
                // Values in fields, shares in labels.
                if (auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(n)))
                    lido << e->text();
                else
                    lido << ACHA(QLabel, w, n)->text();
            }
            // Label13, Label16 and Label17 hold fixed texts, checked apart from the computed
            // values.
            for (const char* n : {"Label13", "Label16", "Label17"})
                fixos << ACHA(QLabel, w, n)->text();
            // The focus check below waits for the dialog to be the active window first.
            ativo = QTest::qWaitForWindowActive(w);
            // Focus is asked for a value field and events are processed, so the check reads where
            // the dialog actually put it.
            ACHA(QLineEdit, w, "editAreaPG")->setFocus();
            QApplication::processEvents();
            focoDepois = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            ACHA(QPushButton, w, "btnOK")->click();
        });
        // No answers are scripted, since the dialog must not raise any message box.
        ScriptedMessages msgs;
        b->botao("btnTotaisQ3")->click();
        QCOMPARE(titulo, QStringLiteral("Dorvalis - QDX 12721 - Quadro 3 - Totais"));
        QCOMPARE(lido, esperado);
        // The fixed labels use a dot, unlike the computed shares.
        QCOMPARE(fixos, (QStringList{"100.00%", "100.00%", "/m2"}));
        QVERIFY(ativo);
        QCOMPARE(focoDepois, QStringLiteral("pBotoes")); // the values cannot be entered
        // No override cursor may be left set once the dialog closes.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(msgs.shown().isEmpty());
    }
};

// QTEST_MAIN builds the application and runs every private slot in turn, feeding each _data table
// to the test of the same name.
QTEST_MAIN(TestQuadro3)
#include "test_quadro3.moc"
