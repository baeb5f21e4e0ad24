// The data module: the connection loop with its settings window, the company values,
// the general-transaction write; and the settings window's path rules.
#include "frmconfiguracao.h"
#include "modal.h"
#include "scriptedmessages.h"
#include "tdm.h"
#include "testdb.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

// Qt Test fixture for the data module. The shared TestDb member is checked once in initTestCase,
// while tests that change the schema or hold the file open build their own TestDb so the shared
// database stays as created.
class TestTdm : public QObject {
    Q_OBJECT
    TestDb db;

    // Reads a whole file as UTF-8 so the saved INI can be compared byte for byte; if the file
    // cannot be opened, readAll yields nothing and the result is an empty string.
    static QString readFile(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

private slots:
    // Stops the run with the TestDb error text when the shared database could not be set up, since
    // the tests that use db depend on it.
    void initTestCase() { QVERIFY2(db.ok(), qPrintable(db.error())); }

    // With a valid INI the connection loop succeeds on its first try: the settings hook is never
    // called, no message box appears, the company name is loaded and the general query is left
    // closed.
    void connectsAtOnceAndReadsCompany()
    {
        // No answers are scripted, so shown() can stay empty only if the data module raises no
        // message box at all.
        ScriptedMessages msgs;
        TDM dm(db.writeIni());
        int settingsShown = 0;
        // The hook stands in for the settings window with a counter, so the test sees whether the
        // loop would have asked the user for connection data.
        dm.mostraConfiguracao = [&] { ++settingsShown; };
        QVERIFY(dm.DataModuleCreate());
        QVERIFY(dm.IBDQDX.connected());
        QCOMPARE(settingsShown, 0);
        QVERIFY(msgs.shown().isEmpty());
        QVERIFY(!dm.empresa.empresa.trimmed().isEmpty());
        QVERIFY(!dm.qryGeral.isOpen());
    }

    // Bad INI contents: missing file, no section, a file that is no database.
    void failsThenGivesUp_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::newRow("no section") << "[Outra]\nPath=x\n";
        // QDX_TEST_SELF is a path given at build time that this row treats as a file that is not a
        // Firebird database, so opening it fails with an engine error.
        QTest::newRow("not a database") << "[Dados]\nPath=" + QString::fromLatin1(QDX_TEST_SELF) + "\n";
        // Firebird's host/port:path form with port 1 on the loopback address, so the attempt fails
        // on the network side rather than on a missing file.
        QTest::newRow("unreachable server") << "[Dados]\nPath=127.0.0.1/1:/nao/existe.fdb\n";
    }
    void failsThenGivesUp()
    {
        QFETCH(QString, ini);
        ScriptedMessages msgs;
        // Answers are taken in the order the boxes appear: Ok for the connection error, then Yes
        // to give up, which ends the loop after a single round.
        msgs.answer(QMessageBox::Ok);  // "Erro ao conectar..."
        msgs.answer(QMessageBox::Yes); // "Deseja Desistir ?"
        TDM dm(db.writeIni(ini));
        int settingsShown = 0;
        dm.mostraConfiguracao = [&] { ++settingsShown; };
        // One round only: the error box, the settings hook once, then the giving-up question,
        // after which DataModuleCreate reports failure.
        QVERIFY(!dm.DataModuleCreate());
        QCOMPARE(settingsShown, 1);
        QCOMPARE(msgs.shown().size(), 2);
        // Firebird's own text follows the sentence.
        QVERIFY(msgs.texts()[0].startsWith(
            QStringLiteral("Erro ao conectar ao banco de dados. Informe os dados de conexão\n\n")));
        // The fixed sentence with its two newlines is 65 characters, so a length above 70 means at
        // least six characters of engine text were appended.
        QVERIFY(msgs.texts()[0].size() > 70);
        QCOMPARE(msgs.texts()[1], QStringLiteral("Deseja Desistir ?"));
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Erro de Conexão"));
        QCOMPARE(msgs.shown()[1].caption, QStringLiteral("Atenção"));
        // No is the default button, so pressing Enter on the question keeps retrying instead of
        // quitting.
        QCOMPARE(msgs.shown()[1].defaultButton, QMessageBox::No);
        QVERIFY(msgs.unexpected().isEmpty());
    }

    // Another process's embedded engine holds the file: the user is told so in plain words.
    void databaseHeldByAnotherProgram()
    {
        // A private database, so the attachment held by isql does not block the shared one used by
        // the other tests.
        TestDb own;
        QVERIFY(own.ok());
        QProcess holder;
        holder.setProcessChannelMode(QProcess::MergedChannels);
        // Unbuffered, so its first result shows that it has attached.
        holder.start(QStringLiteral("stdbuf"), {QStringLiteral("-o0"), QStringLiteral("isql-fb"), QStringLiteral("-q"),
                                                QStringLiteral("-user"), QStringLiteral("SYSDBA"), own.path()});
        QVERIFY(holder.waitForStarted());
        // The select makes isql attach and print a known marker; until that marker is read the
        // file may not yet be held.
        holder.write("select 'ANEXADO' from rdb$database;\n");
        QByteArray out;
        // Keeps reading until the marker appears or 20 seconds pass with no output; the failure
        // message then shows whatever isql printed.
        while (!out.contains("ANEXADO") && holder.waitForReadyRead(20000))
            out += holder.readAll();
        QVERIFY2(out.contains("ANEXADO"), out.constData());
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        msgs.answer(QMessageBox::Yes);
        TDM dm(own.writeIni());
        // An empty hook: this test checks only the text of the first message.
        dm.mostraConfiguracao = [] {};
        QVERIFY(!dm.DataModuleCreate());
        // The holder is killed only after the connection attempt, so the file stays attached for
        // the whole of DataModuleCreate.
        holder.kill();
        holder.waitForFinished(20000);
        // value(0) returns an empty string instead of going out of range if no box was shown, so
        // the check fails cleanly.
        QVERIFY(msgs.texts().value(0).startsWith(
            QStringLiteral("Erro ao conectar ao banco de dados. Informe os dados de conexão")));
        QVERIFY2(msgs.texts().value(0).contains(QStringLiteral("aberto por outro programa")),
                 qPrintable(msgs.texts().value(0)));
    }

    // No to "Deseja Desistir ?" reads the INI again.
    void retriesWithPathFixedInIni()
    {
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        msgs.answer(QMessageBox::No);
        // The first INI has an empty Path, so the first attempt fails; the hook then rewrites the
        // INI with the valid path, No declines to give up, and the second attempt reads the new
        // file and connects.
        const QString ini = db.writeIni(QStringLiteral("[Dados]\nPath=\n"));
        TDM dm(ini);
        dm.mostraConfiguracao = [&] { db.writeIni(); };
        QVERIFY(dm.DataModuleCreate());
        // Only the two boxes of the failed round; the successful retry raises none.
        QCOMPARE(msgs.shown().size(), 2);
        QVERIFY(msgs.unexpected().isEmpty());
    }

    // The real settings window: a failed test keeps it open, a good one saves and closes.
    void settingsWindowTestsAndSaves()
    {
        // Three Ok answers, matched in order to the connection error, the failed test and the
        // success message.
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok); // connection error
        msgs.answer(QMessageBox::Ok); // test failed
        msgs.answer(QMessageBox::Ok); // test succeeded
        // The INI carries a comment line and an unrelated section, so the later byte comparison
        // shows that saving touches only the Path key.
        const QString ini = db.writeIni(
            QStringLiteral("; minha config\n[Dados]\nPath=/nao/existe.fdb\n[Outra]\nX=1\n"));
        TDM dm(ini);
        // From here on the connection loop opens the real TfrmConfiguracao for dm instead of a
        // test hook.
        TfrmConfiguracao::instala(dm);
        bool stayedOpen = false;
        bool dlgCredenciaisVisiveis = true;
        // The callback runs when the next modal window opens, so it drives the dialog from inside
        // the connection loop before DataModuleCreate returns.
        onNextModal([&](QWidget* w) {
            auto* dlg = qobject_cast<TfrmConfiguracao*>(w);
            QVERIFY(dlg);
            QVERIFY(dlg->windowTitle().endsWith(QStringLiteral(" - Configuração")));
            QVERIFY(dlg->editServidor->text().isEmpty() && dlg->editArquivo->text().isEmpty());
            dlg->btnTestar->click(); // both fields empty
            // Read right after the failed test: the window must still be shown for the user to
            // correct the fields.
            stayedOpen = dlg->isVisible();
            dlgCredenciaisVisiveis = dlg->editUsuario->isVisible();
            dlg->editArquivo->setText(db.path());
            // This test succeeds, after which the window saves the INI and closes, letting the
            // loop retry with the saved path and connect.
            dlg->btnTestar->click();
        });
        QVERIFY(dm.DataModuleCreate());
        QVERIFY(stayedOpen);
        QCOMPARE(msgs.shown().size(), 3);
        QVERIFY(
            msgs.texts()[1].startsWith(QStringLiteral("Não foi possivel estabelecer a conexão com o servidor !\n\n")));
        QCOMPARE(msgs.texts()[2], QStringLiteral("Conexão Efetuada com Sucesso !"));
        QVERIFY(!dlgCredenciaisVisiveis); // embedded: no login to refuse
        QVERIFY(msgs.unexpected().isEmpty());
        // The save keeps the comment, the other section and their order, and rewrites the key as
        // lowercase path= holding the tested file.
        QCOMPARE(readFile(ini), QStringLiteral("; minha config\n[Dados]\npath=%1\n[Outra]\nX=1\n").arg(db.path()));
    }

    // OK retries the stored path, not the edited fields, and writes nothing.
    void okRetriesStoredPath()
    {
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        msgs.answer(QMessageBox::Yes);
        const QString contents = QStringLiteral("[Dados]\nPath=/nao/existe.fdb\n");
        const QString ini = db.writeIni(contents);
        TDM dm(ini);
        TfrmConfiguracao::instala(dm);
        onNextModal([&](QWidget* w) {
            auto* dlg = qobject_cast<TfrmConfiguracao*>(w);
            dlg->editArquivo->setText(db.path());
            dlg->btnOK->click();
        });
        // The valid path typed into the file field is ignored, so the retry uses the stored
        // nonexistent path and the connection still fails.
        QVERIFY(!dm.DataModuleCreate());
        // The INI is byte-identical afterwards: pressing OK wrote nothing even though a field was
        // edited.
        QCOMPARE(readFile(ini), contents);
    }

    void company_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("message");
        // With no EMPRESA row the company values stay empty and no box is raised; dropping a
        // column makes the read fail with an error box.
        QTest::newRow("no row") << "delete from EMPRESA; commit;" << false;
        QTest::newRow("missing column") << "alter table EMPRESA drop CELULAR; commit;" << true;
    }
    void company()
    {
        QFETCH(QString, change);
        QFETCH(bool, message);
        // A private database, because the row alters the EMPRESA table.
        TestDb own;
        QVERIFY(own.ok());
        QVERIFY(own.isql(change));
        ScriptedMessages msgs;
        // An answer is scripted only when the row expects an error box.
        if (message)
            msgs.answer(QMessageBox::Ok);
        TDM dm(own.writeIni());
        QVERIFY(dm.DataModuleCreate());
        // Either way the company name is empty while DataModuleCreate still reports success.
        QVERIFY(dm.empresa.empresa.isEmpty());
        QCOMPARE(msgs.shown().size(), message ? 1 : 0);
        if (message)
            QVERIFY(msgs.texts()[0].startsWith(QStringLiteral("Ocorreu o seguinte erro:\n")));
    }

    // A failure in the second statement leaves nothing of the first one.
    void generalWriteIsOneTransaction()
    {
        // db.connect gives a connected data module, checked for null before use.
        auto dm = db.connect();
        QVERIFY(dm);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        // The insert succeeds, then the update names an absent column and throws, so escreve must
        // undo the insert as well and return false.
        const bool ok = dm->escreve(nullptr, QStringLiteral("Erro ao Gravar Dados."), [](fb::Command& c) {
            c.setSql(QStringLiteral("insert into OBRAS (CODIGO, OBRA) values (:c, :o)"));
            c.setParam(QStringLiteral("c"), QStringLiteral("TX"));
            c.setParam(QStringLiteral("o"), QStringLiteral("Transação"));
            c.execQuery();
            c.setSql(QStringLiteral("update OBRAS set NAO_EXISTE=1"));
            c.execQuery();
        });
        QVERIFY(!ok);
        // After the failure the write transaction is no longer active.
        QVERIFY(!dm->IBTQDXGeral.active());
        QCOMPARE(msgs.shown().size(), 1);
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Erro"));
        // The message is the caller's text, a newline, then the engine error, which names the bad
        // column.
        QVERIFY(msgs.texts()[0].startsWith(QStringLiteral("Erro ao Gravar Dados.\n")));
        QVERIFY(msgs.texts()[0].contains(QStringLiteral("NAO_EXISTE")));
        // Counting through qryGeral shows that the insert of the failed write did not survive.
        dm->qryGeral.setSql(QStringLiteral("select count(*) as N from OBRAS where CODIGO='TX'"));
        dm->qryGeral.open();
        QCOMPARE(dm->qryGeral.field(QStringLiteral("N")).toInt(), 0);

        QVERIFY(dm->escreve(nullptr, QStringLiteral("Erro ao Gravar Dados."), [](fb::Command& c) {
            c.setSql(QStringLiteral("insert into OBRAS (CODIGO, OBRA) values ('TX', 'ok')"));
            c.execQuery();
        }));
        // Reopening the same query sees the row committed by the good write, so the count goes
        // from 0 to 1.
        dm->qryGeral.open();
        QCOMPARE(dm->qryGeral.field(QStringLiteral("N")).toInt(), 1);
    }

    // Any exception inside a write rolls the transaction back: nothing of it is
    // committed by the next save.
    void generalWriteRollsBackOnAnyException_data()
    {
        // Row 0 throws a std::runtime_error, row 1 throws an int.
        QTest::addColumn<int>("tipo");
        QTest::newRow("standard exception") << 0;
        QTest::newRow("other exception") << 1;
    }
    void generalWriteRollsBackOnAnyException()
    {
        QFETCH(int, tipo);
        auto dm = db.connect();
        QVERIFY(dm);
        ScriptedMessages msgs;
        // Only the standard exception is shown in a box; the int yields no message.
        if (tipo == 0)
            msgs.answer(QMessageBox::Ok);
        bool propagou = false;
        // A runtime_error is handled inside escreve, which returns false; the int escapes escreve
        // and is caught here.
        try {
            const bool ok = dm->escreve(nullptr, QStringLiteral("Erro ao Gravar Dados."), [tipo](fb::Command& c) {
                c.setSql(QStringLiteral("insert into OBRAS (CODIGO, OBRA) values ('EXC', 'meio')"));
                c.execQuery();
                if (tipo == 0)
                    throw std::runtime_error("falha do programa");
                throw 42;
            });
            QVERIFY(!ok);
        } catch (int) {
            propagou = true;
        }
        QCOMPARE(propagou, tipo == 1);
        QVERIFY(!dm->IBTQDXGeral.active());
        if (tipo == 0)
            QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Erro ao Gravar Dados.\nfalha do programa")});
        // A write that changes no row; if the earlier insert were still pending in the
        // transaction, this commit would keep it and the count below would be 1 instead of 0.
        QVERIFY(dm->escreve(nullptr, QStringLiteral("Erro ao Gravar Dados."), [](fb::Command& c) {
            c.setSql(QStringLiteral("update OBRAS set OBRA=OBRA where ID=-1"));
            c.execQuery();
        }));
        dm->qryGeral.setSql(QStringLiteral("select count(*) as N from OBRAS where CODIGO='EXC'"));
        dm->qryGeral.open();
        QCOMPARE(dm->qryGeral.field(QStringLiteral("N")).toInt(), 0);
        dm->qryGeral.close();
    }

    // Reads go through a read-only read-committed transaction.
    void readTransactionIsReadOnly()
    {
        auto dm = db.connect();
        QVERIFY(dm);
        // The monitoring table describes the transaction qryGeral reads through, found by
        // CURRENT_TRANSACTION.
        dm->qryGeral.setSql(
            QStringLiteral("select MON$READ_ONLY as RO, MON$ISOLATION_MODE as ISO from MON$TRANSACTIONS "
                           "where MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
        dm->qryGeral.open();
        // 1 in MON$READ_ONLY means the transaction is read-only.
        QCOMPARE(dm->qryGeral.field(QStringLiteral("RO")).toInt(), 1);
        QCOMPARE(dm->qryGeral.field(QStringLiteral("ISO")).toInt(), 2); // read committed, record version
        dm->qryGeral.close();
        // A write run straight on IBTQDX throws fb::Error because that transaction is read-only.
        QVERIFY_THROWS_EXCEPTION(fb::Error, fb::execute(dm->IBTQDX, QStringLiteral("update OBRAS set OBRA=OBRA"), {}));
    }

    void composePath_data()
    {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("path");
        // A server name is joined to the file with a colon.
        QTest::newRow("server and drive") << "SERVIDOR"
                                          << "C:\\Dados\\QDX.FDB"
                                          << "SERVIDOR:C:\\Dados\\QDX.FDB";
        // A share whose second part reads 'Disco (C)' becomes the drive letter C: after the server
        // name.
        QTest::newRow("share with letter") << ""
                                           << "\\\\SERVIDOR\\Disco (C)\\Dados\\QDX.FDB"
                                           << "\\\\SERVIDOR\\C:\\Dados\\QDX.FDB";
        QTest::newRow("local windows path") << ""
                                            << "C:\\Sistemas\\QDX 2\\Dados\\QDX.FDB"
                                            << "C:\\Sistemas\\QDX 2\\Dados\\QDX.FDB";
        QTest::newRow("local linux path") << ""
                                          << "/home/ana/dados/QDX.FDB"
                                          << "/home/ana/dados/QDX.FDB";
        QTest::newRow("server and linux path") << "srv"
                                               << "/dados/QDX.FDB"
                                               << "srv:/dados/QDX.FDB";
        // Blanks around the file are trimmed before composing.
        QTest::newRow("blanks trimmed") << ""
                                        << "  /dados/QDX.FDB  "
                                        << "/dados/QDX.FDB";
        // Two empty fields give an empty path.
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "";
    }
    void composePath()
    {
        QFETCH(QString, servidor);
        QFETCH(QString, arquivo);
        QFETCH(QString, path);
        QCOMPARE(TfrmConfiguracao::compoePath(servidor, arquivo), path);
    }

    void networkRewrite_data()
    {
        QTest::addColumn<QString>("candidato");
        QTest::addColumn<QString>("resultado");
        // A resolved UNC host becomes its address, a colon, and the rest of the path starting at
        // the share name.
        QTest::newRow("resolved host") << "\\\\SERVIDOR\\Sistemas\\QDX.FDB"
                                       << "10.0.0.5:Sistemas\\QDX.FDB";
        // An unresolved host gives an empty address, so the result starts with a bare colon.
        QTest::newRow("unresolved host") << "\\\\DESCONHECIDO\\share\\f.fdb"
                                         << ":share\\f.fdb";
        // A path with a drive letter is returned as it is.
        QTest::newRow("drive letter unchanged") << "C:\\Dados\\QDX.FDB"
                                                << "C:\\Dados\\QDX.FDB";
        QTest::newRow("cancelled") << ""
                                   << "";
    }
    void networkRewrite()
    {
        QFETCH(QString, candidato);
        QFETCH(QString, resultado);
        // The resolver is passed in, so only SERVIDOR maps to an address and no name lookup
        // reaches the network.
        const auto resolve = [](const QString& host) {
            return host == QStringLiteral("SERVIDOR") ? QStringLiteral("10.0.0.5") : QString();
        };
        QCOMPARE(TfrmConfiguracao::reescreveCaminhoRede(candidato, resolve), resultado);
    }

    void hostToAddress()
    {
        // A real lookup: localhost gives the loopback address, and a name under the reserved
        // .invalid domain never resolves, giving an empty string.
        QCOMPARE(hostParaEndereco(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
        QCOMPARE(hostParaEndereco(QStringLiteral("nome-que-nao-existe.invalid")), QString());
    }
};

// Generates main, creating the application object the widgets need and running every private slot
// in order.
QTEST_MAIN(TestTdm)
#include "test_tdm.moc"
