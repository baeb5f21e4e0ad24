// SIGTERM and SIGINT close the program as "&Sair" does: the open dialogs are cancelled,
// innermost first, the windows close, the data module detaches and the process ends,
// leaving the database clean.
#include "encerramento.h"
#include "testdb.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <unistd.h>

class TestEncerramento : public QObject {
    Q_OBJECT
private slots:
    void sinais_data()
    {
        QTest::addColumn<int>("sinal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    // In the process: a dialog with a question open over it when the signal comes.
    void fechaAsJanelas_data() { sinais_data(); }
    void fechaAsJanelas()
    {
        QFETCH(int, sinal);
        Encerramento encerramento;
        bool terminou = false;
        encerramento.termina = [&] { terminou = true; };
        QWidget principal;
        principal.show();
        int resultadoDialogo = -1;
        bool perguntaFechada = false;
        QTimer::singleShot(0, [&] {
            QDialog dialogo(&principal);
            QTimer::singleShot(0, [&] {
                QMessageBox pergunta(QMessageBox::Question, QStringLiteral("Confirma"), QStringLiteral("Confirma?"),
                                     QMessageBox::Yes | QMessageBox::No, &dialogo);
                QTimer::singleShot(0, [sinal] { ::kill(::getpid(), sinal); });
                pergunta.exec();
                perguntaFechada = true;
            });
            resultadoDialogo = dialogo.exec();
        });
        QTRY_VERIFY_WITH_TIMEOUT(terminou, 5000);
        QVERIFY(perguntaFechada);
        QCOMPARE(resultadoDialogo, int(QDialog::Rejected));
        QVERIFY(!principal.isVisible());
    }

    // The real program, connected to a real database, signalled.
    void terminaOPrograma_data() { sinais_data(); }
    void terminaOPrograma()
    {
        QFETCH(int, sinal);
        TestDb db(TestDb::ComExemplo);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // The program reads the INI beside its executable: run a copy in the test's folder.
        const QString exe = db.dir() + QStringLiteral("/qdx");
        QVERIFY(QFile::copy(QStringLiteral(QDX_EXE), exe));
        db.writeIni();
        QProcess qdx;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        qdx.setProcessEnvironment(env);
        qdx.setProcessChannelMode(QProcess::MergedChannels);
        qdx.start(exe, {});
        QVERIFY(qdx.waitForStarted());
        // Up and connected: the program has the database file open (looked up in /proc, so
        // as not to take the file from it while it connects).
        const auto abriuOBanco = [&] {
            const QDir fds(QStringLiteral("/proc/%1/fd").arg(qdx.processId()));
            for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
                if (fd.symLinkTarget() == QFileInfo(db.path()).canonicalFilePath())
                    return true;
            return false;
        };
        bool conectado = false;
        for (int i = 0; i < 600 && !conectado; ++i) {
            QTest::qWait(50);
            conectado = abriuOBanco();
        }
        QVERIFY(conectado);
        QCOMPARE(qdx.state(), QProcess::Running);

        QElapsedTimer relogio;
        relogio.start();
        ::kill(pid_t(qdx.processId()), sinal);
        QVERIFY2(qdx.waitForFinished(5000), "still running 5 s after the signal");
        qInfo("ended %lld ms after the signal", relogio.elapsed());
        QCOMPARE(qdx.exitStatus(), QProcess::NormalExit);
        QCOMPARE(qdx.exitCode(), 0);

        // Detached: the file opens again, and Firebird's full validation finds nothing.
        QVERIFY(db.isql(QStringLiteral("select count(*) from OBRAS;")).has_value());
        QProcess gfix;
        gfix.setProcessChannelMode(QProcess::MergedChannels);
        gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                                            QStringLiteral("SYSDBA"), db.path()});
        QVERIFY(gfix.waitForFinished(60000));
        const QByteArray relato = gfix.readAll();
        QVERIFY2(gfix.exitCode() == 0 && relato.trimmed().isEmpty(), relato.constData());
    }
};

int main(int argc, char* argv[])
{
    Encerramento::preparaSinais(); // as the program does, before any thread
    QApplication app(argc, argv);
    TestEncerramento t;
    return QTest::qExec(&t, argc, argv);
}
#include "test_encerramento.moc"
