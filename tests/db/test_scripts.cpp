// The script runner as a table of scripts, and the script window running the text it shows.
#include "frmscripts_execucao.h"
#include "scriptedmessages.h"
#include "scriptsql.h"
#include "tdm.h"
#include "testdb.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Qt Test fixture for the script splitter, the script runner and the script window; tests that
// change objects the shared database needs use their own TestDb.
class TestScripts : public QObject {
    Q_OBJECT
    TestDb db;

    // Runs one query in its own committed transaction and returns the first cell as text, or an
    // empty string when there is no row; an engine error comes back as text beginning 'erro: ', so
    // callers can test that a table is absent without handling exceptions.
    static QString val(fb::Database& conn, const QString& sql)
    {
        fb::Transaction tr(conn);
        try {
            const fb::Result r = fb::execute(tr, sql, {});
            tr.commit();
            return r.rows.value(0).value(0).toString();
        } catch (const fb::Error& e) {
            return QStringLiteral("erro: ") + e.text();
        }
    }

private slots:
    void initTestCase() { QVERIFY2(db.ok(), qPrintable(db.error())); }

    void split_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("instrucoes");
        // A ; inside quotes or comments does not split; a comment stays at the front of the
        // statement that follows it, and the final statement needs no terminator.
        QTest::newRow("terminator in a string and a comment")
            << "insert into T values ('a;b'); /* c; d */ insert into T values (\"x;y\");\n-- e; f\nselect 1 from X"
            << QStringList{"insert into T values ('a;b')", "/* c; d */ insert into T values (\"x;y\")",
                           "-- e; f\nselect 1 from X"};
        // A doubled quote is an escaped quote, so the ; after it is still inside the literal.
        QTest::newRow("doubled quote") << "select 'it''s;' from R;" << QStringList{"select 'it''s;' from R"};
        // Each SET TERM comes back as a statement without its old terminator; while ^ is the
        // terminator, the ; inside the block does not split.
        QTest::newRow("set term with a block")
            << "SET TERM ^ ;\ncreate procedure P as begin\n  insert into T values (1);\nend^\nSET TERM ; ^\ncommit;"
            << QStringList{"SET TERM ^", "create procedure P as begin\n  insert into T values (1);\nend", "SET TERM ;",
                           "commit"};
        // Empty statements and statements made only of comments are dropped, so nothing comes
        // back.
        QTest::newRow("blank statements and comments only") << " ; /* x */ ;\n-- y" << QStringList{};
        // The new terminator comes from the command, not from a comment in front of it.
        QTest::newRow("set term after a comment")
            << "/* the procedures; version 2 -> 3 */\nset term ^ ;\ncreate procedure P as begin end^\nset term ; ^"
            << QStringList{"/* the procedures; version 2 -> 3 */\nset term ^", "create procedure P as begin end", "set term ;"};
    }
    void split()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, instrucoes);
        QStringList got;
        // Only the text of each piece is compared.
        for (const auto& i : fb::divideScript(script))
            got << i.texto;
        QCOMPARE(got, instrucoes);
    }

    // Each script runs on a fresh table; afterwards the table's rows are counted.
    void run_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("erro");       // part of the error text, "" when it runs
        QTest::addColumn<QString>("linhas");     // count of rows in S afterwards, or the error of that query
        QTest::newRow("create then insert")
            << "create table S (A varchar(10));\ninsert into S values ('x;y');\ninsert into S values ('z');" << "" << "2";
        QTest::newRow("set term with a block")
            << "create table S (A integer);\nSET TERM ^ ;\nexecute block as declare n integer = 0; begin\n"
               "  while (n < 3) do begin insert into S values (:n); n = n + 1; end\nend^\nSET TERM ; ^\n"
            << "" << "3";
        // The commit keeps row 1; the failure on NAO_EXISTE and the rollback drop row 2, and row 4
        // never runs, so the count is 1.
        QTest::newRow("commit then failure")
            << "create table S (A integer);\ninsert into S values (1);\ncommit;\ninsert into S values (2);\n"
               "insert into NAO_EXISTE values (3);\ninsert into S values (4);"
            << "NAO_EXISTE" << "1";
        // These statements are refused before anything runs, so even the create table is absent
        // and the count query fails; the two spaces show the check still matches.
        QTest::newRow("drop database refused")
            << "create table S (A integer);\ndrop  database;" << "DROP DATABASE" << "erro";
        QTest::newRow("create database refused")
            << "create table S (A integer);\nCREATE DATABASE '/tmp/x.fdb';" << "CREATE DATABASE" << "erro";
        QTest::newRow("connect refused")
            << "create table S (A integer);\nconnect '/tmp/outro.fdb';" << "CONNECT" << "erro";
        QTest::newRow("ends inside a string")
            << "create table S (A varchar(5));\ninsert into S values ('aberto);" << "texto aberto na linha 2" << "erro";
        QTest::newRow("ends inside a comment")
            << "create table S (A integer);\n/* sem fim;" << "comentário aberto na linha 2" << "erro";
    }
    void run()
    {
        QFETCH(QString, script);
        QFETCH(QString, erro);
        QFETCH(QString, linhas);
        // A plain connection of its own, apart from any data module, so each row controls its own
        // transactions.
        fb::Database conn;
        conn.databaseName = db.path();
        conn.connect();
        // Errors are ignored because S does not exist before the first row.
        try {                                  // the table of the previous row
            fb::Transaction limpa(conn);
            fb::execute(limpa, QStringLiteral("drop table S"), {});
            limpa.commit();
        } catch (const fb::Error&) {
        }
        fb::Transaction tr(conn);
        // The runner works inside tr; committing or rolling back is left to the caller.
        fb::ScriptSql runner(tr);
        QStringList analisadas;
        // Collects every statement the runner reports through aoAnalisar, so a refused script can
        // be shown to have run nothing.
        runner.aoAnalisar = [&](const QString& s) { analisadas << s; };
        try {
            runner.executa(script);
            tr.commit();
            QVERIFY2(erro.isEmpty(), "the script ran");
        } catch (const fb::Error& e) {
            tr.rollback();
            QVERIFY2(!erro.isEmpty() && e.text().contains(erro, Qt::CaseInsensitive), qPrintable(e.text()));
            if (linhas == u"erro")
                QVERIFY(analisadas.isEmpty());    // refused: nothing ran
        }
        // The count is taken in a new transaction after the commit or rollback, so it shows only
        // what was kept.
        const QString n = val(conn, QStringLiteral("select count(*) from S"));
        if (linhas == u"erro")
            QVERIFY2(n.startsWith(u"erro"), qPrintable(n));
        else
            QCOMPARE(n, linhas);
    }

    // The window runs the text it shows, not the file again; the log lists the statements.
    void windowRunsLoadedText()
    {
        // A private database, because this test creates S and the rewritten file would drop OBRAS.
        TestDb own;
        QVERIFY(own.ok());
        auto dm = own.connect();
        const QString arquivo = QDir(own.dir()).filePath(QStringLiteral("atualiza.sql"));
        // Truncates and rewrites the script file, so its contents can change after it was loaded.
        const auto grava = [&](const QByteArray& texto) {
            QFile f(arquivo);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(texto);
        };
        grava("create table S (A integer);\ninsert into S values (1);\n");
        TfrmScripts_Execucao w(*dm);
        // The file dialog is replaced by a function returning the script path.
        w.OpenDialog1 = [&] { return arquivo; };
        w.btnLocaliza->click();
        QCOMPARE(w.editScript->text(), arquivo);
        QCOMPARE(w.memoScript->toPlainText(), QStringLiteral("create table S (A integer);\ninsert into S values (1);\n"));
        grava("drop table OBRAS;\n");           // changed on disk after loading

        ScriptedMessages msgs;
        // No to the confirmation must run nothing and leave the log empty.
        msgs.answer(QMessageBox::No);
        w.btnExportar->click();
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("ALERTA"));
        QCOMPARE(msgs.shown()[0].text, QStringLiteral("Confirma Execução do Script?\nEsta Operação é IRREVERSÍVEL."));
        QCOMPARE(msgs.shown()[0].defaultButton, QMessageBox::No);
        QVERIFY(w.memoResultado->toPlainText().isEmpty());

        msgs.answer(QMessageBox::Yes);
        w.btnExportar->click();
        // Each statement is logged without its terminator behind 'Executando: ', followed by the
        // success line.
        QCOMPARE(w.memoResultado->toPlainText(),
                 QStringLiteral("Executando: create table S (A integer)\nExecutando: insert into S values (1)\n"
                                "** Script Executado com sucesso. **"));
        QCOMPARE(val(dm->IBDQDX, QStringLiteral("select count(*) from S")), QStringLiteral("1"));
        // OBRAS still exists with 0 rows, so the drop written to the file after loading was not
        // run.
        QCOMPARE(val(dm->IBDQDX, QStringLiteral("select count(*) from OBRAS")), QStringLiteral("0"));
        QVERIFY(!w.memoResultado->font().bold());

        // A second run fails on the existing table: only the error lines, in red and bold.
        msgs.answer(QMessageBox::Yes);
        w.btnExportar->click();
        // The failed run replaces the log: a header line, the engine error over one or more lines,
        // a blank line and the abort line, four lines at least.
        const QStringList log = w.memoResultado->toPlainText().split(u'\n');
        QVERIFY(log.size() >= 4);
        QCOMPARE(log[0], QStringLiteral("Ocorreu o seguinte erro: "));
        QVERIFY2(log.mid(1).join(u' ').contains(QStringLiteral("Table S already exists")), qPrintable(log.join(u'\n')));
        QCOMPARE(log.mid(log.size() - 2), (QStringList{QString(), QStringLiteral("Execução do Script ABORTADA !!")}));
        QVERIFY(w.memoResultado->font().bold());
        QCOMPARE(w.memoResultado->palette().color(QPalette::Text), QColor(Qt::red));
        // After the failure the write transaction is not left active.
        QVERIFY(!dm->IBTQDXGeral.active());
        QVERIFY(msgs.unexpected().isEmpty());
    }

    void windowRefusesUpperCaseExtension()
    {
        auto dm = db.connect();
        TfrmScripts_Execucao w(*dm);
        // A name ending in uppercase .SQL is refused like a missing name.
        w.OpenDialog1 = [] { return QStringLiteral("/tmp/ATUALIZA.SQL"); };
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        w.btnLocaliza->click();
        QCOMPARE(msgs.texts(), QStringList{"Informe o Nome do Arquivo de Script."});
        // Focus goes back to the name field, and nothing is loaded into the text.
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.editScript));
        QVERIFY(w.memoScript->toPlainText().isEmpty());
        msgs.answer(QMessageBox::Ok);
        // With no script loaded, running raises a second box instead of the confirmation.
        w.btnExportar->click();
        QCOMPARE(msgs.texts().size(), 2);
        QVERIFY(msgs.unexpected().isEmpty());
    }
};

// Generates main, creating the application object the window needs and running every private slot
// in order.
QTEST_MAIN(TestScripts)
#include "test_scripts.moc"
