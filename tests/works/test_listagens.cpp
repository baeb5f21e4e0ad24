// The works listings: the engine's "Página N de M", the window's choices and the order of the
// works printed, the empty register, and page 1.
#include "acha.h"
#include "dadosteste.h"
#include "fb.h"
#include "formats.h"
#include "imprimelistagem.h"
#include "imprimep1.h"
#include "obras_listagens.h"
#include "relatorios.h"
#include "scriptedmessages.h"
#include "tdm.h"
#include "testdb.h"

#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The four tests that print through the window share one database, in Qt's slot order:
// `ordem_data` inserts the four works that `ordem` and `pagina1DaObraAtual` expect, and
// `duasPaginas` adds twelve more on top of them. `registroVazio` runs before any of those inserts,
// and it reads through a query that selects nothing.
class TestListagens : public QObject {
    Q_OBJECT
    TestDb db;
    // The data module that every test reads through, connected once in `initTestCase`. Rows
    // inserted by one test stay for the tests after it.
    std::unique_ptr<TDM> dm;

    // The listing the window prints for a type and an order (0 or 1), standing on the work
    // with this code; nothing when it prints nothing.
    std::optional<rpt::Document> imprime(int tipo, int ordem, const QString& atual = QStringLiteral("B-2"))
    {
        // `TfObras_Listagens` takes a query standing on the works window's current work. The
        // default code "B-2" exists only once `ordem_data` has inserted it, so `imprime` is only
        // usable from `ordem` on.
        fb::Query obras(dm->IBTQDX);
        obras.setSql(QStringLiteral("select * from OBRAS where CODIGO=:c"));
        obras.setParam(QStringLiteral("c"), atual);
        obras.open();
        TfObras_Listagens w(*dm, obras, nullptr);
        std::optional<rpt::Document> impresso;
        // Replacing `mostraPrevia` captures the generated document instead of showing a preview.
        // If the window never calls it, `impresso` stays empty and the caller sees no listing.
        w.mostraPrevia = [&](const rpt::Document& d, QWidget*) { impresso = d; };
        w.show();
        // `tipo` and `ordem` pick the radio items by their numbered names, such as `rgTipoItem2`
        // for page 1. If either choice cannot be clicked, no printing is attempted.
        if (!clica(&w, QStringLiteral("rgTipoItem%1").arg(tipo))
            || !clica(&w, QStringLiteral("rgOrdenacaoItem%1").arg(ordem)))
            return std::nullopt;
        w.btnImprime->click();
        w.close();
        return impresso;
    }

private slots:
    // `conecta` opens `db` and fills `dm`. A failure there is reported through the test framework
    // before any listing test runs.
    void initTestCase() { conecta(db, dm); }

    // The engine fills the page labels once it knows how many pages there are.
    void paginas()
    {
        rpt::Report r;
        r.header.height = 10;
        // Only a label flagged with `paginacao` has its two `%1` and `%2` placeholders filled.
        // They are filled after layout, once the page count is known.
        r.header.label(QStringLiteral("pg"), {0, 0, 50, 5}, QStringLiteral("Página %1 de %2"), 8).paginacao = true;
        r.detail.height = 100;
        // Five details at two to a page lay out as 2 + 2 + 1, which gives the three pages checked
        // below.
        r.rows = 5; // two details to a portrait page
        const rpt::Document d = r.layout();
        QCOMPARE(d.pages.size(), 3);
        QCOMPARE(d.named(QStringLiteral("pg")),
                 (QStringList{QStringLiteral("Página 1 de 3"), QStringLiteral("Página 2 de 3"),
                              QStringLiteral("Página 3 de 3")}));
    }

    // An empty register still prints one page with its header.
    void registroVazio_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("completa") << int(Tfrm_ImprimeListagem::Completa);
        QTest::newRow("resumida") << int(Tfrm_ImprimeListagem::Resumida);
    }
    void registroVazio()
    {
        QFETCH(int, tipo);
        // A query that can never return a row, so the listing has nothing to print in its detail
        // band.
        fb::Query obras(dm->IBTQDX);
        obras.setSql(QStringLiteral("select * from OBRAS where 1=0"));
        obras.open();
        // A fixed date is passed in so that the printed date label can be compared exactly rather
        // than against the clock.
        Tfrm_ImprimeListagem l(*dm, ReportSource{std::nullopt, {}, obras}, QDate(2026, 12, 12),
                               Tfrm_ImprimeListagem::Tipo(tipo));
        const rpt::Document d = l.gera();
        QCOMPARE(d.pages.size(), 1);
        // Even with no rows, the first page carries the header with the program's title.
        QVERIFY(d.texts(0).contains(QStringLiteral("QDX - 12721")));
        QCOMPARE(d.named(QStringLiteral("ppLblPagina")), QStringList{QStringLiteral("Página 1 de 1")});
        QCOMPARE(d.named(QStringLiteral("ppLblData")), QStringList{QStringLiteral("12/12/2026")});
        // Neither listing's detail field appears: `CODIGO` for the complete listing, `ppDBText8`
        // for the summary.
        QVERIFY(d.named(QStringLiteral("CODIGO")).isEmpty() && d.named(QStringLiteral("ppDBText8")).isEmpty());
    }

    // Works put in out of order (one without a code), then every listing and order.
    void ordem_data()
    {
        // Runs once, before the rows of `ordem` are built. The works stay in the database for
        // `duasPaginas` and `pagina1DaObraAtual`. One work has an empty code and one a name padded
        // with blanks, which is what makes the orders below differ.
        executa(
            *dm,
            QStringList{
                QStringLiteral(
                    "insert into OBRAS (CODIGO, OBRA, INCORPORADOR) values ('C-3', 'Edifício Aurora', 'Alfa')"),
                QStringLiteral(
                    "insert into OBRAS (CODIGO, OBRA, INCORPORADOR) values ('A-1', '  Residencial Cedro  ', 'Beta')"),
                QStringLiteral(
                    "insert into OBRAS (CODIGO, OBRA, INCORPORADOR) values ('', 'Bloco Sem Código', 'Gama')"),
                QStringLiteral(
                    "insert into OBRAS (CODIGO, OBRA, INCORPORADOR) values ('B-2', 'Torre Bela Vista', 'Delta')")});
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QStringList>("impressos");
        // By code, the empty code sorts first, then A-1, B-2, C-3.
        QTest::newRow("completa por código") << 0 << 0 << "CODIGO" << QStringList{"", "A-1", "B-2", "C-3"};
        // Alphabetical order goes by name as stored. The leading blanks of "  Residencial Cedro  "
        // put A-1 ahead of "Bloco Sem Código", and "Edifício" comes before "Torre".
        QTest::newRow("completa alfabética") << 0 << 1 << "CODIGO" << QStringList{"A-1", "", "C-3", "B-2"};
        // The summary prints code, " - " and the name trimmed. The work without a code therefore
        // prints as " - Bloco Sem Código".
        QTest::newRow("resumida por código") << 1 << 0 << "ppDBText8"
                                             << QStringList{" - Bloco Sem Código", "A-1 - Residencial Cedro",
                                                            "B-2 - Torre Bela Vista", "C-3 - Edifício Aurora"};
        QTest::newRow("resumida alfabética") << 1 << 1 << "ppDBText8"
                                             << QStringList{"A-1 - Residencial Cedro", " - Bloco Sem Código",
                                                            "C-3 - Edifício Aurora", "B-2 - Torre Bela Vista"};
    }
    void ordem()
    {
        QFETCH(int, tipo);
        QFETCH(int, ordem);
        QFETCH(QString, rotulo);
        QFETCH(QStringList, impressos);
        ScriptedMessages msgs;
        const auto d = imprime(tipo, ordem);
        QVERIFY(d);
        QCOMPARE(d->named(rotulo), impressos);
        // A listing that prints normally must not raise any message box.
        QVERIFY(msgs.shown().isEmpty());
        // The general query used while printing is left closed once the listing is done.
        QVERIFY(!dm->qryGeral.isOpen());
    }

    // Enough works for two pages of the complete listing: each page numbered of two.
    void duasPaginas()
    {
        QStringList obras;
        // Codes X-00 to X-11: `arg` pads the counter to two digits with zeros.
        for (int i = 0; i < 12; ++i)
            obras << QStringLiteral("insert into OBRAS (CODIGO, OBRA) values ('X-%1', 'Obra %1')")
                         .arg(i, 2, 10, QLatin1Char('0'));
        executa(*dm, obras);
        const auto d = imprime(0, 0);
        QVERIFY(d);
        QCOMPARE(d->pages.size(), 2);
        QCOMPARE(d->named(QStringLiteral("ppLblPagina")),
                 (QStringList{QStringLiteral("Página 1 de 2"), QStringLiteral("Página 2 de 2")}));
        // Sixteen codes: the four works from `ordem_data` plus the twelve inserted here.
        QCOMPARE(d->named(QStringLiteral("CODIGO")).size(), 16);
    }

    // Page 1 prints the works window's current work only, whatever the order chosen.
    void pagina1DaObraAtual()
    {
        ScriptedMessages msgs;
        // Type 2 is page 1, asked for in alphabetical order while standing on B-2. Only that work
        // is printed, out of the sixteen now in the register.
        const auto d = imprime(2, 1, QStringLiteral("B-2"));
        QVERIFY(d);
        QCOMPARE(d->pages.size(), 1);
        QCOMPARE(d->named(QStringLiteral("OBRA")), QStringList{QStringLiteral("Torre Bela Vista")});
        QVERIFY(msgs.shown().isEmpty());
        // The title bold italic, the sheet number's caption italic.
        const auto estilo = [&](const QString& texto) {
            for (const rpt::Text& t : d->pages[0].texts)
                if (t.text == texto)
                    return QString::fromLatin1(t.bold ? "b" : "") + QString::fromLatin1(t.italic ? "i" : "");
            return QStringLiteral("<sem %1>").arg(texto);
        };
        QCOMPARE(estilo(QStringLiteral("ABNT NBR 12721 - INFORMAÇÕES PRELIMINARES")), QStringLiteral("bi"));
        QCOMPARE(estilo(QStringLiteral("Folha Nº")), QStringLiteral("i"));
        QCOMPARE(estilo(QStringLiteral("1. INCORPORADOR")), QStringLiteral("b"));
    }

    // Page 1's computed labels: the tax number's mask, the project's mark, city and area.
    void pagina1Campos_data()
    {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QString>("impresso");
        QTest::addColumn<QString>("padrao");
        QTest::addColumn<QString>("marcado");
        // Fourteen digits take the CNPJ mask; the "R" project mark fills only `ppLblR`.
        QTest::newRow("CNPJ, R") << "01234567000189"
                                 << "01.234.567/0001-89"
                                 << "R"
                                 << "ppLblR";
        QTest::newRow("CPF, CP1Q marks only CP1Q") << "01234567890"
                                                   << "012.345.678-90"
                                                   << "CP1Q"
                                                   << "ppLblCP1Q";
        // Ten characters are below the CPF length and print nothing. The mark compare is
        // case-sensitive, so a lower-case "r" fills no label.
        QTest::newRow("10 characters print nothing, lower case marks nothing") << "0123456789"
                                                                               << ""
                                                                               << "r"
                                                                               << "";
        // Thirteen characters still take the CNPJ mask; the last group just comes out one digit
        // short.
        QTest::newRow("13 characters, CS") << "1234567890123"
                                           << "12.345.678/9012-3"
                                           << "CS"
                                           << "ppLblCS";
    }
    void pagina1Campos()
    {
        QFETCH(QString, cnpj);
        QFETCH(QString, impresso);
        QFETCH(QString, padrao);
        QFETCH(QString, marcado);
        fb::Query obra(dm->IBTQDX);
        // Literal city, state, land area, date, tax number and project designation are placed
        // ahead of the work's own columns. This fixes the inputs of the computed labels whatever
        // A-1 stores.
        obra.setSql(QStringLiteral(
            "select 'Curitiba' as CIDADE_OBRA, 'PR' as UF_OBRA, cast(1234.5 as numeric(18,4)) as AREA_TERRENO, "
            "cast('2023-11-05 14:30:00' as timestamp) as DATA_APROVACAO, "
            "cast(:cnpj as varchar(20)) as CNPJ_CPF, cast(:padrao as varchar(4)) as DESIGNACAO_PROJETO_PADRAO, o.* "
            "from OBRAS o where CODIGO='A-1'"));
        obra.setParam(QStringLiteral("cnpj"), cnpj);
        obra.setParam(QStringLiteral("padrao"), padrao);
        obra.open();
        // Page 1 is created through the reports registry by name and generated directly, with no
        // window and a null date.
        const rpt::Document d = Relatorios::peloNome(QStringLiteral("p1"))
                                    ->cria(*dm, ReportSource{std::nullopt, {}, obra}, QDate())
                                    ->gera();
        QCOMPARE(d.find(QStringLiteral("ppDBText2"))->text, impresso);
        // Each of the six project marks is checked: only the one named by `marcado` holds "X", the
        // rest are empty.
        for (const char* p : {"ppLblR", "ppLblCS", "ppLblCL", "ppLblCG", "ppLblCP", "ppLblCP1Q"})
            QCOMPARE(d.find(QString::fromLatin1(p))->text,
                     marcado == QLatin1String(p) ? QStringLiteral("X") : QString());
        QCOMPARE(d.find(QStringLiteral("ppLblCidade"))->text, QStringLiteral("Curitiba / PR"));
        // 1234.5 prints with a thousands dot and two decimals.
        QCOMPARE(d.find(QStringLiteral("ppLblAreaTerreno"))->text, QStringLiteral("1.234,50"));
        // The timestamp prints as its date alone, the time dropped.
        QCOMPARE(d.find(QStringLiteral("DATA_APROVACAO"))->text, QStringLiteral("05/11/2023"));
    }

    // The tax number's mask on its own: trimmed, a CPF at 11 characters, a CNPJ from 12 on.
    void cnpjCpf_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("impresso");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("CPF between spaces") << "  01234567890 "
                                            << "012.345.678-90";
        // Twelve characters fill XX.XXX.XXX/XXXX-XX as far as they go: 12, 345, 678, 9012, and an
        // empty last group after the dash.
        QTest::newRow("12 characters") << "123456789012"
                                       << "12.345.678/9012-";
        QTest::newRow("past the 14th dropped") << "0123456700018999"
                                               << "01.234.567/0001-89";
        // Characters are copied by position, not as digits. "12.345.678-9" gives "12", ".34",
        // "5.6", "78-9" and an empty last group, hence "12..34.5.6/78-9-".
        QTest::newRow("punctuation copied as a character") << "12.345.678-9"
                                                           << "12..34.5.6/78-9-";
    }
    void cnpjCpf()
    {
        QFETCH(QString, numero);
        QFETCH(QString, impresso);
        // `cnpjCpf` is static, so it is tested with no report or database.
        QCOMPARE(Tfrm_ImprimeP1::cnpjCpf(numero), impresso);
    }
};

QTEST_MAIN(TestListagens)
#include "test_listagens.moc"
