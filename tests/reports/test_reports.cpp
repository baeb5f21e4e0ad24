// The Quadro I, II and III reports on their page documents (texts, formats, totals,
// pages), a few rendered to real PDFs, and the print-date dialog.
#include "cursorespera.h"
#include "dataimpressao.h"
#include "dateedit.h"
#include "formats.h"
#include "imprimeq3.h"
#include "modal.h"
#include "previa.h"
#include "reportdata.h"
#include "scriptedmessages.h"
#include "testdb.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

using Cols = QMap<QString, QString>;

class TestReports : public QObject {
    Q_OBJECT
    TestDb db;
    std::unique_ptr<TDM> dm;
    // These works are built once in initTestCase and shared by the tests. obraModos[0], [1] and
    // [2] carry the recorded modes "N", "2" and none, the index that quadro2Modos takes from its
    // data. obraDescritiva stays 0 until the first row of descritivos creates it.
    int obraQ1 = 0, obraModos[3] = {}, obraSemQ1 = 0, obraDescritiva = 0, obraQ3Areas = 0, obraQ3Custo = 0,
        obraQ3Vazia = 0;

    // Looks up a named text on one page. A missing name comes back as "<sem name>", so a failed
    // QCOMPARE shows which text was absent instead of dereferencing null.
    static QString texto(const rpt::Document& d, const QString& nome, int pagina = 0)
    {
        const rpt::Text* t = d.find(nome, pagina);
        return t ? t->text : QStringLiteral("<sem %1>").arg(nome);
    }

    // Quadro II units shared by the mode cases: the same rows under three recorded modes.
    void unidadesDeModo(int obra)
    {
        // One floor standing for two identical floors: columns 12, 13 and 14 total 200, 40 and 20,
        // the figures that mode "N" spreads over the units.
        pavimento(*dm, obra, 1, QStringLiteral("Tipo"), {{"COLUNA12", "100"}, {"COLUNA13", "20"}, {"COLUNA14", "10"}},
                  QStringLiteral("2"));
        // Apto A counts two and a half times, and Apto B, given no quantity, counts once in the
        // sums below. Column 20 therefore totals 50 × 2,5 + 40 = 165.
        unidade(*dm, obra, 1, QStringLiteral("Apto A"),
                {{"COLUNA20", "50"},
                 {"COLUNA31", "0.3"},
                 {"COLUNA32", "60.1234"},
                 {"COLUNA33", "10"},
                 {"COLUNA34", "5"},
                 {"COLUNA35", "70.1234"},
                 {"COLUNA36", "65.1234"},
                 {"COLUNA37", "120.1234"},
                 {"COLUNA38", "115.1234"}},
                QStringLiteral("2.5"));
        unidade(*dm, obra, 2, QStringLiteral("Apto B"),
                {{"COLUNA20", "40"}, {"COLUNA31", "0.35"}, {"COLUNA32", "80"}, {"COLUNA37", "1"}, {"COLUNA38", "2"}});
    }

private slots:
    void initTestCase()
    {
        conecta(db, dm);
        // Stops here when the connection failed, leaving every work id at 0.
        if (QTest::currentTestFailed())
            return;

        obraQ1 = obraComCabecalho(*dm, QStringLiteral("Q1"));
        // In Quadro I's work the ground floor counts 3 times and the top floor 2,5 times; these
        // are the weights behind the totals in quadro1Colunas_data. The values 1.125 and 1.005
        // carry a third decimal to show where rounding happens.
        pavimento(*dm, obraQ1, 1, QStringLiteral("Térreo"),
                  {{"COLUNA2", "1234.5"},
                   {"COLUNA3", "2.25"},
                   {"COLUNA4", "1.125"},
                   {"COLUNA7", "1.005"},
                   {"COLUNA8", "0"},
                   {"COLUNA9", "0"},
                   {"COLUNA12", "7"},
                   {"COLUNA13", "0.5"},
                   {"COLUNA14", "0.25"}},
                  QStringLiteral("3"));
        pavimento(*dm, obraQ1, 2, QStringLiteral("Cobertura"), {{"COLUNA2", "10"}, {"COLUNA7", "1.005"}},
                  QStringLiteral("2.5"));

        // A null QVariant records no mode. The order here is the index used by quadro2Modos' data:
        // 0 for "N", 1 for "2", 2 for none.
        const QVariant modos[3] = {QStringLiteral("N"), QStringLiteral("2"), QVariant()};
        for (int i = 0; i < 3; ++i) {
            obraModos[i] = obraComCabecalho(*dm, QStringLiteral("M%1").arg(i), modos[i]);
            unidadesDeModo(obraModos[i]);
        }
        obraSemQ1 = obraComCabecalho(*dm, QStringLiteral("SQ1"), QStringLiteral("N"));
        unidade(*dm, obraSemQ1, 1, QStringLiteral("Loja"), {{"COLUNA20", "50"}, {"COLUNA31", "1"}, {"COLUNA32", "9"}});

        // Quadro III: T5 600, T10 150, T15 250, T17 1000.
        obraQ3Areas = obraComCabecalho(*dm, QStringLiteral("A3"));
        // Two identical floors, so each column below is doubled in the totals; COLUNA12 gives 125
        // × 2 = 250.
        pavimento(*dm, obraQ3Areas, 1, QStringLiteral("Tipo"),
                  {{"COLUNA2", "250"}, {"COLUNA3", "50"}, {"COLUNA7", "50"}, {"COLUNA8", "25"}, {"COLUNA12", "125"}},
                  QStringLiteral("2"));
        // CUB 1.000,00 over T18 500.
        obraQ3Custo = obraComCabecalho(*dm, QStringLiteral("C3"));
        // Column 2's 250 on two floors gives the 500 m2 the costs are spread over.
        pavimento(*dm, obraQ3Custo, 1, QStringLiteral("Tipo"), {{"COLUNA2", "250"}}, QStringLiteral("2"));
        // These are the figures quadro3_data traces. The basic cost is 1.000 × 500 = 500.000,
        // split 40% and 60% into 200.000 and 300.000. FUNDACOES 10.000 brings it to 510.000,
        // IMPOSTOS −100 to 509.900, and RENUMINCORPORADOR 5.000 to 514.900, which over 500 m2 is
        // 1.029,80 per m2. DATA gives the printed month.
        executa(*dm,
                QStringLiteral("update QUADRO3 set DESIGNACAO='R8-N', PADRAOACABAMENTO='Normal', PAVIMENTOS=8, "
                               "AREA=5998.73, QUARTOS=3, SALAS=1, BANHEIROS=2, QEMPREGADO=0, SINDICATO='Sinduscon-PR', "
                               "CUB=1000, PMATERIAL=40, PMAODEOBRA=60, DATA='2008-03-15', FUNDACOES=10000, "
                               "IMPOSTOS=-100, RENUMINCORPORADOR=5000 where ID_OBRA=%1")
                    .arg(obraQ3Custo));
        // No floors means no area. The basic cost is 0, the global cost only FUNDACOES' 1.000, and
        // the unit cost over a zero area prints 0,00/m2; with no DATA, no month prints.
        obraQ3Vazia = obraComCabecalho(*dm, QStringLiteral("V3"));
        executa(*dm, QStringLiteral(
                         "update QUADRO3 set CUB=1000, PMATERIAL=40, PMAODEOBRA=60, FUNDACOES=1000 where ID_OBRA=%1")
                         .arg(obraQ3Vazia));
    }

    // ---------------------------------------------------------------- header

    void cabecalho_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QString>("dataImpressa");
        QTest::addColumn<QVariant>("incorporador");
        QTest::addColumn<QString>("nomeInc");
        const QString q1 = QStringLiteral(
            "QUADRO I - CÁLCULO DAS ÁREAS NOS PAVIMENTOS E DA ÁREA GLOBAL (Colunas 1 a 18)");
        const QString q2 = QStringLiteral("QUADRO II - CÁLCULO DAS ÁREAS DAS UNIDADES AUTÔNOMAS (Colunas 19 a 38)");
        const QString q3 = QStringLiteral("QUADRO III - AVALIAÇÃO DO CUSTO GLOBAL E UNITÁRIO DA CONSTRUÇÃO");
        // Today's date as the report prints it, for the row that passes a null date.
        const QString hoje = Fmt::date(QDate::currentDate());
        QTest::newRow("Q1 past date") << Quadro::I << q1 << QDate(2001, 2, 3) << "03/02/2001" << QVariant("Alfa")
                                      << "Nome: Alfa";
        // A trailing blank in the developer's name is kept in print.
        QTest::newRow("Q2 future date") << Quadro::II << q2 << QDate(2031, 12, 31) << "31/12/2031" << QVariant("Beta ")
                                        << "Nome: Beta ";
        QTest::newRow("Q3 no date") << Quadro::III << q3 << QDate() << hoje << QVariant("Gama") << "Nome: Gama";
        // A null developer prints the caption with nothing after it.
        QTest::newRow("Q1 empty developer")
            << Quadro::I << q1 << QDate(2024, 3, 15) << "15/03/2024" << QVariant() << "Nome: ";
    }
    void cabecalho()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, titulo);
        QFETCH(QDate, data);
        QFETCH(QString, dataImpressa);
        QFETCH(QVariant, incorporador);
        QFETCH(QString, nomeInc);
        // The code is cut to ten characters, e.g. "HQ1 past d"; the four tags stay distinct after
        // the cut.
        const int obra = obraComCabecalho(*dm, QStringLiteral("H%1").arg(QTest::currentDataTag()).left(10), QVariant(),
                                          incorporador);
        pavimento(*dm, obra, 1, QStringLiteral("Térreo"), {{"COLUNA2", "1"}});
        unidade(*dm, obra, 1, QStringLiteral("Loja"), {{"COLUNA20", "1"}});
        // The row's date is passed on; it is null in "Q3 no date", whose expected print is today's
        // date.
        const rpt::Document d = relatorio(*dm, aba, obra, data);
        QVERIFY(!d.pages.isEmpty());
        QCOMPARE(texto(d, "ppLabel3"), titulo);
        QCOMPARE(texto(d, "ppLblData"), dataImpressa);
        QCOMPARE(texto(d, "ppLblLocalImovel"), QStringLiteral("LOCAL DO IMÓVEL: Rua XV de Novembro, 100"));
        QCOMPARE(texto(d, "ppLblNomeInc"), nomeInc);
        QCOMPARE(texto(d, "ppLblNomeProf"), QStringLiteral("Nome: Eng. João Silva"));
        QCOMPARE(texto(d, "ppLblCREA"), QStringLiteral("REGISTRO CREA: PR-1234/D"));
        // d.texts(0) lists the texts of the first page, and each fixed caption must be among them
        // exactly as written.
        const QStringList fixos = d.texts(0);
        for (const char* t :
             {"INFORMAÇÕES PARA ARQUIVO NO REGISTRO DE IMÓVEIS", "(LEI 4591 - 16/12/1964 - ART. 32 E NBR 12721)",
              "Folha Nº", "ADOTAR NUMERAÇÃO SEGUIDA DO QUADRO I", "AO QUADRO VIII - TOTAL DE FLS.:", "INCORPORADOR",
              "PROFISSIONAL RESPONSÁVEL PELO CÁLCULO", "Assinatura", "Data:"})
            QVERIFY2(fixos.contains(QString::fromUtf8(t)), t);
        // Quadro III prints in portrait, the others in landscape.
        QCOMPARE(d.orientation, aba == Quadro::III ? QPageLayout::Portrait : QPageLayout::Landscape);
        // The header sits inside the margins: 6.35 mm left; 6.35 mm (10 mm on Quadro III) top.
        const rpt::Text* data0 = d.find(QStringLiteral("ppLblData"));
        // 6.35 mm is both side margins, and the date's box must lie strictly between them.
        QVERIFY(data0->box.left() > 6.35 && data0->box.right() < d.paper().width() - 6.35);
        QVERIFY(data0->box.top() >= (aba == Quadro::III ? 10.0 : 6.35));
    }

    // Who a PDF/A file names as its author: the responsible professional, else the developer,
    // else no one; blanks are no name.
    void autorDoPdf()
    {
        // Builds the map that autor reads, holding only the two keys the rule looks at.
        const auto autor = [](const QString& profissional, const QString& incorporador) {
            return Tfrm_Imprime::autor(
                {{QStringLiteral("PROFISSIONAL"), profissional}, {QStringLiteral("INCORPORADOR"), incorporador}});
        };
        QCOMPARE(autor(QStringLiteral(" Eng. Ana Souza "), QStringLiteral("Construtora X")),
                 QStringLiteral("Eng. Ana Souza"));
        QCOMPARE(autor(QStringLiteral("   "), QStringLiteral(" Construtora X ")), QStringLiteral("Construtora X"));
        QCOMPARE(autor(QString(), QString()), QString());
        // A map with neither key also gives no name.
        QCOMPARE(Tfrm_Imprime::autor({}), QString());
    }

    // The sheet-number notes stand one under the other, each tall enough for its type,
    // on the landscape and the portrait header alike.
    void cabecalhoFolha_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::newRow("Quadro I, landscape") << Quadro::I;
        QTest::newRow("Quadro III, portrait") << Quadro::III;
    }
    void cabecalhoFolha()
    {
        QFETCH(Quadro, aba);
        const rpt::Document d = relatorio(*dm, aba, aba == Quadro::III ? obraQ3Custo : obraQ1);
        const rpt::Text* anterior = nullptr;
        for (const char* nota :
             {"Folha Nº", "ADOTAR NUMERAÇÃO SEGUIDA DO QUADRO I", "AO QUADRO VIII - TOTAL DE FLS.:"}) {
            const rpt::Text* t = nullptr;
            // The last text with the note's exact wording wins, and the note must be on the first
            // page.
            for (const rpt::Text& x : d.pages[0].texts)
                if (x.text == QString::fromUtf8(nota))
                    t = &x;
            QVERIFY2(t, nota);
            // An 8 pt note, for example, needs 8 × 25.4 / 72 = 2.82 mm of type, or 3.10 mm with
            // the leading.
            QVERIFY2(t->box.height() >= t->pt * 25.4 / 72 * 1.1, nota); // the type's height and its leading
            // Each note starts no higher than the previous one ends, so none overlaps the one
            // above; 1e-6 allows for floating rounding.
            if (anterior)
                QVERIFY2(t->box.top() >= anterior->box.bottom() - 1e-6, nota);
            anterior = t;
        }
        const rpt::Text* titulo = d.find(QStringLiteral("ppLabel3"));
        // The last note ends no lower than the bottom of the title's box.
        QVERIFY(anterior->box.bottom() <= titulo->box.bottom() + 1e-6);
    }

    // Turned headings: the quantity and the coefficient read downwards, Quadro III's captions upwards.
    void titulosGirados_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("rotacao");
        QTest::newRow("Quadro I quantity") << Quadro::I << "Quantidade (Número de\nPavimentos Idênticos)" << 270;
        QTest::newRow("Quadro II quantity") << Quadro::II << "Quantidade (Número de\nPavimentos Idênticos)" << 270;
        QTest::newRow("Quadro II coefficient") << Quadro::II << "COEFICIENTE DE\nPROPORCIONALIDADE\n(30/T30)" << 270;
        QTest::newRow("Quadro III general") << Quadro::III << "   INFORMAÇÕES GERAIS   " << 90;
        QTest::newRow("Quadro III cost") << Quadro::III
                                         << "AVALIAÇÃO DO CUSTO GLOBAL DA CONSTRUÇÃO E DO PREÇO POR m2 DA CONSTRUÇÃO"
                                         << 90;
    }
    void titulosGirados()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, texto);
        QFETCH(int, rotacao);
        // pagina(aba) picks one of these three works: Quadro I's, the mode "2" work and the Quadro
        // III costs work.
        const int obras[] = {obraQ1, obraModos[1], obraQ3Custo};
        const rpt::Document d = relatorio(*dm, aba, obras[pagina(aba)]);
        // Exactly one text on the first page must carry the heading, so a duplicate or a missing
        // heading fails the count.
        int achados = 0;
        for (const rpt::Text& t : d.pages[0].texts)
            if (t.text == texto) {
                ++achados;
                QCOMPARE(t.rotation, rotacao);
                QVERIFY(t.box.height() > t.box.width()); // a tall, narrow cell
            }
        QCOMPARE(achados, 1);
    }

    // Every ruled line ends on the frame: the columns' last rule is the frame's right side.
    void regrasNaMoldura_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::newRow("Quadro I") << Quadro::I;
        QTest::newRow("Quadro II") << Quadro::II;
    }
    void regrasNaMoldura()
    {
        QFETCH(Quadro, aba);
        const rpt::Document d = relatorio(*dm, aba, aba == Quadro::I ? obraQ1 : obraModos[1]);
        const rpt::Page& p = d.pages[0];
        // The page's only box is the frame; its right side must sit at 6.35 + 284.7 = 291.05 mm.
        QCOMPARE(p.boxes.size(), 1);
        const double direita = p.boxes[0].right();
        QVERIFY(qAbs(direita - (6.35 + 284.7)) < 1e-6);
        // No rule may reach past the frame. The failure message gives the rule's starting x.
        for (const rpt::Line& l : p.lines)
            QVERIFY2(std::max(l.from.x(), l.to.x()) <= direita + 1e-6, qPrintable(QString::number(l.from.x())));
        // Below the header, the rightmost vertical rule of every line is the frame's side.
        double maisADireita = 0;
        // Vertical rules are those with the same x at both ends, and only those starting at or
        // under the box's bottom count. maisADireita starts at 0, so a page with no such rule
        // fails as well.
        for (const rpt::Line& l : p.lines)
            if (l.from.x() == l.to.x() && l.from.y() >= p.boxes[0].bottom() - 1e-6)
                maisADireita = std::max(maisADireita, l.from.x());
        QVERIFY(qAbs(maisADireita - direita) < 1e-6);
    }

    // A text wider than its cell prints smaller, inside the cell; others keep 5 pt.
    void textoLongoCabeNaCelula_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("menor");
        QTest::newRow("short unit") << Quadro::II << "UNIDADE"
                                    << "Apto 101" << false;
        QTest::newRow("40-character unit") << Quadro::II << "UNIDADE"
                                           << "Apartamento 1203 Bloco B Torre Norte XX" << true;
        QTest::newRow("40-character floor, wider column") << Quadro::I << "COLUNA1"
                                                          << "Pavimento tipo do 12o ao 25o andar Torre" << false;
    }
    void textoLongoCabeNaCelula()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(bool, menor);
        // Each row makes a work holding a single floor or a single unit, named with the row's
        // text.
        const int obra = obraComCabecalho(*dm, QStringLiteral("L%1").arg(QTest::currentDataTag()).left(10));
        if (aba == Quadro::I)
            pavimento(*dm, obra, 1, texto, {{"COLUNA2", "99999999.99"}});
        else
            unidade(*dm, obra, 1, texto, {{"COLUNA20", "99999999.99"}});
        const rpt::Document d = relatorio(*dm, aba, obra);
        const rpt::Text* t = d.find(campo);
        QCOMPARE(t->text, texto);
        // pt < 5 must agree with menor. A short unit name, or a long floor name in Quadro I's
        // wider column, keeps its size.
        QCOMPARE(t->pt < 5, menor);
        // Measured at its printed size, the text fits within its box's width.
        QVERIFY(rpt::textWidth(t->text, t->pt) <= t->box.width() + 1e-6);
        // A large total, too, stays inside its cell.
        const rpt::Text* total = d.find(aba == Quadro::I ? QStringLiteral("ppLblTC2") : QStringLiteral("ppLblTC20"));
        // The single row's value totals 99.999.999,99, with dots between the thousands.
        QCOMPARE(total->text, QStringLiteral("99.999.999,99"));
        QVERIFY(rpt::textWidth(total->text, total->pt) <= total->box.width() + 1e-6);
    }

    // ---------------------------------------------------------------- Quadro I

    void quadro1Colunas_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("linha1"); // first floor
        QTest::addColumn<QString>("total");
        // Floor 1 x 3 and floor 2 x 2.5.
        QTest::newRow("1 designation") << "COLUNA1"
                                       << "Térreo"
                                       << "";
        QTest::newRow("2 thousands") << "COLUNA2"
                                     << "1.234,50"
                                     << "3.728,50"; // 3703.5 + 25
        // 2.25 × 3 = 6.75; the top floor leaves column 3 empty.
        QTest::newRow("3") << "COLUNA3"
                           << "2,25"
                           << "6,75";
        QTest::newRow("4 third decimal") << "COLUNA4"
                                         << "1,13"
                                         << "3,38"; // 1.125 x 3 = 3.375
        // The row prints 1234.5 + 2.25 = 1236.75, and the total is 1236.75 × 3 + 10 × 2.5 =
        // 3735.25.
        QTest::newRow("5 derived") << "COLUNA5"
                                   << "1.236,75"
                                   << "3.735,25";
        // The row is 1234.5 + 1.125 = 1235.625, printed as 1.235,63.
        QTest::newRow("6") << "COLUNA6"
                           << "1.235,63"
                           << "3.731,88"; // 3706.875 + 25
        // 1.005 prints 1,01 twice, but 3.015 + 2.5125 = 5.5275 is cast to 5,53.
        QTest::newRow("7 rounded by the database") << "COLUNA7"
                                                   << "1,01"
                                                   << "5,53";
        QTest::newRow("10") << "COLUNA10"
                            << "1,01"
                            << "5,53";
        // 7 × 3 = 21; the top floor has no column 12.
        QTest::newRow("12") << "COLUNA12"
                            << "7,00"
                            << "21,00";
        // 7 + 0.5 = 7.5 on the ground floor, times 3 is 22.5.
        QTest::newRow("15") << "COLUNA15"
                            << "7,50"
                            << "22,50";
        // 7 + 0.25 = 7.25, times 3 is 21.75.
        QTest::newRow("16") << "COLUNA16"
                            << "7,25"
                            << "21,75";
        QTest::newRow("17") << "COLUNA17"
                            << "1.245,26"
                            << "3.763,28"; // 1245.255 x 3 + 11.005 x 2.5
        QTest::newRow("18") << "COLUNA18"
                            << "1.243,88"
                            << "3.759,15"; // 1243.88 x 3 + 11.005 x 2.5
        QTest::newRow("fractional quantity") << "QUANTIDADE"
                                             << "3,00"
                                             << "5,50";
    }
    void quadro1Colunas()
    {
        QFETCH(QString, nome);
        QFETCH(QString, linha1);
        QFETCH(QString, total);
        const rpt::Document d = relatorio(*dm, Quadro::I, obraQ1);
        QCOMPARE(d.pages.size(), 1);
        // named returns the text of every element with that name, one per floor, in printing
        // order.
        const QStringList valores = d.named(nome);
        QCOMPARE(valores.size(), 2);
        QCOMPARE(valores[0], linha1);
        // Column 1 has no total, so its second value is checked instead: the top floor's name.
        if (nome == u"COLUNA1")
            QCOMPARE(valores[1], QStringLiteral("Cobertura"));
        else
            QCOMPARE(texto(d, nome == u"QUANTIDADE" ? QStringLiteral("ppLblTQtd")
                                                    : QStringLiteral("ppLblTC") + nome.mid(6)),
                     total);
    }

    void quadro1AreasGlobais()
    {
        const rpt::Document d = relatorio(*dm, Quadro::I, obraQ1);
        // The global areas repeat the totals of columns 17 and 18 checked in quadro1Colunas_data.
        QCOMPARE(texto(d, "ppLblARG"), QStringLiteral("ÁREA REAL GLOBAL: 3.763,28"));
        QCOMPARE(texto(d, "ppLblAEG"), QStringLiteral("ÁREA EQUIVALENTE GLOBAL: 3.759,15"));
        QVERIFY(d.texts(0).contains(QStringLiteral("TOTAIS")));
        QVERIFY(d.texts(0).contains(QStringLiteral("[18]")));
        // Building the report must leave the shared query closed.
        QVERIFY(!dm->qryGeral.isOpen());
        // The per-floor value sits in its column: [2] spans 43.7 to 58.2 mm of the frame.
        const rpt::Text* c2 = d.find(QStringLiteral("COLUNA2"));
        // extent measures the printed text rather than its box, and its edges must fall strictly
        // between 50.05 and 64.55 mm.
        const QRectF impresso = rpt::extent(*c2);
        QVERIFY(impresso.left() > 6.35 + 43.7 && impresso.right() < 6.35 + 58.2);
        QCOMPARE(c2->pt, 5.0);
        QVERIFY(c2->align & Qt::AlignRight);
    }

    // ---------------------------------------------------------------- Quadro II

    void quadro2Linha_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("valor");
        QTest::newRow("19") << "UNIDADE"
                            << "Apto A";
        QTest::newRow("20") << "COLUNA20"
                            << "50,00";
        QTest::newRow("23 derived") << "COLUNA23"
                                    << "50,00";
        // Column 31 prints six decimals (0.3 becomes 0,300000), while the area columns print two
        // (60.1234 becomes 60,12).
        QTest::newRow("31 six decimals") << "ppLblC31"
                                         << "0,300000";
        QTest::newRow("32") << "ppLblC32"
                            << "60,12";
        QTest::newRow("35 label spelling") << "ppLblc35"
                                           << "70,12";
        QTest::newRow("38") << "ppLblC38"
                            << "115,12";
        // Apto A's quantity prints two decimals in its row, 2,50, while the quantity total in
        // quadro2Modos prints as a whole number.
        QTest::newRow("quantity") << "QUANTIDADE"
                                  << "2,50";
    }
    void quadro2Linha()
    {
        QFETCH(QString, nome);
        QFETCH(QString, valor);
        // Each value checked is Apto A's: the first text with that name on the first page.
        const rpt::Document d = relatorio(*dm, Quadro::II, obraModos[1]);
        QCOMPARE(d.named(nome).value(0), valor);
    }

    void quadro2TercoDeCoeficiente()
    {
        // A single unit of quantity 3 whose coefficient carries twelve decimals.
        const int obra = obraComCabecalho(*dm, QStringLiteral("T3"));
        unidade(*dm, obra, 1, QStringLiteral("U1"), {{"COLUNA31", "0.333333333333"}}, QStringLiteral("3"));
        const rpt::Document d = relatorio(*dm, Quadro::II, obra);
        QCOMPARE(d.named(QStringLiteral("ppLblC31")), QStringList{QStringLiteral("0,333333")});
        QCOMPARE(texto(d, "ppLblTC31"), QStringLiteral("1,000000")); // 0.999999999999 cast to 6 places
        // The quantity total prints as a whole number.
        QCOMPARE(texto(d, "ppLblTQtd"), QStringLiteral("3"));
    }

    // The same rows under the recorded modes "N", "2" and none.
    void quadro2Modos_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("valor");
        // Modes "2" and none print the same totals, the rows' own weighted sums.
        const struct {
            int modo;
            const char* tag;
        } modos[] = {{1, "mode 2"}, {2, "never calculated"}};
        for (const auto& m : modos) {
            // Quadro II's own weighted sums: 0.3 x 2.5 + 0.35 = 1.1; 60.1234 x 2.5 + 80 = 230.3085.
            QTest::addRow("%s c31", m.tag) << m.modo << "ppLblTC31"
                                           << "1,100000";
            QTest::addRow("%s c32", m.tag) << m.modo << "ppLblTC32"
                                           << "230,31";
            QTest::addRow("%s c33", m.tag) << m.modo << "ppLblTC33"
                                           << "25,00";
            // 120.1234 × 2,5 + 1 = 301.3085, printed 301,31; this is also the real global area
            // below.
            QTest::addRow("%s c37", m.tag) << m.modo << "ppLblTC37"
                                           << "301,31";
            QTest::addRow("%s real", m.tag) << m.modo << "ppLblARG"
                                            << "ÁREA REAL GLOBAL: 301,31";
            // 115.1234 × 2,5 + 2 = 289.8085, printed 289,81, which is column 38's weighted sum.
            QTest::addRow("%s equivalent", m.tag) << m.modo << "ppLblAEG"
                                                  << "ÁREA EQUIVALENTE GLOBAL: 289,81";
        }
        // Mode N: coefficient one, proportional totals from Quadro I (12: 200, 13: 40, 14: 20 ...).
        QTest::newRow("N c31") << 0 << "ppLblTC31"
                               << "1,000000";
        QTest::newRow("N c32") << 0 << "ppLblTC32"
                               << "200,00";
        QTest::newRow("N c33") << 0 << "ppLblTC33"
                               << "40,00";
        QTest::newRow("N c34") << 0 << "ppLblTC34"
                               << "20,00";
        // In mode N, columns 35 and 36 follow the rows' pattern of 32 + 33 and 32 + 34: 200 + 40 =
        // 240 and 200 + 20 = 220.
        QTest::newRow("N c35") << 0 << "ppLblTC35"
                               << "240,00";
        QTest::newRow("N c36") << 0 << "ppLblTC36"
                               << "220,00";
        QTest::newRow("N c37") << 0 << "ppLblTC37"
                               << "240,00";
        QTest::newRow("N c38") << 0 << "ppLblTC38"
                               << "220,00";
        QTest::newRow("N real") << 0 << "ppLblARG"
                                << "ÁREA REAL GLOBAL: 240,00";
        QTest::newRow("N equivalent") << 0 << "ppLblAEG"
                                      << "ÁREA EQUIVALENTE GLOBAL: 220,00";
        // Columns 20 to 30 and the quantity are Quadro II's own in every mode.
        for (int m = 0; m < 3; ++m) {
            // 50 × 2,5 + 40 = 165 in all three modes.
            QTest::addRow("mode %d c20", m) << m << "ppLblTC20"
                                            << "165,00";
            // The quantities 2,5 + 1 = 3,5 print as a whole number, rounded to 4.
            QTest::addRow("mode %d quantity without decimals", m) << m << "ppLblTQtd"
                                                                  << "4"; // 3.5
        }
    }
    void quadro2Modos()
    {
        QFETCH(int, modo);
        QFETCH(QString, nome);
        QFETCH(QString, valor);
        const rpt::Document d = relatorio(*dm, Quadro::II, obraModos[modo]);
        // Totals print only on the last page, so the text is read there.
        QCOMPARE(texto(d, nome, int(d.pages.size()) - 1), valor);
        // Both shared queries must be closed once the report is built, whatever the mode.
        QVERIFY(!dm->qryGeral.isOpen());
        QVERIFY(!dm->qryCalcNormal.isOpen());
    }

    void quadro2ModoNSemQuadro1()
    {
        const rpt::Document d = relatorio(*dm, Quadro::II, obraSemQ1);
        // Every proportional total from column 32 to 38 falls to 0,00, while column 20, the unit's
        // own, keeps 50,00 and the coefficient keeps 1,000000.
        for (int n = 32; n <= 38; ++n)
            QCOMPARE(texto(d, QStringLiteral("ppLblTC%1").arg(n)), QStringLiteral("0,00"));
        QCOMPARE(texto(d, "ppLblTC20"), QStringLiteral("50,00"));
        QCOMPARE(texto(d, "ppLblTC31"), QStringLiteral("1,000000"));
        QCOMPARE(texto(d, "ppLblARG"), QStringLiteral("ÁREA REAL GLOBAL: 0,00"));
        QCOMPARE(texto(d, "ppLblAEG"), QStringLiteral("ÁREA EQUIVALENTE GLOBAL: 0,00"));
    }

    // ---------------------------------------------------------------- pages

    // 37 lines of 2.9 mm fit under the 85.5 mm header of a landscape page.
    // Lines 2.9 mm apart under an 85.5 mm header, 37 to a sheet; a sheet to be signed keeps its
    // last 25 mm clear, so its last page holds 32 lines at most, the totals under them.
    void paginas_data()
    {
        QTest::addColumn<int>("linhas");
        QTest::addColumn<double>("rodape");
        QTest::addColumn<QList<int>>("porPagina");
        // Rows start at 6.35 + 85.5 = 91.85 mm, 2.9 mm apart. The 37th ends at 91.85 + 37 × 2.9 =
        // 199.15 mm, inside the 202 mm limit; a 38th would end at 202.05.
        QTest::newRow("one page with the totals") << 35 << 0.0 << QList<int>{35};
        // 37 lines fill the page, so the totals go alone onto a page with no unit lines.
        QTest::newRow("totals pushed to a new page") << 37 << 0.0 << QList<int>{37, 0};
        QTest::newRow("two full pages") << 74 << 0.0 << QList<int>{37, 37, 0};
        // 100 = 37 + 37 + 26.
        QTest::newRow("three pages") << 100 << 0.0 << QList<int>{37, 37, 26};
        QTest::newRow("to be signed, room at the foot") << 20 << 25.0 << QList<int>{20};
        // With 25 mm kept clear, the last page ends at 185 mm. 32 rows reach 91.85 + 32 × 2.9 =
        // 184.65 and a 33rd would reach 187.55, so 35 lines split into 32 and 3.
        QTest::newRow("to be signed, the last lines move off the foot") << 35 << 25.0 << QList<int>{32, 3};
        QTest::newRow("to be signed, the totals move off the foot") << 32 << 25.0 << QList<int>{32, 0};
        // Only the last page keeps the foot clear, so the pages before it still take 37 rows.
        QTest::newRow("to be signed, a full page before the totals") << 74 << 25.0 << QList<int>{37, 37, 0};
    }
    void paginas()
    {
        QFETCH(int, linhas);
        QFETCH(double, rodape);
        QFETCH(QList<int>, porPagina);
        // One code per row, such as "P35-0" or "P35-25".
        const int obra = obraComCabecalho(*dm, QStringLiteral("P%1-%2").arg(linhas).arg(rodape), QStringLiteral("2"));
        unidadesNoQuadroII(*dm, obra, linhas);
        int contadas = 0;
        // contadas must come back equal to the number of pages laid out.
        const rpt::Document d = relatorio(*dm, Quadro::II, obra, QDate(2024, 3, 15), rodape, &contadas);
        QCOMPARE(d.pages.size(), porPagina.size());
        QCOMPARE(contadas, porPagina.size());
        // Units are numbered across pages, so numero carries on from page to page and must end at
        // linhas + 1.
        int numero = 1;
        for (int p = 0; p < d.pages.size(); ++p) {
            QCOMPARE(texto(d, "ppLabel3", p),
                     QStringLiteral("QUADRO II - CÁLCULO DAS ÁREAS DAS UNIDADES AUTÔNOMAS (Colunas 19 a 38)"));
            QCOMPARE(texto(d, "ppLblData", p), QStringLiteral("15/03/2024"));
            QVERIFY(d.texts(p).contains(QStringLiteral("[38]")));
            QList<const rpt::Text*> unidades;
            for (const rpt::Text& t : d.pages[p].texts)
                if (t.name == u"UNIDADE")
                    unidades << &t;
            QCOMPARE(unidades.size(), porPagina[p]);
            for (int i = 0; i < unidades.size(); ++i) {
                QCOMPARE(unidades[i]->text, QStringLiteral("Unidade %1").arg(numero++));
                // On every page the rows start again at 91.85 mm.
                QVERIFY(qAbs(unidades[i]->box.top() - (6.35 + 85.5 + 2.9 * i)) < 1e-6);
                QVERIFY(unidades[i]->box.bottom() <= 210 - 8);
            }
        }
        QCOMPARE(numero, linhas + 1);
        const int ultima = int(d.pages.size()) - 1;
        // Column 20's total equals the line count (100 prints "100,00"), so each generated unit
        // holds 1 in that column.
        QCOMPARE(texto(d, "ppLblTC20", ultima), Fmt::formatDecimal(Decimal::fromInt(linhas), 2, true));
        QVERIFY(d.pages[ultima].texts.last().box.bottom() <= 210 - 8);
        // No earlier page carries the totals. After this, the last page's foot is checked: 8 mm
        // for an unsigned report, 25 for one to be signed.
        for (int p = 0; p < ultima; ++p)
            QVERIFY(!d.find(QStringLiteral("ppLblTC20"), p));
        // Nothing of the last page in the foot kept clear: no text, rule or frame.
        nadaAbaixoDe(d.pages[ultima], 210 - qMax(rodape, 8.0));
    }

    // ---------------------------------------------------------------- Quadro III

    void quadro3_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("valor");
        // Case 0 is obraQ3Areas, 1 obraQ3Custo and 2 obraQ3Vazia, the order of obras in quadro3.
        // The expected values keep their padding to a fixed width.
        QTest::newRow("4.1 area") << 0 << "ppLabel74"
                                  << "        600,00 m2";
        // 600 of 1000 is 60,00%.
        QTest::newRow("4.1 share") << 0 << "ppLabel75"
                                   << "( 60,00%)";
        QTest::newRow("4.2 area") << 0 << "ppLabel76"
                                  << "        400,00 m2";
        QTest::newRow("4.2 share") << 0 << "ppLabel81"
                                   << "( 40,00%)";
        QTest::newRow("4.3 area") << 0 << "ppLabel77"
                                  << "      1.000,00 m2";
        QTest::newRow("4.4 area") << 0 << "ppLabel78"
                                  << "        500,00 m2";
        // T6 500, T11 + T16 350, T18 850.
        QTest::newRow("4.4 share rounded") << 0 << "ppLabel83"
                                           << "( 58,82%)";
        // 500 / 850 = 0.588235 prints as 58,82%, and 350 / 850 = 0.411765 prints as 41,18%; the
        // two shares still add up to 100,00.
        QTest::newRow("4.5 share rounded") << 0 << "ppLabel84"
                                           << "( 41,18%)";
        QTest::newRow("4.6 area") << 0 << "ppLabel80"
                                  << "        850,00 m2";
        QTest::newRow("whole share") << 1 << "ppLabel75"
                                     << "(100,00%)";

        QTest::newRow("month") << 1 << "ppLblMes"
                               << "Março de 2008";
        QTest::newRow("CUB") << 1 << "ppLblCUB"
                             << " R$ por m² = 1.000,00";
        QTest::newRow("5 basic cost") << 1 << "ppLabel86"
                                      << "    500.000,00";
        // 500.000 split by PMATERIAL 40 and PMAODEOBRA 60.
        QTest::newRow("5.1.1 materials") << 1 << "ppLblPMaterial"
                                         << "    200.000,00     -          40,00%";
        QTest::newRow("5.1.2 labour") << 1 << "ppLblPMao"
                                      << "    300.000,00     -          60,00%";
        QTest::newRow("7 first subtotal") << 1 << "ppLabel112"
                                          << "    510.000,00";
        QTest::newRow("10 second subtotal, negative item") << 1 << "ppLabel115"
                                                           << "    509.900,00";
        QTest::newRow("13 global cost") << 1 << "ppLabel119"
                                        << "    514.900,00";
        // 514.900 / 500 m2 = 1.029,80.
        QTest::newRow("14 unit cost") << 1 << "ppLabel120"
                                      << "1.029,80/m2";
        // Stored fields print as stored, with thousands dots and two decimals.
        QTest::newRow("stored item") << 1 << "FUNDACOES"
                                     << "10.000,00";
        QTest::newRow("designation") << 1 << "DESIGNACAO"
                                     << "R8-N";
        QTest::newRow("project area") << 1 << "AREA"
                                      << "5.998,73";
        QTest::newRow("floors") << 1 << "PAVIMENTOS"
                                << "8";
        QTest::newRow("union") << 1 << "SINDICATO"
                               << "Sinduscon-PR";

        QTest::newRow("no floors: area") << 2 << "ppLabel74"
                                         << "          0,00 m2";
        // With no area, every share prints 0,00% without the padding the other cases show.
        for (const char* n : {"ppLabel75", "ppLabel81", "ppLabel83", "ppLabel84"})
            QTest::addRow("no floors: share %s", n) << 2 << n << "(0,00%)";
        QTest::newRow("no floors: basic cost") << 2 << "ppLabel86"
                                               << "          0,00";
        // Only FUNDACOES' 1.000 remains of the costs.
        QTest::newRow("no floors: global cost") << 2 << "ppLabel119"
                                                << "      1.000,00";
        // Dividing by a zero area prints 0,00 per m2.
        QTest::newRow("no floors: unit cost") << 2 << "ppLabel120"
                                              << "0,00/m2";
        // With no date stored, no month is printed.
        QTest::newRow("no date") << 2 << "ppLblMes"
                                 << "";
    }
    void quadro3()
    {
        QFETCH(int, caso);
        QFETCH(QString, nome);
        QFETCH(QString, valor);
        const int obras[] = {obraQ3Areas, obraQ3Custo, obraQ3Vazia};
        // Each case reads one text of a single-page Quadro III.
        const rpt::Document d = relatorio(*dm, Quadro::III, obras[caso]);
        QCOMPARE(d.pages.size(), 1);
        QCOMPARE(texto(d, nome), valor);
        QVERIFY(!dm->qryGeral.isOpen());
    }

    void quadro3Formulario()
    {
        const rpt::Document d = relatorio(*dm, Quadro::III, obraQ3Areas);
        const QStringList t = d.texts(0);
        // The 100,00% share appears twice on this work's form.
        QCOMPARE(t.count(QStringLiteral("(100,00%)")), 2);
        for (const char* s :
             {"1.  Projeto - padrão (Lei 4591 art. 53 p. 1) que mais se assemelha ao da incorporação projetada",
              "2.  Sindicato que forneceu o csuto básico:", "5.1 - Composição do Custo Global Báscio da Edificação",
              "7.  1º Subtotal", "13.  Custo global da construção", "   INFORMAÇÕES GERAIS   ",
              "AVALIAÇÃO DO CUSTO GLOBAL DA CONSTRUÇÃO E DO PREÇO POR m2 DA CONSTRUÇÃO"})
            QVERIFY2(t.contains(QString::fromUtf8(s)), s);
        // The month follows its caption; the whole form fits between the 10 mm margins.
        const rpt::Text* mes = d.find(QStringLiteral("ppLblMes"));
        // The month is bold and starts to the right of 6.35 + 5.6 + 40 = 51.95 mm, past its
        // caption.
        QVERIFY(mes->bold && mes->box.left() > 6.35 + 5.6 + 40);
        // Nothing may reach below 297 − 10 = 287 mm on the portrait page.
        for (const rpt::Text& x : d.pages[0].texts)
            QVERIFY(x.box.bottom() <= 297 - 10 + 1e-6);
        for (const rpt::Line& l : d.pages[0].lines)
            QVERIFY(l.to.y() <= 297 - 10 + 1e-6);
        // mesAno gives the month's name in Portuguese followed by the year.
        QCOMPARE(Tfrm_ImprimeQ3::mesAno(QDate(2008, 12, 1)), QStringLiteral("Dezembro de 2008"));
    }

    // ---------------------------------------------------------------- real PDFs

    void pdf_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("Quadro I") << Quadro::I
                                  << QStringList{"QUADRO I - CÁLCULO DAS ÁREAS NOS PAVIMENTOS", "Cobertura", "1.234,50",
                                                 "ÁREA REAL GLOBAL: 3.763,28", "3.728,50"};
        QTest::newRow("Quadro II") << Quadro::II
                                   << QStringList{"QUADRO II - CÁLCULO DAS ÁREAS DAS UNIDADES", "Apto A", "0,300000",
                                                  "1,100000", "ÁREA EQUIVALENTE GLOBAL: 289,81"};
        QTest::newRow("Quadro III") << Quadro::III
                                    << QStringList{"Março de 2008", "500.000,00", "(100,00%)", "1.029,80/m2",
                                                   "Custo global da construção"};
    }
    void pdf()
    {
        QFETCH(Quadro, aba);
        QFETCH(QStringList, esperados);
        const int obras[] = {obraQ1, obraModos[1], obraQ3Custo};
        const rpt::Document d = relatorio(*dm, aba, aba == Quadro::III ? obraQ3Areas : obras[pagina(aba)]);
        // The PDF is written from the report of the work that pagina(aba) picks from obras.
        const rpt::Document d3 = relatorio(*dm, aba, obras[pagina(aba)]);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("r.pdf"));
        QString erro;
        QVERIFY2(rpt::writePdf(d3, arquivo, &erro), qPrintable(erro));
        // The written file is read back as text, then searched for the header and the row's
        // expected strings.
        const QString texto = pdfText(arquivo);
        QVERIFY2(texto.contains(QStringLiteral("INFORMAÇÕES PARA ARQUIVO NO REGISTRO DE IMÓVEIS")),
                 qPrintable(texto.left(300)));
        QVERIFY(texto.contains(QStringLiteral("LOCAL DO IMÓVEL: Rua XV de Novembro, 100")));
        // This is the date these reports are expected to print when relatorio is given none.
        QVERIFY(texto.contains(QStringLiteral("15/03/2024")));
        for (const QString& e : esperados)
            QVERIFY2(texto.contains(e), qPrintable(e));
        // Writing leaves nothing in the folder but the named file, hidden files included.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("r.pdf")});
        Q_UNUSED(d);
    }

    void pdfGravacaoImpossivel()
    {
        const rpt::Document d = relatorio(*dm, Quadro::I, obraQ1);
        QString erro;
        // A folder that does not exist makes writePdf return false and fill in the message.
        QVERIFY(!rpt::writePdf(d, QStringLiteral("/nao/existe/r.pdf"), &erro));
        QVERIFY(!erro.isEmpty());
    }

    // ---------------------------------------------------------------- print-date dialog

    void dialogo()
    {
        // The dialog receives a Quadro II query already open on a work with row 1 selected; the
        // end of the test checks that the row is kept.
        fb::Query qryQ(dm->IBTQDX);
        qryQ.setSql(Registro::info(Quadro::II).select);
        qryQ.setParam(QStringLiteral("ID"), obraModos[0]);
        qryQ.open();
        qryQ.setCurrentRow(1);
        ScriptedMessages msgs;
        TfDataImpressao dlg(*dm, ReportSource{Quadro::II, linhaObra(*dm, obraModos[0]), qryQ});
        QList<rpt::Document> previas;
        // The preview is replaced by a capture, so each click on Visualiza adds the built document
        // to previas; at that moment no wait cursor may remain.
        dlg.mostraPrevia = [&](const rpt::Document& d, QWidget*) {
            previas << d;
            QVERIFY(!QApplication::overrideCursor());
        };
        CursorEspera espera; // as the workbench leaves it
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Dorvalis - QDX 12721 - Data Impressão"));
        // The whole caption fits the title bar (its font, beside the bar's buttons).
        QVERIFY(dlg.width()
                > QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(dlg.windowTitle()) + 100);
        // Showing the dialog must clear the wait cursor set just above.
        QVERIFY(!QApplication::overrideCursor());
        // The date field opens with today's date.
        QCOMPARE(ACHA(QLineEdit, &dlg, "editData")->text(), Fmt::date(QDate::currentDate()));
        QCOMPARE(ACHA(QLabel, &dlg, "lblDataImpressao")->text(), QStringLiteral("Data Impressão"));
        QVERIFY(ACHA(QWidget, &dlg, "pData") && ACHA(QWidget, &dlg, "pBotoes"));
        QCOMPARE(ACHA(QPushButton, &dlg, "btnVisualiza")->text(), QStringLiteral(" &Visualiza"));
        QCOMPARE(ACHA(QPushButton, &dlg, "btnCancela")->text(), QStringLiteral(" &Cancela"));

        // Typed over the date the dialog opens with, as a user does: the field has the
        // date mask of the other date fields.
        const struct {
            const char* digitado;
            QString impresso;
        } casos[] = {
            {"01022003", QStringLiteral("01/02/2003")},
            {"31022003", Fmt::date(QDate::currentDate())}, // not a date: today
            {"", Fmt::date(QDate::currentDate())},         // no date: today
            {"05062035", QStringLiteral("05/06/2035")},
        };
        // The key presses below go to the focused widget, so the dialog must be active with the
        // date field focused.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        QCOMPARE(QApplication::focusWidget(), dlg.editData);
        QTest::keyClicks(dlg.editData, QStringLiteral("24121999")); // at once, over today's date
        dlg.btnVisualiza->click();
        QCOMPARE(previas.last().find(QStringLiteral("ppLblData"))->text, QStringLiteral("24/12/1999"));
        // Each case empties the field and types from its first position. The mask places the
        // slashes, so "01022003" prints as 01/02/2003.
        for (const auto& c : casos) {
            dlg.editData->setFocus();
            dlg.editData->selectAll();
            // With the whole text selected, Delete empties the field.
            QTest::keyClick(dlg.editData, Qt::Key_Delete);
            dlg.editData->home(false);
            QTest::keyClicks(dlg.editData, QString::fromUtf8(c.digitado));
            dlg.btnVisualiza->click();
            QCOMPARE(previas.last().find(QStringLiteral("ppLblData"))->text, c.impresso);
            QCOMPARE(previas.last().find(QStringLiteral("ppLabel3"))->text.left(9), QStringLiteral("QUADRO II"));
            QVERIFY(!dm->qryGeral.isOpen());
        }
        // The first click and the four cases make five previews.
        QCOMPARE(previas.size(), 5);
        QCOMPARE(qryQ.currentRow(), 1); // the user's row stays selected
        QVERIFY(dlg.isVisible());
        // No message box is shown along the way, not even for the impossible 31/02 or the empty
        // date.
        QVERIFY(msgs.shown().isEmpty());
        dlg.btnCancela->click();
        QVERIFY(!dlg.isVisible());
    }

    // Quadro IV-A: the totals by the calculation mode on one small table. A row of 10 units,
    // 2 of them sub-rogated, counts 10 times in totals 40 to 42, 2 times in 48 and 8 times in
    // the others; in mode "N" the totals 40, 41, 42 and 48 are the work's global figures.
    void quadro4A_data()
    {
        QTest::addColumn<QVariant>("modo");
        QTest::addColumn<bool>("normal");
        QTest::newRow("mode 2") << QVariant(QStringLiteral("2")) << false;
        QTest::newRow("mode 6") << QVariant(QStringLiteral("6")) << false;
        QTest::newRow("no mode") << QVariant() << false;
        QTest::newRow("mode N") << QVariant(QStringLiteral("N")) << true;
    }
    void quadro4A()
    {
        QFETCH(QVariant, modo);
        QFETCH(bool, normal);
        // One work per mode, its code built from the row tag.
        const int obra = obraComCabecalho(*dm, QStringLiteral("Q4-%1").arg(QTest::currentDataTag()), modo);
        // One floor counted three times, the source of the global areas that mode "N" prints.
        pavimento(*dm, obra, 1, QStringLiteral("Tipo"), {{"COLUNA2", "200.25"}, {"COLUNA12", "30.5"}},
                  QStringLiteral("3"));
        // Apto A is row 1 with ten units; the Loja row counts once.
        unidade(*dm, obra, 1, QStringLiteral("Apto A"), {{"COLUNA20", "50"}}, QStringLiteral("10"));
        unidade(*dm, obra, 2, QStringLiteral("Loja"), {{"COLUNA20", "40"}});
        const auto linha = [&](int item, const char* valores) {
            executa(*dm, QStringLiteral("update QUADRO4A set %1 where ID_OBRA=%2 and ITEM=%3")
                             .arg(QString::fromLatin1(valores))
                             .arg(obra)
                             .arg(item));
        };
        // Row 1's COLUNA50, COLUNA51 and COLUNA52 are 10, 2 and 8: the counts by which its values
        // enter the totals.
        linha(1, "COLUNA40=100, COLUNA41=1000, COLUNA42=0.1, COLUNA43=0.2, COLUNA44=0.3, COLUNA45=10, COLUNA46=20, "
                 "COLUNA47=30, COLUNA48=40, COLUNA49=50, COLUNA50=10, COLUNA51=2, COLUNA52=8");
        // Row 2 has 1 in COLUNA50 and COLUNA52 and 0 in COLUNA51, so it counts once everywhere
        // except total 48.
        linha(2, "COLUNA40=50, COLUNA41=500, COLUNA42=0.05, COLUNA43=0.4, COLUNA44=0.6, COLUNA45=5, COLUNA46=6, "
                 "COLUNA47=7, COLUNA48=8, COLUNA49=9, COLUNA50=1, COLUNA51=0, COLUNA52=1");
        // TOTALQ3 is the figure mode "N" prints as total 41.
        executa(*dm, QStringLiteral("update QUADRO3 set TOTALQ3=1234567.89 where ID_OBRA=%1").arg(obra));
        // The expected remark drops SUB1's padding and the empty SUB2.
        executa(*dm, QStringLiteral(
                         "update QUADRO4ASUBROGADAS set SUB1='  Apto 101 ', SUB2='', SUB3='Loja 1' where ID_OBRA=%1")
                         .arg(obra));
        // Quadro I's global areas, as the database sums them: real 3 × (200,25 + 30,5), equivalent the same.
        const auto global = [&](int n) {
            const auto r = fb::execute(dm->IBTQDX,
                                       QStringLiteral("select cast(sum(COLUNA%1*QUANTIDADE) as numeric(18,2)) "
                                                      "from QUADRO1 where ID_OBRA=%2")
                                           .arg(n)
                                           .arg(obra),
                                       {});
            // The database's numeric(18,2) sum is formatted with thousands dots, as the report
            // prints it.
            return Fmt::formatDecimal(decimalOf(r.rows[0][0]), 2, true);
        };

        const rpt::Document d = relatorio(*dm, Quadro::IVA, obra);
        QCOMPARE(d.pages.size(), 1);
        QVERIFY(texto(d, QStringLiteral("ppLabel3")).startsWith(QStringLiteral("QUADRO IV A - Avaliação do custo")));
        // Worked totals: 40 = 100 × 10 + 50 = 1.050; 42 = 0,1 × 10 + 0,05 = 1,05; 43 = 0,2 × 8 +
        // 0,4 = 2; 45 = 10 × 8 + 5 = 85; 48 = 40 × 2 + 8 × 0 = 80; 49 = 50 × 8 + 9 = 409; 52 = 8 +
        // 1 = 9.
        const QMap<int, QString> esperados{{40, normal ? global(18) : QStringLiteral("1.050,00")},
                                           {41, normal ? QStringLiteral("1.234.567,89") : QStringLiteral("10.500,00")},
                                           {42, normal ? QStringLiteral("1,000000") : QStringLiteral("1,050000")},
                                           {43, QStringLiteral("2,000000")},
                                           {44, QStringLiteral("3,000000")},
                                           {45, QStringLiteral("85,00")},
                                           {46, QStringLiteral("166,00")},
                                           {47, QStringLiteral("247,00")},
                                           {48, normal ? global(17) : QStringLiteral("80,00")},
                                           {49, QStringLiteral("409,00")},
                                           {50, QStringLiteral("11")},
                                           {51, QStringLiteral("2")},
                                           {52, QStringLiteral("9")}};
        // Each total's label is ppLblTC followed by its column number.
        for (auto it = esperados.begin(); it != esperados.end(); ++it)
            QCOMPARE(texto(d, QStringLiteral("ppLblTC%1").arg(it.key())), it.value());
        QCOMPARE(texto(d, QStringLiteral("ppLblObs")), QStringLiteral("Observações: Apto 101  Loja 1"));
        QVERIFY(!dm->qryGeral.isOpen());
        QVERIFY(!dm->qryCalcNormal.isOpen());
    }

    // A remark longer than its line wraps, each line inside the frame, and the summary grows
    // under it: the rule under the remark is below its last line.
    void quadro4AObservacaoLonga()
    {
        const int obra = obraComCabecalho(*dm, QStringLiteral("Q4-OBS"), QStringLiteral("2"));
        unidade(*dm, obra, 1, QStringLiteral("Apto A"), {{"COLUNA20", "50"}});
        // Three names of 50 characters of the widest letters: wider together than the frame.
        const QString sub = QStringLiteral("MW MW MW ").repeated(5) + QStringLiteral("MWMWM");
        // The same long name goes into all three slots.
        executa(*dm, QStringLiteral("update QUADRO4ASUBROGADAS set SUB1='%1', SUB2='%1', SUB3='%1' where ID_OBRA=%2")
                         .arg(sub)
                         .arg(obra));
        const rpt::Document d = relatorio(*dm, Quadro::IVA, obra);
        const rpt::Text* obs = d.find(QStringLiteral("ppLblObs"));
        // The remark wraps into exactly two lines. Joined again with a space they give back the
        // whole text, so the breaks fall only on spaces.
        const QStringList linhas = obs->text.split(u'\n');
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(linhas.join(u' '), QStringLiteral("Observações: %1 %1 %1").arg(sub));
        // The remark keeps 8 pt even when it wraps.
        QCOMPARE(obs->pt, 8.0);
        const QRectF impresso = rpt::extent(*obs);
        double direita = 0, baixo = 0;
        for (const rpt::Line& l : d.pages[0].lines) {
            direita = std::max(direita, l.to.x());
            baixo = std::max(baixo, l.to.y());
        }
        // The printed text stays 0.5 mm left of the furthest rule end and 0.2 mm above the lowest
        // one, and starts below the top of its box.
        QVERIFY(impresso.right() < direita - 0.5);
        QVERIFY(impresso.bottom() < baixo - 0.2);
        QVERIFY(impresso.top() > obs->box.top());
    }

    // Quadros IV-B and IV-B-1: the totals by the calculation mode on one small table. A row of
    // 4 units counts four times (and one of 2,5 units two and a half times); in mode "N" the
    // totals of E and F are Quadro I's column 15 plus Quadro II's column 28 (and D for F),
    // and the coefficients add up to one.
    void quadro4B_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QVariant>("modo");
        QTest::addColumn<bool>("comQ1");
        for (Quadro aba : {Quadro::IVB, Quadro::IVB1}) {
            const char* nome = aba == Quadro::IVB ? "IV-B" : "IV-B-1";
            QTest::addRow("%s mode 2", nome) << aba << QVariant(QStringLiteral("2")) << true;
            QTest::addRow("%s no mode", nome) << aba << QVariant() << true;
            QTest::addRow("%s mode N", nome) << aba << QVariant(QStringLiteral("N")) << true;
            QTest::addRow("%s mode N without Quadro I", nome) << aba << QVariant(QStringLiteral("N")) << false;
        }
    }
    void quadro4B()
    {
        QFETCH(Quadro, aba);
        QFETCH(QVariant, modo);
        QFETCH(bool, comQ1);
        // Only the recorded "N" counts as mode N; "2" and none print the rows' own sums.
        const bool normal = modo == QVariant(QStringLiteral("N"));
        const bool b1 = aba == Quadro::IVB1;
        const int obra = obraComCabecalho(*dm, QStringLiteral("B%1").arg(QTest::currentDataTag()).left(10), modo);
        if (comQ1) // column 15 (= 12 + 13): 2 x 30,25
            pavimento(*dm, obra, 1, QStringLiteral("Tipo"), {{"COLUNA2", "100"}, {"COLUNA12", "30.25"}},
                      QStringLiteral("2"));
        // Column 28 (= 25 + 26): 4 x 12,5 + 2,5 x 2
        unidade(*dm, obra, 1, QStringLiteral("Apto A"), {{"COLUNA20", "50"}, {"COLUNA25", "12.5"}},
                QStringLiteral("4"));
        // Loja counts two and a half times.
        unidade(*dm, obra, 2, QStringLiteral("Loja"), {{"COLUNA20", "10"}, {"COLUNA25", "2"}}, QStringLiteral("2.5"));
        const QString tabela = b1 ? QStringLiteral("QUADRO4B1") : QStringLiteral("QUADRO4B");
        const QString coef = b1 ? QStringLiteral("COLUNAJ") : QStringLiteral("COLUNAG");
        // Writes one row's columns in the tab's table; IV-B's coefficient is COLUNAG and IV-B-1's
        // is COLUNAJ.
        const auto linha = [&](int item, const QString& valores) {
            executa(*dm, QStringLiteral("update %1 set %2 where ID_OBRA=%3 and ITEM=%4")
                             .arg(tabela, valores)
                             .arg(obra)
                             .arg(item));
        };
        linha(1, QStringLiteral("COLUNAB=40, COLUNAC=10, COLUNAD=50, COLUNAE=20, COLUNAF=70, %1=0.15").arg(coef));
        linha(2, QStringLiteral("COLUNAB=10, COLUNAC=0, COLUNAD=10, COLUNAE=5, COLUNAF=15, %1=0.1").arg(coef));
        if (b1) {
            // IV-B-1 also has columns G, H and I, summed the same way.
            linha(1, QStringLiteral("COLUNAG=100, COLUNAH=50, COLUNAI=150"));
            linha(2, QStringLiteral("COLUNAG=20, COLUNAH=10, COLUNAI=30"));
        }

        const rpt::Document d = relatorio(*dm, aba, obra);
        QCOMPARE(d.pages.size(), 1);
        QCOMPARE(d.orientation, QPageLayout::Landscape);
        QCOMPARE(
            texto(d, QStringLiteral("ppLabel3")),
            b1 ? QStringLiteral(
                "QUADRO IV B1 - Resumo das áreas raeis para os atos de registro e escrituração  (Colunas A a J)")
               : QStringLiteral(
                   "QUADRO IV B - Resumo das áreas reais para os atos de registro e escrituração (Colunas A a G)"));
        // Mode "N": E = 60,50 + 55,00 (55,00 without Quadro I), F adds D's 225,00.
        const QString e = !normal ? QStringLiteral("92,50")
                          : comQ1 ? QStringLiteral("115,50")
                                  : QStringLiteral("55,00");
        // Outside mode N the totals are the rows' own: E = 20 × 4 + 5 × 2,5 = 92,50 and F = 70 × 4
        // + 15 × 2,5 = 317,50.
        const QString f = !normal ? QStringLiteral("317,50")
                          : comQ1 ? QStringLiteral("340,50")
                                  : QStringLiteral("280,00");
        // B = 40 × 4 + 10 × 2,5 = 185, C = 10 × 4 = 40, D = 50 × 4 + 10 × 2,5 = 225.
        QMap<QString, QString> esperados{
            {"ppLblTCB", "185,00"}, {"ppLblTCC", "40,00"}, {"ppLblTCD", "225,00"}, {"ppLblTCE", e}, {"ppLblTCF", f}};
        // The coefficients give 0,15 × 4 + 0,1 × 2,5 = 0,85 outside mode N; in mode N they total
        // one.
        esperados.insert(b1 ? QStringLiteral("ppLblTCJ") : QStringLiteral("ppLblTCG"),
                         normal ? QStringLiteral("1,000000") : QStringLiteral("0,850000"));
        // The quantities 4 + 2,5 = 6,5 print a total of 7.
        esperados.insert(b1 ? QStringLiteral("ppLblTCQTD") : QStringLiteral("ppLblTQTD"), QStringLiteral("7"));
        if (b1) {
            esperados.insert(QStringLiteral("ppLblTCG"), QStringLiteral("450,00"));
            esperados.insert(QStringLiteral("ppLblTCH"), QStringLiteral("225,00"));
            esperados.insert(QStringLiteral("ppLblTCI"), QStringLiteral("675,00"));
        }
        for (auto it = esperados.begin(); it != esperados.end(); ++it)
            QCOMPARE(texto(d, it.key()), it.value());
        // The rows: areas with 2 decimals, the coefficient with 6; IV-B-1's quantity as the
        // field holds it, IV-B's whole.
        QCOMPARE(texto(d, QStringLiteral("UNIDADE")), QStringLiteral("Apto A"));
        QCOMPARE(texto(d, QStringLiteral("COLUNAB")), QStringLiteral("40,00"));
        QCOMPARE(texto(d, coef), QStringLiteral("0,150000"));
        QStringList quantidades;
        for (const rpt::Text& t : d.pages[0].texts)
            if (t.name == u"QUANTIDADE")
                quantidades << t.text;
        // IV-B prints Loja's 2,5 as 3.
        const QStringList porLinha = b1 ? QStringList{"4", "2,5"} : QStringList{"4", "3"};
        QCOMPARE(quantidades, porLinha);
        QVERIFY(d.texts(0).contains(QStringLiteral("[A]")));
        QCOMPARE(d.texts(0).contains(QStringLiteral("[J]")), b1);
        QVERIFY(!dm->qryGeral.isOpen());
        QVERIFY(!dm->qryCalcNormal.isOpen());
    }

    // The area summary: the totals by the calculation mode on one small table. A row of 4
    // units counts four times; in mode "N" the common and total areas are Quadro I's column
    // 15 plus Quadro II's column 28 (and Quadro IV-B's D for the total), the fractions add up
    // to one, the value and land share are the work's land value and land area.
    void resumoAreas_data()
    {
        QTest::addColumn<QVariant>("modo");
        QTest::addColumn<bool>("comQ4B");
        QTest::newRow("mode 2") << QVariant(QStringLiteral("2")) << true;
        QTest::newRow("mode 6") << QVariant(QStringLiteral("6")) << true;
        QTest::newRow("no mode") << QVariant() << true;
        QTest::newRow("mode N") << QVariant(QStringLiteral("N")) << true;
        QTest::newRow("mode N without Quadro IV-B rows") << QVariant(QStringLiteral("N")) << false;
    }
    void resumoAreas()
    {
        QFETCH(QVariant, modo);
        QFETCH(bool, comQ4B);
        const bool normal = modo == QVariant(QStringLiteral("N"));
        const int obra = obraComCabecalho(*dm, QStringLiteral("RA%1").arg(QTest::currentDataTag()).left(10), modo);
        // The land's area and value are what mode N prints as the PERCENTUAL_SOLO and VALOR_FRACAO
        // totals.
        executa(*dm,
                QStringLiteral("update OBRAS set AREA_TERRENO=1234.5, VALOR_TERRENO=250000.5 where ID=%1").arg(obra));
        // Column 15 (= 12 + 13): 2 x 30,25; column 28 (= 25 + 26): 4 x 12,5 + 2 x 2.
        pavimento(*dm, obra, 1, QStringLiteral("Tipo"), {{"COLUNA2", "100"}, {"COLUNA12", "30.25"}},
                  QStringLiteral("2"));
        unidade(*dm, obra, 1, QStringLiteral("Apto A"), {{"COLUNA20", "50"}, {"COLUNA25", "12.5"}},
                QStringLiteral("4"));
        unidade(*dm, obra, 2, QStringLiteral("Loja"), {{"COLUNA20", "10"}, {"COLUNA25", "2"}}, QStringLiteral("2"));
        // Column D of Quadro IV-B: 4 x 50 + 2 x 10.
        executa(*dm, QStringLiteral("update QUADRO4B set COLUNAD=iif(ITEM=1, 50, 10) where ID_OBRA=%1").arg(obra));
        // The iif above puts 50 in item 1's column D and 10 in the others'. The last case deletes
        // the work's IV-B rows, so mode N's total area loses D.
        if (!comQ4B)
            executa(*dm, QStringLiteral("delete from QUADRO4B where ID_OBRA=%1").arg(obra));
        const auto linha = [&](int item, const char* valores) {
            executa(*dm, QStringLiteral("update RESUMOAREA set %1 where ID_OBRA=%2 and ITEM=%3")
                             .arg(QString::fromLatin1(valores))
                             .arg(obra)
                             .arg(item));
        };
        // Row 1 counts four times and row 2 twice.
        linha(1, "AREA_PRIVATIVA=40, AREA_COMUM=10, AREA_TOTAL=50, FRACAO_SOLO=0.150001, VALOR_FRACAO=1000.5, "
                 "PERCENTUAL_SOLO=12.345678");
        linha(2,
              "AREA_PRIVATIVA=10, AREA_COMUM=5, AREA_TOTAL=15, FRACAO_SOLO=0.1, VALOR_FRACAO=200, PERCENTUAL_SOLO=1");

        const rpt::Document d = relatorio(*dm, Quadro::ResumoAreas, obra);
        QCOMPARE(d.pages.size(), 1);
        QCOMPARE(d.orientation, QPageLayout::Portrait);
        QCOMPARE(texto(d, QStringLiteral("ppLabel3")), QStringLiteral("RESUMO DE ÁREAS"));
        const QStringList textos = d.texts(0);
        for (const char* t : {"UNIDADE", "Área Privativa", "Área Comum", "Área Total", "Fração Solo", "Valor Fração",
                              "P. SOLO(m2)", "Qtd.", "TOTAIS"})
            QVERIFY2(textos.contains(QString::fromUtf8(t)), t);
        // Outside mode N: private area 40 × 4 + 10 × 2 = 180; fraction 0,150001 × 4 + 0,1 × 2 =
        // 0,800004; value 1.000,50 × 4 + 200 × 2 = 4.402; land share 12,345678 × 4 + 1 × 2 =
        // 51,382712. In mode N: common area 60,50 + 54,00 = 114,50, and the total adds D's 220,00
        // to make 334,50.
        const QMap<QString, QString> esperados{{"ppLblTAP", "180,00"},
                                               {"ppLblTAC", !normal ? "50,00" : "114,50"},
                                               {"ppLblTAT", !normal  ? "230,00"
                                                            : comQ4B ? "334,50"
                                                                     : "114,50"},
                                               {"ppLblTFS", !normal ? "0,800004" : "1,000000"},
                                               {"ppLblTVF", !normal ? "4.402,00" : "250.000,50"},
                                               {"ppLblTPS", !normal ? "51,382712" : "1.234,500000"},
                                               {"ppLblTQtd", "6"}};
        for (auto it = esperados.begin(); it != esperados.end(); ++it)
            QCOMPARE(texto(d, it.key()), it.value());
        // The first row: areas with 2 decimals, fraction and land share with 6, the quantity whole.
        const QMap<QString, QString> linha1{
            {"UNIDADE", "Apto A"},        {"AREA_PRIVATIVA", "40,00"},      {"FRACAO_SOLO", "0,150001"},
            {"VALOR_FRACAO", "1.000,50"}, {"PERCENTUAL_SOLO", "12,345678"}, {"QUANTIDADE", "4"}};
        for (auto it = linha1.begin(); it != linha1.end(); ++it)
            QCOMPARE(texto(d, it.key()), it.value());
        // The TOTAIS caption prints at 8 pt.
        const auto totais = std::find_if(d.pages[0].texts.cbegin(), d.pages[0].texts.cend(),
                                         [](const rpt::Text& t) { return t.text == u"TOTAIS"; });
        QCOMPARE(totais->pt, 8.0);
        QVERIFY(!dm->qryGeral.isOpen());
        QVERIFY(!dm->qryCalcNormal.isOpen());
    }

    // Quadros V to VIII of one work: title, headings, the rows in the order of the tab's query.
    void descritivos_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("cabecalhos");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<bool>("paisagem");
        const QStringList dependencias{"DEPENDÊNCIA", "PISOS", "PAREDES", "TETOS", "OUTROS"};
        QTest::newRow("Quadro V") << Quadro::V << "QUADRO V - INFORMAÇÕES GERAIS" << QStringList{} << "ppDBTexto"
                                  << QStringList{"Primeira linha do texto", "", "Terceira"} << false;
        QTest::newRow("Quadro VI") << Quadro::VI << "QUADRO VI - MEMORIAL DESCRITIVO DOS EQUIPAMENTOS"
                                   << QStringList{"EQUIPAMENTO", "TIPO(OU MARCA)", "ACABAMENTO", "DETALHES GERAIS"}
                                   << "DETALHES" << QStringList{"D2", "D1", ""} << true;
        QTest::newRow("Quadro VII")
            << Quadro::VII << "QUADRO VII - MEMORIAL DESCRITIVO DOS ACABAMENTOS (Dependências de Uso Privativo)"
            << dependencias << "DEPENDENCIAS" << QStringList{"Sala", "Cozinha", "  Banho"} << true;
        QTest::newRow("Quadro VIII") << Quadro::VIII
                                     << "QUADRO VIII - MEMORIAL DESCRITIVO DOS ACABAMENTOS (Dependências de Uso Comum)"
                                     << dependencias << "TETOS" << QStringList{"Gesso", "", "Laje"} << true;
    }
    void descritivos()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, titulo);
        QFETCH(QStringList, cabecalhos);
        QFETCH(QString, coluna);
        QFETCH(QStringList, valores);
        QFETCH(bool, paisagem);
        // One work for the four reports, made by the first case.
        int& obra = obraDescritiva;
        // obra refers to the member, so the work made by the first row to run stays in place for
        // the rows after it.
        if (!obra) {
            obra = obraComCabecalho(*dm, QStringLiteral("DESC"));
            // Two CR LF pairs make three lines, the middle one empty.
            executa(*dm,
                    QStringLiteral(
                        "update QUADRO5 set TEXTO='Primeira linha do texto' || ascii_char(13) || ascii_char(10) || "
                        "ascii_char(13) || ascii_char(10) || 'Terceira' where ID_OBRA=%1")
                        .arg(obra));
            // The equipment rows go in out of item order, and Portão has no DETALHES, which prints
            // empty.
            executa(*dm, QStringLiteral(
                             "insert into QUADRO6 (ID_OBRA, ITEM, EQUIPAMENTO, DETALHES) values (%1, 2, 'Bomba', 'D2')")
                             .arg(obra));
            executa(*dm,
                    QStringLiteral(
                        "insert into QUADRO6 (ID_OBRA, ITEM, EQUIPAMENTO, DETALHES) values (%1, 1, 'Elevador', 'D1')")
                        .arg(obra));
            executa(*dm, QStringLiteral("insert into QUADRO6 (ID_OBRA, ITEM, EQUIPAMENTO) values (%1, 3, 'Portão')")
                             .arg(obra));
            executa(*dm, QStringLiteral("insert into QUADRO7 (ID_OBRA, ITEM, DEPENDENCIAS) values (%1, 1, 'Sala')")
                             .arg(obra));
            executa(*dm, QStringLiteral("insert into QUADRO7 (ID_OBRA, ITEM, DEPENDENCIAS) values (%1, 2, 'Cozinha')")
                             .arg(obra));
            // The leading blanks of "  Banho" must be kept in print.
            executa(*dm, QStringLiteral("insert into QUADRO7 (ID_OBRA, ITEM, DEPENDENCIAS) values (%1, 3, '  Banho')")
                             .arg(obra));
            // Item 2's TETOS is null and prints empty.
            for (const auto& [item, teto] : {std::pair{1, "'Gesso'"}, std::pair{2, "null"}, std::pair{3, "'Laje'"}})
                executa(*dm, QStringLiteral(
                                 "insert into QUADRO8 (ID_OBRA, ITEM, DEPENDENCIAS, TETOS) values (%1, %2, 'Dep', %3)")
                                 .arg(obra)
                                 .arg(item)
                                 .arg(QString::fromLatin1(teto)));
        }
        // The rows as the tab's query gives them.
        fb::Query q(dm->IBTQDX);
        q.setSql(Registro::info(aba).select);
        q.setParam(QStringLiteral("ID"), obra);
        q.open();
        QStringList esperados;
        // Quadro V's lines come from one text field, so its expectation is the data row itself.
        if (aba == Quadro::V)
            esperados = valores;
        else
            for (int r = 0; r < q.rowCount(); ++r)
                esperados << q.value(r, coluna).toString();
        // The query must return exactly the data row's values, in any order; the report must then
        // print them in the query's order.
        QCOMPARE(QSet<QString>(esperados.begin(), esperados.end()), QSet<QString>(valores.begin(), valores.end()));
        q.close();

        const rpt::Document d = relatorio(*dm, aba, obra);
        QCOMPARE(d.pages.size(), 1);
        QCOMPARE(d.orientation, paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
        QCOMPARE(texto(d, QStringLiteral("ppLabel3")), titulo);
        QCOMPARE(texto(d, QStringLiteral("ppLblNomeInc")), QStringLiteral("Nome: Construtora Alfa Ltda."));
        const QStringList todos = d.texts(0);
        for (const QString& c : cabecalhos)
            QVERIFY2(todos.contains(c), qPrintable(c));
        QCOMPARE(d.named(coluna), esperados);
        QVERIFY(!dm->qryGeral.isOpen());
    }

    // A Quadro V text of three pages prints every line once, in order, inside the margins,
    // under the common header on every page; the bottom rule closes its last line.
    void quadro5TresPaginas()
    {
        const int obra = obraComCabecalho(*dm, QStringLiteral("Q5L"));
        QStringList paragrafos;
        for (int i = 1; i <= 60; ++i) {
            QStringList palavras;
            // Paragraph i has 7i mod 45 + 1 words: 8 for the first, 43 for the sixth, 1 for the
            // 45th. Each word names its paragraph and its place.
            for (int w = 1; w <= 7 * i % 45 + 1; ++w)
                palavras << QStringLiteral("p%1palavra%2").arg(i).arg(w);
            paragrafos << palavras.join(u' ');
        }
        paragrafos << QStringLiteral("X").repeated(400); // one word wider than the page
        // CR LF separates the paragraphs, as in stored Quadro V text.
        const QString todo = paragrafos.join(QStringLiteral("\r\n"));
        // The long text is passed as a bound parameter.
        executa(*dm, QStringLiteral("update QUADRO5 set TEXTO=:t where ID_OBRA=:o"),
                {{QStringLiteral("t"), todo}, {QStringLiteral("o"), obra}});

        const rpt::Document d = relatorio(*dm, Quadro::V, obra);
        QCOMPARE(d.pages.size(), 3);
        QString lido;
        int linhas = 0;
        for (int p = 0; p < d.pages.size(); ++p) {
            QCOMPARE(texto(d, "ppLabel3", p), QStringLiteral("QUADRO V - INFORMAÇÕES GERAIS"));
            QCOMPARE(texto(d, "ppLblLocalImovel", p), QStringLiteral("LOCAL DO IMÓVEL: Rua XV de Novembro, 100"));
            double anterior = 0;
            for (const rpt::Text& t : d.pages[p].texts) {
                if (t.name != u"ppDBTexto")
                    continue;
                ++linhas;
                // Text lines start below the header, at 6.35 + 46.8 = 53.15 mm, and move down the
                // page. None passes 289 mm or the side margins at 6.35 and 203.65 mm.
                QVERIFY(t.box.top() >= 6.35 + 46.8 - 1e-6);
                QVERIFY(t.box.top() > anterior);
                anterior = t.box.top();
                QVERIFY(t.box.bottom() <= 297 - 8 + 1e-6);
                QVERIFY(t.box.left() >= 6.35 && t.box.right() <= 210 - 6.35 + 1e-6);
                // Even the 400-letter word fits its line width, so it must be cut over several
                // lines.
                QVERIFY(rpt::textWidth(t.text, t.pt) <= t.box.width());
                QCOMPARE(t.pt, 8.0);
                lido += t.text + u'\n';
            }
        }
        // Every word once and in order: the lines joined again give the paragraphs.
        QStringList esperado;
        for (const QString& p : paragrafos)
            esperado << QString(p).remove(u' ');
        QString semEspacos = lido;
        semEspacos.remove(u' ');
        // With blanks and line ends removed, the printed text equals the paragraphs with blanks
        // removed: nothing is lost, doubled or reordered.
        QCOMPARE(semEspacos.remove(u'\n'), esperado.join(QString()));
        // That is more than two lines per paragraph on average.
        QVERIFY(linhas > 2 * 60);
        // The words of a line are whole: no line starts inside a word of the paragraphs.
        for (const QString& l : lido.split(u'\n', Qt::SkipEmptyParts))
            QVERIFY2(l.startsWith(u'p') || l.startsWith(u'X'), qPrintable(l));
        // The rule under the text only after its last line, on the last page.
        const double largura = 197.3;
        // The rule searched for is 210 − 2 × 6.35 = 197.3 mm wide; only horizontal rules of that
        // width lying more than 1 mm below 53.15 mm are counted.
        const auto regraInferior = [&](int p) {
            int n = 0;
            for (const rpt::Line& l : d.pages[p].lines)
                if (l.from.y() == l.to.y() && qAbs(l.to.x() - l.from.x() - largura) < 1e-6
                    && l.from.y() > 6.35 + 46.8 + 1)
                    ++n;
            return n;
        };
        // The middle page is not checked.
        QCOMPARE(regraInferior(0), 0);
        QCOMPARE(regraInferior(2), 1);
    }

    // A source that names no table (page 1, the listings) has no report in the dialog.
    void dialogoAbasSemRelatorio()
    {
        fb::Query qryQ(dm->IBTQDX);
        // With no Quadro in the source, Visualiza builds nothing.
        TfDataImpressao dlg(*dm, ReportSource{std::nullopt, linhaObra(*dm, obraQ1), qryQ});
        int previas = 0;
        dlg.mostraPrevia = [&](const rpt::Document&, QWidget*) { ++previas; };
        dlg.show();
        dlg.btnVisualiza->click();
        QCOMPARE(previas, 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    // A failing report: the error is shown, the shared query is closed all the same.
    void dialogoErro()
    {
        fb::Query qryQ(dm->IBTQDX);
        qryQ.setSql(Registro::info(Quadro::I).select);
        qryQ.setParam(QStringLiteral("ID"), obraQ1);
        qryQ.open();
        QVariantMap obra = linhaObra(*dm, obraQ1);
        // An ID that is not a number makes the report fail.
        obra.insert(QStringLiteral("ID"), QStringLiteral("não é número"));
        ScriptedMessages msgs;
        // The error box is answered with Ok.
        msgs.answer(QMessageBox::Ok);
        TfDataImpressao dlg(*dm, ReportSource{Quadro::I, obra, qryQ});
        int previas = 0;
        dlg.mostraPrevia = [&](const rpt::Document&, QWidget*) { ++previas; };
        dlg.show();
        dlg.btnVisualiza->click();
        QCOMPARE(previas, 0);
        QCOMPARE(msgs.shown().size(), 1);
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Erro"));
        QCOMPARE(msgs.shown()[0].icon, QMessageBox::Critical);
        QVERIFY(!msgs.shown()[0].text.isEmpty());
        // After the failure, the shared query is closed and the wait cursor is gone.
        QVERIFY(!dm->qryGeral.isOpen());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The real preview: maximized, with PDF and e-mail actions; closing it returns to the dialog.
    void previaReal()
    {
        fb::Query qryQ(dm->IBTQDX);
        qryQ.setSql(Registro::info(Quadro::I).select);
        qryQ.setParam(QStringLiteral("ID"), obraQ1);
        qryQ.open();
        TfDataImpressao dlg(*dm, ReportSource{Quadro::I, linhaObra(*dm, obraQ1), qryQ});
        dlg.show();
        bool visto = false;
        // onNextModal runs on the next modal widget; closing it lets the click below return.
        onNextModal([&](QWidget* w) {
            auto* previa = qobject_cast<QPrintPreviewDialog*>(w);
            // visto holds only if the preview is the named, maximized print preview and has both
            // actions.
            visto = previa && previa->objectName() == u"ppPrevia" && (previa->windowState() & Qt::WindowMaximized)
                    && previa->findChild<QAction*>(QStringLiteral("actSalvaPdf"))
                    && previa->findChild<QAction*>(QStringLiteral("actEmail"));
            w->close();
        });
        dlg.btnVisualiza->click();
        QVERIFY(visto);
        QVERIFY(dlg.isVisible());
        QVERIFY(!dm->qryGeral.isOpen());
    }

    // "Salvar PDF" from the real preview: the chosen path receives the whole report; a
    // cancelled choice writes nothing; a folder that does not exist is reported.
    void previaSalvaPdf_data()
    {
        QTest::addColumn<QString>("escolha"); // relative to a temporary folder; "" = cancelled
        QTest::addColumn<bool>("gravado");
        QTest::addColumn<QString>("erro");
        QTest::newRow("chosen file") << "quadro.pdf" << true << "";
        QTest::newRow("cancelled") << "" << false << "";
        QTest::newRow("missing folder") << "nao/existe/quadro.pdf" << false << "Erro ao Gravar PDF.\na pasta";
    }
    void previaSalvaPdf()
    {
        QFETCH(QString, escolha);
        QFETCH(bool, gravado);
        QFETCH(QString, erro);
        const rpt::Document doc = relatorio(*dm, Quadro::II, obraModos[1]);
        QTemporaryDir dir;
        // An empty choice stands for a cancelled file dialog.
        const QString caminho = escolha.isEmpty() ? QString() : dir.filePath(escolha);
        Previa previa(doc);
        QString sugestao;
        // The file dialog is replaced: the replacement records the suggested path and answers with
        // the row's choice.
        previa.escolheArquivo = [&](QWidget*, const QString& s) {
            sugestao = s;
            return caminho;
        };
        ScriptedMessages msgs;
        // Only the missing-folder row expects a message, which is answered with Ok.
        if (!erro.isEmpty())
            msgs.answer(QMessageBox::Ok);
        // Inside the preview, Salvar PDF is triggered and then the preview is closed, so mostra
        // returns.
        onNextModal([](QWidget* w) {
            ACHA(QAction, w, "actSalvaPdf")->trigger();
            w->close();
        });
        previa.mostra(nullptr);
        // The suggested file is Quadro_II.pdf in the home folder.
        QCOMPARE(sugestao, QDir::home().filePath(QStringLiteral("Quadro_II.pdf")));
        QCOMPARE(QFile::exists(caminho), gravado);
        if (gravado) {
            const QString texto = pdfText(caminho);
            QVERIFY(texto.contains(QStringLiteral("QUADRO II - CÁLCULO DAS ÁREAS DAS UNIDADES AUTÔNOMAS")));
            QVERIFY(texto.contains(QStringLiteral("ÁREA EQUIVALENTE GLOBAL: 289,81")));
        }
        // The folder holds the chosen file only when saving succeeded; a cancel or a failure
        // leaves it empty.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 gravado ? QStringList{escolha} : QStringList());
        QCOMPARE(msgs.shown().size(), erro.isEmpty() ? 0 : 1);
        if (!erro.isEmpty()) {
            QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Erro"));
            QVERIFY2(msgs.shown()[0].text.startsWith(erro), qPrintable(msgs.shown()[0].text));
        }
        QVERIFY(msgs.unexpected().isEmpty());
    }

    // "Enviar por e-mail": a real PDF of the report in a folder only the user reads, handed
    // to xdg-email when it is on the PATH; otherwise the folder opens and the user is told
    // where the file is.
    void previaEmail_data()
    {
        QTest::addColumn<bool>("xdgEmail");
        QTest::newRow("xdg-email") << true;
        QTest::newRow("no mail program") << false;
    }
    void previaEmail()
    {
        QFETCH(bool, xdgEmail);
        QTemporaryDir bin;
        const QString programa = bin.filePath(QStringLiteral("xdg-email"));
        if (xdgEmail) {
            QFile f(programa);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A shell script that exits 0, made executable by its owner only, is what PATH finds
            // as xdg-email.
            f.write("#!/bin/sh\nexit 0\n");
            f.close();
            QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const rpt::Document doc = relatorio(*dm, Quadro::I, obraQ1);
        Previa previa(doc);
        QStringList comando;
        QList<QUrl> abertas;
        // Starting a program and opening a URL are replaced by recorders, so nothing runs outside
        // the test.
        previa.inicia = [&](const QString& p, const QStringList& args) {
            comando = QStringList{p} + args;
            return true;
        };
        previa.abreUrl = [&](const QUrl& url) {
            abertas << url;
            return true;
        };
        ScriptedMessages msgs;
        if (!xdgEmail)
            msgs.answer(QMessageBox::Ok);
        const QByteArray path = qgetenv("PATH");
        // PATH holds only the temporary folder while the mail is sent, so xdg-email is found
        // exactly when the script was written; the old PATH is restored right after.
        qputenv("PATH", QFile::encodeName(bin.path()));
        const QString anexo = previa.enviaPorEmail(nullptr);
        qputenv("PATH", path);
        const QString pasta = QFileInfo(anexo).path();
        // The attachment's folder is removed when the test leaves this scope, whether it passes or
        // fails.
        const auto limpa = qScopeGuard([&] { QDir(pasta).removeRecursively(); });
        QCOMPARE(QFileInfo(anexo).fileName(), QStringLiteral("Quadro_I.pdf"));
        // The folder is created directly in the temporary location.
        QCOMPARE(QFileInfo(pasta).absolutePath(),
                 QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).absolutePath());
        QVERIFY(pdfText(anexo).contains(QStringLiteral("ÁREA REAL GLOBAL: 3.763,28")));
        // With the user bits masked out, the folder must show owner read, write and execute, and
        // no group or other bits.
        QCOMPARE(QFile::permissions(pasta) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The file, likewise, must show only owner read and write.
        QCOMPARE(QFile::permissions(anexo) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        if (xdgEmail) {
            // The command holds the script's path, the subject naming Quadro I, and the
            // attachment.
            QCOMPARE(comando, (QStringList{programa, QStringLiteral("--subject"),
                                           QStringLiteral("QDX 12721 - Quadro I"), QStringLiteral("--attach"), anexo}));
            QVERIFY(abertas.isEmpty());
            QVERIFY(msgs.shown().isEmpty());
        } else {
            QVERIFY(comando.isEmpty());
            // Without the program, the folder's URL is opened and an information box gives the
            // file's path in native form.
            QCOMPARE(abertas, QList<QUrl>{QUrl::fromLocalFile(pasta)});
            QCOMPARE(msgs.shown().size(), 1);
            QCOMPARE(msgs.shown()[0].icon, QMessageBox::Information);
            QVERIFY2(msgs.shown()[0].text.contains(QDir::toNativeSeparators(anexo)), qPrintable(msgs.shown()[0].text));
        }
        QVERIFY(msgs.unexpected().isEmpty());
    }
};

QTEST_MAIN(TestReports)
#include "test_reports.moc"
