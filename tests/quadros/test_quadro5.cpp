// Quadro V tab: the work's text with its line breaks, edit, save, cancel, the No answer
// and a failed save; each case on its own work of one database.
#include "abateste.h"
#include "quadro5aba.h"
#include "scriptedmessages.h"

#include <QClipboard>
#include <QMimeData>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

namespace {

// Database preparation run once in initTestCase. It creates a test exception and a procedure that
// inserts a work and rewrites its QUADRO5 text as two lines joined by CR LF (characters 13 and
// 10). It then makes one work per test case, so cases do not share state: NULO's text is set to
// null, VAZIA's QUADRO5 row is deleted, and a before-update trigger raises the exception for the
// FALHA work only.
const char* const Preparo = R"(
create exception QDX_TESTE_FALHA 'Falha provocada pelo teste';
commit;
set term ^ ;
create procedure OBRA_TESTE (CODIGO varchar(10)) returns (ID integer) as
begin
  insert into OBRAS (CODIGO, OBRA) values (:CODIGO, 'Obra ' || :CODIGO) returning ID into :ID;
  update QUADRO5 set TEXTO = 'Texto gravado' || ascii_char(13) || ascii_char(10) || 'segunda linha'
    where ID_OBRA = :ID;
  suspend;
end^
set term ; ^
commit;
select ID from OBRA_TESTE('LINHAS');
select ID from OBRA_TESTE('NULO');
update QUADRO5 set TEXTO = null where ID_OBRA = (select ID from OBRAS where CODIGO = 'NULO');
select ID from OBRA_TESTE('VAZIA');
delete from QUADRO5 where ID_OBRA = (select ID from OBRAS where CODIGO = 'VAZIA');
select ID from OBRA_TESTE('G1');
select ID from OBRA_TESTE('G2');
select ID from OBRA_TESTE('G3');
select ID from OBRA_TESTE('G4');
select ID from OBRA_TESTE('CANC');
select ID from OBRA_TESTE('NAO1');
select ID from OBRA_TESTE('NAO2');
select ID from OBRA_TESTE('FALHA');
commit;
set term ^ ;
create trigger QUADRO5_TESTE_FALHA for QUADRO5 before update as
begin
  if (exists(select 1 from OBRAS where ID = new.ID_OBRA and CODIGO = 'FALHA')) then
    exception QDX_TESTE_FALHA;
end^
set term ; ^
commit;
)";

// How the stored CR LF text should appear in the editor: with a single line feed between lines.
const QString Gravado = QStringLiteral("Texto gravado\nsegunda linha");

// Test wrapper for the Quadro V tab. It gives access to the text editor, reads the stored TEXTO
// column, and reports which of the tab's five buttons are visible.
struct Bancada : AbaTeste<Quadro5Aba> {
    QTextEdit* re() const { return aba->reQ5; }
    QVariant gravado() const { return AbaTeste::gravado(QStringLiteral("TEXTO")); }
    QStringList visiveis() const
    {
        return AbaTeste::visiveis({"btnAlteraQ5", "btnGravaQ5", "btnCancelaQ5", "btnImprimeQ5", "btnSairQ5"});
    }
};

// Opens the Quadro V tab on the work with this code. The tests check the returned pointer before
// using it.
std::unique_ptr<Bancada> abre(const TestDb& db, const QString& codigo)
{
    return abreAba<Bancada>(db, codigo, Quadro::V, QStringLiteral("QUADRO5"));
}

// Idle state: Grava and Cancela hidden. While editing (Edicao), all five buttons are visible.
const QStringList Repouso{"btnAlteraQ5", "btnImprimeQ5", "btnSairQ5"};
const QStringList Edicao{"btnAlteraQ5", "btnGravaQ5", "btnCancelaQ5", "btnImprimeQ5", "btnSairQ5"};

} // namespace

class TestQuadro5 : public QObject {
    Q_OBJECT
    TestDb db;

private slots:
    void initTestCase()
    {
        // Stops at once, with the database's error, if the connection failed.
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Runs the preparation script above once; every later case uses its own work from it.
        QVERIFY(db.isql(QString::fromUtf8(Preparo)));
    }

    // Loading: the stored CR LF lines as lines; no row, no way to write.
    void carrega_data()
    {
        QTest::addColumn<QString>("obra");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("botoes");
        QTest::newRow("linhas") << "LINHAS" << Gravado << Repouso;
        QTest::newRow("texto nulo") << "NULO"
                                    << "" << Repouso;
        // With no QUADRO5 row there is nothing to edit or print, so only Sair is visible.
        QTest::newRow("sem linha") << "VAZIA"
                                   << "" << QStringList{"btnSairQ5"};
    }
    void carrega()
    {
        QFETCH(QString, obra);
        QFETCH(QString, texto);
        QFETCH(QStringList, botoes);
        // The tab shows another work's text first: loading replaces it.
        auto outra = abre(db, QStringLiteral("G4"));
        QVERIFY(outra);
        // Leftover text. For the null and no-row cases, a load that failed to clear the editor
        // would show it instead of "".
        outra->re()->setPlainText(QStringLiteral("resto de outra obra"));
        outra->id = outra->idDe(obra);
        outra->abreQuery();
        outra->aba->carrega();
        QCOMPARE(outra->re()->toPlainText(), texto);
        // One block per line shows that each CR LF became a single break. For example, Gravado has
        // one '\n', so 2 blocks; an empty text has 1 block.
        QCOMPARE(outra->re()->document()->blockCount(), texto.count(u'\n') + 1);
        QVERIFY(outra->re()->isReadOnly());
        QVERIFY(!outra->aba->emEdicao());
        QCOMPARE(outra->visiveis(), botoes);
    }

    // Saved as plain text with CR LF between the lines, and shown again the same way.
    void grava_data()
    {
        QTest::addColumn<QString>("obra");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("várias linhas") << "G1"
                                       << "linha 1\nlinha 2\n\nlinha 4"
                                       << "linha 1\r\nlinha 2\r\n\r\nlinha 4";
        QTest::newRow("acentos") << "G2"
                                 << "Informações gerais:\nTérreo com 2 lojas."
                                 << "Informações gerais:\r\nTérreo com 2 lojas.";
        QTest::newRow("vazio") << "G3"
                               << ""
                               << "";
    }
    void grava()
    {
        QFETCH(QString, obra);
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        auto b = abre(db, obra);
        QVERIFY(b);
        QVERIFY(b->mostra());
        b->botao("btnAlteraQ5")->click();
        QVERIFY(b->aba->emEdicao());
        QCOMPARE(b->visiveis(), Edicao);
        QCOMPARE(QApplication::focusWidget(), b->re());
        // Selecting all and deleting clears the stored text, so only what is typed next remains.
        b->re()->selectAll();
        QTest::keyClick(b->re(), Qt::Key_Delete);
        const QStringList linhas = digitado.split(u'\n');
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            // A Return key between lines types the line break the way a user would.
            if (i > 0)
                QTest::keyClick(b->re(), Qt::Key_Return);
            b->re()->insertPlainText(linhas[i]); // keyClicks types ASCII only
        }
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        b->botao("btnGravaQ5")->click();
        QCOMPARE(msgs.texts(), QStringList{"Confirma Gravacao dos Dados?"});
        // The save question defaults to No.
        QCOMPARE(msgs.shown()[0].defaultButton, QMessageBox::No);
        // The expected stored value has CR LF between lines, not the editor's LF.
        QCOMPARE(b->gravado().toString(), gravado);
        QVERIFY(!b->aba->emEdicao());
        QCOMPARE(b->visiveis(), Repouso);
        // After saving, focus goes to the button panel instead of the editor.
        QCOMPARE(QApplication::focusWidget(), b->aba->pBotoesQ5);
        QCOMPARE(b->re()->toPlainText(), digitado);
    }

    // Pasted formatting is not kept: only the text is stored.
    void colaSemFormatacao()
    {
        auto b = abre(db, QStringLiteral("G4"));
        QVERIFY(b);
        QVERIFY(b->mostra());
        b->botao("btnAlteraQ5")->click();
        b->re()->clear();
        auto* colado = new QMimeData;
        colado->setHtml(QStringLiteral("<p><b>Negrito</b></p><p><i>itálico</i></p>"));
        colado->setText(QStringLiteral("Negrito\nitálico"));
        // The clipboard holds both HTML with bold and italic, and plain text.
        QApplication::clipboard()->setMimeData(colado);
        b->re()->paste();
        // Bold would show in Qt's HTML export as font-weight:700, so its absence shows the
        // formatting was dropped on paste.
        QVERIFY(!b->re()->toHtml().contains(QStringLiteral("font-weight:700")));
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        b->botao("btnGravaQ5")->click();
        QCOMPARE(b->gravado().toString(), QStringLiteral("Negrito\r\nitálico"));
    }

    // Cancela writes nothing; the typing stays until the tab is loaded again.
    void cancela()
    {
        auto b = abre(db, QStringLiteral("CANC"));
        QVERIFY(b);
        QVERIFY(b->mostra());
        b->botao("btnAlteraQ5")->click();
        // keyClicks types at the cursor, so the editor's text now differs from the stored one.
        QTest::keyClicks(b->re(), QStringLiteral(" digitado"));
        const QString digitado = b->re()->toPlainText();
        QVERIFY(digitado != Gravado);
        ScriptedMessages msgs;
        b->botao("btnCancelaQ5")->click();
        QVERIFY(msgs.shown().isEmpty());
        QVERIFY(b->re()->isReadOnly());
        QCOMPARE(b->visiveis(), Repouso);
        QCOMPARE(QApplication::focusWidget(), b->aba->pBotoesQ5);
        QCOMPARE(b->re()->toPlainText(), digitado);
        // The database still holds the original CR LF text.
        QCOMPARE(b->gravado().toString(), QStringLiteral("Texto gravado\r\nsegunda linha"));

        // Reopening the query and loading again replaces the cancelled typing with the stored
        // text.
        b->abreQuery();
        b->aba->carrega();
        QCOMPARE(b->re()->toPlainText(), Gravado);
    }

    // No to the question: read only under Grava/Cancela, nothing written; then Grava
    // stores the text shown, or Cancela hides the two buttons.
    void respostaNao_data()
    {
        QTest::addColumn<QString>("obra");
        QTest::addColumn<bool>("grava");
        QTest::newRow("grava de novo") << "NAO1" << true;
        QTest::newRow("cancela") << "NAO2" << false;
    }
    void respostaNao()
    {
        QFETCH(QString, obra);
        QFETCH(bool, grava);
        auto b = abre(db, obra);
        QVERIFY(b);
        b->botao("btnAlteraQ5")->click();
        b->re()->setPlainText(QStringLiteral("novo\ntexto"));
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::No);
        b->botao("btnGravaQ5")->click();
        QCOMPARE(msgs.shown().size(), 1);
        // After No, the editor is read-only and not in editing, yet Grava and Cancela stay
        // visible.
        QVERIFY(b->re()->isReadOnly());
        QVERIFY(!b->aba->emEdicao());
        QCOMPARE(b->visiveis(), Edicao);
        QCOMPARE(b->gravado().toString(), QStringLiteral("Texto gravado\r\nsegunda linha"));

        // Clears the recorded messages so the second click's count stands alone.
        msgs.clear();
        if (grava)
            msgs.answer(QMessageBox::Yes);
        // A second Grava asks again and saves on Yes. Cancela asks nothing and writes nothing.
        b->botao(grava ? "btnGravaQ5" : "btnCancelaQ5")->click();
        QCOMPARE(msgs.shown().size(), grava ? 1 : 0);
        QCOMPARE(b->gravado().toString(),
                 grava ? QStringLiteral("novo\r\ntexto") : QStringLiteral("Texto gravado\r\nsegunda linha"));
        QCOMPARE(b->visiveis(), Repouso);
        // Either way, the editor keeps the text that was set before the first Grava.
        QCOMPARE(b->re()->toPlainText(), QStringLiteral("novo\ntexto"));
    }

    // A failed update is rolled back and reported; the editor stays editable with the text.
    void erroAoGravar()
    {
        auto b = abre(db, QStringLiteral("FALHA"));
        QVERIFY(b);
        QVERIFY(b->mostra());
        b->botao("btnAlteraQ5")->click();
        // Text that must still be in the editor after the failed save.
        b->re()->setPlainText(QStringLiteral("não pode\nse perder"));
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        msgs.answer(QMessageBox::Ok);
        b->botao("btnGravaQ5")->click();
        QCOMPARE(msgs.shown().size(), 2);
        QCOMPARE(msgs.shown()[1].caption, QStringLiteral("Erro"));
        // The message starts with the sentence and a line break, then carries the trigger's
        // exception text.
        QVERIFY(msgs.texts()[1].startsWith(QStringLiteral("Erro ao Gravar Dados.\n")));
        QVERIFY(msgs.texts()[1].contains(QStringLiteral("Falha provocada pelo teste")));
        QVERIFY(msgs.unexpected().isEmpty());
        // After the failure the tab stays in editing, with Grava and Cancela available and focus
        // back in the editor.
        QVERIFY(b->aba->emEdicao());
        QCOMPARE(b->visiveis(), Edicao);
        QCOMPARE(QApplication::focusWidget(), b->re());
        QCOMPARE(b->re()->toPlainText(), QStringLiteral("não pode\nse perder"));
        // The trigger stopped the update, so the stored text is unchanged.
        QCOMPARE(b->gravado().toString(), QStringLiteral("Texto gravado\r\nsegunda linha"));
    }
};

QTEST_MAIN(TestQuadro5)
#include "test_quadro5.moc"
