// The Firebird layer against a real database: exact binding of each value kind,
// named parameters, blobs, errors with Firebird's text, and the read query's row cursor.
#include "fb.h"
#include "testdb.h"

#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// Every test shares the one connection made in initTestCase and opens its own transaction on it.
// The tests that write roll back, or delete what they committed, so no test sees another's rows.
class TestFb : public QObject {
    Q_OBJECT
    TestDb db;
    // Connected once, in initTestCase, to the file at db.path().
    fb::Database conn;

    // Inserts a work and returns its ID, read in the same transaction as the largest ID in OBRAS.
    // This relies on the row just inserted having the largest ID. The SQL names its parameters :c
    // and :o, while the keys are given in upper case.
    qint64 novaObra(fb::Transaction& tr, const QString& codigo, const QString& nome)
    {
        fb::execute(tr, QStringLiteral("insert into OBRAS (CODIGO, OBRA) values (:c, :o)"),
                    {{QStringLiteral("C"), codigo}, {QStringLiteral("O"), nome}});
        // An aggregate with no group by yields exactly one row, so rows[0][0] always exists.
        return fb::execute(tr, QStringLiteral("select max(ID) from OBRAS"), {}).rows[0][0].toLongLong();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(db.ok(), qPrintable(db.error()));
        conn.databaseName = db.path();
        // A failed connect throws fb::Error, as errorsCarryFirebirdText shows, so the QVERIFY
        // below only catches a connect that returns without connecting.
        conn.connect();
        QVERIFY(conn.connected());
    }

    // A decimal-2 value reaches the NUMERIC column exactly, rounded half to even at
    // the fourth decimal; a float would have changed 12.345.678,91.
    void decimalBinding_data()
    {
        // Each stored text has four decimals, so the column keeps four. Traced at the fifth
        // decimal: 0.12345 has a 5 after an even 4 and stays 0.1234; 0.12355 has a 5 after an odd
        // 5 and goes up to 0.1236; -1.00005 keeps -1.0000.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("land value") << "12345678.91"
                                    << "12345678.9100";
        QTest::newRow("half even down") << "0.12345"
                                        << "0.1234";
        QTest::newRow("half even up") << "0.12355"
                                      << "0.1236";
        QTest::newRow("negative") << "-1.00005"
                                  << "-1.0000";
        QTest::newRow("large") << "99999999999999.9999"
                               << "99999999999999.9999";
    }
    void decimalBinding()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        fb::Transaction tr(conn);
        const qint64 id = novaObra(tr, QStringLiteral("DEC"), QStringLiteral("Decimal"));
        // The texts in the data rows are valid, so dereferencing the optional from fromPlainText
        // is taken as safe here.
        fb::execute(tr, QStringLiteral("update OBRAS set VALOR_TERRENO=:v where ID=:id"),
                    {{QStringLiteral("V"), QVariant::fromValue(*Decimal::fromPlainText(typed))},
                     {QStringLiteral("ID"), id}});
        // The column is read twice: once as the client's Decimal, and once as the server's own
        // varchar rendering. Both must give the same text, so a conversion on either side cannot
        // pass unnoticed.
        const fb::Result r = fb::execute(
            tr, QStringLiteral("select VALOR_TERRENO, cast(VALOR_TERRENO as varchar(30)) from OBRAS where ID=:id"),
            {{QStringLiteral("ID"), id}});
        QCOMPARE(r.rows[0][0].value<Decimal>().toPlainText(), stored);
        QCOMPARE(r.rows[0][1].toString(), stored);
        // Rolled back so the DEC work never reaches the database.
        tr.rollback();
    }

    void kindsRoundTrip()
    {
        fb::Transaction tr(conn);
        // An accent, an apostrophe and double quotes: these would break if the value were pasted
        // into the SQL text instead of bound.
        const QString name = QStringLiteral("Edifício D'Oeste \"Ipê\"");
        const qint64 id = novaObra(tr, QStringLiteral("K1"), name);
        const QDateTime when(QDate(2008, 3, 15), QTime(10, 30, 5));
        // :o appears twice in the statement and is given once, so every occurrence of a name takes
        // the same value.
        fb::execute(tr,
                    QStringLiteral(
                        "update OBRAS set DATA_APROVACAO=:d, NUMERO_PAVIMENTOS=:n, OBRA=:o where ID=:id and OBRA=:o"),
                    {{QStringLiteral("D"), when},
                     {QStringLiteral("N"), 12},
                     {QStringLiteral("O"), name},
                     {QStringLiteral("ID"), id}});
        // The ":naoparametro" inside the SQL comment is not bound, and must not be taken as a
        // parameter. The key "d" is lower case against :d, and the parameter is used as an
        // expression under a cast.
        const fb::Result r = fb::execute(tr,
                                         QStringLiteral(
                                             "select DATA_APROVACAO, NUMERO_PAVIMENTOS, OBRA, TIPO_CALCULO, "
                                             "cast(:d as date) as DIA from OBRAS where ID=:id -- :naoparametro\n"),
                                         {{QStringLiteral("ID"), id}, {QStringLiteral("d"), QDate(2020, 2, 29)}});
        // The names are the server's own, with the alias DIA for the cast expression.
        QCOMPARE(r.columns, (QStringList{"DATA_APROVACAO", "NUMERO_PAVIMENTOS", "OBRA", "TIPO_CALCULO", "DIA"}));
        QCOMPARE(r.rows[0][0].toDateTime(), when);
        QCOMPARE(r.rows[0][1].toInt(), 12);
        QCOMPARE(r.rows[0][2].toString(), name);
        // TIPO_CALCULO was never set, so it reads back as a null QVariant.
        QVERIFY(r.rows[0][3].isNull());
        // A leap day, so a bad date conversion would show up here.
        QCOMPARE(r.rows[0][4].toDate(), QDate(2020, 2, 29));
        tr.rollback();
    }

    void blobText()
    {
        fb::Transaction tr(conn);
        const qint64 id = novaObra(tr, QStringLiteral("B1"), QStringLiteral("Blob"));
        // Carriage returns and non-ASCII characters must come back unchanged through the blob.
        QString texto = QStringLiteral("Linha 1\r\nLinha 2 — acentuação\r\n");
        texto += QString(70000, u'x'); // longer than one segment
        // The work's QUADRO5 row is updated, not inserted. The test still expects exactly one such
        // row below, although it never inserts one itself.
        fb::execute(tr, QStringLiteral("update QUADRO5 set TEXTO=:t where ID_OBRA=:id"),
                    {{QStringLiteral("T"), texto}, {QStringLiteral("ID"), id}});
        const fb::Result r = fb::execute(tr, QStringLiteral("select TEXTO from QUADRO5 where ID_OBRA=:id"),
                                         {{QStringLiteral("ID"), id}});
        QCOMPARE(r.rows.size(), 1);
        QCOMPARE(r.rows[0][0].toString(), texto);
        tr.rollback();
    }

    void errorsCarryFirebirdText()
    {
        fb::Transaction tr(conn);
        try {
            // An unknown column must fail at execute, with the column's name in the server's
            // message.
            fb::execute(tr, QStringLiteral("select NAO_EXISTE from OBRAS"), {});
            QFAIL("no error");
        } catch (const fb::Error& e) {
            QVERIFY2(e.text().contains(QStringLiteral("NAO_EXISTE")), qPrintable(e.text()));
            QVERIFY(e.code() != 0);
        }
        try {
            // :id is in the SQL but no value is given, and that is an error naming the parameter.
            fb::execute(tr, QStringLiteral("select * from OBRAS where ID=:id"), {});
            QFAIL("no error");
        } catch (const fb::Error& e) {
            QVERIFY(e.text().contains(QStringLiteral("ID")));
        }
        // A database file that does not exist. connect throws and leaves the object disconnected.
        fb::Database bad;
        bad.databaseName = db.dir() + QStringLiteral("/nao-existe.fdb");
        QVERIFY_THROWS_EXCEPTION(fb::Error, bad.connect());
        QVERIFY(!bad.connected());
    }

    // A write tells how many rows it touched: the check behind a save that must find
    // the row it loaded.
    void rowsAffected_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<qint64>("linhas");
        QTest::newRow("insert") << "insert into OBRAS (CODIGO, OBRA) values ('AF1', 'Afetadas')" << qint64(1);
        QTest::newRow("update of one") << "update OBRAS set OBRA='x' where CODIGO='AF'" << qint64(1);
        QTest::newRow("update of none") << "update OBRAS set OBRA='x' where CODIGO='AF' and OBRA='outra'" << qint64(0);
        QTest::newRow("procedure") << "execute procedure QUADRO2_31(-1)" << qint64(0);
    }
    void rowsAffected()
    {
        QFETCH(QString, sql);
        QFETCH(qint64, linhas);
        fb::Transaction tr(conn);
        fb::Command c(tr);
        // The row with CODIGO 'AF' gives both update rows exactly one candidate. "update of none"
        // then finds nothing because 'outra' differs in case from the stored 'Outra'.
        c.setSql(QStringLiteral("insert into OBRAS (CODIGO, OBRA) values ('AF', 'Outra')"));
        c.execQuery();
        c.setSql(sql);
        // The same Command is reused: rowsAffected reports only the last execQuery, not the sum
        // with the insert above.
        c.execQuery();
        QCOMPARE(c.rowsAffected(), linhas);
        tr.rollback();
    }

    // Read committed: a read transaction left open sees what another one committed.
    void readCommittedAcrossTransactions()
    {
        // Two transactions on one connection. escrita commits, and is then used again for the
        // cleanup below.
        fb::Transaction leitura(conn), escrita(conn);
        fb::Query q(leitura);
        q.setSql(QStringLiteral("select count(*) as N from OBRAS where CODIGO=:c"));
        // The key "c" is lower case, and field() is looked up below as both "n" and "N", so names
        // match regardless of case.
        q.setParam(QStringLiteral("c"), QStringLiteral("RC"));
        q.open();
        const qint64 before = q.field(QStringLiteral("n")).toLongLong();
        novaObra(escrita, QStringLiteral("RC"), QStringLiteral("Read committed"));
        escrita.commit();
        // Reopening inside the same, still active leitura transaction is what must show the row
        // committed by escrita.
        q.open();
        QCOMPARE(q.field(QStringLiteral("N")).toLongLong(), before + 1);
        QVERIFY(leitura.active());
        // The cleanup deletes the work's rows in QUADRO3, QUADRO5 and QUADRO4ASUBROGADAS first,
        // and the OBRAS row last.
        fb::execute(escrita,
                    QStringLiteral("delete from QUADRO3 where ID_OBRA in (select ID from OBRAS where CODIGO='RC')"),
                    {});
        fb::execute(escrita,
                    QStringLiteral("delete from QUADRO5 where ID_OBRA in (select ID from OBRAS where CODIGO='RC')"),
                    {});
        fb::execute(escrita,
                    QStringLiteral(
                        "delete from QUADRO4ASUBROGADAS where ID_OBRA in (select ID from OBRAS where CODIGO='RC')"),
                    {});
        fb::execute(escrita, QStringLiteral("delete from OBRAS where CODIGO='RC'"), {});
        escrita.commit();
    }

    // The embedded engine runs no garbage collector thread of its own: killed with the
    // program halfway through releasing pages, it damaged databases.
    void embeddedWithoutBackgroundCollector()
    {
        fb::Transaction tr(conn);
        // trim makes the names compare exactly with the literals below.
        const auto sistema = fb::execute(tr,
                                         QStringLiteral("select trim(MON$USER) from MON$ATTACHMENTS "
                                                        "where MON$SYSTEM_FLAG = 1"),
                                         {})
                                 .rows;
        QStringList nomes;
        for (const auto& linha : sistema)
            nomes << linha[0].toString();
        // Cache Writer being present shows the list of system attachments is not empty, so the
        // absence of Garbage Collector means something.
        QVERIFY2(nomes.contains(QStringLiteral("Cache Writer")), qPrintable(nomes.join(u',')));
        QVERIFY2(!nomes.contains(QStringLiteral("Garbage Collector")), qPrintable(nomes.join(u',')));
    }

    void queryCursor()
    {
        fb::Transaction tr(conn);
        for (int i = 1; i <= 3; ++i)
            novaObra(tr, QStringLiteral("CUR%1").arg(i), QStringLiteral("Cursor %1").arg(i));
        fb::Query q(tr);
        // Counts every afterScroll the query emits. Opening counts as one, and each successful
        // locate as another.
        QSignalSpy scrolled(&q, &fb::Query::afterScroll);
        q.setSql(QStringLiteral("select * from OBRAS where CODIGO starting with 'CUR' order by ID"));
        q.open();
        QCOMPARE(q.rowCount(), 3);
        QCOMPARE(q.currentRow(), 0);
        QCOMPARE(scrolled.count(), 1);
        // The column is named in lower case. A match moves the cursor to the third row.
        QVERIFY(q.locate(QStringLiteral("codigo"), QStringLiteral("CUR3")));
        QCOMPARE(q.field(QStringLiteral("OBRA")).toString(), QStringLiteral("Cursor 3"));
        QCOMPARE(scrolled.count(), 2);
        // A locate that finds nothing leaves the cursor where it was.
        QVERIFY(!q.locate(QStringLiteral("CODIGO"), QStringLiteral("NADA")));
        QCOMPARE(q.currentRow(), 2);
        q.next();
        QVERIFY(q.eof());
        // An unknown column throws rather than returning a null value.
        QVERIFY_THROWS_EXCEPTION(fb::Error, q.field(QStringLiteral("SEM_COLUNA")));
        q.close();
        QVERIFY(!q.isOpen());
        // After close the cursor is at -1, meaning no row.
        QCOMPARE(q.currentRow(), -1);
        tr.rollback();
    }

    // The lock folder: made private when missing; refused when others may change it,
    // when another user owns it, or when it is not a folder.
    void privateLockFolder_data()
    {
        // The state names one setup each: "ausente" creates nothing, an octal text is a folder
        // with that mode, "outro" is a folder given to another user, "arquivo" is a plain file,
        // and "link" is a symbolic link. An empty refusal means the folder is accepted.
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("missing") << "ausente"
                                 << "";
        QTest::newRow("own, private") << "0700"
                                      << "";
        // Being readable by others is accepted. The check below still expects the mode to end up
        // at 0700, so accepted folders are narrowed to private.
        QTest::newRow("own, readable by others") << "0755"
                                                 << "";
        QTest::newRow("open to others") << "0777"
                                        << "pode ser alterada por outros";
        QTest::newRow("group may write") << "0770"
                                         << "pode ser alterada por outros";
        QTest::newRow("another user's") << "outro"
                                        << "pertence a outro usuário";
        QTest::newRow("a file") << "arquivo"
                                << "não é uma pasta";
        QTest::newRow("a link to a folder") << "link"
                                            << "não é uma pasta";
    }
    void privateLockFolder()
    {
        QFETCH(QString, estado);
        QFETCH(QString, recusa);
        QTemporaryDir tmp;
        const QString pasta = tmp.filePath(QStringLiteral("travas"));
        const QByteArray p = QFile::encodeName(pasta);
        if (estado == u"0700" || estado == u"0777" || estado == u"0770" || estado == u"0755" || estado == u"outro") {
            QVERIFY(::mkdir(p.constData(), 0700) == 0);
            // The state's text is parsed as an octal mode. "outro" keeps 0700, so only its owner
            // makes it wrong.
            QVERIFY(::chmod(p.constData(), estado.startsWith(u'0') ? estado.toUInt(nullptr, 8) : 0700) == 0);
            if (estado == u"outro") {
                if (getuid() != 0)
                    QSKIP("giving the folder to another user needs root");
                // Runs only as root (uid 0), so uid and gid 65534 are always another user.
                QVERIFY(::chown(p.constData(), 65534, 65534) == 0);
            }
        } else if (estado == u"arquivo") {
            QFile f(pasta);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (estado == u"link") {
            // The link points at a real folder and must still be refused.
            QVERIFY(QDir().mkpath(tmp.filePath(QStringLiteral("alvo"))));
            QVERIFY(QFile::link(tmp.filePath(QStringLiteral("alvo")), pasta));
        }
        const QString r = fb::checkPrivateFolder(pasta);
        if (recusa.isEmpty()) {
            QVERIFY2(r.isEmpty(), qPrintable(r));
            struct stat st;
            // lstat, not stat, so a link is judged as the link and not as its target.
            QVERIFY(::lstat(p.constData(), &st) == 0);
            QCOMPARE(int(st.st_mode & 0777), 0700);
        } else {
            QVERIFY2(r.contains(recusa), qPrintable(r));
            // Every refusal names the folder it refers to.
            QVERIFY(r.contains(pasta));
        }
    }

    // A folder chosen with FIREBIRD_LOCK gets the same checks as the program's own.
    void chosenLockFolderChecked()
    {
        QTemporaryDir tmp;
        const QString pasta = tmp.filePath(QStringLiteral("aberta"));
        // The mode is set with a separate chmod because the mode given to mkdir is reduced by the
        // umask, and that would drop the write bits for others.
        QVERIFY(::mkdir(QFile::encodeName(pasta).constData(), 0700) == 0);
        QVERIFY(::chmod(QFile::encodeName(pasta).constData(), 0777) == 0);
        // The variable's previous value is saved and restored before any check. A failing QVERIFY
        // returns at once, and would otherwise leave FIREBIRD_LOCK changed. isNull tells an unset
        // variable from an empty one.
        const QByteArray antes = qgetenv("FIREBIRD_LOCK");
        qputenv("FIREBIRD_LOCK", QFile::encodeName(pasta));
        const QString r = fb::prepareEnvironment();
        if (antes.isNull())
            qunsetenv("FIREBIRD_LOCK");
        else
            qputenv("FIREBIRD_LOCK", antes);
        QVERIFY2(r.contains(QStringLiteral("pode ser alterada por outros usuários")), qPrintable(r));
        QVERIFY(r.contains(QStringLiteral("FIREBIRD_LOCK")));
    }
};

// No GUI application is needed. QSignalSpy only needs the core event loop.
QTEST_GUILESS_MAIN(TestFb)
#include "test_fb.moc"
