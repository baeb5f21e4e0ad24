// The script runner as a table of scripts, and the script window running the text it shows:
// files read as text in their encoding, and long scripts run with progress and Cancel.
#include "formats.h"
#include "frmscripts_execucao.h"
#include "scriptedmessages.h"
#include "scriptsql.h"
#include "tdm.h"
#include "testdb.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

class TestScripts : public QObject {
    Q_OBJECT
    TestDb db;

    // Runs one query in its own transaction and returns the first column of the first row as text,
    // or an empty string when there is no row; an fb::Error comes back as text starting with
    // "erro: " instead of being thrown, so tests can check both a count and a missing table, such
    // as S before it was created, by comparing strings.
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
    void initTestCase()
    {
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // installProcessFormats runs once, before any test builds a window.
        Fmt::installProcessFormats();
    }

    void split_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("instrucoes");
        QTest::addColumn<QList<qsizetype>>("linhas"); // where each starts
        QTest::newRow("terminator in a string and a comment")
            << "insert into T values ('a;b'); /* c; d */ insert into T values (\"x;y\");\n-- e; f\nselect 1 from X"
            << QStringList{"insert into T values ('a;b')", "/* c; d */ insert into T values (\"x;y\")",
                           "-- e; f\nselect 1 from X"}
            << QList<qsizetype>{1, 1, 2};
        // The doubled quote stands for one quote inside the string, so the ; after it is still
        // inside the literal.
        QTest::newRow("doubled quote") << "select 'it''s;' from R;" << QStringList{"select 'it''s;' from R"}
                                       << QList<qsizetype>{1};
        // After SET TERM ^ the terminator is ^, so the ; inside the procedure body does not split;
        // SET TERM ; ^ turns ; back on for commit, and each SET TERM is reported without its own
        // terminator.
        QTest::newRow("set term with a block")
            << "SET TERM ^ ;\ncreate procedure P as begin\n  insert into T values (1);\nend^\nSET TERM ; ^\ncommit;"
            << QStringList{"SET TERM ^", "create procedure P as begin\n  insert into T values (1);\nend", "SET TERM ;",
                           "commit"}
            << QList<qsizetype>{1, 2, 5, 6};
        // Empty statements and pieces holding only comments give no statement at all.
        QTest::newRow("blank statements and comments only")
            << " ; /* x */ ;\n-- y" << QStringList{} << QList<qsizetype>{};
        // The new terminator comes from the command, not from a comment in front of it.
        QTest::newRow("set term after a comment")
            << "/* the procedures; version 2 -> 3 */\nset term ^ ;\ncreate procedure P as begin end^\nset term ; ^"
            << QStringList{"/* the procedures; version 2 -> 3 */\nset term ^", "create procedure P as begin end",
                           "set term ;"}
            << QList<qsizetype>{1, 3, 4};
        QTest::newRow("blank lines before a statement")
            << "select 1 from R;\n\n\n  select 2 from R;\n\n"
            << QStringList{"select 1 from R", "select 2 from R"} << QList<qsizetype>{1, 4};
    }
    void split()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, instrucoes);
        QFETCH(QList<qsizetype>, linhas);
        QStringList got;
        QList<qsizetype> gotLinhas;
        fb::DivisorScript divisor(script);
        // proxima fills the one InstrucaoScript declared in the loop and returns false once no
        // statement is left.
        for (fb::InstrucaoScript i; divisor.proxima(i);) {
            got << i.texto;
            gotLinhas << i.linha;
        }
        QCOMPARE(got, instrucoes);
        QCOMPARE(gotLinhas, linhas);
    }

    // Each script runs on a fresh table; afterwards the table's rows are counted.
    void run_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("erro");   // part of the error text, "" when it runs
        QTest::addColumn<QString>("linhas"); // count of rows in S afterwards, or the error of that query
        QTest::newRow("create then insert")
            << "create table S (A varchar(10));\ninsert into S values ('x;y');\ninsert into S values ('z');"
            << ""
            << "2";
        // The block inserts n = 0, 1 and 2 before the loop ends, giving 3 rows; its inner ; are
        // not terminators under ^.
        QTest::newRow("set term with a block")
            << "create table S (A integer);\nSET TERM ^ ;\nexecute block as declare n integer = 0; begin\n"
               "  while (n < 3) do begin insert into S values (:n); n = n + 1; end\nend^\nSET TERM ; ^\n"
            << ""
            << "3";
        QTest::newRow("commit then failure")
            << "create table S (A integer);\ninsert into S values (1);\ncommit;\ninsert into S values (2);\n"
               "insert into NAO_EXISTE values (3);\ninsert into S values (4);"
            << "NAO_EXISTE"
            << "1";
        // Refused commands stop the whole script before anything runs, so S is never created; the
        // doubled blank in "drop  database" is still caught.
        QTest::newRow("drop database refused") << "create table S (A integer);\ndrop  database;"
                                               << "DROP DATABASE"
                                               << "erro";
        QTest::newRow("create database refused") << "create table S (A integer);\nCREATE DATABASE '/tmp/x.fdb';"
                                                 << "CREATE DATABASE"
                                                 << "erro";
        QTest::newRow("connect refused") << "create table S (A integer);\nconnect '/tmp/outro.fdb';"
                                         << "CONNECT"
                                         << "erro";
        // A string left open is reported on the line where it starts.
        QTest::newRow("ends inside a string") << "create table S (A varchar(5));\ninsert into S values ('aberto);"
                                              << "texto aberto na linha 2"
                                              << "erro";
        QTest::newRow("ends inside a comment") << "create table S (A integer);\n/* sem fim;"
                                               << "comentário aberto na linha 2"
                                               << "erro";
        // Read up to the NUL, the update would change every row.
        QTest::newRow("NUL refused") << QStringLiteral("create table S (A integer);\ninsert into S values (1);\n"
                                                       "update S set A = 2 where 1 = 1\0 and 1 = 0;")
                                     << "caractere nulo (U+0000) na linha 3"
                                     << "erro";
    }
    void run()
    {
        QFETCH(QString, script);
        QFETCH(QString, erro);
        QFETCH(QString, linhas);
        fb::Database conn;
        conn.databaseName = db.path();
        conn.connect();
        try { // the table of the previous row
            // Runs and commits in its own transaction so S is gone before tr starts; on the first
            // row S does not exist yet and the drop's error is ignored.
            fb::Transaction limpa(conn);
            fb::execute(limpa, QStringLiteral("drop table S"), {});
            limpa.commit();
        } catch (const fb::Error&) {}
        fb::Transaction tr(conn);
        fb::ScriptSql runner(tr);
        QStringList analisadas;
        // Records each statement passed to aoAnalisar, so refused rows can show that not one
        // reached it.
        runner.aoAnalisar = [&](const QString& s) { analisadas << s; };
        try {
            runner.executa(script);
            tr.commit();
            QVERIFY2(erro.isEmpty(), "the script ran");
        } catch (const fb::Error& e) {
            // Rolling back undoes only what the script had not committed itself, which is what the
            // count below checks.
            tr.rollback();
            // The expected text is matched as a case-insensitive part of the message, not the
            // whole of it.
            QVERIFY2(!erro.isEmpty() && e.text().contains(erro, Qt::CaseInsensitive), qPrintable(e.text()));
            if (linhas == u"erro")
                QVERIFY(analisadas.isEmpty()); // refused: nothing ran
        }
        // Read after commit or rollback through a fresh transaction; a missing S turns into the
        // "erro" text that refused rows expect.
        const QString n = val(conn, QStringLiteral("select count(*) from S"));
        if (linhas == u"erro")
            QVERIFY2(n.startsWith(u"erro"), qPrintable(n));
        else
            QCOMPARE(n, linhas);
    }

    // Any statement text reaches Firebird whole: one with a NUL is refused, not cut short.
    void executeRefusesNul()
    {
        fb::Database conn;
        conn.databaseName = db.path();
        conn.connect();
        fb::Transaction tr(conn);
        try {
            const fb::Result r = fb::execute(
                tr, QStringLiteral("select count(*) from RDB$DATABASE where 1 = 1\0 and 1 = 0"), {});
            // Reached only if the statement ran; the count it got is shown in the failure.
            QFAIL(qPrintable(QStringLiteral("ran, counting %1").arg(r.rows.value(0).value(0).toString())));
        } catch (const fb::Error& e) {
            // The NUL sits after the 45 characters of "select count(*) from RDB$DATABASE where 1 =
            // 1", so its position, counted from 1, is 46.
            QCOMPARE(e.text(), QStringLiteral(
                                   "A instrução contém um caractere nulo (U+0000) na posição 46 e não foi executada."));
        }
    }

    // The window reads a file as text in its encoding and runs it; a file that is not text
    // is refused when loading and leaves nothing to run.
    void windowLoads_data()
    {
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<QString>("codificacao"); // "" when refused
        QTest::addColumn<QString>("mensagem");    // of the refusal
        // Characters outside ASCII make a wrong decoding visible in both the memo and the stored
        // value; € exists in Windows-1252 but not in Latin-1.
        const QString script = QStringLiteral(
            "create table S (A varchar(20));\ninsert into S values ('Ipê ação €');\n");
        QTest::newRow("UTF-8") << script.toUtf8() << "UTF-8"
                               << "";
        // The memo is compared below with the script alone, so the byte order mark must not reach
        // the text.
        QTest::newRow("UTF-8 with a BOM") << "\xEF\xBB\xBF" + script.toUtf8() << "UTF-8 com BOM"
                                          << "";
        const auto ansi = [](const QString& s) -> QByteArray { return QStringEncoder("windows-1252").encode(s); };
        QTest::newRow("Windows-1252") << ansi(script) << "Windows-1252"
                                      << "";
        // The memo is still compared with \n-only text, so CRLF line ends must come back as plain
        // line breaks.
        QTest::newRow("Windows-1252, CRLF")
            << ansi(QString(script).replace(QStringLiteral("\n"), QStringLiteral("\r\n"))) << "Windows-1252"
            << "";
        // The explicit size keeps the NUL and the bytes after it, which the constructor from a
        // plain C string would drop at the first NUL.
        QTest::newRow("NUL byte") << QByteArray("create table S (A varchar(20));\ninsert into S values ('x');\n"
                                                "update S set A = 'y' where 1 = 1\0 and 1 = 0;\n",
                                                101)
                                  << ""
                                  << "contém um byte nulo na linha 3";
        // The literal is split because a \x escape takes every hex digit after it, and E and F are
        // hex digits.
        QTest::newRow("binary") << QByteArray("\x7F"
                                              "ELF\x02\x01\x01\x03\x04 create table S (A integer);")
                                << ""
                                << "contém o caractere de controle U+007F na linha 1";
        QTest::newRow("escape in the text") << QByteArray("create table S (A integer);\n\n-- \x1B[1m\n") << ""
                                            << "contém o caractere de controle U+001B na linha 3";
        // Split for the same reason: c is a hex digit.
        QTest::newRow("UTF-16") << QByteArray("\xFF\xFE"
                                              "c\0r\0")
                                << ""
                                << "está em UTF-16";
    }
    void windowLoads()
    {
        QFETCH(QByteArray, arquivo);
        QFETCH(QString, codificacao);
        QFETCH(QString, mensagem);
        // Each row has its own database and folder, so S from one row never meets the next.
        TestDb own;
        QVERIFY(own.ok());
        auto dm = own.connect();
        const QString nome = QDir(own.dir()).filePath(QStringLiteral("atualiza.sql"));
        {
            // The inner scope closes the file, flushing the bytes to disk before the window reads
            // it.
            QFile f(nome);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(arquivo);
        }
        TfrmScripts_Execucao w(*dm);
        // btnLocaliza takes its path from OpenDialog1, here a lambda returning the file just
        // written.
        w.OpenDialog1 = [&] { return nome; };
        ScriptedMessages msgs;
        if (codificacao.isEmpty()) {
            msgs.answer(QMessageBox::Ok);
            w.btnLocaliza->click();
            QCOMPARE(msgs.shown().size(), 1);
            QCOMPARE(msgs.shown()[0].caption, QStringLiteral("ALERTA"));
            QVERIFY2(msgs.shown()[0].text.contains(mensagem), qPrintable(msgs.shown()[0].text));
            QVERIFY(msgs.shown()[0].text.endsWith(QStringLiteral("O script não foi carregado.")));
            // A refused file leaves the memo, the name and the encoding label all empty.
            QVERIFY(w.memoScript->toPlainText().isEmpty());
            QVERIFY(w.editScript->text().isEmpty());
            QVERIFY(w.lblCodificacao->text().isEmpty());
            // With nothing loaded, running asks for the file name in a second box, and S is never
            // created.
            msgs.answer(QMessageBox::Ok);
            w.btnExportar->click(); // nothing to run
            QCOMPARE(msgs.texts().value(1), QStringLiteral("Informe o Nome do Arquivo de Script."));
            QVERIFY(val(dm->IBDQDX, QStringLiteral("select count(*) from S")).startsWith(u"erro"));
        } else {
            w.btnLocaliza->click();
            // The label names the encoding found, such as "UTF-8 com BOM" for the row with the
            // byte order mark.
            QCOMPARE(w.lblCodificacao->text(), QStringLiteral("Codificação: ") + codificacao);
            QCOMPARE(w.memoScript->toPlainText(),
                     QStringLiteral("create table S (A varchar(20));\ninsert into S values ('Ipê ação €');\n"));
            // The excerpt label stays hidden because the whole short file is shown.
            QVERIFY(w.lblTrecho->isHidden());
            msgs.answer(QMessageBox::Yes);
            w.btnExportar->click();
            QVERIFY2(w.memoResultado->toPlainText().endsWith(QStringLiteral("** Script Executado com sucesso. **")),
                     qPrintable(w.memoResultado->toPlainText()));
            // Reading the value back checks the decoding end to end, not only what the memo shows.
            QCOMPARE(val(dm->IBDQDX, QStringLiteral("select A from S")), QStringLiteral("Ipê ação €"));
        }
        QVERIFY(msgs.unexpected().isEmpty());
    }

    // A long script runs in slices: the window handles its events, shows the statements done
    // out of the total, and shows only the start of the file. Cancelar rolls back what the
    // script had not committed, and says what it had.
    void bigScript_data()
    {
        QTest::addColumn<int>("cancelaEm"); // statements done when Cancelar is clicked; 0: never
        QTest::newRow("to the end") << 0;
        QTest::newRow("cancelled midway") << 50'000;
    }
    void bigScript()
    {
        QFETCH(int, cancelaEm);
        // The file holds the create line and n - 1 inserts, n lines and n statements in all, so
        // the texts read 100.000 and a full run leaves 99.999 rows in S.
        constexpr int n = 100'000;
        TestDb own;
        QVERIFY(own.ok());
        auto dm = own.connect();
        const QString nome = QDir(own.dir()).filePath(QStringLiteral("grande.sql"));
        QByteArray texto = "create table S (A integer, B varchar(10));\n";
        for (int i = 1; i < n; ++i)
            texto += QStringLiteral("insert into S (A, B) values (%1, 'Ipê');\n").arg(i).toUtf8();
        {
            QFile f(nome);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(texto);
        }
        TfrmScripts_Execucao w(*dm);
        w.OpenDialog1 = [&] { return nome; };
        w.btnLocaliza->click();
        // The file is longer than MostraAte, so only a leading excerpt is shown, ending at a line
        // break, and the excerpt label gives the file's line count.
        QVERIFY(texto.size() > TfrmScripts_Execucao::MostraAte);
        QVERIFY(!w.lblTrecho->isHidden());
        QVERIFY2(w.lblTrecho->text().contains(QStringLiteral("de 100.000 linhas")), qPrintable(w.lblTrecho->text()));
        const QString mostrado = w.memoScript->toPlainText();
        QVERIFY(mostrado.size() <= TfrmScripts_Execucao::MostraAte && mostrado.endsWith(u'\n'));
        QVERIFY(QString::fromUtf8(texto).startsWith(mostrado));

        // A timer of the test ticks while the script runs, and sees the window running.
        QList<int> andamento;
        int tiques = 0;
        bool bloqueada = true;
        QTimer relogio;
        relogio.setInterval(10);
        // The click below returns only when the run ends, so this timer fires only if the window
        // handles events meanwhile; tiques counts those ticks, and bloqueada stays true only if at
        // every tick the other buttons were disabled and Cancelar shown and enabled.
        connect(&relogio, &QTimer::timeout, this, [&] {
            ++tiques;
            bloqueada = bloqueada && !w.btnExportar->isEnabled() && !w.btnSair->isEnabled()
                        && !w.btnLocaliza->isEnabled() && w.btnCancelar->isVisible() && w.btnCancelar->isEnabled();
            // Progress is recorded only once the bar's maximum is n, that is once it is set up for
            // this run.
            if (w.pbExecucao->maximum() == n)
                andamento << w.pbExecucao->value();
            // Cancelar is clicked from inside the run, on the first tick at or past cancelaEm
            // statements.
            if (cancelaEm && w.pbExecucao->maximum() == n && w.pbExecucao->value() >= cancelaEm)
                w.btnCancelar->click();
        });
        w.show();
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        relogio.start();
        w.btnExportar->click();
        relogio.stop();
        QVERIFY2(tiques > 10, qPrintable(QString::number(tiques)));
        QVERIFY(bloqueada);
        QVERIFY2(andamento.size() > 3, qPrintable(QString::number(andamento.size())));
        // Progress never goes back and did grow during the run.
        QVERIFY(std::is_sorted(andamento.cbegin(), andamento.cend()) && andamento.first() < andamento.last());
        QVERIFY(w.btnExportar->isEnabled() && w.btnSair->isEnabled() && w.btnLocaliza->isEnabled());
        QVERIFY(w.btnCancelar->isHidden() && w.pbExecucao->isHidden());
        // The log keeps at most LinhasRegistro lines however many statements ran.
        QVERIFY(w.memoResultado->blockCount() <= TfrmScripts_Execucao::LinhasRegistro);
        const QStringList log = w.memoResultado->toPlainText().split(u'\n');
        if (!cancelaEm) {
            QCOMPARE(log.mid(log.size() - 2),
                     (QStringList{"(100.000 instruções executadas; o registro mostra as últimas.)",
                                  "** Script Executado com sucesso. **"}));
            // The last insert has A = 99999, since the loop stops before n.
            QCOMPARE(log[log.size() - 3], QStringLiteral("Executando: insert into S (A, B) values (99999, 'Ipê')"));
            QCOMPARE(val(dm->IBDQDX, QStringLiteral("select count(*) from S")), QString::number(n - 1));
        } else {
            // The count done is left open as any run of digits and dots, since the ticks are
            // coarse.
            QVERIFY2(QRegularExpression(
                         QStringLiteral("^\\*\\* Execução cancelada após [\\d.]+ de 100.000 instruções\\. \\*\\*$"))
                         .match(log.value(log.size() - 2))
                         .hasMatch(),
                     qPrintable(log.value(log.size() - 2)));
            // The table was created under AUTODDL, committed at once: it stays, empty.
            QCOMPARE(log.last(),
                     QStringLiteral("As instruções até a linha 1 foram confirmadas pelo script (COMMIT, ou DDL "
                                    "com AUTODDL ligado) e permanecem no banco; as seguintes foram desfeitas."));
            // Only the committed create survives; every insert was rolled back.
            QCOMPARE(val(dm->IBDQDX, QStringLiteral("select count(*) from S")), QStringLiteral("0"));
        }
        // The general transaction is closed after both a full run and a cancel.
        QVERIFY(!dm->IBTQDXGeral.active());
        QVERIFY(msgs.unexpected().isEmpty());
    }

    // The window runs the text it shows, not the file again; the log lists the statements.
    void windowRunsLoadedText()
    {
        TestDb own;
        QVERIFY(own.ok());
        auto dm = own.connect();
        const QString arquivo = QDir(own.dir()).filePath(QStringLiteral("atualiza.sql"));
        // Truncate lets a shorter text replace the file whole.
        const auto grava = [&](const QByteArray& texto) {
            QFile f(arquivo);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(texto);
        };
        grava("create table S (A integer);\ninsert into S values (1);\n");
        TfrmScripts_Execucao w(*dm);
        w.OpenDialog1 = [&] { return arquivo; };
        w.btnLocaliza->click();
        QCOMPARE(w.editScript->text(), arquivo);
        QCOMPARE(w.memoScript->toPlainText(),
                 QStringLiteral("create table S (A integer);\ninsert into S values (1);\n"));
        // If the window read the file again it would drop OBRAS; the count from OBRAS below still
        // working shows it ran the loaded text.
        grava("drop table OBRAS;\n"); // changed on disk after loading

        ScriptedMessages msgs;
        // No leaves the log empty: nothing ran.
        msgs.answer(QMessageBox::No);
        w.btnExportar->click();
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("ALERTA"));
        QCOMPARE(msgs.shown()[0].text, QStringLiteral("Confirma Execução do Script?\nEsta Operação é IRREVERSÍVEL."));
        QCOMPARE(msgs.shown()[0].defaultButton, QMessageBox::No);
        QVERIFY(w.memoResultado->toPlainText().isEmpty());

        msgs.answer(QMessageBox::Yes);
        w.btnExportar->click();
        // Each statement is logged without its terminator, then the success line.
        QCOMPARE(w.memoResultado->toPlainText(),
                 QStringLiteral("Executando: create table S (A integer)\nExecutando: insert into S values (1)\n"
                                "** Script Executado com sucesso. **"));
        QCOMPARE(val(dm->IBDQDX, QStringLiteral("select count(*) from S")), QStringLiteral("1"));
        QCOMPARE(val(dm->IBDQDX, QStringLiteral("select count(*) from OBRAS")), QStringLiteral("0"));
        // A normal log is not bold; the failed run below switches the log to bold red.
        QVERIFY(!w.memoResultado->font().bold());

        // A second run fails on the existing table: only the error lines, in red and bold.
        msgs.answer(QMessageBox::Yes);
        w.btnExportar->click();
        const QStringList log = w.memoResultado->toPlainText().split(u'\n');
        QVERIFY(log.size() >= 4);
        QCOMPARE(log[0], QStringLiteral("Ocorreu o seguinte erro: "));
        QVERIFY2(log.mid(1).join(u' ').contains(QStringLiteral("Table S already exists")), qPrintable(log.join(u'\n')));
        QCOMPARE(log.mid(log.size() - 2), (QStringList{QString(), QStringLiteral("Execução do Script ABORTADA !!")}));
        QVERIFY(log.contains(QStringLiteral("Na instrução da linha 1.")));
        QVERIFY(w.memoResultado->font().bold());
        QCOMPARE(w.memoResultado->palette().color(QPalette::Text), QColor(Qt::red));
        QVERIFY(!dm->IBTQDXGeral.active());

        // What the script committed before failing stays, and the log says up to where.
        grava("insert into S values (2);\ncommit;\ninsert into S values (3);\n\ninsert into NAO_EXISTE values (4);\n");
        // Loading again is needed since the window runs only the text it shows.
        w.btnLocaliza->click();
        msgs.answer(QMessageBox::Yes);
        w.btnExportar->click();
        const QStringList depois = w.memoResultado->toPlainText().split(u'\n');
        QCOMPARE(depois.mid(depois.size() - 4),
                 (QStringList{"Na instrução da linha 5.",
                              "As instruções até a linha 2 foram confirmadas pelo script (COMMIT, ou DDL com AUTODDL "
                              "ligado) e permanecem no banco; as seguintes foram desfeitas.",
                              QString(), "Execução do Script ABORTADA !!"}));
        QCOMPARE(val(dm->IBDQDX, QStringLiteral("select list(A) from S")), QStringLiteral("1,2"));
        QVERIFY(msgs.unexpected().isEmpty());
    }

    void windowRefusesUpperCaseExtension()
    {
        auto dm = db.connect();
        TfrmScripts_Execucao w(*dm);
        // Only the case of the extension differs from the accepted atualiza.sql; the upper-case
        // name gets the same message as no name at all.
        w.OpenDialog1 = [] { return QStringLiteral("/tmp/ATUALIZA.SQL"); };
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        w.btnLocaliza->click();
        QCOMPARE(msgs.texts(), QStringList{"Informe o Nome do Arquivo de Script."});
        QCOMPARE(w.focusWidget(), static_cast<QWidget*>(w.editScript));
        QVERIFY(w.memoScript->toPlainText().isEmpty());
        msgs.answer(QMessageBox::Ok);
        w.btnExportar->click();
        // Running afterwards shows exactly one more box.
        QCOMPARE(msgs.texts().size(), 2);
        QVERIFY(msgs.unexpected().isEmpty());
    }
};

QTEST_MAIN(TestScripts)
#include "test_scripts.moc"
