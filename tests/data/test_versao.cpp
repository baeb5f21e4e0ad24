// The schema version on connecting: the same goes on; an older database is upgraded on the
// user's word after a backup, on a copy that replaces it when whole; a newer one is refused;
// a failing upgrade leaves the database as it was.
#include "scriptedmessages.h"
#include "tdm.h"
#include "testdb.h"
#include "versaobanco.h"

#include <QCryptographicHash>
#include <QDir>
#include <QtTest>

class TestVersao : public QObject {
    Q_OBJECT

    static QString valor(const TestDb& db, const QString& sql)
    {
        const auto out = db.isql(QStringLiteral("set heading off;\n") + sql + u'\n');
        return out ? out->simplified() : QStringLiteral("<erro>");
    }

    static QStringList backups(const TestDb& db) { return QDir(db.dir()).entryList({QStringLiteral("*.FBK")}); }

    static QByteArray hashOf(const QString& path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
    }

private slots:
    void initTestCase() { QVERIFY(QFileInfo::exists(QStringLiteral(QDX_SQL_DIR "/upgrade/002.sql"))); }

    // A new database has its version and the objects esquema.txt lists, which an upgrade
    // must leave (a new schema version writes the list again: the failure prints it).
    void novoBancoNaVersaoEsperada()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QCOMPARE(valor(db, QStringLiteral("select VERSAO from QDX_VERSAO;")), QString::number(VersaoBanco::Esperada));
        auto dm = db.connect();
        QVERIFY(dm);
        const QStringList esquema = VersaoBanco::esquema(dm->IBDQDX);
        QFile f(QStringLiteral(QDX_SQL_DIR "/esquema.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList lista;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(u'\n'))
            if (!l.isEmpty() && !l.startsWith(u'#'))
                lista << l;
        if (esquema != lista)
            qWarning("sql/esquema.txt is not a new database's, which is:\n%s", qPrintable(esquema.join(u'\n')));
        QVERIFY(esquema == lista);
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
        QTest::newRow("older, declined") << v1 << naoDesiste << false << 1 << 0
                                         << QStringLiteral("Deseja atualizá-lo agora?");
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
        QCOMPARE(QDir(db.dir()).entryList({QStringLiteral("*-atualizando-*")}), QStringList());
        QCOMPARE(QDir(db.dir()).entryList({QStringLiteral("QDX-anterior-*.FDB")}).size(), nBackups);
        // The works are there whatever happened.
        QCOMPARE(valor(db, QStringLiteral("select count(*) from OBRAS;")), QStringLiteral("1"));
    }

    // An upgrade that fails, in a script or in the check of its result: the scripts ran on a
    // copy, so the database is byte-identical from the backup on, still of its version, and
    // the error names the backup that holds it. falha: the script that fails (0: none);
    // ultimo: more SQL in the last script; erro: what the error says.
    void falhaNaAtualizacaoDeixaOBanco_data()
    {
        QTest::addColumn<int>("falha");
        QTest::addColumn<QString>("ultimo");
        QTest::addColumn<QString>("erro");
        QTest::newRow("first script") << 2 << QString() << "Erro no script de atualização para a versão 2:\n";
        QTest::newRow("a later script") << 3 << QString() << "Erro no script de atualização para a versão 3:\n";
        QTest::newRow("a column a new database lacks")
            << 0 << "alter table OBRAS add SOBRA integer;\n"
            << QStringLiteral("difere de um banco de dados novo da versão %1: sobra COLUNA OBRAS.SOBRA 8,0,4,0.")
                   .arg(VersaoBanco::Esperada);
        QTest::newRow("an index dropped")
            << 0 << "drop index IX_OBRAS_OBRA;\n"
            << QStringLiteral("difere de um banco de dados novo da versão %1: falta INDICE OBRAS.IX_OBRAS_OBRA.")
                   .arg(VersaoBanco::Esperada);
    }
    void falhaNaAtualizacaoDeixaOBanco()
    {
        QFETCH(int, falha);
        QFETCH(QString, ultimo);
        QFETCH(QString, erro);
        TestDb db(TestDb::ComExemplo);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.isql(QStringLiteral("drop table QDX_VERSAO;\ncommit;\n")));
        QTemporaryDir dados;
        QDir().mkpath(dados.filePath(QStringLiteral("upgrade")));
        QVERIFY(QFile::copy(QStringLiteral(QDX_SQL_DIR "/esquema.txt"), dados.filePath(QStringLiteral("esquema.txt"))));
        for (int v = 2; v <= VersaoBanco::Esperada; ++v) {
            QFile script(dados.filePath(QStringLiteral("upgrade/%1.sql").arg(v, 3, 10, QChar(u'0'))));
            QVERIFY(script.open(QIODevice::WriteOnly));
            if (v == 2)
                script.write("create table QDX_VERSAO (VERSAO integer not null);\n");
            if (v == falha)
                script.write("create table MEIO_CAMINHO (A integer);\n"
                             "insert into TABELA_QUE_NAO_EXISTE values (1);\n");
            else if (falha && v > falha)
                script.write("create table NUNCA_CRIADA (A integer);\n");
            if (v == VersaoBanco::Esperada)
                script.write(ultimo.toUtf8());
        }
        auto dm = db.connect();
        QVERIFY(dm);
        const QStringList antes = QDir(db.dir()).entryList(QDir::Files);
        dm->pastaDados = dados.path();
        // taken when the first script begins: the backup is written by then
        QByteArray hash;
        const auto linha = [&](const QString& l) {
            if (hash.isEmpty() && l.startsWith(QStringLiteral("create table QDX_VERSAO")))
                hash = hashOf(db.path());
        };
        QString texto;
        try {
            VersaoBanco::atualiza(*dm, 1, linha);
            QFAIL("the upgrade went through");
        } catch (const fb::Error& e) {
            texto = e.text();
        }
        QVERIFY(!hash.isEmpty());
        QCOMPARE(hashOf(db.path()), hash);
        QVERIFY2(texto.contains(erro), qPrintable(texto));
        QCOMPARE(backups(db).size(), 1);
        QVERIFY2(texto.endsWith(QStringLiteral("o banco de dados não foi alterado e continua na versão 1.\n"
                                               "Backup da versão 1: ")
                                + QDir(db.dir()).filePath(backups(db)[0])),
                 qPrintable(texto));
        // nothing else left beside it
        QStringList depois = QStringList(antes) << backups(db)[0];
        depois.sort();
        QCOMPARE(QDir(db.dir()).entryList(QDir::Files), depois);
        QVERIFY(dm->IBDQDX.connected());
        QCOMPARE(VersaoBanco::le(dm->IBDQDX), 1);
        dm.reset();
        QCOMPARE(valor(db, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME in "
                                          "('QDX_VERSAO', 'MEIO_CAMINHO', 'NUNCA_CRIADA');")),
                 QStringLiteral("0"));
        QCOMPARE(valor(db, QStringLiteral("select count(*) from OBRAS;")), QStringLiteral("1"));
    }

    // Leftovers of a stopped upgrade beside the database go at the next one; files of other
    // names stay.
    void sobrasDeAtualizacaoInterrompida()
    {
        TestDb db(TestDb::ComExemplo);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(db.isql(QStringLiteral("drop table QDX_VERSAO;\ncommit;\n")));
        const QStringList sobras{"QDX-atualizando-20200101-000000.FDB", "QDX-atualizando-20200101-000000-2.FDB",
                                 "QDX-versao1-20200101-000000-gravando-20200101-000000.FBK"};
        const QStringList alheios{"QDX-atualizando-notas.txt", "OUTRO-atualizando-20200101-000000.FDB"};
        for (const QString& nome : sobras + alheios) {
            QFile f(QDir(db.dir()).filePath(nome));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("meio arquivo");
        }
        auto dm = db.connect();
        QVERIFY(dm);
        dm->pastaDados = QStringLiteral(QDX_SQL_DIR);
        const QString backup = VersaoBanco::atualiza(*dm, 1);
        QVERIFY(QFileInfo::exists(backup));
        QCOMPARE(VersaoBanco::le(dm->IBDQDX), VersaoBanco::Esperada);
        for (const QString& nome : sobras)
            QVERIFY2(!QFileInfo::exists(QDir(db.dir()).filePath(nome)), qPrintable(nome));
        for (const QString& nome : alheios)
            QVERIFY2(QFileInfo::exists(QDir(db.dir()).filePath(nome)), qPrintable(nome));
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
