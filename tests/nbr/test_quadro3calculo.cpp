// Quadro III's arithmetic without a database: the global cost held exactly, rounded once
// where it is stored and once where it is shown, and refused when it does not fit.
#include "quadro3calculo.h"

#include <QHash>
#include <QtTest>

namespace {

// Parses a plain decimal literal and dereferences the result unchecked, so it is meant only for
// literals that parse.
Decimal d(const char* texto)
{
    return *Decimal::fromPlainText(QString::fromLatin1(texto));
}

} // namespace

class TestQuadro3Calculo : public QObject {
    Q_OBJECT

private slots:
    // Each row feeds custoGlobal a CUB, a T18 and extra item columns; "valor" is the stored total
    // at four places and "mostrado" is that total rounded to two places for display, both printed
    // by toPlainText with four places.
    void custoGlobal_data()
    {
        QTest::addColumn<QString>("cub");
        QTest::addColumn<QString>("t18");
        QTest::addColumn<QString>("itens");    // "NAME=value" separated by spaces
        QTest::addColumn<QString>("valor");    // TOTALQ3, four places; "-" when it does not fit
        QTest::addColumn<QString>("mostrado"); // as printed, two places
        // 1234.5678 × 100 = 123456.78, which needs no rounding at either step.
        QTest::newRow("CUB x area only") << "1234.5678"
                                         << "100"
                                         << ""
                                         << "123456.7800"
                                         << "123456.7800";
        // 0.125 × 1 keeps 0.1250 when stored, but the two-place display turns the tie 0.125 into
        // 0.13, away from zero.
        QTest::newRow("a half cent shows rounded away from zero") << "0.125"
                                                                  << "1"
                                                                  << ""
                                                                  << "0.1250"
                                                                  << "0.1300";
        // 0.0001 × 0.5 = 0.00005 is a tie at the fourth place; half to even gives 0.0000, where
        // rounding away from zero would give 0.0001.
        QTest::newRow("eight places stored half to even") << "0.0001"
                                                          << "0.5"
                                                          << ""
                                                          << "0.0000"
                                                          << "0.0000";
        // 1000 × 10 = 10000, plus 500.5 + 0.25 + 100, gives 10600.75 at both steps.
        QTest::newRow("one item of each group") << "1000"
                                                << "10"
                                                << "FUNDACOES=500.5 IMPOSTOS=0.25 RENUMCONSTRUTOR=100"
                                                << "10600.7500"
                                                << "10600.7500";
        // With a zero CUB only the items count: 1.005 + 2 = 3.005, stored as is and displayed as
        // 3.01.
        QTest::newRow("items only, no CUB") << "0"
                                            << "10"
                                            << "ELEVADORES=1.005 OUTROSSERVICOS=2"
                                            << "3.0050"
                                            << "3.0100";
        // 9×10^8 × 9×10^8 = 8.1×10^17 has 18 integer digits, more than the 14 that NUMERIC(18,4)
        // allows, so both results are empty.
        QTest::newRow("too large for NUMERIC(18,4)") << "900000000"
                                                     << "900000000"
                                                     << ""
                                                     << "-"
                                                     << "-";
    }
    void custoGlobal()
    {
        QFETCH(QString, cub);
        QFETCH(QString, t18);
        QFETCH(QString, itens);
        QFETCH(QString, valor);
        QFETCH(QString, mostrado);
        // Column names come from the text before '=' and values from the text after it, so
        // "FUNDACOES=500.5" sets FUNDACOES to 500.5.
        QHash<QString, Decimal> colunas{{QStringLiteral("CUB"), *Decimal::fromPlainText(cub)}};
        for (const QString& i : itens.split(u' ', Qt::SkipEmptyParts))
            colunas.insert(i.section(u'=', 0, 0), *Decimal::fromPlainText(i.section(u'=', 1)));
        // QHash::value gives a default-constructed Decimal for any name the row does not list, so
        // absent items reach custoGlobal that way.
        const auto coluna = [&colunas](const QString& nome) { return colunas.value(nome); };
        const CalculoQ3::Custo c = CalculoQ3::custoGlobal(*Decimal::fromPlainText(t18), coluna);
        // An empty optional prints as "-", matching the overflow row.
        const auto texto = [](const std::optional<Decimal>& v) { return v ? v->toPlainText() : QStringLiteral("-"); };
        QCOMPARE(texto(c.valor()), valor);
        QCOMPARE(texto(c.mostrado()), mostrado);
    }

    // Every item the cost adds belongs to one group only.
    void groupsAreDisjoint()
    {
        // Concatenating the groups keeps duplicates, so a name in two groups, or twice in one,
        // makes the set smaller than the list.
        const QStringList todos = CalculoQ3::GrupoA + CalculoQ3::GrupoB + CalculoQ3::GrupoC;
        QCOMPARE(QSet<QString>(todos.begin(), todos.end()).size(), todos.size());
        // CUB is passed separately from the groups, so it must not also be summed as an item.
        QVERIFY(!todos.contains(QStringLiteral("CUB")));
    }

    void shares()
    {
        // With CUB 1000 and T18 10 the base is 10000; the single item X adds 600.75, for 10600.75.
        CalculoQ3::Custo c(d("1000"), d("10"));
        c.soma({QStringLiteral("X")}, [](const QString&) { return d("600.75"); });
        // 10600.75 / 100 = 106.0075.
        QCOMPARE(c.porM2(d("100"))->toPlainText(), QStringLiteral("106.0075"));
        // A default-constructed area yields 0.0000 rather than a division failure.
        QCOMPARE(c.porM2(Decimal{})->toPlainText(), QStringLiteral("0.0000"));
        QCOMPARE(CalculoQ3::Custo::parcela(d("1000"), d("10"), d("12.345")).toPlainText(), QStringLiteral("1234.5000"));
        // 1/3 as a percentage is 33.333…, shown at two places as 33.33; 2/3 likewise rounds up to
        // 66.67.
        QCOMPARE(CalculoQ3::percentual(d("1"), d("3")).toPlainText(), QStringLiteral("33.3300"));
        QCOMPARE(CalculoQ3::percentual(d("2"), d("3")).toPlainText(), QStringLiteral("66.6700"));
        // A default-constructed denominator yields 0.0000.
        QCOMPARE(CalculoQ3::percentual(d("1"), Decimal{}).toPlainText(), QStringLiteral("0.0000"));
    }
};

QTEST_GUILESS_MAIN(TestQuadro3Calculo)
#include "test_quadro3calculo.moc"
