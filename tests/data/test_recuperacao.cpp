// A database that a killed program had attached: validated before it is attached again,
// mended (after a copy of the file as it was) when the engine left damage, the user told.
#include "diario.h"
#include "diarioteste.h"
#include "fb.h"
#include "scriptedmessages.h"
#include "tdm.h"
#include "testdb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <unistd.h>

namespace {

// The journal as a program killed while attached to caminho leaves it.
void morreuAberto(const QString& caminho)
{
    acrescentaAoDiario(Diario(QStringLiteral("abertos")).arquivo(),
                       {{pidMorto(), fb::Database::caminhoDiario(caminho)}});
}

QByteArray hash(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// isql-fb on a database, with the lock files of a folder of its own (it may be killed),
// the engine configured as the program's (no garbage collector thread: the configuration
// files beside the lock folder).
QProcess* isql(const QString& banco, const QString& sql, const QString& travas)
{
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD_LOCK"), travas);
    env.insert(QStringLiteral("FIREBIRD"), QFileInfo(travas).absolutePath() + QStringLiteral("/conf"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QStringLiteral("isql-fb"),
             {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), banco});
    p->waitForStarted();
    p->write(sql.toUtf8());
    p->waitForBytesWritten(); // no event loop runs while the caller sleeps
    p->closeWriteChannel();
    return p;
}

} // namespace

class TestRecuperacao : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};

    QVariant valor(const QString& banco, const QString& sql)
    {
        fb::Database d;
        d.databaseName = banco;
        d.connect();
        fb::Transaction tr(d, fb::Transaction::ReadOnly);
        const QVariant v = fb::execute(tr, sql, {}).rows.value(0).value(0);
        tr.commit();
        return v;
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(Diario(QStringLiteral("abertos")).arquivo());
        QVERIFY2(db.ok(), qPrintable(db.error()));
    }

    // An embedded attachment is in the journal while it lasts.
    void attachmentInJournal()
    {
        {
            auto dm = db.connect();
            QVERIFY(dm);
            QFile f(Diario(QStringLiteral("abertos")).arquivo());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray::number(::getpid()) + '\t'
                                      + QFile::encodeName(fb::Database::caminhoDiario(db.path())) + '\n');
        }
        QVERIFY(!QFile::exists(Diario(QStringLiteral("abertos")).arquivo()));
    }

    // Left by a killed program, a sound database is validated and opened without a word.
    void soundDatabaseOpensSilently()
    {
        morreuAberto(db.path());
        ScriptedMessages msgs;
        auto dm = db.connect();
        QVERIFY(dm);
        QVERIFY(msgs.shown().isEmpty());
        QVERIFY(fb::Database::interrompidos(db.path()).isEmpty());
        QCOMPARE(QDir(db.dir()).entryList({QStringLiteral("*danificado*")}), QStringList());
    }

    // Quadro IV-A's calculation killed right after Quadro II's leaves pages of QUADRO2
    // naming pages of QUADRO4A: the next start mends them and keeps the damaged file.
    void damagedDatabaseMended()
    {
        QTemporaryDir pasta;
        const QString travas = pasta.filePath(QStringLiteral("travas"));
        QVERIFY(QDir().mkdir(travas));
        QFile::setPermissions(travas, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QDir().mkdir(pasta.filePath(QStringLiteral("conf"))));
        for (const QFileInfo& f : QDir(QStringLiteral("/etc/firebird/3.0")).entryInfoList({QStringLiteral("*.conf")}))
            QFile::copy(f.filePath(), pasta.filePath(QStringLiteral("conf/")) + f.fileName());
        QFile conf(pasta.filePath(QStringLiteral("conf/firebird.conf")));
        QVERIFY(conf.open(QIODevice::Append));
        conf.write("\nGCPolicy = cooperative\n");
        conf.close();
        const QString base = pasta.filePath(QStringLiteral("base.fdb"));
        QVERIFY(QFile::copy(db.path(), base));
        QFile obra(QStringLiteral(QDX_SOURCE_DIR "/bench/sql/obra-bench.sql"));
        QVERIFY(obra.open(QIODevice::ReadOnly));
        std::unique_ptr<QProcess> p(isql(base, QString::fromUtf8(obra.readAll()), travas));
        QVERIFY(p->waitForFinished(120000) && p->exitCode() == 0);
        const qint64 id = valor(base, QStringLiteral("select max(ID) from OBRAS")).toLongLong();
        p.reset(isql(base,
                     QStringLiteral(
                         "execute procedure QUADRO2_31(%1); update OBRAS set TIPO_CALCULO = '6' where ID = %1; commit;")
                         .arg(id),
                     travas));
        QVERIFY(p->waitForFinished(60000) && p->exitCode() == 0);
        const QString soma =
            QStringLiteral("select sum(COLUNA31 * ITEM) + sum(COLUNA20) from QUADRO2 where ID_OBRA = %1").arg(id);
        // read from a copy: reading the base would collect the old versions the kill needs
        const QString referencia = pasta.filePath(QStringLiteral("referencia.fdb"));
        QVERIFY(QFile::copy(base, referencia));
        const QVariant antes = valor(referencia, soma);
        const int unidades =
            valor(referencia, QStringLiteral("select count(*) from QUADRO4A where ID_OBRA = %1").arg(id)).toInt();

        // the kill must fall inside the calculation, whose length depends on the machine
        const QString banco = pasta.filePath(QStringLiteral("QDX.FDB"));
        int erros = 0;
        for (int ms = 40; ms <= 600 && erros == 0; ms += 40) {
            QFile::remove(banco);
            QVERIFY(QFile::copy(base, banco));
            p.reset(isql(banco, QStringLiteral("execute procedure QUADRO4_CALC(%1); commit;").arg(id), travas));
            QThread::msleep(ulong(ms));
            p->kill();
            p->waitForFinished();
            // validated on a copy: any attachment writes to the file
            const QString sonda = pasta.filePath(QStringLiteral("sonda.fdb"));
            QFile::remove(sonda);
            QVERIFY(QFile::copy(banco, sonda));
            erros = fb::validate(sonda, false).errors;
        }
        if (erros == 0)
            QSKIP("no kill fell where the engine leaves damage on this machine");
        const QByteArray danificado = hash(banco);

        morreuAberto(banco);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        TDM dm(db.writeIni(QStringLiteral("[Dados]\nPath=%1\n").arg(banco)));
        dm.mostraConfiguracao = [] {};
        QVERIFY(dm.tentaConectar(banco));
        QCOMPARE(msgs.shown().size(), 1);
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Banco de Dados Reparado"));
        QVERIFY2(msgs.texts()[0].contains(QStringLiteral("em páginas de dados")), qPrintable(msgs.texts()[0]));
        const QStringList copias = QDir(pasta.path()).entryList({QStringLiteral("QDX-danificado-*.FDB")});
        QCOMPARE(copias.size(), 1);
        QVERIFY(msgs.texts()[0].contains(copias[0]));
        dm.IBDQDX.disconnect();
        QCOMPARE(hash(pasta.filePath(copias[0])), danificado);
        QCOMPARE(fb::validate(banco, false).errors, 0);
        // what was committed before the kill is all there
        QCOMPARE(valor(banco, soma), antes);
        QCOMPARE(valor(banco, QStringLiteral("select count(*) from QUADRO4A where ID_OBRA = %1").arg(id)).toInt(),
                 unidades);
        QVERIFY(msgs.unexpected().isEmpty());
    }
};

QTEST_MAIN(TestRecuperacao)
#include "test_recuperacao.moc"
