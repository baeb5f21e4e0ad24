/*
 * Checks the Fmt helpers, the Decimal type and IniFile against tables of input and expected text.
 * Typed numbers use a comma as the decimal point and dots as groups of three; parsed values are
 * compared through toPlainText, which always prints four decimals after a dot. Fmt::format takes a
 * QVariant holding a Decimal, a double, an int or nothing, together with a pattern, and the rows
 * fix its rounding, grouping and width. The INI tests read, change and save a file, checking that
 * every line they do not touch is kept.
 */
#include "decimal.h"
#include "formats.h"
#include "inifile.h"

#include <QTemporaryDir>
#include <QtTest>

class TestFormats : public QObject {
    Q_OBJECT
private slots:
    void parseDecimal_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("plain");
        // Four decimals always: "1234" becomes 1234.0000.
        QTest::newRow("plain integer") << "1234" << true << "1234.0000";
        QTest::newRow("grouped with decimals") << "12.345.678,91" << true << "12345678.9100";
        QTest::newRow("negative") << "-0,5" << true << "-0.5000";
        QTest::newRow("only decimals") << ",25" << true << "0.2500";
        // Parsing rounds an exact half to even at the fourth decimal: 1,00005 keeps 0 (1.0000),
        // 1,00015 goes from 1 to 2 (1.0002), and 2,000051, above half, goes up.
        QTest::newRow("half to even down") << "1,00005" << true << "1.0000";
        QTest::newRow("half to even up") << "1,00015" << true << "1.0002";
        QTest::newRow("above half") << "2,000051" << true << "2.0001";
        QTest::newRow("blanks around") << "  7,5 " << true << "7.5000";
        // A dot is only a group separator and needs three digits after it, so "12.5" is not a
        // number.
        QTest::newRow("dot as decimal point") << "12.5" << false << "";
        QTest::newRow("misplaced group") << "1.23,4" << false << "";
        QTest::newRow("letters") << "12a" << false << "";
        QTest::newRow("two commas") << "1,2,3" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("sign only") << "-" << false << "";
    }
    void parseDecimal()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, plain);
        const auto d = Fmt::parseDecimal(typed);
        QCOMPARE(d.has_value(), valid);
        if (valid)
            QCOMPARE(d->toPlainText(), plain);
    }

    void format_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        // Dereferences the optional without a check, so each literal passed must be valid plain
        // text.
        const auto dec = [](const char* s) {
            return QVariant::fromValue(*Decimal::fromPlainText(QString::fromLatin1(s)));
        };
        QTest::newRow("money") << dec("12345678.91") << ",0.00"
                               << "12.345.678,91";
        QTest::newRow("no grouping") << dec("1234.5") << "0.00"
                                     << "1234,50";
        // Formatting rounds a half away from zero: 0.125 gives 0,13 and -0.125 gives -0,13, unlike
        // parseDecimal's half to even.
        QTest::newRow("half away from zero") << dec("0.125") << ",0.00"
                                             << "0,13";
        QTest::newRow("negative half") << dec("-0.125") << ",0.00"
                                       << "-0,13";
        // -0.004 rounds to zero and is printed without a sign.
        QTest::newRow("negative zero") << dec("-0.004") << ",0.00"
                                       << "0,00";
        QTest::newRow("coefficient") << QVariant(0.0833333333) << "0.000000"
                                     << "0,083333";
        QTest::newRow("coefficient grouped") << QVariant(1234.5) << ",0.000000"
                                             << "1.234,500000";
        QTest::newRow("count") << dec("3") << "0"
                               << "3";
        // A width pattern pads on the left: "515.000,00" is 10 characters, plus 4 spaces makes 14;
        // " 60,00" is 6.
        QTest::newRow("width 14") << dec("515000") << "%14.2n"
                                  << "    515.000,00";
        QTest::newRow("width 6") << QVariant(60.0) << "%6.2n"
                                 << " 60,00";
        // A null QVariant gives empty text.
        QTest::newRow("null") << QVariant() << ",0.00"
                              << "";
        QTest::newRow("integer") << QVariant(1500) << ",0.00"
                                 << "1.500,00";
        // The expected 410,51 treats the sum as 410.505 and rounds its half up.
        QTest::newRow("double sum half up") << QVariant(300.0 + 100.5 + 10.005) << ",0.00"
                                            << "410,51";
        // The carry runs through every digit and adds a group: 999999.995 becomes 1.000.000,00.
        QTest::newRow("double carry") << QVariant(999999.995) << ",0.00"
                                      << "1.000.000,00";
        // At six decimals 0.0000004 falls below the half and gives 0, while 0.0000005 is the half
        // and rounds up to 0,000001.
        QTest::newRow("small double") << QVariant(0.0000004) << "0.000000"
                                      << "0,000000";
        QTest::newRow("small double up") << QVariant(0.0000005) << "0.000000"
                                         << "0,000001";
        QTest::newRow("negative double") << QVariant(-2.5) << "0"
                                         << "-3";
        // A number without display format: its own text.
        QTest::newRow("own text, whole") << dec("4") << Fmt::OwnText << "4";
        QTest::newRow("own text, half") << dec("2.5") << Fmt::OwnText << "2,5";
        QTest::newRow("own text, no grouping") << dec("1234.125") << Fmt::OwnText << "1234,125";
        QTest::newRow("own text, negative") << dec("-0.75") << Fmt::OwnText << "-0,75";
        QTest::newRow("own text, zero") << dec("0") << Fmt::OwnText << "0";
        QTest::newRow("own text, double") << QVariant(0.1 + 0.2) << Fmt::OwnText << "0,3";
        QTest::newRow("own text, integer") << QVariant(12) << Fmt::OwnText << "12";
    }
    void format()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(Fmt::format(value, pattern), text);
    }

    void decimalArithmetic()
    {
        const Decimal a = *Decimal::fromPlainText(QStringLiteral("1000.00"));
        // fromPlainText also rounds to four decimals, half to even, so raw() shows 0 stored.
        const Decimal b = *Decimal::fromPlainText(QStringLiteral("0.00005")); // rounds to 0.0000 (even)
        QCOMPARE(b.raw(), 0);
        QCOMPARE((a * *Decimal::fromPlainText(QStringLiteral("1.03"))).toPlainText(), QStringLiteral("1030.0000"));
        // Results keep four decimals: 1/3 gives 0.3333.
        QCOMPARE((Decimal::fromInt(1) / Decimal::fromInt(3)).toPlainText(), QStringLiteral("0.3333"));
        QCOMPARE(Decimal::fromDouble(12345678.91).toPlainText(), QStringLiteral("12345678.9100"));
        // rounded(0) turns 2.5 into 2, half to even, whereas format turned -2.5 into -3.
        QCOMPARE(Decimal::fromDouble(2.5).rounded(0).toPlainText(), QStringLiteral("2.0000"));
    }

    // Input is day/month/year with optional leading zeros; output always has two-digit day and
    // month; impossible dates and ISO text are refused.
    void dates()
    {
        QCOMPARE(Fmt::parseDate(QStringLiteral("01/03/2008")), std::optional<QDate>(QDate(2008, 3, 1)));
        QCOMPARE(Fmt::parseDate(QStringLiteral("1/3/2008")), std::optional<QDate>(QDate(2008, 3, 1)));
        QVERIFY(!Fmt::parseDate(QStringLiteral("31/02/2008")));
        QVERIFY(!Fmt::parseDate(QStringLiteral("2008-03-01")));
        QCOMPARE(Fmt::date(QDate(2008, 3, 1)), QStringLiteral("01/03/2008"));
    }

    // The INI keeps other sections and keys; keys and sections match without case.
    void iniRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("qdx.INI"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file has a comment, a foreign section that also has a Path key, and a section and
        // key spelled in capitals.
        f.write("; comentario\n[Outros]\nPath=nao mexer\n[DADOS]\nPATH=antigo.fdb\nUsuario=joao\n");
        f.close();
        IniFile ini(path);
        QVERIFY(ini.load());
        QCOMPARE(ini.value(QStringLiteral("Dados"), QStringLiteral("Path")), QStringLiteral("antigo.fdb"));
        ini.setValue(QStringLiteral("Dados"), QStringLiteral("path"), QStringLiteral("srv:/dados/QDX.FDB"));
        QVERIFY(ini.save());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Only the changed line is rewritten, with the key as spelled in setValue and the section
        // header as it was.
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QStringLiteral(
                     "; comentario\n[Outros]\nPath=nao mexer\n[DADOS]\npath=srv:/dados/QDX.FDB\nUsuario=joao\n"));
        f.close();

        // A missing file: load fails, lookups return empty, and save creates the file.
        IniFile fresh(dir.filePath(QStringLiteral("novo.INI")));
        QVERIFY(!fresh.load());
        QCOMPARE(fresh.value(QStringLiteral("Dados"), QStringLiteral("Path")), QString());
        fresh.setValue(QStringLiteral("Dados"), QStringLiteral("path"), QStringLiteral("x.fdb"));
        QVERIFY(fresh.save());
        IniFile back(fresh.path());
        QVERIFY(back.load());
        QCOMPARE(back.value(QStringLiteral("dados"), QStringLiteral("PATH")), QStringLiteral("x.fdb"));
    }

    void iniPath()
    {
        // The INI name replaces the executable's extension with .INI, or is appended when there is
        // none.
        QCOMPARE(iniPathFor(QStringLiteral("/opt/qdx/build/qdx")), QStringLiteral("/opt/qdx/build/qdx.INI"));
        QCOMPARE(iniPathFor(QStringLiteral("/x/QDX2.exe")), QStringLiteral("/x/QDX2.INI"));
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "test_formats.moc"
