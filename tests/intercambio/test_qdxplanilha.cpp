// qdx-planilha on the sample work: the workbook's sheets and their order, Quadro II's
// headings, cells that are numbers equal to the database's, the totals line equal to the
// one qdx-pdf prints, in .xlsx and .ods alike; one table alone; and the refusals, which
// leave no file behind.
#include "fb.h"
#include "planilhalida.h"
#include "registro.h"
#include "tdm.h"
#include "testdb.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Outcome of one run of a program: its exit code and everything it wrote to standard error.
struct Execucao {
    int codigo;
    QString erro;
};

Execucao executa(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    // After 120 s the run counts as failed with code -1. A crash gives -2, and neither of these
    // equals an exit code the slots expect.
    if (!p.waitForFinished(120000))
        return {-1, QStringLiteral("não terminou")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromUtf8(p.readAllStandardError())};
}

// "2.729,90" → 2729.9
double numeroImpresso(QString t)
{
    // The dots are removed before the comma becomes a point; in the other order the decimal point
    // would be removed as well. "2.729,90" becomes "272990" after the dots go? No: it becomes
    // "2729,90", then "2729.90", which reads as 2729.9.
    return t.remove(u'.').replace(u',', u'.').toDouble();
}

} // namespace

// Shared fixture: one sample database, and one temporary folder that initTestCase fills once with
// the .xlsx, the .ods and the Quadro II PDF. Most slots only read those files. modoN changes the
// database, so it runs last.
class TestQdxPlanilha : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};
    // Holds every file the slots produce; QTemporaryDir removes it with the test object.
    QTemporaryDir saida;

    // Arguments that point either program at the test database and select the sample work by its
    // code.
    QStringList obra() const { return {QStringLiteral("--banco"), db.path(), QStringLiteral("--obra"), "IPE-01"}; }
    QString arquivo(const QString& nome) const { return saida.filePath(nome); }
    QStringList arquivosNaPasta(const QString& pasta) const
    {
        // Hidden files are listed too, so a leftover temporary file from a refused export is still
        // seen.
        return QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The sheet's totals line against the figures qdx-pdf prints under the rows, in order.
    void comparaTotais(const FolhaLida& q2, const QString& pdf)
    {
        QProcess p;
        // -layout keeps each printed row on one line, and "-" sends the text to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        // Matches a line that starts with TOTAIS and is followed only by figures in the printed
        // form, with dot thousands and an optional comma fraction. Capture 1 holds all the
        // figures: "TOTAIS  760,20  1.234,56" splits into "760,20" and "1.234,56".
        const QRegularExpression linhaTotais(QStringLiteral(R"(^\s*TOTAIS((\s+[\d.]+(,\d+)?)+)\s*$)"),
                                             QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = linhaTotais.match(texto);
        QVERIFY2(m.hasMatch(), qPrintable(texto));
        QList<double> impressos;
        for (const QString& t : m.captured(1).split(u' ', Qt::SkipEmptyParts))
            impressos << numeroImpresso(t);
        // The last row of the sheet is its totals line, and its first cell holds the label.
        const QList<Lida>& totais = q2.linhas.last();
        QCOMPARE(totais.value(0).valor.toString(), QStringLiteral("TOTAIS"));
        QList<double> planilha;
        // Only cells stored as doubles count, so the label and any text cells drop out. The
        // figures are then paired with the printed ones by position.
        for (const Lida& c : totais)
            if (c.valor.typeId() == QMetaType::Double)
                planilha << c.valor.toDouble();
        QCOMPARE(planilha.size(), impressos.size());
        for (qsizetype i = 0; i < planilha.size(); ++i) {
            // the file keeps the figure, the paper its places
            const int casas = int(totais.value(i + 1).formato.section(u'.', 1).size());
            // The sheet's figure is rounded to the printed places before the comparison. Both
            // sides get 1 added because qFuzzyCompare cannot compare against zero.
            QVERIFY2(qFuzzyCompare(1 + std::round(planilha[i] * std::pow(10, casas)) / std::pow(10, casas),
                                   1 + impressos[i]),
                     qPrintable(QStringLiteral("coluna %1: %2 na planilha, %3 impresso")
                                    .arg(i + 1)
                                    .arg(planilha[i])
                                    .arg(impressos[i])));
        }
    }

private slots:
    // Builds every file the read-only slots share: both formats of the whole workbook and the
    // printed Quadro II, each with its exit code checked.
    void initTestCase()
    {
        QVERIFY2(db.ok(), qPrintable(db.error()));
        for (const char* f : {"obra.xlsx", "obra.ods"}) {
            const Execucao e = executa(QStringLiteral(QDX_PLANILHA),
                                       obra() + QStringList{"--exporta", arquivo(QString::fromLatin1(f))});
            QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        }
        const Execucao e = executa(QStringLiteral(QDX_PDF), obra()
                                                                + QStringList{"--quadro", "2", "--data", "01/02/2024",
                                                                              "--saida", arquivo("q2.pdf")});
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
    }

    // These rows are reused by the other _data slots, so each check runs on the .xlsx and the .ods
    // alike.
    void folhas_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("xlsx") << "obra.xlsx";
        QTest::newRow("ods") << "obra.ods";
    }
    // Every table of the sample has rows: the register, then all of them in the set's order.
    void folhas()
    {
        QFETCH(QString, nome);
        QStringList nomes;
        for (const FolhaLida& f : lePlanilha(arquivo(nome)))
            nomes << f.nome;
        // Twelve sheets: the register first, then the tables in a fixed order.
        QCOMPARE(nomes, (QStringList{"Obra", "Quadro I", "Quadro II", "Quadro III", "Quadro IV-A", "Quadro IV-B",
                                     "Quadro IV-B-1", "Quadro V", "Quadro VI", "Quadro VII", "Quadro VIII",
                                     "Resumo de Áreas"}));
    }

    void registro_data() { folhas_data(); }
    void registro()
    {
        QFETCH(QString, nome);
        // The register sheet holds a label in column 0 and its value in column 1, one pair per
        // row.
        const FolhaLida obra = lePlanilha(arquivo(nome)).value(0);
        QVERIFY(obra.linhas.size() > 3);
        QCOMPARE(obra.linhas[0][0].valor.toString(), QStringLiteral("Código"));
        QCOMPARE(obra.linhas[0][1].valor.toString(), QStringLiteral("IPE-01"));
        QCOMPARE(obra.linhas[1][1].valor.toString(), QStringLiteral("Residencial Ipê Amarelo"));
    }

    void rotulos_data() { folhas_data(); }
    // Quadro III's fields and the lists' columns under the labels the tabs show, not the
    // database's names.
    void rotulos()
    {
        QFETCH(QString, nome);
        const QList<FolhaLida> folhas = lePlanilha(arquivo(nome));
        QStringList q3;
        // Sheets are found by position, and index 3 is Quadro III. value() returns an empty sheet
        // when the index is out of range, so a short workbook fails the checks instead of
        // crashing.
        for (const auto& l : folhas.value(3).linhas)
            q3 << l.value(0).valor.toString();
        QVERIFY2(q3.contains(QStringLiteral("Valor CUB")), qPrintable(q3.join(u'|')));
        QVERIFY(q3.contains(QStringLiteral("Custo global da construção")));
        // The database's own field names must not appear in place of the labels.
        QVERIFY(!q3.contains(QStringLiteral("CUB")));
        QVERIFY(!q3.contains(QStringLiteral("ID_OBRA")));
        // Index 8 is Quadro VI; the name is checked before its columns.
        const FolhaLida q6 = folhas.value(8);
        QCOMPARE(q6.nome, QStringLiteral("Quadro VI"));
        QCOMPARE(q6.linhas.value(0).value(0).valor.toString(), QStringLiteral("EQUIPAMENTO"));
        QCOMPARE(q6.linhas.value(0).value(1).valor.toString(), QStringLiteral("TIPO (OU MARCA)"));
    }

    void quadro2_data() { folhas_data(); }
    // Headings, rows equal to the database's, the totals line as printed.
    void quadro2()
    {
        QFETCH(QString, nome);
        const FolhaLida q2 = lePlanilha(arquivo(nome)).value(2);
        QCOMPARE(q2.nome, QStringLiteral("Quadro II"));
        QVERIFY(q2.linhas.size() > 3);
        // Row 0 holds the headings and row 1 the column numbers as text. The data starts at row 2.
        QCOMPARE(q2.linhas[0].value(0).valor.toString(), QStringLiteral("Unidade"));
        QCOMPARE(q2.linhas[0].value(1).valor.toString(), QStringLiteral("Área Privativa - Coberta Padrão"));
        QCOMPARE(q2.linhas[1].value(0).valor.toString(), QStringLiteral("19"));
        QCOMPARE(q2.linhas[1].value(1).valor.toString(), QStringLiteral("20"));
        QCOMPARE(q2.linhas[1].value(12).valor.toString(), QStringLiteral("31"));

        // The rows, against the database.
        std::unique_ptr<TDM> dm = db.connect();
        QVERIFY(dm);
        fb::Query q(dm->IBTQDX);
        q.setSql(QStringLiteral("select UNIDADE, COLUNA20, COLUNA31 from QUADRO2 where ID_OBRA=1 order by ITEM"));
        q.open();
        // Two heading rows plus the totals line account for the 3 extra rows.
        QCOMPARE(q2.linhas.size(), q.rowCount() + 3);
        for (int l = 0; l < q.rowCount(); ++l) {
            const QList<Lida>& linha = q2.linhas[l + 2];
            QCOMPARE(linha[0].valor.toString(), q.value(l, 0).toString());
            QCOMPARE(linha[1].valor.typeId(), QMetaType::Double);
            // The stored cell must be a real number equal to the database's decimal, not text.
            QCOMPARE(linha[1].valor.toDouble(), decimalOf(q.value(l, 1)).toDouble());
            QCOMPARE(linha[1].formato, QStringLiteral("#,##0.00"));
            // Column 31 has six places and the database value is read directly as a double.
            QCOMPARE(linha[12].valor.toDouble(), q.value(l, 2).toDouble()); // six places: a double
            QCOMPARE(linha[12].formato, QStringLiteral("#,##0.000000"));
        }
        q.close();
        dm.reset();

        comparaTotais(q2, arquivo("q2.pdf"));
    }

    // Quadro V is its text, line by line.
    void quadro5()
    {
        // Only the .ods is read here; index 7 is Quadro V.
        const FolhaLida q5 = lePlanilha(arquivo("obra.ods")).value(7);
        QCOMPARE(q5.nome, QStringLiteral("Quadro V"));
        QStringList linhas;
        for (const QList<Lida>& l : q5.linhas)
            linhas << (l.isEmpty() ? QString() : l[0].valor.toString());
        QVERIFY(linhas.join(u'\n').contains(QStringLiteral("Edifício residencial multifamiliar")));
    }

    // ODF wants "mimetype" first, stored, so that the first bytes name the kind of file.
    void odsMimetype()
    {
        QFile f(arquivo("obra.ods"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A ZIP local header is 30 fixed bytes, then the 8-byte name "mimetype" at offset 30. With
        // no extra field the data starts at 38, and the media type is 46 bytes. Offsets 8 and 9
        // hold the compression method, which is 0 for stored.
        const QByteArray inicio = f.read(38 + 46);
        QCOMPARE(inicio.mid(30, 8), QByteArray("mimetype"));
        QCOMPARE(inicio.at(8), '\0'); // stored
        QCOMPARE(inicio.at(9), '\0');
        QCOMPARE(inicio.mid(38), QByteArray("application/vnd.oasis.opendocument.spreadsheet"));
    }

    void umQuadro_data() { folhas_data(); }
    void umQuadro()
    {
        QFETCH(QString, nome);
        // A separate file for each format, so the one-table export never overwrites the shared
        // workbook.
        const QString a = arquivo(QStringLiteral("4b1-") + nome);
        const Execucao e = executa(QStringLiteral(QDX_PLANILHA),
                                   obra() + QStringList{"--quadro", "4B-1", "--exporta", a});
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        const QList<FolhaLida> folhas = lePlanilha(a);
        QCOMPARE(folhas.size(), 2);
        QCOMPARE(folhas[0].nome, QStringLiteral("Obra"));
        QCOMPARE(folhas[1].nome, QStringLiteral("Quadro IV-B-1"));
        QCOMPARE(folhas[1].linhas.last().value(0).valor.toString(), QStringLiteral("TOTAIS"));
    }

    void recusas_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        // Exit code 2 marks bad arguments and 3 a work that is not in the database.
        QTest::newRow("bad table") << QStringList{"--obra", "IPE-01", "--quadro", "9"} << 2 << "quadro inválido: 9";
        QTest::newRow("unknown work") << QStringList{"--obra", "NADA"} << 3 << "obra não encontrada: código NADA";
        QTest::newRow("unknown ID") << QStringList{"--id", "999"} << 3 << "obra não encontrada: ID 999";
        QTest::newRow("no work") << QStringList{} << 2 << "informe a obra";
        QTest::newRow("unknown option") << QStringList{"--obra", "IPE-01", "--saida", "x"} << 2
                                        << "opção desconhecida: --saida";
    }
    void recusas()
    {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        // A fresh empty folder for each row: the check at the end shows that a refusal leaves no
        // file, not even a partial one.
        QTemporaryDir pasta;
        const QString a = pasta.filePath(QStringLiteral("x.xlsx"));
        const Execucao e = executa(QStringLiteral(QDX_PLANILHA),
                                   QStringList{"--banco", db.path()} + args + QStringList{"--exporta", a});
        QCOMPARE(e.codigo, codigo);
        QVERIFY2(e.erro.startsWith(QStringLiteral("qdx-planilha: ")), qPrintable(e.erro));
        QVERIFY2(e.erro.contains(mensagem), qPrintable(e.erro));
        QCOMPARE(arquivosNaPasta(pasta.path()), QStringList());
    }

    // A target the program may not write: exit 4, and nothing left in the folder.
    void naoGrava_data()
    {
        QTest::addColumn<QString>("alvo");
        QTest::newRow("missing folder") << "falta/x.ods";
        QTest::newRow("folder as target") << "pasta.xlsx";
        QTest::newRow("other extension") << "x.csv";
    }
    void naoGrava()
    {
        QFETCH(QString, alvo);
        QTemporaryDir pasta;
        // Every row creates the folder "pasta.xlsx", which is the target of the second row.
        // QDir::Files does not list directories, so the folder itself never makes the emptiness
        // check fail.
        QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("pasta.xlsx")));
        const Execucao e = executa(QStringLiteral(QDX_PLANILHA),
                                   obra() + QStringList{"--exporta", pasta.filePath(alvo)});
        // An unknown extension is refused with the arguments (code 2); the other targets fail only
        // when writing (code 4).
        QCOMPARE(e.codigo, alvo.endsWith(u".csv") ? 2 : 4);
        QVERIFY2(e.erro.startsWith(QStringLiteral("qdx-planilha: ")), qPrintable(e.erro));
        QCOMPARE(arquivosNaPasta(pasta.path()), QStringList());
        // The program must not have replaced or removed the folder that stood at the target path.
        QVERIFY(QFileInfo(pasta.filePath(QStringLiteral("pasta.xlsx"))).isDir());
    }

    // In mode "N" the totals line is the work's figures, as the report prints them. Last: it
    // changes the work's mode.
    void modoN()
    {
        // This changes the shared database for every later slot, which is why the slot runs last.
        QVERIFY(db.isql(QStringLiteral("update OBRAS set TIPO_CALCULO='N' where ID=1;\ncommit;\n")));
        const QString a = arquivo(QStringLiteral("modo-n.ods")), pdf = arquivo(QStringLiteral("modo-n.pdf"));
        // Only Quadro II is exported, so the workbook holds the register at index 0 and Quadro II
        // at index 1.
        Execucao e = executa(QStringLiteral(QDX_PLANILHA), obra() + QStringList{"--quadro", "2", "--exporta", a});
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        e = executa(QStringLiteral(QDX_PDF),
                    obra() + QStringList{"--quadro", "2", "--data", "01/02/2024", "--saida", pdf});
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        const FolhaLida q2 = lePlanilha(a).value(1);
        QCOMPARE(q2.nome, QStringLiteral("Quadro II"));
        const FolhaLida modo = lePlanilha(a).value(0);
        // The register's last row carries the calculation mode, given by its label.
        QCOMPARE(modo.linhas.last().value(1).valor.toString(), QStringLiteral("Normal (Sem Arredondamento)"));
        comparaTotais(q2, pdf);
    }
};

QTEST_GUILESS_MAIN(TestQdxPlanilha)
#include "test_qdxplanilha.moc"
