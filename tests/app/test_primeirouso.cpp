// The first start of an installed program: the user's database with the sample work,
// made by the create-database shipped in the data folder, and the INI pointing at it.
#include "primeirouso.h"
#include "scriptedmessages.h"
#include "tdm.h"
#include "testdb.h"

#include <QtTest>

class TestPrimeiroUso : public QObject {
    Q_OBJECT
    std::function<QString()> semDialogo = [] {
        [] { QFAIL("file dialog"); }();
        return QString();
    };

private slots:
    void criaOBancoComAObraDeExemplo()
    {
        QTemporaryDir tmp;
        const QString banco = tmp.filePath(QStringLiteral("dados/qdx/QDX.FDB"));
        const QString ini = tmp.filePath(QStringLiteral("config/qdx/qdx.INI"));
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        msgs.answer(QMessageBox::Ok);
        QVERIFY(PrimeiroUso::oferece(QStringLiteral(QDX_DADOS), banco, ini, semDialogo));
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(msgs.shown().size(), 2);
        QVERIFY(msgs.texts()[0].contains(banco));
        QCOMPARE(msgs.shown()[0].defaultButton, QMessageBox::Yes);
        QCOMPARE(msgs.texts()[1], QStringLiteral("Banco de dados criado: %1").arg(banco));
        QCOMPARE(QFile(ini).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());

        // The program connects through that INI and finds the sample work.
        TDM dm(ini);
        dm.mostraConfiguracao = [] { QFAIL("settings window"); };
        QVERIFY(dm.DataModuleCreate());
        QCOMPARE(dm.IBDQDX.databaseName, banco);
        QCOMPARE(
            fb::execute(dm.IBTQDX, QStringLiteral("select CODIGO from OBRAS"), {}).rows.value(0).value(0).toString(),
            QStringLiteral("IPE-01"));
        dm.IBTQDX.commit();
        QVERIFY(msgs.unexpected().isEmpty());

        // A later start without the INI (nor its folder) finds the database and only points at it again.
        QVERIFY(QDir(QFileInfo(ini).absolutePath()).removeRecursively());
        msgs.clear();
        QVERIFY(PrimeiroUso::oferece(QStringLiteral(QDX_DADOS), banco, ini, semDialogo));
        QVERIFY(msgs.shown().isEmpty());
        QCOMPARE(TDM(ini).caminhoIni(), banco);
    }

    // The other choices: an empty register, a database the user has (after a cancelled
    // dialog and a file that is no database), or none, when the program asks for one in
    // Portuguese before the settings window.
    void outrasEscolhas_data()
    {
        QTest::addColumn<QList<int>>("respostas"); // buttons, in order
        QTest::addColumn<QStringList>("arquivos"); // the file dialog's answers; "@db": a database
        QTest::addColumn<QString>("aponta");       // where the INI points: "@banco", "@db" or ""
        QTest::newRow("empty register") << QList<int>{QMessageBox::No, QMessageBox::Ok} << QStringList() << "@banco";
        QTest::newRow("existing database")
            << QList<int>{QMessageBox::Open, QMessageBox::Open, QMessageBox::Ok, QMessageBox::Open}
            << QStringList{"", "@texto", "@db"} << "@db";
        QTest::newRow("cancelled") << QList<int>{QMessageBox::Cancel} << QStringList() << "";
    }
    void outrasEscolhas()
    {
        QFETCH(QList<int>, respostas);
        QFETCH(QStringList, arquivos);
        QFETCH(QString, aponta);
        TestDb existente;
        QVERIFY(existente.ok());
        QTemporaryDir tmp;
        const QString banco = tmp.filePath(QStringLiteral("QDX.FDB"));
        const QString ini = tmp.filePath(QStringLiteral("qdx.INI"));
        const QString texto = tmp.filePath(QStringLiteral("texto.FDB")); // no database
        QFile f(texto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("não é um banco\n");
        f.close();
        const auto nome = [&](const QString& s) {
            return s == u"@db" ? existente.path() : s == u"@banco" ? banco : s == u"@texto" ? texto : s;
        };
        ScriptedMessages msgs;
        for (const int r : respostas)
            msgs.answer(QMessageBox::StandardButton(r));
        QCOMPARE(PrimeiroUso::oferece(QStringLiteral(QDX_DADOS), banco, ini,
                                      [&] { return nome(arquivos.takeFirst()); }),
                 !aponta.isEmpty());
        QVERIFY(arquivos.isEmpty());
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(QFileInfo::exists(banco), aponta == u"@banco");
        if (respostas.contains(QMessageBox::Open))
            QVERIFY(msgs.texts().contains(
                QStringLiteral("%1 não é um banco de dados. Escolha o arquivo .FDB do cadastro.").arg(texto)));
        msgs.clear();
        TDM dm(ini);
        int configuracao = 0;
        dm.mostraConfiguracao = [&] { ++configuracao; };
        if (aponta.isEmpty()) {
            msgs.answer(QMessageBox::Ok);
            msgs.answer(QMessageBox::Yes); // "Deseja Desistir ?"
            QVERIFY(!dm.DataModuleCreate());
            QCOMPARE(configuracao, 1);
            QCOMPARE(msgs.texts().value(0),
                     QStringLiteral("Erro ao conectar ao banco de dados. Informe os dados de conexão\n\n"
                                    "Nenhum banco de dados foi informado."));
            return;
        }
        QVERIFY(dm.DataModuleCreate());
        QCOMPARE(configuracao, 0);
        QCOMPARE(dm.IBDQDX.databaseName, nome(aponta));
        QCOMPARE(
            fb::execute(dm.IBTQDX, QStringLiteral("select count(*) from OBRAS"), {}).rows.value(0).value(0).toInt(), 0);
        dm.IBTQDX.commit();
    }
};

QTEST_MAIN(TestPrimeiroUso)
#include "test_primeirouso.moc"
