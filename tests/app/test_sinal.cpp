// The program ends when the system asks it to (SIGTERM at logout, Ctrl+C in a terminal),
// although Firebird's client catches those signals for itself.
#include "testdb.h"

#include <QFile>
#include <QProcess>
#include <QtTest>
#include <csignal>

class TestSinal : public QObject {
    Q_OBJECT
private slots:
    void endsOnSignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void endsOnSignal()
    {
        QFETCH(int, signal);
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // The program reads the INI beside its executable: run a copy in the test's folder.
        const QString exe = db.dir() + QStringLiteral("/qdx");
        QVERIFY(QFile::copy(QStringLiteral(QDX_EXE), exe));
        db.writeIni();
        QProcess qdx;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        qdx.setProcessEnvironment(env);
        qdx.start(exe, {});
        QVERIFY(qdx.waitForStarted());
        // Up and connected: the database file is held by the program's engine.
        bool connected = false;
        for (int i = 0; i < 200 && !connected; ++i) {
            QTest::qWait(50);
            connected = db.isql(QStringLiteral("select 1 from rdb$database;")) == std::nullopt;
        }
        QVERIFY(connected);
        QCOMPARE(qdx.state(), QProcess::Running);
        ::kill(pid_t(qdx.processId()), signal);
        QVERIFY(qdx.waitForFinished(15000));
    }
};

QTEST_GUILESS_MAIN(TestSinal)
#include "test_sinal.moc"
