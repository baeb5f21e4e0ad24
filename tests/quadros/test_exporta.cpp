// "Exporta" on the workbench's tabs: the tab as it shows (visible columns in the order on
// screen, their headings, the rows, the footer's totals), numbers written as numbers in
// their column's format, in .xlsx and .ods; the table as it prints; the key from a grid
// and from a field; a cancelled choice, a table without rows and a failed write. Every
// file is read back apart from the program's code.
#include "abaquadro.h"
#include "bancada.h"
#include "formats.h"
#include "pastadaobra.h"
#include "planilhalida.h"
#include "reportsource.h"
#include "scriptedmessages.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

// Finds the tab's AbaQuadro inside the workbench by the object name Registro::info gives as the
// tab's page, so the tests reach each tab's own actions and grid.
AbaQuadro* abaDe(const Bancada& b, Quadro q)
{
    return acha<AbaQuadro>(b.w.get(), Registro::info(q).pagina);
}

// The spreadsheets' code of a display format ("#,##0.00"), as the program's own formats
// read: ",0.00" groups thousands and keeps two places.
QString codigoDe(const QString& fmt)
{
    QString f = fmt;
    // A leading comma in the program's format asks for thousands grouping; it is dropped before
    // the decimal places are counted.
    const bool milhar = f.startsWith(u',');
    if (milhar)
        f.remove(0, 1);
    // Decimal places are the characters after the dot. For ",0.00", f becomes "0.00", size 4, dot
    // at 1, so casas = 4 - 1 - 1 = 2 and the result is "#,##0" + ".00" = "#,##0.00"; for "0" there
    // is no dot and the result is "0".
    const qsizetype casas = f.contains(u'.') ? f.size() - f.indexOf(u'.') - 1 : 0;
    return (milhar ? QStringLiteral("#,##0") : QStringLiteral("0")) + (casas ? u'.' + QString(casas, u'0') : QString());
}

// Back from the spreadsheets' code to the program's display format.
QString fmtDe(QString codigo)
{
    // Reverses codigoDe only for the grouping part. "#,##0.00" becomes ",0.00"; a code without
    // grouping, such as "0.000", comes back unchanged and is used as the program's format.
    return codigo.replace(QStringLiteral("#,##"), QStringLiteral(","));
}

} // namespace

// Each slot opens its own Bancada on the shared connection and writes into the shared temporary
// folder, under a file name of its own.
class TestExporta : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};
    // Filled by conectaExemplo in initTestCase; every Bancada borrows it by reference.
    std::unique_ptr<TDM> dm;
    qint64 exemplo = 0;
    // A work created with no rows, for the printed table that has nothing to export.
    qint64 vazia = 0;
    // Every exported file goes here. QTemporaryDir removes the folder and its files when the test
    // object is destroyed.
    QTemporaryDir pasta;

    // The workbench writes to `arquivo` (nothing for a cancelled choice); the suggestion is kept.
    static void escolhe(Bancada& b, const QString& arquivo, QString* sugestao = nullptr)
    {
        // Replaces the workbench's file chooser. The lambda returns the path it captured, and an
        // empty path stands for a cancelled choice. The suggested name is written through the
        // pointer, so the QString it points to must outlive the click that triggers the export.
        b.w->escolheArquivo = [arquivo, sugestao](QWidget*, const QString& s) {
            if (sugestao)
                *sugestao = s;
            return arquivo;
        };
    }

    // The file's one sheet against the grid as it shows.
    static void confereGrade(const QString& arquivo, const DataGrid* g, const QString& nome)
    {
        const QList<FolhaLida> folhas = lePlanilha(arquivo);
        QCOMPARE(folhas.size(), 1);
        const FolhaLida& f = folhas[0];
        QCOMPARE(f.nome, nome);
        const QHeaderView* h = g->view()->horizontalHeader();
        // Walks the header's visual positions and maps each to its logical column. This puts moved
        // columns in on-screen order and leaves out hidden ones, which is the order the exported
        // sheet must follow.
        QList<int> visiveis;
        for (int v = 0; v < h->count(); ++v)
            if (!g->view()->isColumnHidden(h->logicalIndex(v)))
                visiveis << h->logicalIndex(v);
        QVERIFY(!visiveis.isEmpty());
        const GridModel* m = g->model();
        // A totals row is expected only when at least one visible column has a footer. A hidden
        // column with a footer adds none.
        bool rodape = false;
        for (int c : std::as_const(visiveis))
            rodape = rodape || m->columns()[c].footer != GridColumn::NoFooter;
        QVERIFY(m->rowCount() > 0);
        // One heading row, then one row per grid row, then the totals row when there is one.
        QCOMPARE(f.linhas.size(), 1 + m->rowCount() + (rodape ? 1 : 0));
        for (qsizetype i = 0; i < visiveis.size(); ++i)
            QCOMPARE(f.linhas[0].value(i).valor.toString(), m->columns()[visiveis[i]].heading);
        for (int l = 0; l < m->rowCount(); ++l)
            for (qsizetype i = 0; i < visiveis.size(); ++i) {
                const GridColumn& col = m->columns()[visiveis[i]];
                const Lida lida = f.linhas[l + 1].value(i);
                const QString tela = g->cellText(l, col.name);
                // Numeric cells are checked twice: the format code against the column's format,
                // when the column has one, and the stored figure, formatted with the file's own
                // code turned back into a program format, against the text the grid shows.
                if (lida.valor.typeId() == QMetaType::Double) {
                    if (!col.format.isEmpty())
                        QCOMPARE(lida.formato, codigoDe(col.format));
                    // the file keeps the figure; in its format it shows as on screen
                    QCOMPARE(Fmt::format(lida.valor, fmtDe(lida.formato)), tela);
                } else {
                    // Everything that is not a double must match the screen text exactly.
                    QCOMPARE(lida.valor.toString(), tela);
                }
            }
        if (!rodape)
            return;
        // The totals are in the last row, at the same positions as the visible columns.
        const QList<Lida>& totais = f.linhas.last();
        int somas = 0;
        for (qsizetype i = 0; i < visiveis.size(); ++i) {
            const GridColumn& col = m->columns()[visiveis[i]];
            if (col.footer == GridColumn::NoFooter)
                continue;
            // A footer with no format of its own uses the column's format.
            const QString formato = col.footerFormat.isEmpty() ? col.format : col.footerFormat;
            QCOMPARE(totais.value(i).valor.typeId(), QMetaType::Double);
            QCOMPARE(totais.value(i).formato, codigoDe(formato));
            QCOMPARE(Fmt::format(totais.value(i).valor, formato), g->footerText(col.name));
            ++somas;
        }
        QVERIFY(somas > 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(pasta.isValid());
        conectaExemplo(db, dm, exemplo);
        // Stops if connecting already failed, so novaObra is not run on a database module that was
        // never set up.
        if (QTest::currentTestFailed())
            return;
        vazia = novaObra(*dm, QStringLiteral("VAZIA"));
    }

    void abaComoMostrada_data()
    {
        QTest::addColumn<Quadro>("aba");
        QTest::addColumn<QString>("arquivo");
        // Nine grid tabs, each exported as both xlsx and ods, give 18 rows. Each file is named
        // after the tab's page number and its extension, so no row overwrites another row's file.
        const Quadro grades[] = {Quadro::I,  Quadro::II,  Quadro::IVA,  Quadro::IVB,        Quadro::IVB1,
                                 Quadro::VI, Quadro::VII, Quadro::VIII, Quadro::ResumoAreas};
        for (Quadro q : grades)
            for (const char* ext : {"xlsx", "ods"})
                QTest::addRow("%s %s", qPrintable(Registro::info(q).nome), ext)
                    << q << QStringLiteral("aba-%1.%2").arg(pagina(q)).arg(QLatin1String(ext));
    }
    // Every grid tab's menu writes its grid as it shows, footer included.
    void abaComoMostrada()
    {
        QFETCH(Quadro, aba);
        QFETCH(QString, arquivo);
        Bancada b(*dm, exemplo, aba);
        const QString caminho = pasta.filePath(arquivo);
        QString sugestao;
        escolhe(b, caminho, &sugestao);
        ScriptedMessages msgs;
        QVERIFY(clica(abaDe(b, aba), QStringLiteral("actExportaAba")));
        // The suggestion is always an .xlsx path in the home directory, including on the ods rows.
        // Only the chooser's return value decides the real file and its format.
        QCOMPARE(sugestao, QDir::home().filePath(QStringLiteral("IPE-01 - %1.xlsx").arg(Registro::info(aba).nome)));
        // A successful export shows no message.
        QVERIFY(msgs.shown().isEmpty());
        confereGrade(caminho, abaDe(b, aba)->grade(), Registro::info(aba).nome);
    }

    // Columns the user moved or hid go as the grid shows them.
    void colunasComoNaTela()
    {
        Bancada b(*dm, exemplo, Quadro::II);
        DataGrid* g = abaDe(b, Quadro::II)->grade();
        QHeaderView* h = g->view()->horizontalHeader();
        int primeira = -1, oculta = -1;
        // Takes the first visible column on screen, and the next visible column that has a footer.
        // Hiding that second column checks that the totals row follows the columns that are left.
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (g->view()->isColumnHidden(c))
                continue;
            if (primeira < 0)
                primeira = c;
            else if (oculta < 0 && g->model()->columns()[c].footer != GridColumn::NoFooter)
                oculta = c;
        }
        QVERIFY(primeira >= 0 && oculta >= 0);
        // Moves the first column to the last visual position. The checks at the end expect its
        // heading in the last cell of the heading row.
        h->moveSection(h->visualIndex(primeira), h->count() - 1);
        g->view()->setColumnHidden(oculta, true);
        const QString caminho = pasta.filePath(QStringLiteral("movidas.xlsx"));
        escolhe(b, caminho);
        QVERIFY(clica(abaDe(b, Quadro::II), QStringLiteral("actExportaAba")));
        confereGrade(caminho, g, QStringLiteral("Quadro II"));
        const FolhaLida f = lePlanilha(caminho).value(0);
        QCOMPARE(f.linhas[0].last().valor.toString(), g->model()->columns()[primeira].heading);
        // The hidden column's heading must not appear anywhere in the heading row.
        for (const Lida& l : f.linhas[0])
            QVERIFY(l.valor.toString() != g->model()->columns()[oculta].heading);
    }

    // The editable tabs: Quadro III's fields, labelled, numbers as numbers; Quadro V's lines.
    void editaveis()
    {
        {
            Bancada b(*dm, exemplo, Quadro::III);
            const QString caminho = pasta.filePath(QStringLiteral("q3.ods"));
            escolhe(b, caminho);
            QVERIFY(clica(abaDe(b, Quadro::III), QStringLiteral("actExportaAba")));
            const FolhaLida f = lePlanilha(caminho).value(0);
            QCOMPARE(f.nome, QStringLiteral("Quadro III"));
            // The field tab exports as label/value pairs under a heading row. Row 1 holds the
            // Designação label and the field's current text.
            QCOMPARE(f.linhas.value(0).value(0).valor.toString(), QStringLiteral("Campo"));
            QCOMPARE(f.linhas.value(1).value(0).valor.toString(), QStringLiteral("Designação"));
            QCOMPARE(f.linhas.value(1).value(1).valor.toString(), b.achar<QLineEdit>("editDesignacao")->text());
            bool achou = false;
            for (const QList<Lida>& l : f.linhas)
                if (l.value(0).valor.toString() == u"Valor CUB") {
                    achou = true;
                    QCOMPARE(l.value(1).valor.typeId(), QMetaType::Double);
                    QCOMPARE(l.value(1).formato, QStringLiteral("#,##0.00"));
                    QCOMPARE(Fmt::format(l.value(1).valor, QStringLiteral(",0.00")),
                             b.achar<QLineEdit>("editCUB")->text());
                }
            QVERIFY(achou);
        }
        {
            Bancada b(*dm, exemplo, Quadro::V);
            const QString caminho = pasta.filePath(QStringLiteral("q5.xlsx"));
            escolhe(b, caminho);
            QVERIFY(clica(abaDe(b, Quadro::V), QStringLiteral("actExportaAba")));
            const FolhaLida f = lePlanilha(caminho).value(0);
            QStringList linhas;
            for (const QList<Lida>& l : f.linhas)
                linhas << l.value(0).valor.toString();
            // Quadro V exports one text line per row in column A, so joining the rows with
            // newlines gives back the editor's plain text.
            QCOMPARE(linhas.join(u'\n'), b.achar<QTextEdit>("reQ5")->toPlainText());
            // More than one line is required, so that a single unsplit cell cannot pass the
            // comparison above.
            QVERIFY(linhas.size() > 1);
        }
    }

    // The table as it prints: the same sheet the work's workbook holds.
    void tabelaImpressa()
    {
        Bancada b(*dm, exemplo, Quadro::II);
        const QString caminho = pasta.filePath(QStringLiteral("impressa.xlsx"));
        QString sugestao;
        escolhe(b, caminho, &sugestao);
        ScriptedMessages msgs;
        QVERIFY(clica(abaDe(b, Quadro::II), QStringLiteral("actTabelaImpressa")));
        QCOMPARE(sugestao, QDir::home().filePath(QStringLiteral("IPE-01 - Quadro II - tabela impressa.xlsx")));
        const FolhaLida f = lePlanilha(caminho).value(0);
        // Builds the expected sheet with PastaDaObra::folha from the same query and the work read
        // from the bench's works query. Its row count and its numeric totals are the reference.
        const std::optional<Intercambio::Folha> esperada = PastaDaObra::folha(dm->IBTQDX, ReportSource::obraDe(b.obras),
                                                                              Quadro::II);
        QVERIFY(esperada);
        QCOMPARE(f.nome, QStringLiteral("Quadro II"));
        QCOMPARE(f.linhas.size(), esperada->linhas.size());
        QCOMPARE(f.linhas[0].value(0).valor.toString(), QStringLiteral("Unidade"));
        QCOMPARE(f.linhas[1].value(1).valor.toString(), QStringLiteral("20"));
        QCOMPARE(f.linhas.last().value(0).valor.toString(), QStringLiteral("TOTAIS"));
        // Column 0 of the totals row holds the "TOTAIS" label, so the check starts at column 1.
        // Cells that Intercambio::numeroDe cannot read as a number are skipped.
        for (qsizetype c = 1; c < esperada->linhas.last().size(); ++c)
            if (const auto n = Intercambio::numeroDe(esperada->linhas.last()[c].valor))
                QCOMPARE(f.linhas.last().value(c).valor.toDouble(), *n);
    }

    // A table without rows has nothing to print: said, and no file.
    void tabelaImpressaSemLinhas()
    {
        Bancada b(*dm, vazia, Quadro::VI);
        const QString caminho = pasta.filePath(QStringLiteral("vazia.xlsx"));
        bool perguntou = false;
        // This chooser records whether it was asked. The message about an empty table comes first,
        // so the chooser must never be reached.
        b.w->escolheArquivo = [&](QWidget*, const QString&) {
            perguntou = true;
            return caminho;
        };
        ScriptedMessages msgs;
        // Queues the answer for the one information message, so it does not block the test.
        msgs.answer(QMessageBox::Ok);
        QVERIFY(clica(abaDe(b, Quadro::VI), QStringLiteral("actTabelaImpressa")));
        QCOMPARE(msgs.texts(),
                 QStringList{QStringLiteral("O Quadro VI desta obra não tem linhas: não há tabela a exportar.")});
        QVERIFY(!perguntou);
        // No file may be created when the table has no rows.
        QVERIFY(!QFile::exists(caminho));
    }

    // Ctrl+Shift+E, from the grid or from a field, is the tab as it shows; no standard key
    // of the fields is the same.
    void tecla()
    {
        // Runs through each QKeySequence standard key from HelpContents to Cancel. The export key
        // must not be a binding of any of them, or a field could take the key for itself. A
        // failure reports the standard key's number.
        for (int k = QKeySequence::HelpContents; k <= QKeySequence::Cancel; ++k)
            QVERIFY2(!QKeySequence::keyBindings(QKeySequence::StandardKey(k)).contains(AbaQuadro::teclaExporta()),
                     qPrintable(QString::number(k)));
        {
            Bancada b(*dm, exemplo, Quadro::I);
            // Key clicks go to the focused widget of an active window, so the test waits for
            // activation before focusing the grid.
            b.w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(b.w.get()));
            const QString caminho = pasta.filePath(QStringLiteral("tecla.ods"));
            escolhe(b, caminho);
            QTableView* v = abaDe(b, Quadro::I)->grade()->view();
            v->setFocus();
            QTest::keyClick(v, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
            confereGrade(caminho, abaDe(b, Quadro::I)->grade(), QStringLiteral("Quadro I"));
        }
        {
            Bancada b(*dm, exemplo, Quadro::III);
            b.w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(b.w.get()));
            const QString caminho = pasta.filePath(QStringLiteral("tecla-q3.xlsx"));
            escolhe(b, caminho);
            // Puts Quadro III into editing so the field takes text. The export must carry the
            // typed text even though it has not been saved (checked at 398).
            b.achar("btnAlteraQ3")->click();
            auto* e = b.achar<QLineEdit>("editDesignacao");
            e->setFocus();
            e->setText(QStringLiteral("R8-N"));
            QTest::keyClick(e, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(lePlanilha(caminho).value(0).linhas.value(1).value(1).valor.toString(), QStringLiteral("R8-N"));
            // Leaves editing without saving before the bench is destroyed.
            b.achar("btnCancelaQ3")->click();
        }
    }

    // A cancelled choice writes nothing and says nothing; a folder that is not there is said.
    void canceladoEFalha()
    {
        // One bench serves both cases; each block installs its own chooser and its own scripted
        // messages.
        Bancada b(*dm, exemplo, Quadro::I);
        {
            // An empty path is a cancelled choice: no message and no file.
            escolhe(b, QString());
            ScriptedMessages msgs;
            QVERIFY(clica(abaDe(b, Quadro::I), QStringLiteral("actExportaAba")));
            QVERIFY(msgs.shown().isEmpty());
        }
        {
            // A subfolder that does not exist makes the write fail. Ok is queued for the single
            // error message, whose text must begin with the write error and the folder.
            escolhe(b, pasta.filePath(QStringLiteral("nao/existe/q1.xlsx")));
            ScriptedMessages msgs;
            msgs.answer(QMessageBox::Ok);
            QVERIFY(clica(abaDe(b, Quadro::I), QStringLiteral("actExportaAba")));
            QCOMPARE(msgs.shown().size(), 1);
            QVERIFY2(msgs.texts()[0].startsWith(QStringLiteral("Erro ao Gravar Planilha.\na pasta")),
                     qPrintable(msgs.texts()[0]));
        }
    }
};

// QTEST_MAIN creates the application and runs the private slots in order. The moc include is
// needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestExporta)
#include "test_exporta.moc"
