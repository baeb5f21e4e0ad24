// The workbench from the keyboard alone: every Alt letter of a panel opens its button, Tab
// leaves the grids, Ctrl+Tab and Ctrl+PgDn change tab through the edit guard, Esc closes
// nothing but a dialog (asking when something was typed), a double-click on an empty grid
// includes, and every row dialog names what it edits.
#include "abaquadro.h"
#include "bancada.h"
#include "formats.h"
#include "inputaids.h"
#include "modal.h"
#include "rowdialog.h"
#include "scriptedmessages.h"
#include "teclas.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {
// Exact text of the warning shown when the tab changes while Quadro III is being edited;
// tabKeysGuarded compares the message list with it.
const QString Guarda = QStringLiteral("Grave ou Cancele as alterações antes de mudar/sair dos Quadros da NBR.");
// The question Esc asks in a dialog after something was typed. escInDialog expects it twice, one
// per Esc.
const QString Cancelamento = QStringLiteral("Confirma Cancelamento dos Dados Digitados?");
// Every row dialog's caption starts with this, so the tests compare Prefixo + titulo.
const QString Prefixo = QStringLiteral("Dorvalis - QDX 12721 - ");
} // namespace

// All tests share the database opened with the example data: the example work, plus the empty work
// vazia created in initTestCase for the double-click tests.
class TestTeclado : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};
    std::unique_ptr<TDM> dm;
    qint64 exemplo = 0;
    qint64 vazia = 0;
    // Installed on qApp in initTestCase. escStepsBackInEditedTab and dialogKeepsFieldKeys depend
    // on its Enter, arrow and Esc moves.
    InputAids aids; // Enter and the arrows move between fields, as in the program

    // Key clicks go to the focused widget, and focus only settles in an active window. Returns
    // false if activation does not come in time, so callers wrap it in QVERIFY.
    static bool ativa(Bancada& b)
    {
        b.w->activateWindow();
        return QTest::qWaitForWindowActive(b.w.get());
    }

    // The grid of the active tab, focused.
    static QTableView* focaGrade(Bancada& b)
    {
        // The current tab page must be an AbaQuadro. The view, not the DataGrid, is returned,
        // because keys and mouse clicks must go to the view.
        DataGrid* g = qobject_cast<AbaQuadro*>(b.w->pcQuadros->currentWidget())->grade();
        g->view()->setFocus();
        return g->view();
    }

private slots:
    void initTestCase()
    {
        // Installed before any workbench opens, so every window and dialog gets the aids.
        qApp->installEventFilter(&aids);
        conectaExemplo(db, dm, exemplo);
        // If conectaExemplo failed, the test stops before the update runs on a missing connection.
        if (QTest::currentTestFailed())
            return;
        // Calculated in mode "2": Quadro II shows "Acerto" beside "Altera".
        executa(*dm, QStringLiteral("update OBRAS set TIPO_CALCULO='2' where ID=:o"), {{QStringLiteral("O"), exemplo}});
        // An empty work: doubleClickOnEmptyGrid clears one table of it per data row.
        vazia = novaObra(*dm, QStringLiteral("VAZIA"));
    }

    // Each panel's Alt letters, in the panel's order: one button each, and the key clicks it.
    void altLetters_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<bool>("editando");
        QTest::addColumn<QString>("letras");
        QTest::newRow("Quadro I") << Quadro::I << false << "IAXMS";
        QTest::newRow("Quadro II") << Quadro::II << false << "IAXECMS";
        QTest::newRow("Quadro III") << Quadro::III << false << "ATIS";
        // In edit mode Quadro III offers only the save and cancel letters.
        QTest::newRow("Quadro III editing") << Quadro::III << true << "GC";
        QTest::newRow("Quadro IV-A") << Quadro::IVA << false << "AEUCIS";
        QTest::newRow("Quadro IV-B") << Quadro::IVB << false << "ACRIS";
        QTest::newRow("Quadro IV-B-1") << Quadro::IVB1 << false << "ACRIS";
        QTest::newRow("Quadro V") << Quadro::V << false << "AIS";
        QTest::newRow("Quadro V editing") << Quadro::V << true << "AGCIS";
        QTest::newRow("Quadro VI") << Quadro::VI << false << "IAXMS";
        QTest::newRow("Quadro VII") << Quadro::VII << false << "IAXMS";
        QTest::newRow("Quadro VIII") << Quadro::VIII << false << "IAXMS";
        QTest::newRow("Resumo de Áreas") << Quadro::ResumoAreas << false << "AECRIS";
    }
    void altLetters()
    {
        QFETCH(Quadro, aba);
        QFETCH(bool, editando);
        QFETCH(QString, letras);
        Bancada b(*dm, exemplo, aba);
        // Edit mode is entered before the letters are collected, because the panel offers
        // different letters in it.
        if (editando)
            b.achar(aba == Quadro::III ? "btnAlteraQ3" : "btnAlteraQ5")->click();
        QString vistas;
        // letrasAlt lists the letters in the panel's order; joining them lets one string
        // comparison check both set and order.
        for (const LetraAlt& l : letrasAlt(b.w.get()))
            vistas += l.letra;
        QCOMPARE(vistas, letras);
        // Then each letter is checked to reach its button, through confereLetrasAlt.
        confereLetrasAlt(b.w.get());
    }

    // Tab leaves the grid for the panel under it, the current row where it was; Shift+Tab
    // comes back.
    void tabLeavesGrid_data()
    {
        QTest::addColumn<Quadro>("aba");
        // Only the tabs with a grid. Each data row is named after its page number.
        for (Quadro aba :
             {Quadro::I, Quadro::II, Quadro::IVA, Quadro::IVB, Quadro::IVB1, Quadro::VI, Quadro::ResumoAreas})
            QTest::newRow(qPrintable(QString::number(pagina(aba)))) << aba;
    }
    void tabLeavesGrid()
    {
        QFETCH(Quadro, aba);
        Bancada b(*dm, exemplo, aba);
        QVERIFY(ativa(b));
        QTableView* v = focaGrade(b);
        // Focus arrives after the window activates, so the comparison is retried until it holds.
        QTRY_COMPARE(QApplication::focusWidget(), v);
        // Row 1, column 2: a row other than the first, so keeping the row is not mistaken for a
        // reset to the top.
        v->setCurrentIndex(v->model()->index(1, 2));
        QTest::keyClick(v, Qt::Key_Tab);
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco != v);
        // The new focus must lie inside the current tab page, under the grid, not elsewhere in the
        // window.
        QVERIFY2(foco && b.w->pcQuadros->currentWidget()->isAncestorOf(foco),
                 foco ? foco->metaObject()->className() : "");
        QCOMPARE(b.q().currentRow(), 1);
        // Shift+Backtab must return to the same view, still on row 1 both in the view and in the
        // query.
        QTest::keyClick(foco, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), v);
        QCOMPARE(v->currentIndex().row(), 1);
        QCOMPARE(b.q().currentRow(), 1);
    }

    // The tab keys from a grid, a panel or a field; the tab reached is loaded. While Quadro
    // III is being edited the guard keeps the user there, as for a click.
    void tabKeys_data()
    {
        QTest::addColumn<Quadro>("de");
        QTest::addColumn<bool>("naGrade");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<Quadro>("para");
        QTest::addColumn<QString>("tabela");
        // Kept as int because the data columns are int; they are cast back to Qt::Key and
        // KeyboardModifiers when the key is pressed.
        const int ctrl = Qt::ControlModifier, ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("I Ctrl+Tab") << Quadro::I << true << int(Qt::Key_Tab) << ctrl << Quadro::II << "QUADRO2";
        // Going back from the first tab wraps to the last, the area summary.
        QTest::newRow("I Ctrl+Shift+Tab wraps")
            << Quadro::I << true << int(Qt::Key_Backtab) << ctrlShift << Quadro::ResumoAreas << "RESUMOAREA";
        // Ctrl+Shift with Key_Tab, not Key_Backtab, must also move back one tab.
        QTest::newRow("II Ctrl+Shift+Tab as Tab")
            << Quadro::II << true << int(Qt::Key_Tab) << ctrlShift << Quadro::I << "QUADRO1";
        QTest::newRow("II Ctrl+PgDn") << Quadro::II << true << int(Qt::Key_PageDown) << ctrl << Quadro::III
                                      << "QUADRO3";
        QTest::newRow("IV-A Ctrl+PgUp") << Quadro::IVA << true << int(Qt::Key_PageUp) << ctrl << Quadro::III
                                        << "QUADRO3";
        QTest::newRow("IV-B-1 Ctrl+Tab") << Quadro::IVB1 << true << int(Qt::Key_Tab) << ctrl << Quadro::V << "QUADRO5";
        // Starts from the panel's focus, not the grid, to show the keys work outside grids too.
        QTest::newRow("III panel Ctrl+Tab")
            << Quadro::III << false << int(Qt::Key_Tab) << ctrl << Quadro::IVA << "QUADRO4A";
        // Going forward from the last tab wraps to Quadro I.
        QTest::newRow("summary Ctrl+PgDn wraps")
            << Quadro::ResumoAreas << true << int(Qt::Key_PageDown) << ctrl << Quadro::I << "QUADRO1";
    }
    void tabKeys()
    {
        QFETCH(Quadro, de);
        QFETCH(bool, naGrade);
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(Quadro, para);
        QFETCH(QString, tabela);
        Bancada b(*dm, exemplo, de);
        QVERIFY(ativa(b));
        // Off the grid, the tab page's focusWidget is used; QVERIFY then checks it is not null.
        QWidget* foco = naGrade ? static_cast<QWidget*>(focaGrade(b)) : b.w->pcQuadros->currentWidget()->focusWidget();
        QVERIFY(foco);
        foco->setFocus();
        ScriptedMessages msgs;
        QTest::keyClick(foco, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
        QCOMPARE(b.w->pcQuadros->currentIndex(), pagina(para));
        // The target table in the query's SQL shows that the tab reached was loaded, not only
        // shown.
        QVERIFY2(b.q().sql().contains(tabela, Qt::CaseInsensitive), qPrintable(b.q().sql()));
        // Outside edit mode, changing tab shows no message.
        QVERIFY(msgs.shown().isEmpty());
    }

    void tabKeysGuarded_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << int(Qt::ControlModifier);
    }
    void tabKeysGuarded()
    {
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        Bancada b(*dm, exemplo, Quadro::III);
        QVERIFY(ativa(b));
        b.achar("btnAlteraQ3")->click();
        auto* e = b.achar<QLineEdit>("editDesignacao");
        e->setFocus();
        // Typed text that must survive the guard unchanged.
        e->setText(QStringLiteral("R8-N"));
        ScriptedMessages msgs;
        // Answers the single guard warning.
        msgs.answer(QMessageBox::Ok);
        QTest::keyClick(e, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
        QCOMPARE(msgs.texts(), QStringList{Guarda});
        QCOMPARE(b.w->pcQuadros->currentIndex(), int(Quadro::III));
        // The edit is neither cancelled nor ended: the text stays and the field is still editable.
        QCOMPARE(e->text(), QStringLiteral("R8-N"));
        QVERIFY(!e->isReadOnly());
    }

    // Esc in the workbench closes nothing and says nothing, wherever the focus is; in a
    // field of an edited tab it still steps back a field.
    void escInWorkbench_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("foco");
        QTest::newRow("Quadro I grid") << Quadro::I << "gridQ1";
        QTest::newRow("Quadro II grid") << Quadro::II << "gridQ2";
        QTest::newRow("Quadro VI panel") << Quadro::VI << "pBotoesQ6";
        QTest::newRow("summary Sair") << Quadro::ResumoAreas << "btnSairRA";
        QTest::newRow("Quadro III panel") << Quadro::III << "pBotoesQ3";
    }
    void escInWorkbench()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, foco);
        Bancada b(*dm, exemplo, aba);
        QVERIFY(ativa(b));
        QWidget* w = b.achar<QWidget>(qPrintable(foco));
        // For a DataGrid the focus goes to its view, where the keys arrive.
        if (auto* g = qobject_cast<DataGrid*>(w))
            w = g->view();
        w->setFocus();
        ScriptedMessages msgs;
        // Five presses, each sent to whatever has focus at that moment, so a press that moved the
        // focus is followed to its new widget.
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(b.w->isVisible());
        // The tab's query stays open: Esc didn't close the panel either.
        QVERIFY(b.q().isOpen());
        QCOMPARE(b.w->pcQuadros->currentIndex(), pagina(aba));
        QVERIFY(msgs.shown().isEmpty());
    }

    void escStepsBackInEditedTab()
    {
        Bancada b(*dm, exemplo, Quadro::III);
        QVERIFY(ativa(b));
        b.achar("btnAlteraQ3")->click();
        // Entering edit mode puts focus on the first field.
        QWidget* primeiro = QApplication::focusWidget();
        QVERIFY(primeiro);
        // With InputAids, Return moves to the next field.
        QTest::keyClick(primeiro, Qt::Key_Return);
        QWidget* segundo = QApplication::focusWidget();
        QVERIFY(segundo != primeiro);
        ScriptedMessages msgs;
        // Esc inside an edited tab steps back one field, with no message.
        QTest::keyClick(segundo, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), primeiro);
        QVERIFY(b.w->isVisible());
        QVERIFY(msgs.shown().isEmpty());
    }

    // A double-click on an empty grid includes (and the row typed is saved); on a tab without
    // "Inclui" it opens nothing.
    void doubleClickOnEmptyGrid_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("Quadro I") << Quadro::I << "editColuna1"
                                  << "QUADRO1"
                                  << "Manutenção Quadro 1 - Inclusão";
        QTest::newRow("Quadro II") << Quadro::II << "editColuna19"
                                   << "QUADRO2"
                                   << "Manutenção Quadro 2 - Inclusão";
        QTest::newRow("Quadro VI") << Quadro::VI << "editEquipamento"
                                   << "QUADRO6"
                                   << "Manutenção Quadro 6 - Inclusão";
        QTest::newRow("Quadro VII") << Quadro::VII << "editDependencias"
                                    << "QUADRO7"
                                    << "Manutenção Quadro 7 - Inclusão";
        QTest::newRow("Quadro VIII") << Quadro::VIII << "editDependencias"
                                     << "QUADRO8"
                                     << "Manutenção Quadro 8 - Inclusão";
        QTest::newRow("Quadro IV-A") << Quadro::IVA << ""
                                     << "QUADRO4A"
                                     << "";
        QTest::newRow("Quadro IV-B") << Quadro::IVB << ""
                                     << "QUADRO4B"
                                     << "";
        QTest::newRow("Quadro IV-B-1") << Quadro::IVB1 << ""
                                       << "QUADRO4B1"
                                       << "";
        QTest::newRow("summary") << Quadro::ResumoAreas << ""
                                 << "RESUMOAREA"
                                 << "";
    }
    void doubleClickOnEmptyGrid()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, campo);
        QFETCH(QString, tabela);
        QFETCH(QString, titulo);
        const QString conta = QStringLiteral("select count(*) from %1 where ID_OBRA=:o").arg(tabela);
        // Clears this table's rows of the empty work, so the grid opens empty on every data row.
        executa(*dm, QStringLiteral("delete from %1 where ID_OBRA=:o").arg(tabela), {{QStringLiteral("O"), vazia}});
        Bancada b(*dm, vazia, aba);
        QVERIFY(b.q().isEmpty());
        bool aberto = false;
        std::optional<RowDialog::Modo> modo;
        QString visto;
        // The driver types into the first field, saves, then presses Cancela, so the dialog closes
        // whether or not Grava left it open.
        onNextModal(
            [&](QWidget* w) {
                aberto = true;
                auto* dlg = qobject_cast<RowDialog*>(w);
                QVERIFY(dlg);
                modo = dlg->modo;
                visto = dlg->windowTitle();
                auto* e = ACHA(QLineEdit, dlg, qPrintable(campo));
                e->setFocus();
                QTest::keyClicks(e, QStringLiteral("Teste"));
                dlg->btnGrava->click();
                dlg->btnCancela->click();
            },
            campo.isEmpty() ? 300 : 20000);
        ScriptedMessages msgs;
        // A double-click at (20, 20) in the viewport of an empty grid lands on no row.
        QTest::mouseDClick(focaGrade(b)->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        if (campo.isEmpty()) {
            // Gives a dialog time to appear before asserting that none did.
            QTest::qWait(400);
            QVERIFY(!aberto);
            QVERIFY(b.q().isEmpty());
        } else {
            QVERIFY(aberto);
            QVERIFY(modo == RowDialog::Modo::Inclusao);
            QCOMPARE(visto, Prefixo + titulo);
            // One row in the table and one in the grid: the row was saved and the grid read again.
            QCOMPARE(le(*dm, conta, {{QStringLiteral("O"), vazia}}).toInt(), 1);
            QCOMPARE(b.q().rowCount(), 1);
        }
        QVERIFY(msgs.shown().isEmpty());
    }

    // What each row dialog's caption names: the include, the row altered, the unit.
    void dialogCaptions_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("I include") << Quadro::I << 0 << "btnIncluiQ1"
                                   << "Manutenção Quadro 1 - Inclusão";
        QTest::newRow("I alter") << Quadro::I << 0 << "btnAlteraQ1"
                                 << "Manutenção Quadro 1 - Alteração: Subsolo - Garagem";
        QTest::newRow("II include") << Quadro::II << 1 << "btnIncluiQ2"
                                    << "Manutenção Quadro 2 - Inclusão";
        QTest::newRow("II alter") << Quadro::II << 1 << "btnAlteraQ2"
                                  << "Manutenção Quadro 2 - Alteração: Loja 02";
        QTest::newRow("II adjust") << Quadro::II << 1 << "btnAcertaQ2"
                                   << "Acerto Quadro 2 - UNIDADE: Loja 02";
        QTest::newRow("IV-A") << Quadro::IVA << 0 << "btnAlteraQ4A"
                              << "Manutenção Quadro 4A - UNIDADE: Loja 01";
        QTest::newRow("IV-A adjust") << Quadro::IVA << 0 << "btnAcertaQ4"
                                     << "Acerto Quadro 4A - UNIDADE: Loja 01";
        QTest::newRow("IV-B") << Quadro::IVB << 1 << "btnAlteraQ4B"
                              << "Manutenção Quadro 4B - UNIDADE: Loja 02";
        QTest::newRow("IV-B-1") << Quadro::IVB1 << 0 << "btnAlteraQ4B1"
                                << "Manutenção Quadro 4B1 - UNIDADE: Loja 01";
        QTest::newRow("VI include") << Quadro::VI << 0 << "btnIncluiQ6"
                                    << "Manutenção Quadro 6 - Inclusão";
        QTest::newRow("VII include") << Quadro::VII << 0 << "btnIncluiQ7"
                                     << "Manutenção Quadro 7 - Inclusão";
        QTest::newRow("VIII include") << Quadro::VIII << 0 << "btnIncluiQ8"
                                      << "Manutenção Quadro 8 - Inclusão";
        QTest::newRow("summary") << Quadro::ResumoAreas << 1 << "btnAlteraRA"
                                 << "Manutenção Resumo de Áreas - UNIDADE: Loja 02";
        QTest::newRow("summary adjust") << Quadro::ResumoAreas << 1 << "btnAcertoRA"
                                        << "Acerto Resumode Áreas - UNIDADE: Loja 02";
    }
    void dialogCaptions()
    {
        QFETCH(Quadro, aba);
        QFETCH(int, linha);
        QFETCH(QString, botao);
        QFETCH(QString, titulo);
        Bancada b(*dm, exemplo, aba);
        // Row 0 or 1 becomes current; the alter and unit captions name that row.
        b.q().setCurrentRow(linha);
        QString visto;
        // The driver is handed to dirige before the click and only reads the caption.
        dirige([&](RowDialog* dlg) { visto = dlg->windowTitle(); });
        b.achar(qPrintable(botao))->click();
        QCOMPARE(visto, Prefixo + titulo);
    }

    // The include and alter dialogs of Quadros VI to VIII: the alter names its row.
    void memorialAlterCaption_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("coluna");
        QTest::newRow("VI") << Quadro::VI << "EQUIPAMENTO";
        QTest::newRow("VII") << Quadro::VII << "DEPENDENCIAS";
        QTest::newRow("VIII") << Quadro::VIII << "DEPENDENCIAS";
    }
    void memorialAlterCaption()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, coluna);
        Bancada b(*dm, exemplo, aba);
        b.q().setCurrentRow(1);
        const QString nome = b.q().field(coluna).toString();
        QVERIFY(!nome.isEmpty());
        QString visto;
        dirige([&](RowDialog* dlg) { visto = dlg->windowTitle(); });
        // On a non-empty grid the double-click opens the alter dialog for the current row, row 1.
        QTest::mouseDClick(focaGrade(b)->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        // The quadro number comes from the page offset: for VIII, pagina(VIII) - pagina(VI) + 6
        // gives 2 + 6 = 8 when the pages run in order.
        QCOMPARE(visto,
                 Prefixo
                     + QStringLiteral("Manutenção Quadro %1 - Alteração: ").arg(pagina(aba) - pagina(Quadro::VI) + 6)
                     + nome);
    }

    // Esc in a dialog cancels it as "Cancela" does; after typing it asks first (No is the
    // default and keeps the dialog and what was typed). Nothing is written either way.
    void escInDialog_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("consulta");
        QTest::newRow("I include, nothing typed") << Quadro::I << "btnIncluiQ1"
                                                  << "editColuna1"
                                                  << ""
                                                  << "select count(*) from QUADRO1 where ID_OBRA=:o";
        QTest::newRow("I include, a floor typed") << Quadro::I << "btnIncluiQ1"
                                                  << "editColuna1"
                                                  << "Cobertura"
                                                  << "select count(*) from QUADRO1 where ID_OBRA=:o";
        QTest::newRow("II alter, an area typed") << Quadro::II << "btnAlteraQ2"
                                                 << "editColuna20"
                                                 << "9"
                                                 << "select sum(COLUNA20) from QUADRO2 where ID_OBRA=:o";
        QTest::newRow("IV-B, nothing typed") << Quadro::IVB << "btnAlteraQ4B"
                                             << "editColunaB"
                                             << ""
                                             << "select sum(COLUNAB) from QUADRO4B where ID_OBRA=:o";
        QTest::newRow("VI include, typed") << Quadro::VI << "btnIncluiQ6"
                                           << "editEquipamento"
                                           << "Elevador"
                                           << "select count(*) from QUADRO6 where ID_OBRA=:o";
        QTest::newRow("IV-A sub-rogated, typed") << Quadro::IVA << "btnSubrogadas"
                                                 << "editSub2"
                                                 << "Apto 101"
                                                 << "select SUB2 from QUADRO4ASUBROGADAS where ID_OBRA=:o";
        QTest::newRow("IV-A sub-rogated, nothing typed") << Quadro::IVA << "btnSubrogadas"
                                                         << "editSub3"
                                                         << ""
                                                         << "select SUB3 from QUADRO4ASUBROGADAS where ID_OBRA=:o";
    }
    void escInDialog()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, botao);
        QFETCH(QString, campo);
        QFETCH(QString, digitado);
        QFETCH(QString, consulta);
        // The work's parameter, used for the query before and after the dialog.
        const QHash<QString, QVariant> obra{{QStringLiteral("O"), exemplo}};
        // Read before the workbench opens; the same query must return the same value at the end.
        const QVariant antes = le(*dm, consulta, obra);
        Bancada b(*dm, exemplo, aba);
        ScriptedMessages msgs;
        bool abertoAposNao = false;
        QString mantido;
        bool fechado = false;
        // With something typed, the first Esc is answered No and must leave the dialog and the
        // text as they were. Yes is then queued and a second Esc closes it. With nothing typed,
        // one Esc closes it with no question.
        onNextModal([&](QWidget* dlg) {
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            auto* e = ACHA(QLineEdit, dlg, qPrintable(campo));
            e->setFocus();
            e->selectAll();
            if (!digitado.isEmpty()) {
                QTest::keyClicks(e, digitado);
                const QString texto = e->text();
                // The answer is queued before the key, because the question appears during
                // keyClick.
                msgs.answer(QMessageBox::No);
                QTest::keyClick(e, Qt::Key_Escape);
                abertoAposNao = dlg->isVisible();
                // Left empty when the text changed, so the non-empty check below fails.
                mantido = e->text() == texto ? texto : QString();
                msgs.answer(QMessageBox::Yes);
            }
            QTest::keyClick(e, Qt::Key_Escape);
            fechado = !dlg->isVisible();
        });
        b.achar(qPrintable(botao))->click();
        QVERIFY(fechado);
        if (digitado.isEmpty()) {
            QVERIFY(msgs.shown().isEmpty());
        } else {
            QVERIFY(abertoAposNao);
            QVERIFY(!mantido.isEmpty());
            QCOMPARE(msgs.texts(), (QStringList{Cancelamento, Cancelamento}));
            // No is the default button, so Enter on the question keeps the dialog.
            QCOMPARE(msgs.shown()[0].defaultButton, QMessageBox::No);
            QCOMPARE(msgs.shown()[0].buttons, QMessageBox::Yes | QMessageBox::No);
        }
        QVERIFY(msgs.unexpected().isEmpty());
        // Neither the declined cancel nor the final one wrote anything: the value read is the same
        // as before.
        QCOMPARE(le(*dm, consulta, obra), antes);
        QVERIFY(b.w->isVisible());
    }

    // The dialogs keep the input aids' Enter, Down and Up between fields; Esc on a button
    // cancels too.
    void dialogKeepsFieldKeys()
    {
        Bancada b(*dm, exemplo, Quadro::I);
        QStringList caminho;
        bool fechado = false;
        dirige([&](RowDialog* dlg) {
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            QTRY_VERIFY(QApplication::focusWidget());
            caminho << QApplication::focusWidget()->objectName();
            // Return moves forward one field, Down forward again, Up back one: the expected path
            // is 1, 2, 3, 2.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            caminho << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            caminho << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            caminho << QApplication::focusWidget()->objectName();
            dlg->btnGrava->setFocus();
            // Esc on a button cancels too; nothing was typed, so no question appears.
            QTest::keyClick(dlg->btnGrava, Qt::Key_Escape);
            fechado = !dlg->isVisible();
        });
        ScriptedMessages msgs;
        b.achar("btnIncluiQ1")->click();
        QCOMPARE(caminho, (QStringList{"editColuna1", "editColuna2", "editColuna3", "editColuna2"}));
        QVERIFY(fechado);
        QVERIFY(msgs.shown().isEmpty());
    }
};

QTEST_MAIN(TestTeclado)
#include "test_teclado.moc"
