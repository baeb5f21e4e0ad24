// The first start of an installed program: the user's database with the sample work,
// made by the create-database shipped in the data folder, and the INI pointing at it.
#include "primeirouso.h"
#include "scriptedmessages.h"
#include "tdm.h"

#include <QtTest>

class TestPrimeiroUso : public QObject {
    Q_OBJECT

private slots:
    void criaOBancoComAObraDeExemplo()
    {
        QTemporaryDir tmp;
        const QString banco = tmp.filePath(QStringLiteral("dados/qdx/QDX.FDB"));
        const QString ini = tmp.filePath(QStringLiteral("config/qdx/qdx.INI"));
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        msgs.answer(QMessageBox::Ok);
        QVERIFY(PrimeiroUso::oferece(QStringLiteral(QDX_DADOS), banco, ini));
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(msgs.shown().size(), 2);
        QVERIFY(msgs.texts()[0].contains(banco));
        QCOMPARE(msgs.shown()[0].defaultButton, QMessageBox::Yes);
        QCOMPARE(msgs.texts()[1], QStringLiteral("Banco de dados criado: %1").arg(banco));
        QCOMPARE(QFile(ini).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

        // The program connects through that INI and finds the sample work.
        TDM dm(ini);
        dm.mostraConfiguracao = [] { QFAIL("settings window"); };
        QVERIFY(dm.DataModuleCreate());
        QCOMPARE(dm.IBDQDX.databaseName, banco);
        QCOMPARE(fb::execute(dm.IBTQDX, QStringLiteral("select CODIGO from OBRAS"), {}).rows.value(0).value(0).toString(),
                 QStringLiteral("IPE-01"));
        dm.IBTQDX.commit();
        QVERIFY(msgs.unexpected().isEmpty());

        // A later start without the INI (nor its folder) finds the database and only points at it again.
        QVERIFY(QDir(QFileInfo(ini).absolutePath()).removeRecursively());
        msgs.clear();
        QVERIFY(PrimeiroUso::oferece(QStringLiteral(QDX_DADOS), banco, ini));
        QVERIFY(msgs.shown().isEmpty());
        QCOMPARE(TDM(ini).caminhoIni(), banco);
    }

    void recusado()
    {
        QTemporaryDir tmp;
        const QString banco = tmp.filePath(QStringLiteral("QDX.FDB"));
        const QString ini = tmp.filePath(QStringLiteral("qdx.INI"));
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::No);
        QVERIFY(!PrimeiroUso::oferece(QStringLiteral(QDX_DADOS), banco, ini));
        QVERIFY(!QFileInfo::exists(banco));
        QVERIFY(!QFileInfo::exists(ini));
    }
};

QTEST_MAIN(TestPrimeiroUso)
#include "test_primeirouso.moc"
