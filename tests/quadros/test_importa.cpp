// "Importa" on the workbench's tabs and in the works window: a CSV the test writes, the
// columns proposed from its headings, the preview with every bad cell marked and listed,
// "&Importa" off while any is left, the rows added to the stored ones or put in their
// place, one write, and the tab read again.
#include "abaquadro.h"
#include "bancada.h"
#include "importaplanilha.h"
#include "scriptedmessages.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Semicolon-separated, with decimal commas, a heading row and two data rows. The headings are what
// the window proposes the columns from, and "80,25" is read as 80.25 (checked at 552).
const QString Pavimentos = QStringLiteral("Pavimentos;Área privativa;Quantidade\n"
                                          "Térreo;100,50;1\n"
                                          "Tipo;80,25;4\n");

int contaPavimentos(TDM& dm, qint64 obra)
{
    return le(dm, QStringLiteral("select count(*) from QUADRO1 where ID_OBRA=:o"), {{QStringLiteral("o"), obra}})
        .toInt();
}

// The import window opened next, driven by f.
void naJanela(const std::function<void(TfImportaPlanilha*)>& f)
{
    // Receives the next modal window. The lambda runs while that window's loop is active, so any
    // checks made after the click that opens it see the result.
    onNextModal([f](QWidget* w) {
        auto* j = qobject_cast<TfImportaPlanilha*>(w);
        // On a wrong window, the failure message names its class.
        QVERIFY2(j, w->metaObject()->className());
        f(j);
        // Rejecting a window still open ends its modal loop, even after a failed check, so the
        // test goes on.
        if (j->isVisible())
            j->reject();
    });
}

// The file chosen through "&Localiza...".
void escolhe(TfImportaPlanilha* j, const QString& caminho)
{
    // Stubs the file choice, then presses "&Localiza..." so the window reads the file.
    j->escolheArquivo = [caminho](QWidget*) { return caminho; };
    clica(j, QStringLiteral("btnLocaliza"));
}

int mapeada(TfImportaPlanilha* j, const char* campo)
{
    // Each field's combo is named cbCampo plus the field. Its current data is the chosen source
    // column: 0, 1, 2 for the CSV's columns, and -1 for a field left out (used at 583).
    return acha<QComboBox>(j, QStringLiteral("cbCampo") + QLatin1String(campo))->currentData().toInt();
}

} // namespace

class TestImporta : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};
    std::unique_ptr<TDM> dm;
    qint64 exemplo = 0;
    QTemporaryDir pasta;

    // Writes the text as UTF-8 and returns the path even if opening failed; a failed write then
    // shows up when the window reads the file.
    QString arquivo(const QString& nome, const QString& texto)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly))
            f.write(texto.toUtf8());
        return caminho;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(pasta.isValid());
        conectaExemplo(db, dm, exemplo);
    }

    // Only the tables rows are imported into have "Importa".
    void soNasTabelasImportaveis()
    {
        Bancada b(*dm, exemplo);
        // For every table, the tab has the import button exactly when Importacao::importaveis
        // lists that table.
        for (Quadro q : TodosQuadros) {
            auto* aba = acha<AbaQuadro>(b.w.get(), Registro::info(q).pagina);
            QCOMPARE(aba->findChild<QToolButton*>(QStringLiteral("btnImportaPlanilha")) != nullptr,
                     Importacao::importaveis().contains(q));
        }
    }

    // The proposal from the headings, the preview, the write with nothing to ask, the tab
    // read again.
    void importaNaAba()
    {
        // A new work with no floors, so no add-or-replace question is asked. The one queued Ok
        // answers only the result message.
        const qint64 obra = novaObra(*dm, QStringLiteral("IMP-1"));
        Bancada b(*dm, obra, Quadro::I);
        QCOMPARE(b.q().rowCount(), 0);
        const QString caminho = arquivo(QStringLiteral("pavimentos.csv"), Pavimentos);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        naJanela([&](TfImportaPlanilha* j) {
            QCOMPARE(j->windowTitle(), QStringLiteral("Dorvalis - QDX 12721 - Importar Planilha"));
            // Opened from a tab, the table is fixed to that tab: its combo is disabled, and
            // quadro() reports Quadro I.
            QVERIFY(!j->cbQuadro->isEnabled());
            QCOMPARE(j->quadro(), Quadro::I);
            QVERIFY(!j->btnImporta->isEnabled());
            escolhe(j, caminho);
            QVERIFY2(j->lblDescricao->text().contains(QStringLiteral("CSV")), qPrintable(j->lblDescricao->text()));
            QCOMPARE(j->cbFolha->count(), 1);
            QCOMPARE(mapeada(j, "COLUNA1"), 0);
            QCOMPARE(mapeada(j, "COLUNA2"), 1);
            QCOMPARE(mapeada(j, "QUANTIDADE"), 2);
            QCOMPARE(j->gridPrevia->rowCount(), 2);
            QCOMPARE(j->gridPrevia->verticalHeaderItem(0)->text(), QStringLiteral("2"));
            QCOMPARE(j->gridPrevia->item(0, 0)->text(), QStringLiteral("Térreo"));
            QCOMPARE(j->lstProblemas->count(), 0);
            QVERIFY(j->btnImporta->isEnabled());
            j->btnImporta->click();
            QVERIFY(!j->isVisible());
            QVERIFY(j->importou());
        });
        // Opens the import window. The lambda installed above runs inside this click.
        b.achar("btnImportaPlanilha")->click();
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("2 linha(s) importada(s) no Quadro I.")});
        QCOMPARE(contaPavimentos(*dm, obra), 2);
        QCOMPARE(b.q().rowCount(), 2); // the tab shows them
        QCOMPARE(b.q().value(1, QStringLiteral("COLUNA1")).toString(), QStringLiteral("Tipo"));
        QCOMPARE(decimalOf(b.q().value(1, QStringLiteral("COLUNA2"))),
                 *Decimal::fromPlainText(QStringLiteral("80.25")));
    }

    // A bad cell is marked in the preview and listed with its row, column and reason; while
    // any is left nothing can be imported. A column changed in its combo is read again.
    void celulaRuim()
    {
        const qint64 obra = novaObra(*dm, QStringLiteral("IMP-2"));
        Bancada b(*dm, obra, Quadro::I);
        const QString caminho = arquivo(QStringLiteral("ruim.csv"), QStringLiteral("Pavimentos;Área privativa\n"
                                                                                   "Térreo;abc\n"
                                                                                   "Tipo;80,25\n"));
        naJanela([&](TfImportaPlanilha* j) {
            escolhe(j, caminho);
            QCOMPARE(j->previa().problemas.size(), 1);
            QCOMPARE(j->lstProblemas->count(), 1);
            const QString problema = j->lstProblemas->item(0)->text();
            QVERIFY2(problema.startsWith(QStringLiteral("Linha 2, coluna B (")), qPrintable(problema));
            QVERIFY2(problema.endsWith(QStringLiteral("não é um número")), qPrintable(problema));
            int coluna2 = -1;
            // Preview columns follow the order of Importacao::campos(Quadro::I), so the area's
            // column is found by its position in that list.
            for (int c = 0; c < j->gridPrevia->columnCount(); ++c)
                if (Importacao::campos(Quadro::I).value(c).campo == u"COLUNA2")
                    coluna2 = c;
            QVERIFY(coluna2 >= 0);
            QTableWidgetItem* marcada = j->gridPrevia->item(0, coluna2);
            // The bad cell's background must differ from the good cell below it in the same
            // column.
            QVERIFY(marcada->background().color() != j->gridPrevia->item(1, coluna2)->background().color());
            QCOMPARE(marcada->toolTip(), QStringLiteral("não é um número"));
            QVERIFY(!j->btnImporta->isEnabled());
            // the area left out: no problem left
            auto* cb = acha<QComboBox>(j, QStringLiteral("cbCampoCOLUNA2"));
            // Choosing the -1 entry leaves the area out. The preview is checked again, the problem
            // disappears and "&Importa" turns on.
            cb->setCurrentIndex(cb->findData(-1));
            QCOMPARE(j->lstProblemas->count(), 0);
            QVERIFY(j->btnImporta->isEnabled());
        });
        b.achar("btnImportaPlanilha")->click();
        // The lambda never presses "&Importa" and the window is rejected, so nothing is written.
        QCOMPARE(contaPavimentos(*dm, obra), 0);
    }

    // With rows stored, the user says whether to add or replace; cancelling writes nothing.
    void acrescentaOuSubstitui_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<int>("linhas");
        // Three stored rows plus the file's two: adding gives 5, replacing gives 2, cancelling
        // leaves 3.
        QTest::newRow("Acrescentar") << int(QMessageBox::Yes) << 5;
        QTest::newRow("Substituir") << int(QMessageBox::No) << 2;
        QTest::newRow("Cancelar") << int(QMessageBox::Cancel) << 3;
    }
    void acrescentaOuSubstitui()
    {
        QFETCH(int, resposta);
        QFETCH(int, linhas);
        // The first letter of the data tag (A, S, C) gives each row a work of its own.
        const qint64 obra = novaObra(*dm, QStringLiteral("IMP-3") + QLatin1String(QTest::currentDataTag()).left(1));
        for (int i = 1; i <= 3; ++i)
            pavimento(*dm, obra, i, QStringLiteral("P%1").arg(i), 10.0, 0.0, 1.0);
        Bancada b(*dm, obra, Quadro::I);
        const QString caminho = arquivo(QStringLiteral("pavimentos.csv"), Pavimentos);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::StandardButton(resposta));
        // The result message comes only when rows are written, so its Ok is queued only for
        // Acrescentar and Substituir.
        if (resposta != QMessageBox::Cancel)
            msgs.answer(QMessageBox::Ok);
        naJanela([&](TfImportaPlanilha* j) {
            escolhe(j, caminho);
            j->btnImporta->click();
        });
        b.achar("btnImportaPlanilha")->click();
        QVERIFY(!msgs.shown().isEmpty());
        const Message& pergunta = msgs.shown()[0];
        QCOMPARE(pergunta.text, QStringLiteral("O Quadro I desta obra já tem 3 linha(s).\nAcrescentar as 2 linha(s) da "
                                               "planilha às gravadas, ou Substituir as gravadas por elas?"));
        QCOMPARE(pergunta.rotulos.value(QMessageBox::Yes), QStringLiteral("Acrescentar"));
        QCOMPARE(pergunta.rotulos.value(QMessageBox::No), QStringLiteral("Substituir"));
        // Cancel is the default button, so pressing Enter writes nothing.
        QCOMPARE(pergunta.defaultButton, QMessageBox::Cancel);
        QCOMPARE(contaPavimentos(*dm, obra), linhas);
        QCOMPARE(b.q().rowCount(), linhas);
    }

    // Units added to the stored ones are checked against them before anything is written:
    // one already in the work stops the import, and the list says which.
    void acrescentaUnidadeRepetida()
    {
        const qint64 obra = novaObra(*dm, QStringLiteral("IMP-4"));
        unidade(*dm, obra, 1, QStringLiteral("101"), 50.0, 1.0);
        Bancada b(*dm, obra, Quadro::II);
        const QString caminho = arquivo(QStringLiteral("unidades.csv"),
                                        QStringLiteral("Unidade;Área privativa\n101;50\n102;60\n"));
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        msgs.answer(QMessageBox::Ok);
        naJanela([&](TfImportaPlanilha* j) {
            escolhe(j, caminho);
            // The preview alone finds no problem. Units are checked against the stored ones only
            // when "&Importa" is pressed, after the user chooses to add.
            QCOMPARE(j->lstProblemas->count(), 0);
            j->btnImporta->click();
            // The window stays open, now listing the repeated unit and with "&Importa" off.
            QVERIFY(j->isVisible());
            QCOMPARE(j->lstProblemas->count(), 1);
            QVERIFY2(j->lstProblemas->item(0)->text().startsWith(QStringLiteral("Linha 2, coluna A (")),
                     qPrintable(j->lstProblemas->item(0)->text()));
            QVERIFY(!j->btnImporta->isEnabled());
        });
        b.achar("btnImportaPlanilha")->click();
        QCOMPARE(msgs.shown().size(), 2);
        // For units, the add-or-replace question also names the tables whose rows replacing would
        // delete.
        QVERIFY2(msgs.texts()[0].endsWith(QStringLiteral("\nSubstituir apaga também as linhas das unidades em: "
                                                         "Quadro IV-A, Quadro IV-B, Quadro IV-B-1, Resumo de Áreas.")),
                 qPrintable(msgs.texts()[0]));
        QCOMPARE(msgs.texts()[1], QStringLiteral("Há linhas da planilha que repetem as já gravadas: veja os problemas, "
                                                 "ou escolha Substituir."));
        // The work still has only its one stored unit.
        QCOMPARE(le(*dm, QStringLiteral("select count(*) from QUADRO2 where ID_OBRA=:o"), {{QStringLiteral("o"), obra}})
                     .toInt(),
                 1);
    }

    // A file that is not a spreadsheet is said, and nothing can be imported.
    void arquivoIlegivel()
    {
        Bancada b(*dm, exemplo, Quadro::VI);
        const QString caminho = pasta.filePath(QStringLiteral("estragada.xlsx"));
        {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A few header bytes followed by 64 filler bytes, so the file cannot be read as a
            // spreadsheet.
            f.write(QByteArray("PK\x03\x04", 4) + QByteArray(64, '\x7f'));
        }
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        naJanela([&](TfImportaPlanilha* j) {
            escolhe(j, caminho);
            // After a failed read the file field stays empty and nothing can be imported. The
            // error message is the one Ok answered.
            QVERIFY(j->editArquivo->text().isEmpty());
            QVERIFY(!j->btnImporta->isEnabled());
        });
        b.achar("btnImportaPlanilha")->click();
        QCOMPARE(msgs.shown().size(), 1);
        QVERIFY2(msgs.texts()[0].startsWith(QStringLiteral("Erro ao Ler a Planilha.\n")), qPrintable(msgs.texts()[0]));
    }
};

// QTEST_MAIN runs the slots. The moc include is needed for the Q_OBJECT class defined here.
QTEST_MAIN(TestImporta)
#include "test_importa.moc"
