// The works window and the copy of a work, driven as a user would on a real database:
// searches, the buttons of each state, saving with its checks, the delete of a work
// from all its tables in one transaction, and the copy with its proposals.
#include "conferencia.h"
#include "dadosteste.h"
#include "datagrid.h"
#include "dateedit.h"
#include "decimal.h"
#include "fb.h"
#include "formats.h"
#include "inputaids.h"
#include "modal.h"
#include "numericedit.h"
#include "obras.h"
#include "planilhasauxiliares.h"
#include "scriptedmessages.h"
#include "tdm.h"
#include "teclas.h"
#include "testdb.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

// Every button `Janela::visiveis` checks, in this order. Expected lists of visible buttons must
// keep the same order to compare equal.
const QStringList Botoes = {"btnInclui",    "btnAltera",  "btnExclui",    "btnGrava",     "btnCancela",
                            "btnListagens", "btnQuadros", "btnPlanilhas", "btnCopiaObra", "btnSair"};
// The buttons shown at rest on a found work: all of `Botoes` except `btnGrava` and `btnCancela`.
const QStringList Navegando = {"btnInclui",  "btnAltera",    "btnExclui",    "btnListagens",
                               "btnQuadros", "btnPlanilhas", "btnCopiaObra", "btnSair"};

// The thirteen tables a work lives in, OBRAS by its ID.
const QStringList TabelasDaObra = {"RESUMOAREA", "QUADRO8",   "QUADRO7",  "QUADRO6",
                                   "QUADRO5",    "QUADRO4B1", "QUADRO4B", "QUADRO4ASUBROGADAS",
                                   "QUADRO4A",   "QUADRO3",   "QUADRO2",  "QUADRO1",
                                   "OBRAS"};

// Reads the single value of a counting query through `le` and converts it to `int`.
int conta(TDM& dm, const QString& sql)
{
    return le(dm, sql).toInt();
}

int contaObras(TDM& dm)
{
    return conta(dm, QStringLiteral("select count(*) from OBRAS"));
}

// Answers queued for the message boxes to come, in order.
void responde(ScriptedMessages& msgs, std::initializer_list<QMessageBox::StandardButton> respostas)
{
    // Answers are queued in call order and consumed one per box shown, so their order must match
    // the order in which the boxes appear.
    for (QMessageBox::StandardButton r : respostas)
        msgs.answer(r);
}

// One count per table, in `TabelasDaObra` order. OBRAS is filtered on `ID` and the others on
// `ID_OBRA`; for id 5 the last entry counts "select count(*) from OBRAS where ID=5".
QList<int> linhasDaObra(TDM& dm, int id)
{
    QList<int> n;
    for (const QString& t : TabelasDaObra)
        n << conta(dm, QStringLiteral("select count(*) from %1 where %2=%3")
                           .arg(t, t == u"OBRAS" ? QStringLiteral("ID") : QStringLiteral("ID_OBRA"))
                           .arg(id));
    return n;
}

// A trigger that refuses an event of a table with the given text, for the failures
// the program cannot provoke itself.
bool injetaFalha(const TestDb& db, const QString& tabela, const QString& evento, const QString& texto)
{
    // `set term` switches the isql terminator to `^` so the trigger body's inner `;` does not end
    // the statement early. The exception and trigger names are fixed, so one failure can be
    // injected per database. `evento` is Firebird trigger syntax such as "before insert".
    return bool(db.isql(QStringLiteral("create exception QDX_TESTE '%3'; set term ^ ;"
                                       "create trigger T_TESTE for %1 %2 as begin exception QDX_TESTE; end^"
                                       "set term ; ^ commit;")
                            .arg(tabela, evento, texto)));
}

void insereObra(TDM& dm, const QString& codigo, const QString& obra)
{
    // A new work carrying only this code and name, through the shared test helper `novaObra`.
    novaObra(dm, codigo, QVariant(), {{QStringLiteral("OBRA"), obra}});
}

// A works window shown and active, with its widgets by name.
struct Janela {
    TfObras w;
    // The window is shown at construction so focus, visibility and size checks apply to it.
    explicit Janela(TDM& dm) : w(dm, nullptr) { w.show(); }
    template <typename T = QLineEdit> T* c(const QString& nome) const { return acha<T>(&w, nome); }
    QToolButton* b(const QString& nome) const { return c<QToolButton>(nome); }
    DataGrid* grid() const { return c<DataGrid>(QStringLiteral("gridObras")); }
    QStringList visiveis() const
    {
        QStringList v;
        for (const QString& n : Botoes)
            if (b(n)->isVisible())
                v << n;
        return v;
    }
    QStringList codigos() const
    {
        QStringList v;
        // Reads the code column of every row the grid shows, in grid order.
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            v << grid()->cellText(r, QStringLiteral("gridObrasCODIGO"));
        return v;
    }
    void pesquisa(const QString& texto, bool porObra = false)
    {
        // The radio button is set before the text, since it decides whether the search goes by
        // code or by name.
        c<QRadioButton>(porObra ? QStringLiteral("rbAlfabetica") : QStringLiteral("rbCodigo"))->setChecked(true);
        c(QStringLiteral("editPesquisa"))->setText(texto);
        c<QPushButton>(QStringLiteral("btnPesquisa"))->click();
    }
    void digita(const QString& campo, const QString& texto)
    {
        // Selects the current text and types key by key, so what is typed replaces it. Each
        // keystroke goes through the field's own handling, unlike `setText`; `gravaNova` relies on
        // this for filtering and limit messages.
        QLineEdit* e = c(campo);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // The ID of the current row of the window's works query.
    int idAtual() { return w.qryObras().field(QStringLiteral("ID")).toInt(); }
    // Btn Inclui, then the two fields a save requires.
    void inclui(const QString& codigo, const QString& obra)
    {
        // `setText` bypasses keystroke handling, which is enough for the two required fields.
        b(QStringLiteral("btnInclui"))->click();
        c(QStringLiteral("editCodigo"))->setText(codigo);
        c(QStringLiteral("editObra"))->setText(obra);
    }
};

} // namespace

// Four databases shared by the tests in Qt's slot order. `busca` holds four works made for
// searching, `exemplo` and `recusa` the sample work, `vazio` starts empty. `pesquisaRegistroVazio`
// runs before `gravaNova` and `valorTerrenoNoLimite` write into `vazio`, and `gravaNova` expects
// to find exactly one work there.
class TestObras : public QObject {
    Q_OBJECT
    TestDb busca; // works for the search cases
    std::unique_ptr<TDM> dmBusca;
    TestDb exemplo{TestDb::ComExemplo}; // the sample work, for states and copies
    std::unique_ptr<TDM> dmExemplo;
    TestDb vazio; // an empty register
    std::unique_ptr<TDM> dmVazio;
    TestDb recusa{TestDb::ComExemplo}; // the sample work in a database that refuses new works
    std::unique_ptr<TDM> dmRecusa;
    // Installed on the whole application in `initTestCase`, so every window and field created by
    // the tests sees it.
    InputAids aids; // Enter moves between fields, as in the program

private slots:
    void initTestCase()
    {
        qApp->installEventFilter(&aids);
        // The trigger must be created before anyone connects, so every insert into OBRAS of
        // `recusa` fails with "obra recusada" from the first test on.
        QVERIFY2(recusa.ok(), qPrintable(recusa.error()));
        QVERIFY(injetaFalha(recusa, QStringLiteral("OBRAS"), QStringLiteral("before insert"),
                            QStringLiteral("obra recusada")));
        conecta(busca, dmBusca);
        conecta(exemplo, dmExemplo);
        conecta(vazio, dmVazio);
        conecta(recusa, dmRecusa);
        // Without its connections no test can seed works, so setup stops here and the failure
        // stands.
        if (QTest::currentTestFailed())
            return;
        // Codes differ by a prefix ("12", "123"), a leading blank (" 12") or carry a quote
        // ("X'1"). Names mix case, accents, cedilla, tilde and quotes, for the search cases below.
        insereObra(*dmBusca, QStringLiteral("12"), QStringLiteral("CASA AZUL DO IPÊ"));
        insereObra(*dmBusca, QStringLiteral("123"), QStringLiteral("Minha Casa"));
        insereObra(*dmBusca, QStringLiteral(" 12"), QStringLiteral("Edifício D'Oeste"));
        insereObra(*dmBusca, QStringLiteral("X'1"), QStringLiteral("Associação Solar D'Oeste"));
    }

    void pesquisa_data()
    {
        QTest::addColumn<bool>("porObra");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("mensagem");
        const QString todas = QStringLiteral("select * from OBRAS order by ID");
        // A code search is an equality: "12" finds neither "123" nor " 12".
        QTest::newRow("code is equality")
            << false << "12" << false << QStringList{"12"} << "select * from OBRAS where CODIGO='12'\norder by ID"
            << "";
        // Blanks in the code are kept, so " 12" finds only itself.
        QTest::newRow("code keeps its blanks")
            << false << " 12" << false << QStringList{" 12"} << "select * from OBRAS where CODIGO=' 12'\norder by ID"
            << "";
        // Typed and sent with Enter: the quote is doubled in the SQL literal and matches "X'1".
        QTest::newRow("code with a quote")
            << false << "X'1" << true << QStringList{"X'1"} << "select * from OBRAS where CODIGO='X''1'\norder by ID"
            << "";
        // Empty text lists every work ordered by ID, which here is the order of insertion.
        QTest::newRow("empty lists all") << false << "" << false << QStringList{"12", "123", " 12", "X'1"} << todas
                                         << "";
        // A name search uses `CONTAINING` under a case- and accent-insensitive collation, so
        // "casa" finds "CASA AZUL DO IPÊ" and "Minha Casa".
        QTest::newRow("name containing, any case")
            << true << "casa" << false << QStringList{"12", "123"}
            << "select * from OBRAS where OBRA collate UNICODE_CI_AI CONTAINING 'casa'\norder by ID"
            << "";
        // The name is trimmed before it goes into the SQL, so the blanks around "casa" do not
        // appear.
        QTest::newRow("name trimmed, by Enter")
            << true << "  casa " << true << QStringList{"12", "123"}
            << "select * from OBRAS where OBRA collate UNICODE_CI_AI CONTAINING 'casa'\norder by ID"
            << "";
        QTest::newRow("name with a quote")
            << true << "d'oeste" << false << QStringList{" 12", "X'1"}
            << "select * from OBRAS where OBRA collate UNICODE_CI_AI CONTAINING 'd''oeste'\norder by ID"
            << "";
        // "ipe" matches "IPÊ" because the collation ignores accents.
        QTest::newRow("name without its accents")
            << true << "ipe" << false << QStringList{"12"}
            << "select * from OBRAS where OBRA collate UNICODE_CI_AI CONTAINING 'ipe'\norder by ID"
            << "";
        QTest::newRow("cedilla and tilde ignored")
            << true << "acao" << false << QStringList{"X'1"}
            << "select * from OBRAS where OBRA collate UNICODE_CI_AI CONTAINING 'acao'\norder by ID"
            << "";
        QTest::newRow("accents typed, none stored")
            << true << "EDIFÍCIO" << false << QStringList{" 12"}
            << "select * from OBRAS where OBRA collate UNICODE_CI_AI CONTAINING 'EDIFÍCIO'\norder by ID"
            << "";
        // Searching by code for a name finds nothing and reports with the code's wording.
        QTest::newRow("code not found") << false << "D'Oeste" << false << QStringList{}
                                        << "select * from OBRAS where CODIGO='D''Oeste'\norder by ID"
                                        << "Nenhuma Obra Localizada para o Código informado.";
        QTest::newRow("name not found")
            << true << "Palácio" << false << QStringList{}
            << "select * from OBRAS where OBRA collate UNICODE_CI_AI CONTAINING 'Palácio'\norder by ID"
            << "Nenhuma Obra Localizada para a Descrição informada.";
    }
    void pesquisa()
    {
        QFETCH(bool, porObra);
        QFETCH(QString, texto);
        QFETCH(bool, enter);
        QFETCH(QStringList, codigos);
        QFETCH(QString, sql);
        QFETCH(QString, mensagem);
        // An answer is queued only where a not-found box is expected; an unanswered box shows up
        // in `unexpected()`.
        ScriptedMessages msgs;
        if (!mensagem.isEmpty())
            msgs.answer(QMessageBox::Ok);
        Janela j(*dmBusca);
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        QLineEdit* edit = j.c(QStringLiteral("editPesquisa"));
        // The Enter rows type into the search field and press Return instead of clicking Pesquisa.
        if (enter) {
            j.c<QRadioButton>(porObra ? QStringLiteral("rbAlfabetica") : QStringLiteral("rbCodigo"))->setChecked(true);
            edit->setFocus();
            QTest::keyClicks(edit, texto);
            QTest::keyClick(edit, Qt::Key_Return);
        } else {
            j.pesquisa(texto, porObra);
        }
        // The generated SQL is compared as text, line break included.
        QCOMPARE(j.w.qryObras().sql(), sql);
        QCOMPARE(j.codigos(), codigos);
        QVERIFY(msgs.unexpected().isEmpty());
        if (mensagem.isEmpty()) {
            QVERIFY(msgs.shown().isEmpty());
            // The first row is the current work, shown in the fields.
            QCOMPARE(j.w.qryObras().currentRow(), 0);
            QCOMPARE(j.c(QStringLiteral("editCodigo"))->text(), codigos.first());
            QCOMPARE(j.visiveis(), Navegando);
            QVERIFY(j.grid()->view()->hasFocus());
        } else {
            // On failure the box is informational, focus returns to the search text with it
            // selected for retyping, and only Inclui and Sair remain.
            QCOMPARE(msgs.texts(), QStringList{mensagem});
            QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Informação"));
            QCOMPARE(msgs.shown()[0].icon, QMessageBox::Information);
            QVERIFY(edit->hasFocus());
            QCOMPARE(edit->selectedText(), texto);
            QCOMPARE(j.visiveis(), (QStringList{"btnInclui", "btnSair"}));
            QCOMPARE(j.c(QStringLiteral("editCodigo"))->text(), QString());
        }
    }

    // An empty register gives the code not-found message even for an empty search, since
    // `Janela::pesquisa` searches by code by default.
    void pesquisaRegistroVazio()
    {
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        Janela j(*dmVazio);
        j.pesquisa(QString());
        QCOMPARE(msgs.texts(), QStringList{"Nenhuma Obra Localizada para o Código informado."});
        QCOMPARE(j.visiveis(), (QStringList{"btnInclui", "btnSair"}));
    }

    // Before any search the query has no rows, so Next is disabled. After listing all works the
    // first row is current and Prior is disabled; Next reaches "123", Last reaches "X'1", the
    // fourth inserted.
    void navegador()
    {
        Janela j(*dmBusca);
        auto* proxima = j.c<QToolButton>(QStringLiteral("nbNext"));
        QVERIFY(!proxima->isEnabled());
        j.pesquisa(QString());
        QVERIFY(!j.c<QToolButton>(QStringLiteral("nbPrior"))->isEnabled());
        proxima->click();
        QCOMPARE(j.c(QStringLiteral("editCodigo"))->text(), QStringLiteral("123"));
        QCOMPARE(j.c(QStringLiteral("editObra"))->text(), QStringLiteral("Minha Casa"));
        j.c<QToolButton>(QStringLiteral("nbLast"))->click();
        QCOMPARE(j.c(QStringLiteral("editCodigo"))->text(), QStringLiteral("X'1"));
        QVERIFY(!proxima->isEnabled());
        j.c<QToolButton>(QStringLiteral("nbFirst"))->click();
        QCOMPARE(j.w.qryObras().currentRow(), 0);
    }

    // `passos` is a list of space-separated words that `estados` performs in order; the other
    // columns give the state expected at the end.
    void estados_data()
    {
        QTest::addColumn<QString>("passos");
        QTest::addColumn<QStringList>("visiveis");
        QTest::addColumn<bool>("pesquisaAtiva");
        QTest::addColumn<bool>("editavel");
        const QStringList editando{"btnGrava", "btnCancela"};
        QTest::newRow("window opened") << "" << QStringList{"btnInclui", "btnSair"} << true << false;
        QTest::newRow("search without result") << "vazia" << QStringList{"btnInclui", "btnSair"} << true << false;
        QTest::newRow("search with rows") << "todas" << Navegando << true << false;
        QTest::newRow("including") << "todas inclui" << editando << false << true;
        QTest::newRow("including without rows") << "inclui" << editando << false << true;
        QTest::newRow("altering") << "todas altera" << editando << false << true;
        QTest::newRow("cancelled") << "todas altera cancela" << Navegando << true << false;
        // After No to a new work, the window is neither editing nor on a saved row: Altera and
        // Exclui are hidden, and the search panel and fields stay locked.
        QTest::newRow("No to saving") << "todas inclui grava-nao"
                                      << QStringList{"btnInclui",    "btnListagens", "btnQuadros",
                                                     "btnPlanilhas", "btnCopiaObra", "btnSair"}
                                      << false << false;
        QTest::newRow("cancelled after No") << "todas inclui grava-nao inclui cancela" << Navegando << true << false;
    }
    void estados()
    {
        QFETCH(QString, passos);
        QFETCH(QStringList, visiveis);
        QFETCH(bool, pesquisaAtiva);
        QFETCH(bool, editavel);
        ScriptedMessages msgs;
        Janela j(*dmExemplo);
        // Each word is one user action. A word not handled below does nothing, so a misspelled
        // step passes silently.
        for (const QString& passo : passos.split(u' ', Qt::SkipEmptyParts)) {
            if (passo == u"vazia") {
                msgs.answer(QMessageBox::Ok);
                j.pesquisa(QStringLiteral("nenhuma"));
            } else if (passo == u"todas") {
                j.pesquisa(QString());
            } else if (passo == u"inclui") {
                j.b(QStringLiteral("btnInclui"))->click();
            } else if (passo == u"altera") {
                j.b(QStringLiteral("btnAltera"))->click();
            } else if (passo == u"cancela") {
                j.b(QStringLiteral("btnCancela"))->click();
            } else if (passo == u"grava-nao") {
                // Code and name are filled so the save passes its checks and reaches the
                // confirmation, which is answered No.
                j.c(QStringLiteral("editCodigo"))->setText(QStringLiteral("N1"));
                j.c(QStringLiteral("editObra"))->setText(QStringLiteral("Não gravada"));
                msgs.answer(QMessageBox::No);
                j.b(QStringLiteral("btnGrava"))->click();
            }
        }
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(j.visiveis(), visiveis);
        // The search panel is usable only when not editing, the grid is disabled while editing,
        // and the project designation group and listed fields unlock only for editing.
        QCOMPARE(j.c<QWidget>(QStringLiteral("pPesquisa"))->isEnabled(), pesquisaAtiva);
        QCOMPARE(j.grid()->isEnabled(), !editavel);
        QCOMPARE(j.c<QWidget>(QStringLiteral("rgPadrao"))->isEnabled(), editavel);
        for (const char* campo :
             {"editCodigo", "editObra", "editValorTerreno", "editCNPJ", "editData", "editAlvara", "editAreasUsoComum"})
            QCOMPARE(j.c(QString::fromLatin1(campo))->isReadOnly(), !editavel);
        // Listings, Quadros and Planilhas stay enabled in every state, including the window just
        // opened.
        for (const char* b : {"btnListagens", "btnQuadros", "btnPlanilhas"})
            QVERIFY(j.b(QString::fromLatin1(b))->isEnabled());
    }

    void validacoes_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("obra");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("no code") << ""
                                 << "Obra"
                                 << "Informe um Código para a Obra."
                                 << "editCodigo";
        QTest::newRow("no name") << "C1"
                                 << ""
                                 << "Informe o Nome da Obra."
                                 << "editObra";
        // The code is checked before the name, so with both empty only the code message appears.
        QTest::newRow("neither: code first") << ""
                                             << ""
                                             << "Informe um Código para a Obra."
                                             << "editCodigo";
    }
    void validacoes()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, obra);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        ScriptedMessages msgs;
        // One Ok for the single warning; a second box would show up as unexpected.
        msgs.answer(QMessageBox::Ok);
        const int antes = contaObras(*dmExemplo);
        Janela j(*dmExemplo);
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.inclui(codigo, obra);
        j.b(QStringLiteral("btnGrava"))->click();
        QCOMPARE(msgs.texts(), QStringList{mensagem});
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Alerta"));
        QCOMPARE(msgs.shown()[0].icon, QMessageBox::Warning);
        QVERIFY(msgs.unexpected().isEmpty());
        // Focus is put back in the field the message is about.
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        QCOMPARE(j.visiveis(), (QStringList{"btnGrava", "btnCancela"}));
        // A refused save writes nothing.
        QCOMPARE(contaObras(*dmExemplo), antes);
    }

    // Blanks count as a name; No saves nothing and keeps what was typed.
    void naoGrava()
    {
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::No);
        const int antes = contaObras(*dmExemplo);
        Janela j(*dmExemplo);
        // A name of blanks passes the check for an empty name and reaches the confirmation.
        j.inclui(QStringLiteral("BR"), QStringLiteral("   "));
        j.b(QStringLiteral("btnGrava"))->click();
        QCOMPARE(msgs.texts(), QStringList{"Confirma Gravacao dos Dados?"});
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Confirma"));
        // No is the default button, so Enter on the confirmation saves nothing.
        QCOMPARE(msgs.shown()[0].defaultButton, QMessageBox::No);
        QCOMPARE(contaObras(*dmExemplo), antes);
        QCOMPARE(j.c(QStringLiteral("editCodigo"))->text(), QStringLiteral("BR"));
        // After No the typed code stays in its field while the buttons return to those of an empty
        // search.
        QCOMPARE(j.visiveis(), (QStringList{"btnInclui", "btnSair"}));
    }

    // The close box does not drop a work being typed; after Cancela it closes.
    void fechaEditando()
    {
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        Janela j(*dmExemplo);
        j.inclui(QStringLiteral("FE"), QStringLiteral("Fechando"));
        // `close()` returns false while a work is being typed; the window stays and the warning is
        // shown once.
        QVERIFY(!j.w.close());
        QVERIFY(j.w.isVisible());
        QCOMPARE(msgs.texts(), QStringList{"Grave ou Cancele os dados da obra antes de sair."});
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Alerta"));
        QCOMPARE(j.c(QStringLiteral("editObra"))->text(), QStringLiteral("Fechando"));
        j.b(QStringLiteral("btnCancela"))->click();
        QVERIFY(j.w.close());
    }

    // Every field as typed reaches its column; the new work is found again and made current.
    void gravaNova()
    {
        // Writes into the empty database, where the new work will be the only row. Answers are
        // queued in the order the boxes appear: Ok for the floors limit while typing, then Yes for
        // the save.
        TDM* dm = dmVazio.get();
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok); // a fourth digit of floors is refused
        msgs.answer(QMessageBox::Yes);
        Janela j(*dm);
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.b(QStringLiteral("btnInclui"))->click();
        // Inclui fills the approval date with today's date.
        QCOMPARE(j.c(QStringLiteral("editData"))->text(), Fmt::date(QDate::currentDate()));
        j.digita(QStringLiteral("editCodigo"), QStringLiteral("ED-7"));
        j.c(QStringLiteral("editObra"))->setText(QStringLiteral("Edifício D'Ávila"));
        // "pr" is stored upper-case as "PR".
        j.digita(QStringLiteral("editUF"), QStringLiteral("pr"));
        j.digita(QStringLiteral("editCEP"), QStringLiteral("01310100"));
        j.digita(QStringLiteral("editValorTerreno"), QStringLiteral("12345678,91"));
        // The mask's punctuation is dropped; only the fourteen digits are stored.
        j.digita(QStringLiteral("editCNPJ"), QStringLiteral("01.234.567/0001-89"));
        // Only the digits of "-1a2b" are kept, giving 12.
        j.digita(QStringLiteral("editQtdUnidades"), QStringLiteral("-1a2b"));
        // The fourth digit of "1234" raises the limit message and is refused, leaving 123.
        j.digita(QStringLiteral("editNumPavimentos"), QStringLiteral("1234"));
        j.digita(QStringLiteral("editAreaLote"), QStringLiteral("1234,56"));
        j.c<QRadioButton>(QStringLiteral("rgPadraoCP1Q"))->click();
        // A cleared date is saved as today at midnight.
        j.c(QStringLiteral("editData"))->clear();
        j.b(QStringLiteral("btnGrava"))->click();
        QCOMPARE(msgs.texts(), (QStringList{"Valor acima do limite deste campo: o maior valor aceito é 999.",
                                            "Confirma Gravacao dos Dados?"}));
        QVERIFY(msgs.unexpected().isEmpty());

        // Read straight from OBRAS through the general query, closed afterwards so it is left as
        // it was.
        dm->qryGeral.setSql(QStringLiteral("select * from OBRAS"));
        dm->qryGeral.open();
        QCOMPARE(dm->qryGeral.rowCount(), 1);
        auto col = [&](const char* c) { return dm->qryGeral.field(QString::fromLatin1(c)); };
        QCOMPARE(col("CODIGO").toString(), QStringLiteral("ED-7"));
        QCOMPARE(col("OBRA").toString(), QStringLiteral("Edifício D'Ávila"));
        QCOMPARE(col("UF_OBRA").toString(), QStringLiteral("PR"));
        QCOMPARE(decimalOf(col("VALOR_TERRENO")), *Decimal::fromPlainText(QStringLiteral("12345678.91")));
        QCOMPARE(decimalOf(col("AREA_TERRENO")), *Decimal::fromPlainText(QStringLiteral("1234.56")));
        QCOMPARE(col("CNPJ_CPF").toString(), QStringLiteral("01234567000189"));
        QCOMPARE(col("QUANTIDADE_UNIDADES").toInt(), 12);
        QCOMPARE(col("NUMERO_PAVIMENTOS").toInt(), 123);
        QCOMPARE(col("DESIGNACAO_PROJETO_PADRAO").toString(), QStringLiteral("CP1Q"));
        QCOMPARE(col("DATA_APROVACAO").toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
        QCOMPARE(col("ENDERECO_OBRA").toString(), QString());
        const int id = col("ID").toInt();
        dm->qryGeral.close();

        // After saving, the search text becomes the new code and is run again, so the list holds
        // that work and it is current.
        QCOMPARE(j.c(QStringLiteral("editPesquisa"))->text(), QStringLiteral("ED-7"));
        QCOMPARE(j.codigos(), QStringList{"ED-7"});
        QCOMPARE(j.idAtual(), id);
        // The land value is shown back with thousands dots and two decimals; the tax number is
        // shown unmasked as stored.
        QCOMPARE(j.c(QStringLiteral("editValorTerreno"))->text(), QStringLiteral("12.345.678,91"));
        QCOMPARE(j.c(QStringLiteral("editCNPJ"))->text(), QStringLiteral("01234567000189"));
        QVERIFY(j.c<QRadioButton>(QStringLiteral("rgPadraoCP1Q"))->isChecked());
        QCOMPARE(j.visiveis(), Navegando);
        QVERIFY(j.grid()->view()->hasFocus());
    }

    void dataAprovacao_data()
    {
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<QDate>("gravada");
        // An empty, impossible or too early date is saved as today. 31/12/1899 is the earliest
        // date kept as typed.
        QTest::newRow("empty is today") << "" << QDate::currentDate();
        QTest::newRow("a date") << "15/03/2020" << QDate(2020, 3, 15);
        QTest::newRow("invalid is today") << "31/02/2020" << QDate::currentDate();
        QTest::newRow("before 1899 is today") << "01/01/1800" << QDate::currentDate();
        QTest::newRow("31/12/1899 kept") << "31/12/1899" << QDate(1899, 12, 31);
    }
    void dataAprovacao()
    {
        QFETCH(QString, digitada);
        QFETCH(QDate, gravada);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        Janela j(*dmExemplo);
        j.b(QStringLiteral("btnInclui"))->click();
        // Each row gets its own code from the character code of its tag's first letter. For
        // example, "a date" gives "DT97" and "31/12/1899 kept" gives "DT51".
        const QString codigo = QStringLiteral("DT") + QString::number(QTest::currentDataTag()[0]);
        j.c(QStringLiteral("editCodigo"))->setText(codigo);
        j.c(QStringLiteral("editObra"))->setText(QStringLiteral("Data"));
        j.c(QStringLiteral("editData"))->setText(digitada);
        j.b(QStringLiteral("btnGrava"))->click();
        QVERIFY(msgs.unexpected().isEmpty());
        // The value read is compared as a date at midnight, whatever time of day the test runs.
        QCOMPARE(le(*dmExemplo, QStringLiteral("select max(DATA_APROVACAO) from OBRAS where CODIGO='%1'").arg(codigo))
                     .toDateTime(),
                 QDateTime(gravada, QTime(0, 0)));
    }

    // The alter writes the same row; the window stays on it.
    // The land value takes up to R$ 999.999.999.999,99, stored as typed and shown whole;
    // a digit more is refused with a message instead of being cut.
    void valorTerrenoNoLimite()
    {
        // Runs in the same database as `gravaNova`, after it, and finds the new work by its own
        // code. Ok answers the limit box raised while typing, Yes the save.
        TDM* dm = dmVazio.get();
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        msgs.answer(QMessageBox::Yes);
        Janela j(*dm);
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.inclui(QStringLiteral("VT-1"), QStringLiteral("Terreno caro"));
        // Thirteen nines exceed the twelve integer digits allowed. The thirteenth is refused with
        // the message and the field keeps twelve.
        j.digita(QStringLiteral("editValorTerreno"), QStringLiteral("9999999999999"));
        QCOMPARE(msgs.texts(),
                 QStringList{"Valor acima do limite deste campo: o maior valor aceito é 999.999.999.999,99."});
        // Typed straight onto the twelve nines already there, the decimals complete the largest
        // value accepted.
        QTest::keyClicks(j.c(QStringLiteral("editValorTerreno")), QStringLiteral(",99"));
        j.b(QStringLiteral("btnGrava"))->click();
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(decimalOf(le(*dm, QStringLiteral("select VALOR_TERRENO from OBRAS where CODIGO='VT-1'"))),
                 *Decimal::fromPlainText(QStringLiteral("999999999999.99")));
        QLineEdit* valor = j.c(QStringLiteral("editValorTerreno"));
        QCOMPARE(valor->text(), QStringLiteral("999.999.999.999,99"));
        // The whole formatted value must fit inside the field with a margin of four pixels.
        QVERIFY(valor->fontMetrics().horizontalAdvance(valor->text()) < valor->contentsRect().width() - 4);
    }

    void altera()
    {
        TDM* dm = dmExemplo.get();
        const int obras = contaObras(*dm);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        Janela j(*dm);
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        // A name search for "ipê" lands on the sample work, whose stored land value the field
        // shows with the ",0.00" format.
        j.pesquisa(QStringLiteral("ipê"), true);
        const int id = j.idAtual();
        QCOMPARE(j.c(QStringLiteral("editValorTerreno"))->text(),
                 Fmt::format(le(*dm, QStringLiteral("select VALOR_TERRENO from OBRAS where ID=%1").arg(id)),
                             QStringLiteral(",0.00")));
        j.b(QStringLiteral("btnAltera"))->click();
        j.c(QStringLiteral("editObra"))->setText(QStringLiteral("Residencial Ipê Roxo"));
        j.digita(QStringLiteral("editValorTerreno"), QStringLiteral("987654321,05"));
        j.b(QStringLiteral("btnGrava"))->click();
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(contaObras(*dm), obras);
        QCOMPARE(le(*dm, QStringLiteral("select OBRA from OBRAS where ID=%1").arg(id)).toString(),
                 QStringLiteral("Residencial Ipê Roxo"));
        QCOMPARE(decimalOf(le(*dm, QStringLiteral("select VALOR_TERRENO from OBRAS where ID=%1").arg(id))),
                 *Decimal::fromPlainText(QStringLiteral("987654321.05")));
        // Searched again by name, as "Por Obra" was selected.
        QCOMPARE(j.c(QStringLiteral("editPesquisa"))->text(), QStringLiteral("Residencial Ipê Roxo"));
        QCOMPARE(j.idAtual(), id);
        // The other tables of the work are untouched by the alter.
        QVERIFY(conta(*dm, QStringLiteral("select count(*) from QUADRO2 where ID_OBRA=%1").arg(id)) > 0);
    }

    // Editing shows other buttons and unlocks the fields: the window keeps its size, there
    // and back.
    void tamanhoMantido_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("fim");
        QTest::newRow("Inclui, Cancela") << "btnInclui"
                                         << "btnCancela";
        QTest::newRow("Altera, Cancela") << "btnAltera"
                                         << "btnCancela";
        QTest::newRow("Altera, Grava") << "btnAltera"
                                       << "btnGrava";
    }
    void tamanhoMantido()
    {
        QFETCH(QString, botao);
        QFETCH(QString, fim);
        ScriptedMessages msgs;
        // Only the save path asks a question; Cancela asks nothing.
        if (fim == u"btnGrava")
            msgs.answer(QMessageBox::Yes); // the save's question
        Janela j(*dmExemplo);
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.pesquisa(QStringLiteral("ipê"), true);
        const QSize antes = j.w.size();
        j.b(botao)->click();
        // Lets the button and field changes take effect in layout before the size is compared.
        QCoreApplication::processEvents();
        QCOMPARE(j.w.size(), antes);
        j.b(fim)->click();
        QCoreApplication::processEvents();
        QCOMPARE(j.w.size(), antes);
        QVERIFY(j.b(QStringLiteral("btnAltera"))->isVisible());
    }

    // Pasted texts longer than their columns keep what fits, the user told how much; never
    // refused by the database.
    void textosLongos_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("colado");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QString>("aviso");
        // `%1` appears twice, for the column size kept, and `%2` for the length pasted. The CODIGO
        // row reads "foram mantidos 10 dos 211".
        const auto aviso = [](int tamanho, int colados) {
            return QStringLiteral(
                       "Texto acima do limite deste campo (%1 caracteres): foram mantidos %1 dos %2 caracteres colados.")
                .arg(tamanho)
                .arg(colados);
        };
        // 11 characters of text plus 200 x's make 211, longer than every column listed.
        const QString longo = QStringLiteral("Rua D'Água ") + QString(200, u'x');
        const struct {
            const char* campo;
            const char* coluna;
            int tamanho;
        } textos[] = {
            {"editCodigo", "CODIGO", 10},
            {"editObra", "OBRA", 50},
            {"editEndereco", "ENDERECO_OBRA", 50},
            {"editCidade", "CIDADE_OBRA", 30},
            {"editBairro", "BAIRRO_OBRA", 30},
            {"editCEP", "CEP_OBRA", 8},
            {"editNome", "INCORPORADOR", 77},
            {"editEndereco_Incorporador", "ENDERECO_INCORPORADOR", 80},
            {"editResponsavel", "PROFISSIONAL", 50},
            {"editCREA", "CREA", 10},
            {"editART", "ART", 10},
            {"editPadrao", "PADRAO_ACABAMENTO", 80},
            {"editAlvara", "NUMERO_ALVARA", 10},
        };
        // One row per field, each expecting the first `tamanho` characters kept and the warning
        // with both counts.
        for (const auto& t : textos)
            QTest::newRow(t.campo) << t.campo << t.coluna << longo << longo.left(t.tamanho)
                                   << aviso(t.tamanho, int(longo.size()));
        // "sp e mais", 9 characters, is cut to 2 and upper-cased to "SP".
        QTest::newRow("editUF") << "editUF"
                                << "UF_OBRA"
                                << "sp e mais"
                                << "SP" << aviso(2, 9);
        // The tax number field keeps only digits: punctuation is removed with no warning.
        QTest::newRow("editCNPJ formatted") << "editCNPJ"
                                            << "CNPJ_CPF"
                                            << "01.234.567/0001-89"
                                            << "01234567000189" << QString();
        // The 20 digits of the paste are cut to the first 14, also without warning.
        QTest::newRow("editCNPJ too many digits") << "editCNPJ"
                                                  << "CNPJ_CPF"
                                                  << "123.456.789-01234567890"
                                                  << "12345678901234" << QString();
    }
    void textosLongos()
    {
        QFETCH(QString, campo);
        QFETCH(QString, coluna);
        QFETCH(QString, colado);
        QFETCH(QString, gravado);
        QFETCH(QString, aviso);
        ScriptedMessages msgs;
        // The paste's warning comes before the save's confirmation, so its Ok must be queued
        // first.
        if (!aviso.isEmpty())
            msgs.answer(QMessageBox::Ok);
        msgs.answer(QMessageBox::Yes);
        Janela j(*dmExemplo);
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.inclui(QStringLiteral("LONGO"), QStringLiteral("Longo"));
        QApplication::clipboard()->setText(colado);
        QLineEdit* e = j.c(campo);
        e->setFocus();
        e->selectAll();
        // Pasting from the clipboard goes through the field's paste handling, which does the
        // cutting and warning.
        e->paste();
        QCOMPARE(e->text(), gravado);
        j.b(QStringLiteral("btnGrava"))->click();
        QStringList textos{QStringLiteral("Confirma Gravacao dos Dados?")};
        if (!aviso.isEmpty())
            textos.prepend(aviso);
        QCOMPARE(msgs.texts(), textos);
        // The highest ID is the work just saved, since each row saves a new one.
        QCOMPARE(le(*dmExemplo, QStringLiteral("select %1 from OBRAS where ID=(select max(ID) from OBRAS)").arg(coluna))
                     .toString(),
                 gravado);
    }

    // A failing save reports the database's text and stays in the editing state with what was typed.
    void falhaAoGravar()
    {
        // `recusa` carries the insert trigger, so every save of a new work fails in the database.
        TDM* dm = dmRecusa.get();
        const int antes = contaObras(*dm);
        ScriptedMessages msgs;
        // Yes to the confirmation, then Ok to the error box that carries the database's text.
        responde(msgs, {QMessageBox::Yes, QMessageBox::Ok});
        Janela j(*dm);
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.inclui(QStringLiteral("F1"), QStringLiteral("Recusada"));
        j.b(QStringLiteral("btnGrava"))->click();
        QCOMPARE(msgs.shown().size(), 2);
        QCOMPARE(msgs.shown()[1].caption, QStringLiteral("Erro"));
        QVERIFY(msgs.texts()[1].startsWith(QStringLiteral("Erro ao Gravar Dados.\n")));
        QVERIFY(msgs.texts()[1].contains(QStringLiteral("obra recusada")));
        QCOMPARE(j.visiveis(), (QStringList{"btnGrava", "btnCancela"}));
        QCOMPARE(j.c(QStringLiteral("editObra"))->text(), QStringLiteral("Recusada"));
        // After the failure focus returns to the code field, ready for correction.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("editCodigo"));
        QCOMPARE(contaObras(*dm), antes);
    }

    void exclui_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("resposta");
        QTest::addColumn<bool>("falhaNoDecimo");
        QTest::newRow("Yes deletes from all thirteen tables") << QMessageBox::Yes << false;
        QTest::newRow("No deletes nothing") << QMessageBox::No << false;
        QTest::newRow("failure at the tenth statement undoes all") << QMessageBox::Yes << true;
    }
    void exclui()
    {
        QFETCH(QMessageBox::StandardButton, resposta);
        QFETCH(bool, falhaNoDecimo);
        // A fresh database per row, so deleting the sample work does not disturb the shared ones.
        TestDb own(TestDb::ComExemplo);
        QVERIFY(own.ok());
        // The tenth statement deletes the work's QUADRO3 row.
        if (falhaNoDecimo)
            QVERIFY(injetaFalha(own, QStringLiteral("QUADRO3"), QStringLiteral("before delete"),
                                QStringLiteral("falha injetada")));
        auto dm = own.connect();
        // A second work, whose rows must be unchanged whatever happens to the first.
        insereObra(*dm, QStringLiteral("OUTRA"), QStringLiteral("Outra obra"));
        const int id = le(*dm, QStringLiteral("select ID from OBRAS where CODIGO='IPE-01'")).toInt();
        const int outra = le(*dm, QStringLiteral("select ID from OBRAS where CODIGO='OUTRA'")).toInt();
        const QList<int> antes = linhasDaObra(*dm, id);
        const QList<int> outraAntes = linhasDaObra(*dm, outra);
        // Every table holds rows for the sample work, so all zeros afterwards shows each table was
        // cleared.
        for (int n : antes)
            QVERIFY(n > 0);
        // the seals the check stores go with the work
        Conferencia::confere(dm->IBDQDX, id);
        const QString selos = QStringLiteral("select count(*) from SELOS_CALCULO where ID_OBRA=%1").arg(id);
        const int selosAntes = conta(*dm, selos);
        QVERIFY(selosAntes > 0);

        ScriptedMessages msgs;
        msgs.answer(resposta);
        if (falhaNoDecimo)
            msgs.answer(QMessageBox::Ok);
        Janela j(*dm);
        j.pesquisa(QStringLiteral("IPE-01"));
        j.b(QStringLiteral("btnExclui"))->click();
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(msgs.texts()[0], QStringLiteral("Confirma Exclusão da Obra Residencial Ipê Amarelo?"));
        QCOMPARE(msgs.shown()[0].defaultButton, QMessageBox::No);
        // Rows go only on Yes with no failure. When the tenth statement fails, all thirteen counts
        // and the seals are as before.
        const bool apagou = resposta == QMessageBox::Yes && !falhaNoDecimo;
        QCOMPARE(linhasDaObra(*dm, id), apagou ? QList<int>(TabelasDaObra.size(), 0) : antes);
        QCOMPARE(linhasDaObra(*dm, outra), outraAntes);
        QCOMPARE(conta(*dm, selos), apagou ? 0 : selosAntes);
        if (falhaNoDecimo) {
            QCOMPARE(msgs.shown()[1].caption, QStringLiteral("Erro"));
            QVERIFY(msgs.texts()[1].startsWith(QStringLiteral("Erro ao Excluir Obra.\n")));
            QVERIFY(msgs.texts()[1].contains(QStringLiteral("falha injetada")));
        }
        // The list shows all works again, whatever the answer.
        QCOMPARE(j.c(QStringLiteral("editPesquisa"))->text(), QString());
        QCOMPARE(j.codigos(), (apagou ? QStringList{"OUTRA"} : QStringList{"IPE-01", "OUTRA"}));
        QCOMPARE(j.visiveis(), Navegando);
    }

    // Deleting the last work leaves an empty register and the not-found message.
    void excluiUltima()
    {
        // The sample database's only work: after deleting it the register is empty.
        TestDb own(TestDb::ComExemplo);
        QVERIFY(own.ok());
        auto dm = own.connect();
        ScriptedMessages msgs;
        // Yes to delete, then Ok to the not-found box from listing the register again.
        responde(msgs, {QMessageBox::Yes, QMessageBox::Ok});
        Janela j(*dm);
        j.pesquisa(QString());
        j.b(QStringLiteral("btnExclui"))->click();
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(msgs.texts()[1], QStringLiteral("Nenhuma Obra Localizada para o Código informado."));
        QCOMPARE(contaObras(*dm), 0);
        QCOMPARE(j.visiveis(), (QStringList{"btnInclui", "btnSair"}));
        QCOMPARE(j.c(QStringLiteral("editObra"))->text(), QString());
    }

    void copia_data()
    {
        QTest::addColumn<QString>("nomeOrigem");
        QTest::addColumn<QString>("pesquisa");
        // A null `QVariant` leaves the proposed value untouched; any other value, even blank, is
        // typed over it.
        QTest::addColumn<QVariant>("codigoDigitado"); // null: the proposal as it is
        QTest::addColumn<QVariant>("nomeDigitado");
        QTest::addColumn<QMessageBox::StandardButton>("resposta");
        QTest::addColumn<QString>("codigoGravado");
        QTest::addColumn<QString>("nomeGravado");
        QTest::addColumn<bool>("ficaNaNova");
        const QString ipe = QStringLiteral("Residencial Ipê Amarelo");
        const QString cinquenta = QStringLiteral("Condomínio Edifício Residencial Jardim das Flores!");
        // Guards the cut case: "Cópia de " plus 50 characters makes 59, cut to 50.
        QVERIFY(cinquenta.size() == 50);
        QTest::newRow("proposal accepted") << ipe << "" << QVariant() << QVariant() << QMessageBox::Yes << "IPE-01"
                                           << "Cópia de " + ipe << true;
        QTest::newRow("proposal of a 50-character name cut")
            << cinquenta << "" << QVariant() << QVariant() << QMessageBox::Yes << "IPE-01"
            << QString("Cópia de " + cinquenta).left(50) << true;
        // Blank or empty fields fall back to the source's code and the "Cópia de" name.
        QTest::newRow("cleared fields use the source")
            << ipe << "" << QVariant("  ") << QVariant("") << QMessageBox::Yes << "IPE-01"
            << "Cópia de " + ipe << true;
        QTest::newRow("typed code and name")
            << ipe << "" << QVariant("NOVA-02") << QVariant("Torre Nova") << QMessageBox::Yes << "NOVA-02"
            << "Torre Nova" << true;
        // A thirteen-letter code is stored cut to ten characters.
        QTest::newRow("long code cut") << ipe << "" << QVariant("ABCDEFGHIJKLM") << QVariant("Torre Longa")
                                       << QMessageBox::Yes << "ABCDEFGHIJ"
                                       << "Torre Longa" << true;
        QTest::newRow("No copies nothing") << ipe << "" << QVariant("NAO") << QVariant("Não") << QMessageBox::No << ""
                                           << "" << false;
        // After a search by the source's code, the copy's new code is not in the list, so the
        // window goes back to the source.
        QTest::newRow("new code outside a search by code")
            << ipe << "IPE-01" << QVariant("FORA-01") << QVariant("Fora da lista") << QMessageBox::Yes << "FORA-01"
            << "Fora da lista" << false;
    }
    void copia()
    {
        QFETCH(QString, nomeOrigem);
        QFETCH(QString, pesquisa);
        QFETCH(QVariant, codigoDigitado);
        QFETCH(QVariant, nomeDigitado);
        QFETCH(QMessageBox::StandardButton, resposta);
        QFETCH(QString, codigoGravado);
        QFETCH(QString, nomeGravado);
        QFETCH(bool, ficaNaNova);
        TDM& dm = *dmExemplo;
        // Copies accumulate in `exemplo` across rows. The source is always the lowest ID, renamed
        // per row, and the counts are taken anew each time.
        const int origem = le(dm, QStringLiteral("select min(ID) from OBRAS")).toInt();
        executa(dm, QStringLiteral("update OBRAS set OBRA=:o where ID=:id"), {{"o", nomeOrigem}, {"id", origem}});
        const int obrasAntes = contaObras(dm);
        const int maiorAntes = le(dm, QStringLiteral("select max(ID) from OBRAS")).toInt();

        ScriptedMessages msgs;
        msgs.answer(resposta);
        // A copy on Yes ends with a success box that needs its own Ok.
        if (resposta == QMessageBox::Yes)
            msgs.answer(QMessageBox::Ok);
        Janela j(dm);
        j.pesquisa(pesquisa);
        // The copy starts from the current row, so the source is made current whatever the search
        // listed.
        QVERIFY(j.w.qryObras().locate(QStringLiteral("ID"), origem));
        QString propostaCodigo, propostaNome, titulo;
        // Runs inside the copy dialog once it opens modally. It reads the proposals before typing,
        // then clicks Copia, which raises the confirmation.
        onNextModal([&](QWidget* d) {
            titulo = d->windowTitle();
            auto* codigo = ACHA(QLineEdit, d, "editCodigo");
            auto* nome = ACHA(QLineEdit, d, "editObra");
            propostaCodigo = codigo->text();
            propostaNome = nome->text();
            if (!codigoDigitado.isNull())
                codigo->setText(codigoDigitado.toString());
            if (!nomeDigitado.isNull())
                nome->setText(nomeDigitado.toString());
            ACHA(QPushButton, d, "btnCopia")->click();
        });
        j.b(QStringLiteral("btnCopiaObra"))->click();

        QCOMPARE(titulo, QStringLiteral("Dorvalis - QDX 12721 - Copia Obra"));
        QCOMPARE(propostaCodigo, QStringLiteral("IPE-01"));
        // The proposal is "Cópia de " plus the source name, cut to 50 characters.
        QCOMPARE(propostaNome, QString(QStringLiteral("Cópia de ") + nomeOrigem).left(50));
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(msgs.texts()[0], QStringLiteral("Confirma Cópia da Obra ") + nomeOrigem + QStringLiteral(" ?"));
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Confirmação"));
        // No is the default, so Enter copies nothing.
        QCOMPARE(msgs.shown()[0].defaultButton, QMessageBox::No);
        if (resposta == QMessageBox::No) {
            QCOMPARE(msgs.shown().size(), 1);
            QCOMPARE(contaObras(dm), obrasAntes);
        } else {
            QCOMPARE(msgs.texts()[1], QStringLiteral("Obra Copiada com Exito."));
            QCOMPARE(msgs.shown()[1].caption, QStringLiteral("Mensagem"));
            const int nova = le(dm, QStringLiteral("select max(ID) from OBRAS")).toInt();
            QVERIFY(nova > maiorAntes);
            QCOMPARE(le(dm, QStringLiteral("select CODIGO from OBRAS where ID=%1").arg(nova)).toString(),
                     codigoGravado);
            QCOMPARE(le(dm, QStringLiteral("select OBRA from OBRAS where ID=%1").arg(nova)).toString(), nomeGravado);
            // The copy carries the source's QUADRO2 rows, the same number of them.
            QCOMPARE(conta(dm, QStringLiteral("select count(*) from QUADRO2 where ID_OBRA=%1").arg(nova)),
                     conta(dm, QStringLiteral("select count(*) from QUADRO2 where ID_OBRA=%1").arg(origem)));
            if (ficaNaNova) {
                QCOMPARE(j.idAtual(), nova);
                QCOMPARE(j.c(QStringLiteral("editObra"))->text(), nomeGravado);
            }
        }
        // On No, or when the new code falls outside the search, the window stands on the source
        // work again.
        if (!ficaNaNova) {
            // Back on the source work (the first row of a search by its code).
            QCOMPARE(j.idAtual(), origem);
            QCOMPARE(j.c(QStringLiteral("editObra"))->text(), nomeOrigem);
        }
        QCOMPARE(j.visiveis(), Navegando);
    }

    // The workbench opens on the current work and, when it closes, the list stands on the
    // same work again, read anew (a calculation there changes its TIPO_CALCULO).
    void voltaDosQuadros()
    {
        TDM& dm = *dmExemplo;
        // The extra work has the highest ID, so it is the last row of the list ordered by ID.
        insereObra(dm, QStringLiteral("QD2"), QStringLiteral("Outra obra"));
        Janela j(dm);
        j.pesquisa(QString());
        QVERIFY(j.grid()->model()->rowCount() >= 2);
        j.w.qryObras().setCurrentRow(j.grid()->model()->rowCount() - 1);
        const int id = j.idAtual();
        QString titulo;
        // While the workbench is open, TIPO_CALCULO is changed behind the window's back. The check
        // after it shows the list is read again, not restored from memory.
        onNextModal([&](QWidget* w) {
            titulo = w->windowTitle();
            executa(dm, QStringLiteral("update OBRAS set TIPO_CALCULO='N' where ID=:id"), {{"id", id}});
            w->close();
        });
        j.b(QStringLiteral("btnQuadros"))->click();
        QVERIFY2(titulo.startsWith(QStringLiteral("Dorvalis - QDX 12721 - Quadros - Obra: QD2 - Outra obra")),
                 qPrintable(titulo));
        QCOMPARE(j.idAtual(), id);
        QCOMPARE(j.w.qryObras().field(QStringLiteral("TIPO_CALCULO")).toString(), QStringLiteral("N"));
        // The hourglass set while opening the workbench is removed once it closes.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // "&Listagens" opens the listings window on the complete listing by code, the hourglass gone.
    void abreListagens()
    {
        Janela j(*dmExemplo);
        j.pesquisa(QString());
        QString titulo;
        bool completa = false, porCodigo = false;
        onNextModal([&](QWidget* w) {
            titulo = w->windowTitle();
            // The listings window opens with the first type (complete) and the first order (by
            // code) selected.
            completa = ACHA(QRadioButton, w, "rgTipoItem0")->isChecked();
            porCodigo = ACHA(QRadioButton, w, "rgOrdenacaoItem0")->isChecked();
            ACHA(QPushButton, w, "btnSair")->click();
        });
        j.b(QStringLiteral("btnListagens"))->click();
        QCOMPARE(titulo, QStringLiteral("Dorvalis - QDX 12721 - Listagens de Obras"));
        QVERIFY(completa && porCodigo);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // "&Planilhas" opens the worksheets window on the current work, the hourglass gone.
    void abrePlanilhas()
    {
        Janela j(*dmExemplo);
        j.pesquisa(QString());
        QString titulo, obra;
        onNextModal([&](QWidget* w) {
            titulo = w->windowTitle();
            auto* dlg = qobject_cast<TfPlanilhasAuxiliares*>(w);
            QVERIFY(dlg);
            // The preview is intercepted to capture the work name printed on the first worksheet.
            dlg->mostraPrevia = [&](const rpt::Document& d, QWidget*) {
                obra = d.find(QStringLiteral("ppLblObra"))->text;
            };
            ACHA(QRadioButton, w, "rgPlanilhasItem0")->click();
            dlg->btnImprime->click();
            dlg->btnSair->click();
        });
        j.b(QStringLiteral("btnPlanilhas"))->click();
        QCOMPARE(titulo, QStringLiteral("Dorvalis - QDX 12721 - Planilhas"));
        QCOMPARE(obra, QStringLiteral("Obra: ") + j.w.qryObras().field(QStringLiteral("OBRA")).toString().trimmed());
        // "Obra: " alone is six characters, so a longer text proves a name was printed.
        QVERIFY(obra.size() > 6);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A copy the database refuses reports its text and returns to the source work.
    void copiaRecusada()
    {
        // The insert trigger of `recusa` also refuses the new OBRAS row that a copy writes.
        TDM* dm = dmRecusa.get();
        const int antes = contaObras(*dm);
        ScriptedMessages msgs;
        responde(msgs, {QMessageBox::Yes, QMessageBox::Ok});
        Janela j(*dm);
        j.pesquisa(QString());
        const int origem = j.idAtual();
        // The proposals are accepted as they are; the failure comes from the database, not from
        // the dialog.
        onNextModal([](QWidget* d) { ACHA(QPushButton, d, "btnCopia")->click(); });
        j.b(QStringLiteral("btnCopiaObra"))->click();
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(msgs.shown().size(), 2);
        QVERIFY(msgs.texts()[1].startsWith(QStringLiteral("Erro ao Copiar Obra.\n")));
        QVERIFY(msgs.texts()[1].contains(QStringLiteral("obra recusada")));
        QCOMPARE(contaObras(*dm), antes);
        QCOMPARE(j.idAtual(), origem);
    }

    void literal_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("literal");
        QTest::newRow("plain") << "abc"
                               << "'abc'";
        // Each quote is doubled and the whole is wrapped in quotes: "D'O''e'" becomes
        // 'D''O''''e'''.
        QTest::newRow("quotes doubled") << "D'O''e'"
                                        << "'D''O''''e'''";
        QTest::newRow("blanks kept") << " a "
                                     << "' a '";
        QTest::newRow("empty") << ""
                               << "''";
    }
    void literal()
    {
        QFETCH(QString, texto);
        QFETCH(QString, literal);
        QCOMPARE(literalSql(texto), literal);
        // And the database reads it back as the same text.
        QCOMPARE(le(*dmBusca, QStringLiteral("select cast(%1 as varchar(20)) from rdb$database").arg(literalSql(texto)))
                     .toString(),
                 texto);
    }
    // Enter and Tab go through the fields in the order of the form; the project designation
    // is one stop between the permit number and the parking spaces.
    void teclado_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Tab") << int(Qt::Key_Tab);
    }
    void teclado()
    {
        QFETCH(int, tecla);
        // Twenty-four stops. The project designation group counts once, through its `rgPadraoR`
        // button, between the permit number and the units.
        const QStringList ordem = {"editCodigo",
                                   "editObra",
                                   "editEndereco",
                                   "editCidade",
                                   "editBairro",
                                   "editUF",
                                   "editCEP",
                                   "editValorTerreno",
                                   "editNome",
                                   "editCNPJ",
                                   "editEndereco_Incorporador",
                                   "editResponsavel",
                                   "editCREA",
                                   "editART",
                                   "editQtdUnidades",
                                   "editNumPavimentos",
                                   "editPadrao",
                                   "editAreaLote",
                                   "editData",
                                   "editAlvara",
                                   "rgPadraoR",
                                   "editUnidAutonoma",
                                   "editAcessorioUnidAutonoma",
                                   "editAreasUsoComum"};
        Janela j(*dmExemplo);
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.b(QStringLiteral("btnInclui"))->click();
        QStringList percorridos;
        // Focus is recorded before each key, so the first name is where Inclui leaves focus and
        // each later one is where the key moved it.
        for (int i = 0; i < ordem.size(); ++i) {
            QWidget* foco = QApplication::focusWidget();
            QVERIFY(foco);
            percorridos << foco->objectName();
            QTest::keyClick(foco, Qt::Key(tecla));
        }
        QCOMPARE(percorridos, ordem);
    }

    // Each Alt letter clicks its one button, at rest on a work and while typing one.
    void altLetters_data()
    {
        QTest::addColumn<bool>("editando");
        QTest::addColumn<QString>("letras");
        // At rest on a work ten Alt letters are found, one per visible button. While editing only
        // Grava's and Cancela's remain.
        QTest::newRow("at rest") << false << "IAXLQPODCS";
        QTest::newRow("typing a work") << true << "GC";
    }
    void altLetters()
    {
        QFETCH(bool, editando);
        QFETCH(QString, letras);
        Janela j(*dmExemplo);
        j.pesquisa(QStringLiteral("IPE-01"));
        if (editando)
            j.b(QStringLiteral("btnAltera"))->click();
        QString vistas;
        // The letters are joined in the order `letrasAlt` returns them, which the expected string
        // follows.
        for (const LetraAlt& l : letrasAlt(&j.w))
            vistas += l.letra;
        QCOMPARE(vistas, letras);
        confereLetrasAlt(&j.w);
    }

    // Tab leaves the list for the next control; Esc closes nothing and says nothing, in the
    // list, in the search field or while typing a work (in a field it steps back a field).
    void tabEEsc_data()
    {
        QTest::addColumn<bool>("editando");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("depoisDoEsc");
        // In the list Esc leaves focus in place. In a field being typed it steps back a field,
        // from `editObra` to `editCodigo`. In the search field no focus is checked.
        QTest::newRow("list") << false << "gridObras"
                              << "gridObras";
        QTest::newRow("search") << false << "editPesquisa"
                                << "";
        QTest::newRow("typing") << true << "editObra"
                                << "editCodigo";
    }
    void tabEEsc()
    {
        QFETCH(bool, editando);
        QFETCH(QString, foco);
        QFETCH(QString, depoisDoEsc);
        Janela j(*dmExemplo);
        QVERIFY(QTest::qWaitForWindowActive(&j.w));
        j.pesquisa(QStringLiteral("IPE-01"));
        if (editando)
            j.b(QStringLiteral("btnAltera"))->click();
        QWidget* w = foco == QStringLiteral("gridObras") ? j.grid()->view() : j.c<QWidget>(foco);
        w->setFocus();
        // Waits until the focus change has been processed before pressing Esc.
        QTRY_COMPARE(QApplication::focusWidget(), w);
        // Created after the search, whose own box handling is over, so any box counted here comes
        // from Esc or Tab.
        ScriptedMessages msgs;
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(j.w.isVisible());
        if (!depoisDoEsc.isEmpty()) {
            QWidget* esperado = depoisDoEsc == QStringLiteral("gridObras") ? j.grid()->view()
                                                                           : j.c<QWidget>(depoisDoEsc);
            QCOMPARE(QApplication::focusWidget(), esperado);
        }
        // Tab from the grid moves focus to another control of the same window, not out of it.
        if (!editando) {
            j.grid()->view()->setFocus();
            QTest::keyClick(j.grid()->view(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != j.grid()->view());
            QVERIFY(j.w.isAncestorOf(QApplication::focusWidget()));
        }
        QVERIFY(msgs.shown().isEmpty());
    }

    // A work saved under a code already taken is saved too; the search by that code lists
    // both and stands on the older one.
    void codigoRepetido()
    {
        // A plain empty database with two works whose codes are "12" and "123"; only "12" is
        // repeated by the save.
        TestDb own;
        QVERIFY(own.ok());
        auto dm = own.connect();
        insereObra(*dm, QStringLiteral("12"), QStringLiteral("CASA AZUL"));
        insereObra(*dm, QStringLiteral("123"), QStringLiteral("Minha Casa"));
        const int antiga = le(*dm, QStringLiteral("select ID from OBRAS where CODIGO='12'")).toInt();
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        Janela j(*dm);
        j.inclui(QStringLiteral("12"), QStringLiteral("Casa Repetida"));
        j.b(QStringLiteral("btnGrava"))->click();
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(msgs.texts(), QStringList{"Confirma Gravacao dos Dados?"});
        // The repeated code is saved as a second row. The search lists both, and the older, lower
        // ID stands current with its own name.
        QCOMPARE(j.codigos(), (QStringList{"12", "12"}));
        QCOMPARE(j.idAtual(), antiga);
        QCOMPARE(j.c(QStringLiteral("editObra"))->text(), QStringLiteral("CASA AZUL"));
    }
};

QTEST_MAIN(TestObras)
#include "test_obras.moc"
