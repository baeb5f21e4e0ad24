// In mode "2" the printed area sheets add up: Quadros IV-B, IV-B-1 and the area summary,
// printed to PDF and read back, each column's rows times their quantity make the printed
// total, and the totals the registry fixes are the lot's area, the land's value and
// 1,000000; what prints is what is stored. Nine identical flats on a lot of 400 m2 worth a
// sum nine do not divide, and a building with rows of many identical units.
#include "escritorpdf.h"
#include "reportdata.h"
#include "testdb.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

namespace {

// A printed number ("1.234,56", "0,111112") as whole units of its last place.
struct Numero {
    // unidades holds the printed digits with the separators dropped, and casas the count of digits
    // after the comma: "1.234,56" gives 123456 and 2, "0,111112" gives 111112 and 6.
    qint64 unidades = 0;
    int casas = 0;
};

// Returns, left to right, every number in the line written with a decimal comma. A figure with no
// comma, such as a whole quantity or the digits of "Apto 101", is not matched, so the callers can
// index the result by the printed column order.
QList<Numero> numeros(const QString& linha)
{
    // The look-behind and look-ahead refuse a match that starts or ends inside a longer figure, so
    // "12.345,67" yields one number and not "345,67", and all the decimals are taken. After a
    // leading group of one to three digits, each thousands group must have exactly three.
    static const QRegularExpression numero(QStringLiteral("(?<![\\d.,])(\\d{1,3}(?:\\.\\d{3})*),(\\d+)(?![\\d.,])"));
    QList<Numero> r;
    for (auto it = numero.globalMatch(linha); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The integer part, without its dots, is joined to the decimals and read as one integer:
        // "1.234.567,89" becomes "1234567" + "89", which is 123456789 with 2 places. Keeping whole
        // units makes the sums in confere exact, with no floating rounding.
        r.append({(m.captured(1).remove(u'.') + m.captured(2)).toLongLong(), int(m.captured(2).size())});
    }
    return r;
}

// The report of the table as pdftotext lays out its PDF.
QString impresso(TDM& dm, Quadro q, int obra)
{
    // The temporary directory and the PDF in it are removed when dir goes out of scope on return,
    // after pdftotext has already read the file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("quadro.pdf"));
    QString erro;
    // On a failed write, the failure is recorded with qFail and an empty text is returned; the
    // callers check currentTestFailed afterwards.
    if (!rpt::writePdf(relatorio(dm, q, obra), pdf, &erro)) {
        QTest::qFail(qPrintable(erro), __FILE__, __LINE__);
        return {};
    }
    QProcess p;
    // -layout keeps each printed row on one text line with its columns in order, which confere
    // relies on; "-" sends the text to standard output. If pdftotext cannot start, the output is
    // empty and no line is found later.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// One sheet to check: the report that prints it, and the stored columns whose values and totals
// confere compares with the print.
struct Planilha {
    Quadro quadro;
    QStringList colunas; // the columns the sheet adds up, in the printed order
};

// The three sheets.
// The three sheets.
const QList<Planilha>& asTres()
{
    // The list is built once, on first use. planilhas indexes it by position (0 IV-B, 1 IV-B-1, 2
    // the area summary), so the order must stay.
    static const QList<Planilha> p{
        {Quadro::IVB, {"COLUNAB", "COLUNAC", "COLUNAD", "COLUNAE", "COLUNAF", "COLUNAG"}},
        {Quadro::IVB1,
         {"COLUNAB", "COLUNAC", "COLUNAD", "COLUNAE", "COLUNAF", "COLUNAG", "COLUNAH", "COLUNAI", "COLUNAJ"}},
        {Quadro::ResumoAreas,
         {"AREA_PRIVATIVA", "AREA_COMUM", "AREA_TOTAL", "FRACAO_SOLO", "VALOR_FRACAO", "PERCENTUAL_SOLO"}}};
    return p;
}

} // namespace

class TestRateio : public QObject {
    Q_OBJECT
    TestDb db;
    // Null until initTestCase hands it to conecta; every row of planilhas uses it.
    std::unique_ptr<TDM> dm;

    // Each unit's printed line (found by its name) holds its stored values at the printed
    // places; the printed totals are the rows times their quantities; returns the totals.
    QMap<QString, Numero> confere(const Planilha& p, int obra)
    {
        const QString texto = impresso(*dm, p.quadro, obra);
        const QStringList linhas = texto.split(u'\n');
        // A line belongs to a name when, leading blanks aside, it starts with the name and a
        // space, so "Apto 10" does not claim the line of "Apto 101". The first such line wins, and
        // an empty string comes back when there is none. Two units with the same name would both
        // be checked against the first line.
        const auto linhaDe = [&](const QString& inicio) {
            for (const QString& l : linhas)
                if (l.startsWith(inicio + QStringLiteral("  ")) || l.trimmed().startsWith(inicio + u' '))
                    return l;
            return QString();
        };
        // The stored rows are read in their own transaction, committed at once, one row per item.
        // The selected columns follow p.colunas, so linha[2 + c] is column c.
        fb::Transaction tr(dm->IBDQDX);
        const fb::Result r = fb::execute(tr,
                                         QStringLiteral("select UNIDADE, QUANTIDADE, %1 from %2 where ID_OBRA=%3 "
                                                        "order by ITEM")
                                             .arg(p.colunas.join(u','), Registro::info(p.quadro).tabela)
                                             .arg(obra),
                                         {});
        tr.commit();
        // somas holds each column's total in units of its printed last place; casas keeps the
        // places the rows print with, to be matched against the total line's places.
        QList<qint64> somas(p.colunas.size(), 0);
        QList<int> casas(p.colunas.size(), 0);
        for (const auto& linha : r.rows) {
            const QString unidade = linha[0].toString();
            const QList<Numero> n = numeros(linhaDe(unidade));
            if (n.size() < p.colunas.size()) {
                QTest::qFail(qPrintable(QStringLiteral("sem a linha de %1:\n%2").arg(unidade, texto)), __FILE__,
                             __LINE__);
                return {};
            }
            // The quantity is rounded to a whole number before it multiplies the row: "7" gives 7,
            // "14" gives 14.
            const qint64 quantidade = qRound64(linha[1].toDouble());
            for (int c = 0; c < p.colunas.size(); ++c) {
                // The stored value is scaled to the printed places and must equal the printed
                // integer within 1e-6: 66.67 stored and "66,67" printed give 6667.0 against 6667.
                // A value stored with more places than it prints, such as 17.505 shown with two,
                // fails here.
                const double guardado = linha[2 + c].toDouble() * std::pow(10.0, n[c].casas);
                if (std::abs(guardado - double(n[c].unidades)) > 1e-6) {
                    QTest::qFail(qPrintable(QStringLiteral("%1 de %2: guardado %3, impresso %4 unidades")
                                                .arg(p.colunas[c], unidade, linha[2 + c].toString())
                                                .arg(n[c].unidades)),
                                 __FILE__, __LINE__);
                    return {};
                }
                // Each printed row counts quantity times: a row printing 0,111111 for seven units
                // adds 777777 millionths.
                somas[c] += n[c].unidades * quantidade;
                casas[c] = n[c].casas;
            }
        }
        // For the nine flats, the total line can read 1,000000 only if the nine printed
        // coefficients add up to 1000000 millionths. Nine rows of 0,111111 would add up to 999999
        // and fail the check below.
        const QList<Numero> totais = numeros(linhaDe(QStringLiteral("TOTAIS")));
        if (totais.size() < p.colunas.size()) {
            QTest::qFail(qPrintable(QStringLiteral("sem a linha dos totais:\n") + texto), __FILE__, __LINE__);
            return {};
        }
        QMap<QString, Numero> t;
        for (int c = 0; c < p.colunas.size(); ++c) {
            // Places are compared as well as units, so a total printed with a different number of
            // decimals than its rows fails even when the digits agree.
            if (totais[c].casas != casas[c] || totais[c].unidades != somas[c]) {
                QTest::qFail(qPrintable(QStringLiteral("%1: as linhas somam %2 (%3 casas), o total impresso é %4\n%5")
                                            .arg(p.colunas[c])
                                            .arg(somas[c])
                                            .arg(casas[c])
                                            .arg(totais[c].unidades)
                                            .arg(texto)),
                             __FILE__, __LINE__);
                return {};
            }
            // Only totals that passed are returned. On any failure the map is empty, and value()
            // on it then gives a zero Numero.
            t.insert(p.colunas[c], totais[c]);
        }
        return t;
    }

private slots:
    void initTestCase() { conecta(db, dm); }

    // lote and valor in cents; the exclusive land typed in IV-B-1 (cents) before its Calcula.
    void planilhas_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<qint64>("lote");
        QTest::addColumn<qint64>("valor");
        QTest::addColumn<qint64>("exclusivo");
        QTest::newRow("nine identical flats")
            << QStringLiteral("NOVE") << qint64(40000) << qint64(123456789) << qint64(0);
        QTest::newRow("rows of many units")
            << QStringLiteral("MISTO") << qint64(98765) << qint64(250000001) << qint64(3501);
    }
    void planilhas()
    {
        QFETCH(QString, codigo);
        QFETCH(qint64, lote);
        QFETCH(qint64, valor);
        QFETCH(qint64, exclusivo);
        // Each data row makes its own work, with mode "2" and the row's code.
        const int obra = obraComCabecalho(*dm, codigo, QStringLiteral("2"));
        // lote and valor are given in hundredths and written with two places: 40000 becomes 400.00
        // and 123456789 becomes 1234567.89.
        executa(*dm, QStringLiteral("update OBRAS set AREA_TERRENO=%1, VALOR_TERRENO=%2 where ID=%3")
                         .arg(double(lote) / 100, 0, 'f', 2)
                         .arg(double(valor) / 100, 0, 'f', 2)
                         .arg(obra));
        if (codigo == u"NOVE") {
            pavimento(*dm, obra, 1, QStringLiteral("Tipo"),
                      {{"COLUNA2", "600"}, {"COLUNA12", "100"}, {"COLUNA13", "10"}, {"COLUNA14", "5"}});
            for (int i = 1; i <= 9; ++i)
                unidade(*dm, obra, i, QStringLiteral("Apto 10%1").arg(i),
                        {{"COLUNA20", "66.67"}, {"COLUNA21", "4.44"}, {"COLUNA26", "12.5"}});
        } else {
            // MISTO has single units beside rows of 7 and 14 identical units, so confere
            // multiplies printed rows by quantities above one.
            pavimento(*dm, obra, 1, QStringLiteral("Térreo"),
                      {{"COLUNA2", "300"}, {"COLUNA12", "211.13"}, {"COLUNA13", "95"}, {"COLUNA14", "28.5"}});
            pavimento(*dm, obra, 2, QStringLiteral("Tipo"),
                      {{"COLUNA2", "310"}, {"COLUNA12", "41.03"}, {"COLUNA13", "3.07"}, {"COLUNA14", "1.53"}},
                      QStringLiteral("7"));
            unidade(*dm, obra, 1, QStringLiteral("Loja A"), {{"COLUNA20", "85.405"}});
            unidade(*dm, obra, 2, QStringLiteral("Loja B"), {{"COLUNA20", "72.6"}});
            unidade(*dm, obra, 3, QStringLiteral("Tipo A"),
                    {{"COLUNA20", "71.13"},
                     {"COLUNA21", "3.31"},
                     {"COLUNA22", "1.65"},
                     {"COLUNA26", "11.5"},
                     {"COLUNA27", "5.75"}},
                    QStringLiteral("7"));
            unidade(*dm, obra, 4, QStringLiteral("Tipo B"),
                    {{"COLUNA20", "63.07"},
                     {"COLUNA21", "2.995"},
                     {"COLUNA22", "1.49"},
                     {"COLUNA26", "11.5"},
                     {"COLUNA27", "5.75"}},
                    QStringLiteral("14"));
            unidade(*dm, obra, 5, QStringLiteral("Cobertura"),
                    {{"COLUNA20", "133.33"},
                     {"COLUNA21", "41.17"},
                     {"COLUNA22", "12.35"},
                     {"COLUNA26", "23"},
                     {"COLUNA27", "11.5"}});
        }
        // Runs a stored procedure by name, with the work's id as its only argument.
        const auto procedimento = [&](const char* nome) {
            executa(*dm, QStringLiteral("execute procedure %1(%2)").arg(QLatin1String(nome)).arg(obra));
        };
        // The procedures run in this fixed order; all three REFAZ procedures run before any CALC
        // procedure in the second pass.
        procedimento("QUADRO2_31_2COL");
        for (const char* refaz : {"QUADRO4B_REFAZ", "QUADRO4B1_REFAZ", "RESUMOAREA_REFAZ"})
            procedimento(refaz);
        // The first pass checks the sheets as they stand after the REFAZ procedures. The second
        // pass types the exclusive land, if any, runs the CALC procedures and checks the sheets
        // again.
        for (const bool calcula : {false, true}) {
            if (calcula) {
                // 3501 / 200 gives 17.505 for each shop. After the CALC procedures, IV-B-1's
                // column G must still print a total of exactly 3501 hundredths.
                if (exclusivo > 0) // the shops' front garden, half each, typed with three places
                    executa(*dm, QStringLiteral("update QUADRO4B1 set COLUNAG=%1 where ID_OBRA=%2 and ITEM in (1, 2)")
                                     .arg(double(exclusivo) / 200, 0, 'f', 3)
                                     .arg(obra));
                for (const char* c : {"QUADRO4B_CALC", "QUADRO4B1_CALC", "RESUMOAREA_CALC"})
                    procedimento(c);
            }
            // Stops the row before the sheets are read if any earlier step recorded a failure.
            QVERIFY(!QTest::currentTestFailed());
            // Each confere is followed by a check of currentTestFailed, because on failure it
            // returns an empty map and the comparisons would only add noise.
            const auto b = confere(asTres()[0], obra);
            QVERIFY(!QTest::currentTestFailed());
            QCOMPARE(b.value(QStringLiteral("COLUNAG")).unidades, qint64(1000000));
            const auto b1 = confere(asTres()[1], obra);
            QVERIFY(!QTest::currentTestFailed());
            QCOMPARE(b1.value(QStringLiteral("COLUNAJ")).unidades, qint64(1000000));
            QCOMPARE(b1.value(QStringLiteral("COLUNAI")).unidades, lote);
            // Before the CALC pass nothing has been typed into column G, so its total prints zero.
            QCOMPARE(b1.value(QStringLiteral("COLUNAG")).unidades, calcula ? exclusivo : qint64(0));
            const auto ra = confere(asTres()[2], obra);
            QVERIFY(!QTest::currentTestFailed());
            QCOMPARE(ra.value(QStringLiteral("FRACAO_SOLO")).unidades, qint64(1000000));
            // VALOR_FRACAO totals the land's value: 123456789 units is 1.234.567,89.
            QCOMPARE(ra.value(QStringLiteral("VALOR_FRACAO")).unidades, valor);
            // PERCENTUAL_SOLO prints six places, so the lot's 400,00 m2 reads 400,000000, which is
            // 40000 × 10000 units.
            QCOMPARE(ra.value(QStringLiteral("PERCENTUAL_SOLO")).unidades, lote * 10000);
            // the summary's areas are IV-B's D, E and F
            QCOMPARE(ra.value(QStringLiteral("AREA_PRIVATIVA")).unidades, b.value(QStringLiteral("COLUNAD")).unidades);
            QCOMPARE(ra.value(QStringLiteral("AREA_COMUM")).unidades, b.value(QStringLiteral("COLUNAE")).unidades);
            QCOMPARE(ra.value(QStringLiteral("AREA_TOTAL")).unidades, b.value(QStringLiteral("COLUNAF")).unidades);
        }
    }
};

QTEST_MAIN(TestRateio)
#include "test_rateio.moc"
