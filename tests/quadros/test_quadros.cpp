// The workbench over the sample work and an empty one: which buttons each tab shows,
// the caption by tab and row, the footers weighted by the rows' multiplicity, the question
// before a table made from a stale Quadro II, closing.
#include "bancada.h"
#include "cursorespera.h"
#include "formats.h"
#include "modal.h"
#include "scriptedmessages.h"

#include <QImage>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

// Qt Test case for the Quadros workbench: one shared database connection and two works (the sample
// one and an empty one) serve every data-driven slot, and each slot builds its own Bancada over
// them.
class TestQuadros : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};
    // Created by conectaExemplo in initTestCase; every Bancada and helper call dereferences it, so
    // no slot can run before initTestCase has filled it.
    std::unique_ptr<TDM> dm;
    // Id of the sample work, set by conectaExemplo; tests that need populated tabs open the
    // Bancada on this id.
    qint64 exemplo = 0;
    // Id of the work created in initTestCase with no rows in any tab; the "empty" rows of buttons
    // and caption open the Bancada on it.
    qint64 vazia = 0;

private slots:
    void initTestCase()
    {
        conectaExemplo(db, dm, exemplo);
        // If connecting to the sample failed, creating the empty work would dereference a missing
        // dm, so setup stops here and the failure is reported.
        if (QTest::currentTestFailed())
            return;
        // A fresh work coded "VAZIA"; caption later expects its title part to read "VAZIA - Obra
        // VAZIA", the code followed by the name the helper gives it.
        vazia = novaObra(*dm, QStringLiteral("VAZIA"));
        // Not even the one-row tables that every new work gets.
        executa(*dm, QStringLiteral("delete from QUADRO3 where ID_OBRA=:o"), {{QStringLiteral("O"), vazia}});
        // With QUADRO3 and QUADRO5 cleared too, every tab of this work has an empty query, which
        // buttons checks with isEmpty() == !comLinhas.
        executa(*dm, QStringLiteral("delete from QUADRO5 where ID_OBRA=:o"), {{QStringLiteral("O"), vazia}});
    }

    // Each call of the lambda below yields two rows per tab, so each tab is checked with the
    // sample work and with the empty one.
    void buttons_data()
    {
        QTest::addColumn<bool>("comLinhas");
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QStringList>("mostrados");
        QTest::addColumn<QStringList>("ocultos");
        // sempre lists buttons visible in both cases, comLinhas those shown only when the tab has
        // rows, vazioTambem those shown in both but listed last.
        const auto linha = [](const char* nome, Quadro aba, const QStringList& sempre, const QStringList& comLinhas,
                              const QStringList& vazioTambem = {}) {
            // With rows, all three lists must be visible and nothing is expected hidden; for
            // Quadro II that is Inclui, Sair, Altera, Exclui, Imprime, Calcula and Acerta.
            QTest::newRow(qPrintable(QStringLiteral("%1 com linhas").arg(QLatin1String(nome))))
                << true << aba << sempre + comLinhas + vazioTambem << QStringList();
            // Empty, the row-dependent buttons must be hidden; for Quadro II Inclui, Sair and
            // Acerta stay visible while Altera, Exclui, Imprime and Calcula are hidden.
            QTest::newRow(qPrintable(QStringLiteral("%1 vazio").arg(QLatin1String(nome))))
                << false << aba << sempre + vazioTambem << comLinhas;
        };
        linha("Quadro I", Quadro::I, {"btnIncluiQ1", "btSairQ1"}, {"btnAlteraQ1", "btnExcluiQ1", "btnImprimeQ1"});
        // A work never calculated has no recorded mode, which counts as "not 6": Acerto shows.
        linha("Quadro II", Quadro::II, {"btnIncluiQ2", "btnSairQ2"},
              {"btnAlteraQ2", "btnExcluiQ2", "btnImprimeQ2", "btnCalculaQ2"}, {"btnAcertaQ2"});
        // Quadro III and V have no include button: their rows are edited in place, and
        // Grava/Cancela are checked hidden separately in buttons.
        linha("Quadro III", Quadro::III, {"btnSairQ3"}, {"btnAlteraQ3", "btnTotaisQ3", "btnImprimeQ3"});
        linha("Quadro V", Quadro::V, {"btnSairQ5"}, {"btnAlteraQ5", "btnImprimeQ5"});
        // Quadro IV-A alone carries btnSubrogadas among its row-dependent buttons.
        linha("Quadro IV-A", Quadro::IVA, {"btnSairQ4A"},
              {"btnAlteraQ4A", "btnAcertaQ4", "btnSubrogadas", "btnCalculaQ4A", "btnImprimeQ4A"});
        linha("Quadro IV-B", Quadro::IVB, {"btnSairQ4B"},
              {"btnAlteraQ4B", "btnCalculaQ4B", "btnRefazQ4B", "btnImprimeQ4B"});
        linha("Quadro IV-B-1", Quadro::IVB1, {"btnSairQ4B1"},
              {"btnAlteraQ4B1", "btnCalculaQ4B1", "btnRefazQ4B1", "btnImprimeQ4B1"});
        linha("Quadro VI", Quadro::VI, {"btnIncluiQ6", "btnSairQ6"}, {"btnAlteraQ6", "btnExcluiQ6", "btnImprimeQ6"});
        linha("Quadro VII", Quadro::VII, {"btnIncluiQ7", "btnSairQ7"}, {"btnAlteraQ7", "btnExcluiQ7", "btnImprimeQ7"});
        // Quadro VIII's exit button is named btnSair with no suffix; the name must stay as is for
        // achar to find it.
        linha("Quadro VIII", Quadro::VIII, {"btnIncluiQ8", "btnSair"}, {"btnAlteraQ8", "btnExcluiQ8", "btnImprimeQ8"});
        linha("Resumo de Áreas", Quadro::ResumoAreas, {"btnSairRA"},
              {"btnAlteraRA", "btnAcertoRA", "btnCalculaRA", "btnRefazRA", "btnImprimeRA"});
    }
    void buttons()
    {
        QFETCH(bool, comLinhas);
        QFETCH(Quadro, aba);
        QFETCH(QStringList, mostrados);
        QFETCH(QStringList, ocultos);
        // The work chosen decides whether b.q(), the active tab's query, has rows; the tab is
        // given to the constructor so it opens directly on it.
        Bancada b(*dm, comLinhas ? exemplo : vazia, aba);
        // Guards the premise: if the sample work lacked rows in this tab, or the empty one had
        // some, the visibility checks would prove nothing.
        QCOMPARE(b.q().isEmpty(), !comLinhas);
        // Each name is looked up with achar; QVERIFY2 reports the button's name so a failing row
        // shows which button was wrong.
        for (const QString& n : mostrados)
            QVERIFY2(!b.achar(qPrintable(n))->isHidden(), qPrintable(n));
        for (const QString& n : ocultos)
            QVERIFY2(b.achar(qPrintable(n))->isHidden(), qPrintable(n));
        // Saving and cancelling belong to editing only.
        for (const char* n : {"btnGravaQ3", "btnCancelaQ3", "btnGravaQ5", "btnCancelaQ5"})
            QVERIFY2(b.achar(n)->isHidden(), n);
    }

    // linha is the row made current before reading the title; sufixo is what must follow the
    // work's part of the title.
    void caption_data()
    {
        QTest::addColumn<bool>("comLinhas");
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("sufixo");
        // Tabs listed by floor (Quadro I) append the current floor's designation; rows 0 and 2 of
        // the sample give different floors, showing the title follows the row.
        QTest::newRow("Quadro I, first floor") << true << Quadro::I << 0 << " - PAVIMENTO: Subsolo - Garagem";
        QTest::newRow("Quadro I, third floor") << true << Quadro::I << 2 << " - PAVIMENTO: Pavimento Tipo (1º ao 8º)";
        // With no floor row the label still appears, followed by nothing.
        QTest::newRow("Quadro I, no floor") << false << Quadro::I << 0 << " - PAVIMENTO: ";
        QTest::newRow("Quadro II") << true << Quadro::II << 1 << " - UNIDADE: Loja 02";
        QTest::newRow("Quadro IV-A") << true << Quadro::IVA << 0 << " - UNIDADE: Loja 01";
        QTest::newRow("Quadro IV-B") << true << Quadro::IVB << 1 << " - UNIDADE: Loja 02";
        QTest::newRow("Quadro IV-B-1") << true << Quadro::IVB1 << 0 << " - UNIDADE: Loja 01";
        QTest::newRow("Resumo de Áreas") << true << Quadro::ResumoAreas << 1 << " - UNIDADE: Loja 02";
        QTest::newRow("Quadro II, no unit") << false << Quadro::II << 0 << " - UNIDADE: ";
        // Tabs that are neither floor- nor unit-based (III, V, VI, VII, VIII) add no suffix
        // whatever row is current.
        QTest::newRow("Quadro III") << true << Quadro::III << 0 << "";
        QTest::newRow("Quadro V") << true << Quadro::V << 0 << "";
        QTest::newRow("Quadro VI") << true << Quadro::VI << 2 << "";
        QTest::newRow("Quadro VII") << true << Quadro::VII << 1 << "";
        QTest::newRow("Quadro VIII") << true << Quadro::VIII << 0 << "";
    }
    // The expected title is the fixed prefix, then "Obra: " followed by the work's code and name,
    // then the per-tab suffix.
    void caption()
    {
        QFETCH(bool, comLinhas);
        QFETCH(Quadro, aba);
        QFETCH(int, linha);
        QFETCH(QString, sufixo);
        Bancada b(*dm, comLinhas ? exemplo : vazia, aba);
        // Moving the current row must update the window title; on an empty query row 0 does not
        // exist, and the title then ends in an empty label.
        b.q().setCurrentRow(linha);
        const QString obra = comLinhas ? QStringLiteral("IPE-01 - Residencial Ipê Amarelo")
                                       : QStringLiteral("VAZIA - Obra VAZIA");
        // For the sample's third floor the whole title reads the prefix, "Obra: IPE-01 -
        // Residencial Ipê Amarelo", then " - PAVIMENTO: Pavimento Tipo (1º ao 8º)".
        QCOMPARE(b.w->windowTitle(), QStringLiteral("Dorvalis - QDX 12721 - Quadros - Obra: ") + obra + sufixo);
    }

    // Each footer is the database's own sum of value × weight over the work's rows.
    void footers_data()
    {
        // soma holds "expression from table"; formato is the format the footer must use, handed to
        // Fmt::format to build the expected text.
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("soma");
        QTest::addColumn<QString>("formato");
        QTest::newRow("I col 2") << Quadro::I << "gridQ1"
                                 << "gridQ1DBTableView1COLUNA2"
                                 << "sum(COLUNA2*QUANTIDADE) from QUADRO1"
                                 << ",0.00";
        QTest::newRow("I col 18") << Quadro::I << "gridQ1"
                                  << "gridQ1DBTableView1COLUNA18"
                                  << "sum(COLUNA18*QUANTIDADE) from QUADRO1"
                                  << ",0.00";
        QTest::newRow("I quantity") << Quadro::I << "gridQ1"
                                    << "gridQ1DBTableView1QUANTIDADE"
                                    << "sum(QUANTIDADE) from QUADRO1"
                                    << "0";
        QTest::newRow("II col 20") << Quadro::II << "gridQ2"
                                   << "gridQ2COLUNA20"
                                   << "sum(COLUNA20*QUANTIDADE) from QUADRO2"
                                   << ",0.00";
        QTest::newRow("II col 38") << Quadro::II << "gridQ2"
                                   << "gridQ2COLUNA38"
                                   << "sum(COLUNA38*QUANTIDADE) from QUADRO2"
                                   << ",0.00";
        QTest::newRow("II col 31") << Quadro::II << "gridQ2"
                                   << "gridQ2COLUNA31"
                                   << "sum(COLUNA31*QUANTIDADE) from QUADRO2"
                                   << "0.000000";
        QTest::newRow("II quantity") << Quadro::II << "gridQ2"
                                     << "gridQ2QUANTIDADE"
                                     << "sum(QUANTIDADE) from QUADRO2"
                                     << "0";
        // Quadro IV-A weights each column by its own column, not by QUANTIDADE: COLUNA40 by
        // COLUNA50, COLUNA44 by COLUNA52, COLUNA48 by COLUNA51.
        QTest::newRow("IV-A col 40") << Quadro::IVA << "gridQ4A"
                                     << "gridQ4ACOLUNA40"
                                     << "sum(COLUNA40*COLUNA50) from QUADRO4A"
                                     << ",0.00";
        QTest::newRow("IV-A col 44") << Quadro::IVA << "gridQ4A"
                                     << "gridQ4ACOLUNA44"
                                     << "sum(COLUNA44*COLUNA52) from QUADRO4A"
                                     << "0.000000";
        QTest::newRow("IV-A col 48") << Quadro::IVA << "gridQ4A"
                                     << "gridQ4ACOLUNA48"
                                     << "sum(COLUNA48*COLUNA51) from QUADRO4A"
                                     << "0.00";
        // COLUNA51, the weight of COLUNA48, is itself summed plain, just as QUANTIDADE is on the
        // other tabs.
        QTest::newRow("IV-A col 51") << Quadro::IVA << "gridQ4A"
                                     << "gridQ4ACOLUNA51"
                                     << "sum(COLUNA51) from QUADRO4A"
                                     << "0";
        QTest::newRow("IV-B col D") << Quadro::IVB << "gridQ4B"
                                    << "gridQ4BCOLUNAD"
                                    << "sum(COLUNAD*QUANTIDADE) from QUADRO4B"
                                    << ",0.00";
        QTest::newRow("IV-B col G") << Quadro::IVB << "gridQ4B"
                                    << "gridQ4BCOLUNAG"
                                    << "sum(COLUNAG*QUANTIDADE) from QUADRO4B"
                                    << "0.000000";
        QTest::newRow("IV-B-1 col I") << Quadro::IVB1 << "gridQ4B1"
                                      << "gridQ4B1COLUNAI"
                                      << "sum(COLUNAI*QUANTIDADE) from QUADRO4B1"
                                      << ",0.00";
        QTest::newRow("IV-B-1 col J") << Quadro::IVB1 << "gridQ4B1"
                                      << "gridQ4B1COLUNAJ"
                                      << "sum(COLUNAJ*QUANTIDADE) from QUADRO4B1"
                                      << "0.000000";
        QTest::newRow("summary fraction") << Quadro::ResumoAreas << "dxDBGrid1"
                                          << "dxDBGrid1FRACAO_SOLO"
                                          << "sum(FRACAO_SOLO*QUANTIDADE) from RESUMOAREA"
                                          << "0.000000";
        QTest::newRow("summary quantity") << Quadro::ResumoAreas << "dxDBGrid1"
                                          << "dxDBGrid1QUANTIDADE"
                                          << "sum(QUANTIDADE) from RESUMOAREA"
                                          << "0.00";
    }
    // Always opens on the sample work; an empty work would give zero sums, which the non-zero
    // check below rejects.
    void footers()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, grade);
        QFETCH(QString, coluna);
        QFETCH(QString, soma);
        QFETCH(QString, formato);
        Bancada b(*dm, exemplo, aba);
        // section splits at " from ": "sum(COLUNA2*QUANTIDADE) from QUADRO1" gives the expression
        // "sum(COLUNA2*QUANTIDADE)" and the table "QUADRO1".
        const QString expressao = soma.section(QStringLiteral(" from "), 0, 0);
        const QString tabela = soma.section(QStringLiteral(" from "), 1);
        // Casting to double precision gives one numeric type for both integer and decimal sums
        // before formatting, limited to the sample work's rows.
        const QVariant esperado = le(
            *dm, QStringLiteral("select cast(%1 as double precision) from %2 where ID_OBRA=:id").arg(expressao, tabela),
            {{QStringLiteral("ID"), exemplo}});
        // A zero sum would let a footer that ignores weights, or shows nothing formatted as zero,
        // pass; the sample must give a value.
        QVERIFY(esperado.toDouble() != 0.0);
        // The footer is looked up by grid name and column object name, and its text must equal the
        // database sum passed through the row's format.
        QCOMPARE(b.grade(qPrintable(grade))->footerText(coluna), Fmt::format(esperado, formato));
    }

    // A floor with COLUNA2 100 standing for three identical floors adds 300.
    void weightedByQuantity_data()
    {
        // itemCalculo is the index of the Quadro II radio button clicked; coeficiente is the
        // COLUNA31 footer expected afterwards.
        QTest::addColumn<int>("itemCalculo");
        QTest::addColumn<QString>("coeficiente");
        // Items 0 and 1 weight COLUNA31 by quantity: 0.05×4 + 0.1×1 = 0.30.
        QTest::newRow("sem arredondamento: weighted") << 0 << "0,300000";
        QTest::newRow("2 casas: weighted") << 1 << "0,300000";
        // Item 2 sums COLUNA31 plain: 0.05 + 0.1 = 0.15.
        QTest::newRow("normal: plain sum") << 2 << "0,150000";
    }
    void weightedByQuantity()
    {
        QFETCH(int, itemCalculo);
        QFETCH(QString, coeficiente);
        // A separate work per data row, named PESO0, PESO1 or PESO2, so rows cannot see each
        // other's floors and units.
        const qint64 obra = novaObra(*dm, QStringLiteral("PESO%1").arg(itemCalculo));
        // Traced through the footers below: this floor has COLUNA2 100 and quantity 3, the next 50
        // and 1.
        pavimento(*dm, obra, 1, QStringLiteral("Tipo"), 100, 0, 3);
        pavimento(*dm, obra, 2, QStringLiteral("Cobertura"), 50, 0, 1);
        // Traced through the footers below: units with COLUNA20 80 × 4 and 20 × 1.
        unidade(*dm, obra, 1, QStringLiteral("Apto"), 80, 4);
        unidade(*dm, obra, 2, QStringLiteral("Loja"), 20, 1);
        // Gives unit 1 a COLUNA31 of 0.05 and unit 2 one of 0.1, so weighted and plain sums
        // differ.
        executa(*dm,
                QStringLiteral(
                    "update QUADRO2 set COLUNA31 = case ITEM when 1 then 0.05 else 0.1 end where ID_OBRA=:o"),
                {{QStringLiteral("O"), obra}});
        Bancada b(*dm, obra);
        // 100×3 + 50×1 = 350 on COLUNA2, while the quantity footer gives 3 + 1 = 4.
        QCOMPARE(b.grade("gridQ1")->footerText(QStringLiteral("gridQ1DBTableView1COLUNA2")), QStringLiteral("350,00"));
        QCOMPARE(b.grade("gridQ1")->footerText(QStringLiteral("gridQ1DBTableView1QUANTIDADE")), QStringLiteral("4"));
        b.aba(Quadro::II);
        DataGrid* g = b.grade("gridQ2");
        // 80×4 + 20×1 = 340, and the quantity is 4 + 1 = 5.
        QCOMPARE(g->footerText(QStringLiteral("gridQ2COLUNA20")), QStringLiteral("340,00"));
        QCOMPARE(g->footerText(QStringLiteral("gridQ2QUANTIDADE")), QStringLiteral("5"));
        // The COLUNA31 footer follows the radio group as soon as it changes, not the recorded mode.
        b.achar<QRadioButton>(qPrintable(QStringLiteral("rgCalculoQ2Item%1").arg(itemCalculo)))->click();
        // The footer is read right after the click, with nothing recalculated or saved, so it must
        // follow the radio button at once.
        QCOMPARE(g->footerText(QStringLiteral("gridQ2COLUNA31")), coeficiente);
        // COLUNA20 stays weighted whatever mode is chosen; only COLUNA31 depends on it.
        QCOMPARE(g->footerText(QStringLiteral("gridQ2COLUNA20")), QStringLiteral("340,00"));
    }

    // Opening reads the recorded mode into the radio group; "&Acerto" follows it on loading
    // and on a click in the grid, and the rows when the current row moves.
    void calculationMode_data()
    {
        // tipo is the mode recorded on the work, or a null QVariant for one never calculated; item
        // is the radio button expected checked.
        QTest::addColumn<QVariant>("tipo");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("acerto");
        // No recorded mode checks item 1, the same as "2", and shows Acerto.
        QTest::newRow("never calculated") << QVariant() << 1 << true;
        // Only "6" hides Acerto and checks item 0.
        QTest::newRow("6") << QVariant(QStringLiteral("6")) << 0 << false;
        QTest::newRow("2") << QVariant(QStringLiteral("2")) << 1 << true;
        QTest::newRow("N") << QVariant(QStringLiteral("N")) << 2 << true;
    }
    void calculationMode()
    {
        QFETCH(QVariant, tipo);
        QFETCH(int, item);
        QFETCH(bool, acerto);
        // novaObra's third argument records the mode; the name gets the mode appended, plain
        // "MODO" for the null row.
        const qint64 obra = novaObra(*dm, QStringLiteral("MODO") + tipo.toString(), tipo);
        unidade(*dm, obra, 1, QStringLiteral("A"), 50, 1);
        unidade(*dm, obra, 2, QStringLiteral("B"), 60, 1);
        Bancada b(*dm, obra);
        // The radio group is set at opening, before the Quadro II tab is visited.
        QVERIFY(b.achar<QRadioButton>(qPrintable(QStringLiteral("rgCalculoQ2Item%1").arg(item)))->isChecked());
        // tipoCalculo returns the recorded mode as text, empty for the null row.
        QCOMPARE(b.w->tipoCalculo(), tipo.toString());
        b.aba(Quadro::II);
        // Read after switching to Quadro II, so the loaded state decides the button.
        QToolButton* btn = b.achar("btnAcertaQ2");
        QCOMPARE(!btn->isHidden(), acerto);
        // With the second unit current the button shows even in mode "6", so visibility follows
        // the current row as well as the mode.
        b.q().setCurrentRow(1);
        QVERIFY(!btn->isHidden());
        DataGrid* g = b.grade("gridQ2");
        // Clicks the centre of column 3 in row 0, going back to the first unit through the grid
        // rather than through setCurrentRow.
        const QRect celula = g->view()->visualRect(g->view()->model()->index(0, 3));
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, celula.center());
        QCOMPARE(!btn->isHidden(), acerto);
        // The clicked row is the first unit, added with item 1.
        QCOMPARE(b.itemAtual(), 1);
    }

    // The tables made from Quadro II, after a unit was added to Quadro II and not calculated,
    // or on a Quadro II never calculated: the button first says why, naming the units a
    // calculation of Quadro II would change; No runs nothing and the table stays as it was.
    void staleQuadro2_data()
    {
        // calculado chooses whether the work gets mode "2" and the Quadro II procedures run before
        // unit C is added.
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("calculado");
        QTest::addColumn<QString>("pergunta");
        // The expected reason names all three units, A and B included, not only C added after the
        // calculation.
        const QString motivo = QStringLiteral("O Quadro II não foi recalculado depois da última alteração (A, B, C). ");
        QTest::newRow("IV-B Calcula") << Quadro::IVB << "btnCalculaQ4B" << true
                                      << motivo
                                             + "O Quadro IV-B é calculado sobre o Quadro II: calcule o Quadro II "
                                               "primeiro.\nCalcular o Quadro IV-B assim mesmo?";
        QTest::newRow("IV-B-1 Refaz") << Quadro::IVB1 << "btnRefazQ4B1" << true
                                      << motivo
                                             + "O Quadro IV-B-1 é refeito com os dados do Quadro II: calcule o "
                                               "Quadro II primeiro.\nRefazer o Quadro IV-B-1 assim mesmo?";
        QTest::newRow("area summary Refaz")
            << Quadro::ResumoAreas << "btnRefazRA" << true
            << motivo
                   + "O Resumo de Áreas é refeito com os dados do Quadro II: calcule o Quadro II "
                     "primeiro.\nRefazer o Resumo de Áreas assim mesmo?";
        // Never calculated, the question opens with a different reason and names no units.
        QTest::newRow("IV-B Calcula, Quadro II never calculated")
            << Quadro::IVB << "btnCalculaQ4B" << false
            << QStringLiteral("O Quadro II nunca foi calculado. O Quadro IV-B é calculado sobre o Quadro II: calcule "
                              "o Quadro II primeiro.\nCalcular o Quadro IV-B assim mesmo?");
    }
    void staleQuadro2()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, botao);
        QFETCH(bool, calculado);
        QFETCH(QString, pergunta);
        // Registro::info maps the tab to its table, used to snapshot rows before and after the
        // click.
        const QString tabela = Registro::info(aba).tabela;
        // The name combines the tab's report and the calculado flag, so each data row uses its own
        // work.
        const qint64 obra = novaObra(*dm, QStringLiteral("Q2-%1%2").arg(Registro::info(aba).relatorio).arg(calculado),
                                     calculado ? QVariant(QStringLiteral("2")) : QVariant());
        const QHash<QString, QVariant> id{{QStringLiteral("O"), obra}};
        // Sets the plot area on the work before the procedures run on it.
        executa(*dm, QStringLiteral("update OBRAS set AREA_TERRENO=1000 where ID=:o"), id);
        pavimento(*dm, obra, 1, QStringLiteral("Tipo"), 180, 40, 1);
        unidade(*dm, obra, 1, QStringLiteral("A"), 80, 1);
        unidade(*dm, obra, 2, QStringLiteral("B"), 60, 1);
        // Runs the Quadro II procedure and the three rebuild procedures so each table holds data
        // derived from units A and B.
        if (calculado)
            for (const char* p : {"QUADRO2_31_2COL", "QUADRO4B_REFAZ", "QUADRO4B1_REFAZ", "RESUMOAREA_REFAZ"})
                executa(*dm, QStringLiteral("execute procedure %1(:o)").arg(QString::fromLatin1(p)), id);
        // Added after the calculation, so Quadro II is stale when the button is pressed.
        unidade(*dm, obra, 3, QStringLiteral("C"), 40, 1);
        // Taken before the Bancada opens, so the later comparison covers anything the click might
        // write.
        const auto antes = linhasDaTabela(*dm, tabela, obra);
        Bancada b(*dm, obra, aba);
        // Created before the click so the question is captured and answered No instead of
        // blocking.
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::No);
        // The button must ask first; answering No must leave the table untouched.
        b.achar(qPrintable(botao))->click();
        QCOMPARE(msgs.texts(), QStringList{pergunta});
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("ALERTA"));
        // Rows identical to the snapshot: the calculation or rebuild never ran.
        QVERIFY(linhasDaTabela(*dm, tabela, obra) == antes);
        // dm->IBTQDXGeral must not be left active once the answer is No.
        QVERIFY(!dm->IBTQDXGeral.active());
    }

    // Every tab's print button opens the print-date dialog over the active tab.
    void printOpensDateDialog_data()
    {
        // linha is a row made current before printing, checked unchanged after the dialog closes.
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<int>("linha");
        QTest::newRow("Quadro I") << Quadro::I << "btnImprimeQ1" << 2;
        QTest::newRow("Quadro II") << Quadro::II << "btnImprimeQ2" << 3;
        QTest::newRow("Quadro III") << Quadro::III << "btnImprimeQ3" << 0;
        QTest::newRow("IV-A") << Quadro::IVA << "btnImprimeQ4A" << 1;
        QTest::newRow("IV-B") << Quadro::IVB << "btnImprimeQ4B" << 1;
        QTest::newRow("IV-B-1") << Quadro::IVB1 << "btnImprimeQ4B1" << 1;
        QTest::newRow("V") << Quadro::V << "btnImprimeQ5" << 0;
        QTest::newRow("VI") << Quadro::VI << "btnImprimeQ6" << 1;
        QTest::newRow("VII") << Quadro::VII << "btnImprimeQ7" << 1;
        QTest::newRow("VIII") << Quadro::VIII << "btnImprimeQ8" << 0;
        QTest::newRow("area summary") << Quadro::ResumoAreas << "btnImprimeRA" << 2;
    }
    void printOpensDateDialog()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, botao);
        QFETCH(int, linha);
        Bancada b(*dm, exemplo);
        b.aba(aba);
        b.q().setCurrentRow(linha);
        QString titulo;
        // Registered before the click, since the modal dialog blocks inside click(); the handler
        // records the title and closes the dialog so click returns.
        onNextModal([&](QWidget* dlg) {
            titulo = dlg->windowTitle();
            dlg->close();
        });
        b.achar(qPrintable(botao))->click();
        QCOMPARE(titulo, QStringLiteral("Dorvalis - QDX 12721 - Data Impressão"));
        // Closing the date dialog without printing must leave the tab's query open and its current
        // row where it was.
        QVERIFY(b.q().isOpen());
        QCOMPARE(b.q().currentRow(), linha);
    }

    // Tabs in page order with their names, captions and help topics.
    void tabs_data()
    {
        // ajuda is the page's helpContext property, 0 where a tab has no topic of its own.
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("ajuda");
        const QList<std::tuple<const char*, const char*, int>> abas{
            {"tsQuadro1", "  Quadro1  ", 0},        {"tsQuadro2", "  Quadro 2  ", 5},
            {"tsQuadro3", "  Quadro 3  ", 0},       {"tsQuadro4A", "  Quadro 4A  ", 6},
            {"tsQuadro4B", "  Quadro 4B  ", 7},     {"tsQuadro4B1", "  Quadro 4B-1  ", 8},
            {"tsQuadro5", "  Quadro 5  ", 0},       {"tsQuadro6", "  Quadro 6  ", 0},
            {"tsQuadro7", "  Quadro 7  ", 0},       {"tsQuadro8", "  Quadro 8  ", 0},
            {"tsResumoAreas", "Resumo de Áreas", 0}};
        // Each row is named after the page's object name, so a failure names the tab.
        for (int i = 0; i < abas.size(); ++i) {
            const auto& [nome, titulo, ajuda] = abas[i];
            // Names are Latin-1 and captions UTF-8, for the "Á" in "Resumo de Áreas".
            QTest::newRow(nome) << TodosQuadros[i] << QString::fromLatin1(nome) << QString::fromUtf8(titulo) << ajuda;
        }
    }
    void tabs()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, nome);
        QFETCH(QString, titulo);
        QFETCH(int, ajuda);
        Bancada b(*dm, exemplo);
        // Checks all 11 pages exist before looking one up by pagina(aba).
        QCOMPARE(b.w->pcQuadros->count(), 11);
        QCOMPARE(b.w->pcQuadros->widget(pagina(aba))->objectName(), nome);
        QCOMPARE(b.w->pcQuadros->tabText(pagina(aba)), titulo);
        QCOMPARE(b.w->pcQuadros->widget(pagina(aba))->property("helpContext").toInt(), ajuda);
    }

    // Opening: Quadro I loaded, the focus on its grid, the opener's hourglass gone, and the
    // recorded mode in the radio group.
    void opening()
    {
        // Recorded mode "N", which calculationMode shows maps to item 2.
        const qint64 obra = novaObra(*dm, QStringLiteral("ABRE"), QStringLiteral("N"));
        pavimento(*dm, obra, 1, QStringLiteral("Térreo"), 100, 0, 1);
        // Set before the Bancada is built, so opening the workbench must remove this wait cursor.
        CursorEspera espera;
        Bancada b(*dm, obra);
        // Waits for activation so the focus check below sees the settled focus widget.
        QVERIFY(QTest::qWaitForWindowActive(b.w.get()));
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(b.w->pcQuadros->currentIndex(), int(Quadro::I));
        QVERIFY(b.q().sql().contains(QStringLiteral("from QUADRO1 where ID_OBRA=:ID order by ITEM")));
        QCOMPARE(QApplication::focusWidget(), b.grade("gridQ1")->view());
        // The mode "N" recorded on the work shows as item 2.
        QVERIFY(b.achar<QRadioButton>("rgCalculoQ2Item2")->isChecked());
        QVERIFY(b.w->windowTitle().endsWith(QStringLiteral(" - PAVIMENTO: Térreo")));
    }

    // The floors' and units' designations of the sample work show whole in their columns.
    void designationsShowWhole_data()
    {
        // campo is the query field whose text must fit in the grid column.
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("campo");
        QTest::newRow("Quadro I") << Quadro::I << "gridQ1"
                                  << "COLUNA1";
        QTest::newRow("Quadro II") << Quadro::II << "gridQ2"
                                   << "UNIDADE";
        QTest::newRow("area summary") << Quadro::ResumoAreas << "dxDBGrid1"
                                      << "UNIDADE";
    }
    void designationsShowWhole()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, grade);
        QFETCH(QString, campo);
        Bancada b(*dm, exemplo, aba);
        QTableView* v = b.grade(qPrintable(grade))->view();
        const int coluna = b.grade(qPrintable(grade))
                               ->columnIndex(grade + (aba == Quadro::I ? QStringLiteral("DBTableView1") : QString())
                                             + campo);
        QVERIFY(coluna >= 0);
        for (int i = 0; i < b.q().rowCount(); ++i) {
            const QString texto = b.q().value(i, campo).toString();
            // 8 pixels are added to each text's width as margin; the text is named on failure.
            QVERIFY2(v->fontMetrics().horizontalAdvance(texto) + 8 <= v->columnWidth(coluna), qPrintable(texto));
        }
    }

    // The fields of a row dialog stand in one column and are of one width, whatever group
    // they are in (COLUNA 12 to 14, 37 and 38 stood further right; Quantidade was wider).
    void dialogFieldsAligned_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("botao");
        QTest::newRow("Quadro I") << Quadro::I << "btnIncluiQ1";
        QTest::newRow("Quadro II") << Quadro::II << "btnIncluiQ2";
        QTest::newRow("Quadro II, acerto") << Quadro::II << "btnAcertaQ2";
    }
    void dialogFieldsAligned()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, botao);
        Bancada b(*dm, exemplo, aba);
        QList<QRect> campos;
        // dirige sets the handler for the row dialog opened by the click; the handler records each
        // line edit's rectangle mapped to dialog coordinates.
        dirige([&](RowDialog* dlg) {
            for (QLineEdit* e : dlg->findChildren<QLineEdit*>())
                campos << QRect(e->mapTo(dlg, QPoint(0, 0)), e->size());
        });
        b.achar(qPrintable(botao))->click();
        // At least 8 fields keeps the check from passing on a dialog with few fields.
        QVERIFY(campos.size() >= 8);
        // Every field must share the first field's left edge and width.
        for (const QRect& r : std::as_const(campos)) {
            QCOMPARE(r.x(), campos[0].x());
            QCOMPARE(r.width(), campos[0].width());
        }
    }

    // Every picture button shows its whole caption ("&Subrogadas" was cut to "Sub…das").
    void captionsWhole()
    {
        Bancada b(*dm, exemplo);
        int botoes = 0;
        // Covers every QToolButton child of the window, on all tabs at once.
        for (QToolButton* btn : b.w->findChildren<QToolButton*>()) {
            if (btn->text().isEmpty())
                continue; // the tab bar's scroll arrows
            // A button narrower than its size hint would cut its caption; the object name is
            // reported.
            QVERIFY2(btn->width() >= btn->sizeHint().width(), qPrintable(btn->objectName()));
            ++botoes;
        }
        QVERIFY(botoes >= 10);
        // Checked once more by name, since the loop alone would pass if the button were missing.
        QVERIFY(b.achar("btnSubrogadas")->width() >= b.achar("btnSubrogadas")->sizeHint().width());
    }

    // One caption, one picture, on every tab; two captions never share a picture.
    void onePicturePerCaption()
    {
        Bancada b(*dm, exemplo);
        QHash<QString, QImage> figuras;
        for (QToolButton* btn : b.w->findChildren<QToolButton*>()) {
            if (btn->text().isEmpty())
                continue; // the tab bar's scroll arrows
            // The icon is rendered at 32×32 and compared as a QImage, so two buttons count as the
            // same picture only if the pixels match.
            const QImage figura = btn->icon().pixmap(32, 32).toImage();
            QVERIFY2(!figura.isNull(), qPrintable(btn->objectName()));
            // The caption's text, wherever its Alt letter stands ("&Imprime", "I&mprime").
            const QString texto = btn->text().remove(u'&');
            // The first button with a caption sets its picture; every later one with that caption
            // must match it.
            if (figuras.contains(texto))
                QVERIFY2(figuras[texto] == figura, qPrintable(btn->objectName()));
            else
                figuras.insert(texto, figura);
        }
        // At least 10 distinct captions, so the pairwise check below is meaningful.
        QVERIFY(figuras.size() >= 10);
        const QStringList textos = figuras.keys();
        // Every pair of distinct captions must have different pictures; the pair is named on
        // failure.
        for (int i = 0; i < textos.size(); ++i)
            for (int j = i + 1; j < textos.size(); ++j)
                QVERIFY2(figuras[textos[i]] != figuras[textos[j]], qPrintable(textos[i] + u' ' + textos[j]));
    }

    // Sair on Quadro II must hide the window and close the tab's query.
    void sairCloses()
    {
        Bancada b(*dm, exemplo);
        b.aba(Quadro::II);
        b.achar("btnSairQ2")->click();
        // After the click the window is hidden, and b.q() must report itself closed.
        QVERIFY(!b.w->isVisible());
        QVERIFY(!b.q().isOpen());
    }
};

// QTEST_MAIN supplies main, creating the application object the widgets need.
QTEST_MAIN(TestQuadros)
#include "test_quadros.moc"
