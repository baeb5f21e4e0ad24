// The schema version on connecting: the same goes on; an older database is upgraded on the
// user's word after a backup; a newer one is refused; a failing upgrade gives the database
// back as it was.
#include "scriptedmessages.h"
#include "tdm.h"
#include "testdb.h"
#include "versaobanco.h"

#include <QDir>
#include <QtTest>

class TestVersao : public QObject {
    Q_OBJECT

    static QString valor(const TestDb& db, const QString& sql)
    {
        const auto out = db.isql(QStringLiteral("set heading off;\n") + sql + u'\n');
        return out ? out->simplified() : QStringLiteral("<erro>");
    }

    static QStringList backups(const TestDb& db)
    {
        return QDir(db.dir()).entryList({QStringLiteral("*.FBK")});
    }

private slots:
    void initTestCase() { QVERIFY(QFileInfo::exists(QStringLiteral(QDX_SQL_DIR "/upgrade/002.sql"))); }

    void novoBancoNaVersaoEsperada()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QCOMPARE(valor(db, QStringLiteral("select VERSAO from QDX_VERSAO;")), QString::number(VersaoBanco::Esperada));
    }

    // prepara: SQL bringing a fresh database to the case's version; respostas: the user's
    // answers; depois: the version left in the database; conecta: the program goes on.
    void conectando_data()
    {
        QTest::addColumn<QString>("prepara");
        QTest::addColumn<QList<int>>("respostas");
        QTest::addColumn<bool>("conecta");
        QTest::addColumn<int>("depois");
        QTest::addColumn<int>("nBackups");
        QTest::addColumn<QString>("texto");
        const QString v1 = QStringLiteral("drop table QDX_VERSAO;\ncommit;\n");
        const QList<int> simOk{QMessageBox::Yes, QMessageBox::Ok};
        // No to the upgrade: the settings window, then "Deseja Desistir ?" Yes.
        const QList<int> naoDesiste{QMessageBox::No, QMessageBox::Yes};
        QTest::newRow("same") << QString() << QList<int>{} << true << VersaoBanco::Esperada << 0 << QString();
        QTest::newRow("older, upgraded") << v1 << simOk << true << VersaoBanco::Esperada << 1
                                         << QStringLiteral("é da versão 1; este programa usa a versão %1")
                                                .arg(VersaoBanco::Esperada);
        QTest::newRow("older, declined") << v1 << naoDesiste << false << 1 << 0 << QStringLiteral("Deseja atualizá-lo agora?");
        QTest::newRow("newer, refused") << QStringLiteral("update QDX_VERSAO set VERSAO = 99;\ncommit;\n")
                                        << QList<int>{QMessageBox::Ok, QMessageBox::Yes} << false << 99 << 0
                                        << QStringLiteral("é da versão 99, mais nova que a deste programa");
    }
    void conectando()
    {
        QFETCH(QString, prepara);
        QFETCH(QList<int>, respostas);
        QFETCH(bool, conecta);
        QFETCH(int, depois);
        QFETCH(int, nBackups);
        QFETCH(QString, texto);
        TestDb db(TestDb::ComExemplo);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        if (!prepara.isEmpty())
            QVERIFY(db.isql(prepara));
        ScriptedMessages msgs;
        for (int r : respostas)
            msgs.answer(QMessageBox::StandardButton(r));
        TDM dm(db.writeIni());
        dm.pastaDados = QStringLiteral(QDX_SQL_DIR);
        int configuracao = 0;
        dm.mostraConfiguracao = [&] { ++configuracao; };
        QCOMPARE(dm.DataModuleCreate(), conecta);
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(msgs.shown().size(), respostas.size());
        if (!texto.isEmpty())
            QVERIFY2(msgs.texts().value(0).contains(texto), qPrintable(msgs.texts().value(0)));
        QCOMPARE(configuracao, conecta ? 0 : 1);
        QCOMPARE(dm.IBDQDX.connected(), conecta);
        if (conecta)
            QVERIFY(!dm.empresa.empresa.isEmpty());
        dm.IBDQDX.disconnect();
        auto outra = db.connect();
        QVERIFY(outra);
        QCOMPARE(VersaoBanco::le(outra->IBDQDX), depois);
        outra.reset();
        QCOMPARE(backups(db).size(), nBackups);
        // The works are there whatever happened.
        QCOMPARE(valor(db, QStringLiteral("select count(*) from OBRAS;")), QStringLiteral("1"));
    }

    // An upgrade script that fails halfway, the first one or a later one: its committed DDL
    // is undone by restoring the backup, the version stays, and the user is told where the
    // backup is.
    void falhaNaAtualizacaoRestauraOBackup_data()
    {
        QTest::addColumn<int>("falha");
        QTest::newRow("first script") << 2;
        QTest::newRow("a later script") << 3;
    }
    void falhaNaAtualizacaoRestauraOBackup()
    {
        QFETCH(int, falha);
        TestDb db(TestDb::ComExemplo);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.isql(QStringLiteral("drop table QDX_VERSAO;\ncommit;\n")));
        QTemporaryDir dados;
        QDir().mkpath(dados.filePath(QStringLiteral("upgrade")));
        for (int v = 2; v <= VersaoBanco::Esperada; ++v) {
            QFile script(dados.filePath(QStringLiteral("upgrade/%1.sql").arg(v, 3, 10, QChar(u'0'))));
            QVERIFY(script.open(QIODevice::WriteOnly));
            if (v == 2)
                script.write("create table QDX_VERSAO (VERSAO integer not null);\n");
            if (v == falha)
                script.write("create table MEIO_CAMINHO (A integer);\n"
                             "insert into TABELA_QUE_NAO_EXISTE values (1);\n");
            else if (v > falha)
                script.write("create table NUNCA_CRIADA (A integer);\n");
        }

        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        msgs.answer(QMessageBox::Ok);     // the error
        msgs.answer(QMessageBox::Yes);    // "Deseja Desistir ?"
        TDM dm(db.writeIni());
        dm.pastaDados = dados.path();
        dm.mostraConfiguracao = [] {};
        QVERIFY(!dm.DataModuleCreate());
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(msgs.shown().size(), 3);
        QCOMPARE(msgs.shown()[1].caption, QStringLiteral("Erro"));
        QVERIFY2(msgs.texts()[1].startsWith(QStringLiteral("Erro ao atualizar o banco de dados.\n")), qPrintable(msgs.texts()[1]));
        QVERIFY2(msgs.texts()[1].contains(QStringLiteral("TABELA_QUE_NAO_EXISTE")), qPrintable(msgs.texts()[1]));
        QVERIFY2(msgs.texts()[1].contains(QStringLiteral("voltou ao estado anterior")), qPrintable(msgs.texts()[1]));
        QCOMPARE(backups(db).size(), 1);
        QVERIFY(msgs.texts()[1].contains(backups(db).value(0)));
        // Back to version 1, the scripts' tables gone, the work there.
        QCOMPARE(valor(db, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME in "
                                          "('QDX_VERSAO', 'MEIO_CAMINHO', 'NUNCA_CRIADA');")), QStringLiteral("0"));
        QCOMPARE(valor(db, QStringLiteral("select count(*) from OBRAS;")), QStringLiteral("1"));
    }

    // A missing script changes nothing: no backup either.
    void scriptQueFalta()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.isql(QStringLiteral("drop table QDX_VERSAO;\ncommit;\n")));
        auto dm = db.connect();
        QVERIFY(dm);
        QTemporaryDir vazia;
        dm->pastaDados = vazia.path();
        QVERIFY_THROWS_EXCEPTION(fb::Error, VersaoBanco::atualiza(*dm, 1));
        QVERIFY(backups(db).isEmpty());
        QCOMPARE(VersaoBanco::le(dm->IBDQDX), 1);
    }
};

QTEST_MAIN(TestVersao)
#include "test_versao.moc"
