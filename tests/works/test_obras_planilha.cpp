// The works window's "Exporta": the whole work as one workbook, its register first and then
// every table with rows in the printed set's order, each sheet as the table prints; the
// button only while the list has a work. Its "Importa": the table chosen in the window.
#include "acha.h"
#include "dadosteste.h"
#include "fb.h"
#include "importaplanilha.h"
#include "modal.h"
#include "obras.h"
#include "planilhalida.h"
#include "scriptedmessages.h"
#include "tdm.h"
#include "testdb.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Each test slot shares one connection and one temporary folder; the sample work's id is kept in
// exemplo, which initTestCase hands to conectaExemplo.
class TestObrasPlanilha : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};
    std::unique_ptr<TDM> dm;
    qint64 exemplo = 0;
    QTemporaryDir pasta;

    // Searches the way a user would: pick the code option, type the code, press the search button;
    // the tests check that the export and import buttons are hidden before this and shown after
    // it.
    static void pesquisa(TfObras& w, const QString& codigo)
    {
        acha<QRadioButton>(&w, QStringLiteral("rbCodigo"))->setChecked(true);
        acha<QLineEdit>(&w, QStringLiteral("editPesquisa"))->setText(codigo);
        acha<QPushButton>(&w, QStringLiteral("btnPesquisa"))->click();
    }

private slots:
    void initTestCase()
    {
        // Every file the tests write goes into this folder, so an invalid one would make every
        // filePath below useless.
        QVERIFY(pasta.isValid());
        conectaExemplo(db, dm, exemplo);
    }

    // Runs obraInteira twice, once with an .xlsx path and once with an .ods path.
    void obraInteira_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::newRow("xlsx") << "obra.xlsx";
        QTest::newRow("ods") << "obra.ods";
    }
    void obraInteira()
    {
        QFETCH(QString, arquivo);
        TfObras w(*dm, nullptr);
        w.show();
        QVERIFY(!acha<QToolButton>(&w, QStringLiteral("btnExporta"))->isVisible());
        pesquisa(w, QStringLiteral("IPE-01"));
        QVERIFY(acha<QToolButton>(&w, QStringLiteral("btnExporta"))->isVisible());
        const QString caminho = pasta.filePath(arquivo);
        QString sugestao;
        // Replacing the file chooser skips the dialog: it records the suggested name and answers
        // with the temporary path.
        w.escolheArquivo = [&](QWidget*, const QString& s) {
            sugestao = s;
            return caminho;
        };
        ScriptedMessages msgs;
        QVERIFY(clica(&w, QStringLiteral("actExportaObra")));
        QVERIFY(msgs.shown().isEmpty());
        // The suggestion is the same .xlsx name in the home folder in both rows, built from the
        // work's code and name; only the returned path differs.
        QCOMPARE(sugestao, QDir::home().filePath(QStringLiteral("IPE-01 - Residencial Ipê Amarelo.xlsx")));
        const QList<FolhaLida> folhas = lePlanilha(caminho);
        QStringList nomes;
        for (const FolhaLida& f : folhas)
            nomes << f.nome;
        QCOMPARE(nomes, (QStringList{"Obra", "Quadro I", "Quadro II", "Quadro III", "Quadro IV-A", "Quadro IV-B",
                                     "Quadro IV-B-1", "Quadro V", "Quadro VI", "Quadro VII", "Quadro VIII",
                                     "Resumo de Áreas"}));
        QCOMPARE(folhas[0].linhas[0].value(1).valor.toString(), QStringLiteral("IPE-01"));
        // Quadro II: two heading lines, a line per unit, the totals.
        const int unidades = le(*dm, QStringLiteral("select count(*) from QUADRO2 where ID_OBRA=:o"),
                                {{QStringLiteral("o"), exemplo}})
                                 .toInt();
        // Two heading lines plus the totals line come on top of one line per Quadro II row: 10
        // rows would give 13 lines.
        QCOMPARE(folhas[2].linhas.size(), unidades + 3);
        QCOMPARE(folhas[2].linhas.last().value(0).valor.toString(), QStringLiteral("TOTAIS"));
    }

    void importa()
    {
        // A separate work keeps the sample's Quadro II rows out of the count checked at the end.
        const qint64 obra = novaObra(*dm, QStringLiteral("IMP-O"));
        TfObras w(*dm, nullptr);
        w.show();
        QVERIFY(!acha<QToolButton>(&w, QStringLiteral("btnImportaPlanilha"))->isVisible());
        pesquisa(w, QStringLiteral("IMP-O"));
        const QString caminho = pasta.filePath(QStringLiteral("unidades.csv"));
        {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One header line and two data lines, separated by ';' with a decimal comma; the
            // preview is expected to show 2 rows, so the header is not counted as a row.
            f.write(QStringLiteral("Unidade;Área privativa\n101;50,5\n102;60\n").toUtf8());
        }
        ScriptedMessages msgs;
        // The scripted Ok answers the message box; the only text expected afterwards is the import
        // summary.
        msgs.answer(QMessageBox::Ok);
        onNextModal([&](QWidget* janela) {
            auto* j = qobject_cast<TfImportaPlanilha*>(janela);
            QVERIFY(j);
            QVERIFY(j->cbQuadro->isEnabled());
            // The table is picked by its item data, not by its displayed text.
            j->cbQuadro->setCurrentIndex(j->cbQuadro->findData(int(Quadro::II)));
            j->escolheArquivo = [&](QWidget*) { return caminho; };
            clica(j, QStringLiteral("btnLocaliza"));
            QCOMPARE(j->gridPrevia->rowCount(), 2);
            QVERIFY(j->btnImporta->isEnabled());
            j->btnImporta->click();
            // If the dialog is still open after importing, reject closes it so the modal call
            // returns and the test does not hang.
            if (j->isVisible())
                j->reject();
        });
        QVERIFY(clica(&w, QStringLiteral("btnImportaPlanilha")));
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("2 linha(s) importada(s) no Quadro II.")});
        QCOMPARE(le(*dm, QStringLiteral("select count(*) from QUADRO2 where ID_OBRA=:o"), {{QStringLiteral("o"), obra}})
                     .toInt(),
                 2);
    }
};

QTEST_MAIN(TestObrasPlanilha)
#include "test_obras_planilha.moc"
