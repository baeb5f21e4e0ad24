// Where the program finds its data files and its INI: the build tree, an installed tree,
// an installed tree with an INI put beside the executable.
#include "instalacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestInstalacao : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

    // Creates an empty file, making any missing parent folders first.
    void cria(const QString& relativo) const
    {
        const QString caminho = tmp.filePath(relativo);
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        QCoreApplication::setApplicationName(QStringLiteral("qdx"));
        // The config and data locations point into the temporary folder, so the "installed"
        // expectations land under config/qdx and dados/qdx.
        qputenv("XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", tmp.filePath(QStringLiteral("dados")).toUtf8());
    }

    // arquivos: files laid out in the temporary folder; exe: the executable's place.
    void lugares_data()
    {
        QTest::addColumn<QStringList>("arquivos");
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("pastaDados");
        QTest::addColumn<bool>("instalado");
        QTest::addColumn<QString>("ini");
        // Each row has its own top folder in the shared tmp, so files from earlier rows do not
        // affect later ones.
        QTest::newRow("build tree") << QStringList{"build/qdx", "build/share/qdx/qdx.sql"} << "build/qdx"
                                    << "build/share/qdx" << false << "build/qdx.INI";
        // Data files under ../share/qdx beside a bin folder count as installed, and the INI then
        // goes to the user's config folder.
        QTest::newRow("installed") << QStringList{"usr/bin/qdx", "usr/share/qdx/qdx.sql"} << "usr/bin/qdx"
                                   << "usr/share/qdx" << true << "config/qdx/qdx.INI";
        // An INI beside the executable makes the tree count as not installed and is used where it
        // is.
        QTest::newRow("installed, INI beside")
            << QStringList{"opt/bin/qdx", "opt/bin/qdx.INI", "opt/share/qdx/qdx.sql"} << "opt/bin/qdx"
            << "opt/share/qdx" << false << "opt/bin/qdx.INI";
        QTest::newRow("no data files") << QStringList{"solto/qdx"} << "solto/qdx"
                                       << "" << false << "solto/qdx.INI";
    }
    void lugares()
    {
        QFETCH(QStringList, arquivos);
        QFETCH(QString, exe);
        QFETCH(QString, pastaDados);
        QFETCH(bool, instalado);
        QFETCH(QString, ini);
        for (const QString& a : arquivos)
            cria(a);
        const QString executavel = tmp.filePath(exe);
        // pastaDados takes the executable's folder, the other two calls take the executable path
        // itself.
        QCOMPARE(Instalacao::pastaDados(QFileInfo(executavel).absolutePath()),
                 pastaDados.isEmpty() ? QString() : tmp.filePath(pastaDados));
        QCOMPARE(Instalacao::instalado(executavel), instalado);
        QCOMPARE(Instalacao::arquivoIni(executavel), tmp.filePath(ini));
    }

    void bancoNaPastaDeDadosDoUsuario()
    {
        QCOMPARE(Instalacao::bancoDoUsuario(), tmp.filePath(QStringLiteral("dados/qdx/QDX.FDB")));
    }
};

QTEST_GUILESS_MAIN(TestInstalacao)
#include "test_instalacao.moc"
