// The workbook's own rules, apart from any file: sheet names both formats take, the number
// formats read from the program's display formats, a text as rows, what counts as a number.
#include "decimal.h"
#include "planilha.h"

#include <QtTest>

using Intercambio::FormatoNumero;

// Data-driven QtTest cases: each slot ending in _data fills a table of named columns and rows, and
// the slot of the same name runs once per row, taking its values with QFETCH by column name.
class TestPlanilha : public QObject {
    Q_OBJECT

private slots:
    void nomeDeFolha_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("usados");
        QTest::addColumn<QString>("esperado");
        // 42 characters, so it is always cut. In the last row the 31-character cut is already
        // taken: the name is cut to 27 so that " (2)", four characters, keeps the whole at 31.
        const QString longo = QStringLiteral("Resumo de Áreas Reais Globais da Obra Toda"); // 42
        QTest::newRow("as it is") << "Quadro II" << QStringList{} << "Quadro II";
        // Each of the eight refused characters becomes a hyphen, and the letters between them stay
        // where they were.
        QTest::newRow("refused characters") << "a/b:c*d?e[f]g\\h" << QStringList{} << "a-b-c-d-e-f-g-h";
        QTest::newRow("apostrophes at the ends") << "'Obra'" << QStringList{} << "Obra";
        // A name that is only spaces falls back to "Planilha".
        QTest::newRow("blank") << "   " << QStringList{} << "Planilha";
        QTest::newRow("31 characters") << longo << QStringList{} << longo.left(31);
        // The comparison ignores case: a sheet called "obra" already blocks "Obra".
        QTest::newRow("taken, without case") << "Obra" << QStringList{"obra"} << "Obra (2)";
        // The suffix counts past every number already in use, so "(2)" being taken gives "(3)".
        QTest::newRow("taken twice") << "Obra" << QStringList{"Obra", "Obra (2)"} << "Obra (3)";
        QTest::newRow("taken and long") << longo << QStringList{longo.left(31)} << longo.left(27) + " (2)";
    }
    void nomeDeFolha()
    {
        QFETCH(QString, nome);
        QFETCH(QStringList, usados);
        QFETCH(QString, esperado);
        const QString n = Intercambio::nomeDeFolha(nome, usados);
        QCOMPARE(n, esperado);
        // Every row also checks the 31-character cap, whatever the expected name is.
        QVERIFY(n.size() <= 31);
    }

    void formatos_data()
    {
        QTest::addColumn<QString>("fmt");
        QTest::addColumn<int>("casas");
        QTest::addColumn<bool>("milhar");
        QTest::addColumn<QString>("codigo");
        // In the display format a leading comma asks for grouping and the digits after the point
        // set the places: ",0.00" gives 2 places, grouped, and the sheet code "#,##0.00".
        QTest::newRow("money") << ",0.00" << 2 << true << "#,##0.00";
        QTest::newRow("coefficient") << "0.000000" << 6 << false << "0.000000";
        QTest::newRow("whole") << "0" << 0 << false << "0";
        QTest::newRow("whole, grouped") << ",0" << 0 << true << "#,##0";
    }
    void formatos()
    {
        QFETCH(QString, fmt);
        QFETCH(int, casas);
        QFETCH(bool, milhar);
        QFETCH(QString, codigo);
        const std::optional<FormatoNumero> f = FormatoNumero::deFmt(fmt);
        QVERIFY(f);
        QCOMPARE(f->casas, casas);
        QCOMPARE(f->milhar, milhar);
        QCOMPARE(f->codigo(), codigo);
    }

    // Text and formats of their own are none of the sheets'.
    void semFormato()
    {
        // None of these gives a format. That includes a sheet code such as "#,##0.00" and patterns
        // with a bare point or an optional digit.
        for (const char* fmt : {"", "g", "0.", ".00", "#,##0.00", "0.0#"})
            QVERIFY2(!FormatoNumero::deFmt(QString::fromLatin1(fmt)), fmt);
    }

    void padrao()
    {
        // A Decimal and a double both default to two places with grouping, and an int to a whole
        // number without it.
        QCOMPARE(FormatoNumero::padrao(QVariant::fromValue(Decimal::fromInt(3))), (FormatoNumero{2, true}));
        QCOMPARE(FormatoNumero::padrao(QVariant(2.5)), (FormatoNumero{2, true}));
        QCOMPARE(FormatoNumero::padrao(QVariant(7)), (FormatoNumero{0, false}));
    }

    void numeros()
    {
        // numeroDe gives a double for a numeric QVariant, a Decimal included. It gives nothing for
        // text that merely reads as a number, and nothing for a null QVariant.
        QCOMPARE(Intercambio::numeroDe(QVariant(7)), std::optional<double>(7));
        QCOMPARE(Intercambio::numeroDe(QVariant::fromValue(*Decimal::fromPlainText(QStringLiteral("12.5")))),
                 std::optional<double>(12.5));
        QVERIFY(!Intercambio::numeroDe(QVariant(QStringLiteral("12"))));
        QVERIFY(!Intercambio::numeroDe(QVariant()));
        QCOMPARE(Intercambio::textoDoNumero(QVariant(0.1)), QStringLiteral("0.1"));
    }

    // A row per line; an empty line is an empty cell.
    void linhasDeTexto()
    {
        const QList<QList<Intercambio::Celula>> l = Intercambio::linhasDeTexto(QStringLiteral("um\n\ndois"));
        // Two line breaks make three rows. value(0) returns a default Celula on an empty row, so
        // the null check holds whether the middle row has no cell or one null cell.
        QCOMPARE(l.size(), 3);
        QCOMPARE(l[0].value(0).valor.toString(), QStringLiteral("um"));
        QVERIFY(l[1].value(0).valor.isNull());
        QCOMPARE(l[2].value(0).valor.toString(), QStringLiteral("dois"));
    }
};

QTEST_GUILESS_MAIN(TestPlanilha)
#include "test_planilha.moc"
