// What the program asks of the operating system (plataforma.h), checked through Qt alone, so
// that the same test holds for another system's implementation of it.
#include "plataforma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestPlataforma : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString em(const QString& nome) const { return dir.filePath(nome); }

    // True only when the whole content was written.
    static bool grava(const QString& caminho, const QByteArray& conteudo)
    {
        QFile f(caminho);
        return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
    }
    static QByteArray le(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void processos()
    {
        QCOMPARE(Plataforma::pidAtual(), QCoreApplication::applicationPid());
        QVERIFY(Plataforma::processoVivo(Plataforma::pidAtual()));
        // Neither 0 nor -1 names a single process, so both must report not alive.
        QVERIFY(!Plataforma::processoVivo(0));
        QVERIFY(!Plataforma::processoVivo(-1));
        // this test program again, listing its functions and ending
        QProcess filho;
        // -functions makes the QtTest program list its tests and exit, giving a child that is
        // certainly gone once it finishes.
        filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-functions")});
        QVERIFY(filho.waitForStarted());
        // Read before waiting, since QProcess reports 0 once the process is no longer running.
        const qint64 pid = filho.processId();
        QVERIFY(filho.waitForFinished());
        QVERIFY(!Plataforma::processoVivo(pid));
    }

    void examina()
    {
        QCOMPARE(Plataforma::examina(em(QStringLiteral("nada"))).tipo, Plataforma::Tipo::Ausente);
        QVERIFY(grava(em(QStringLiteral("comum")), "x"));
        QCOMPARE(Plataforma::examina(em(QStringLiteral("comum"))).tipo, Plataforma::Tipo::Comum);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
        QCOMPARE(Plataforma::examina(em(QStringLiteral("pasta"))).tipo, Plataforma::Tipo::Pasta);
        QVERIFY(QFile::link(em(QStringLiteral("comum")), em(QStringLiteral("atalho"))));
        QCOMPARE(Plataforma::examina(em(QStringLiteral("atalho"))).tipo, Plataforma::Tipo::Atalho);
    }

    // The new name replaces the file there in one step; a second name is the same file.
    void substituiESegundoNome()
    {
        const QString a = em(QStringLiteral("a")), b = em(QStringLiteral("b")), c = em(QStringLiteral("c"));
        QVERIFY(grava(a, "novo"));
        QVERIFY(grava(b, "antigo"));
        // c becomes a second name for the file holding "antigo"; after substitui moves a onto b, c
        // still holds the old content.
        QCOMPARE(Plataforma::segundoNome(b, c), QString());
        QCOMPARE(Plataforma::substitui(a, b), QString());
        QVERIFY(!QFileInfo::exists(a));
        QCOMPARE(le(b), QByteArray("novo"));
        QCOMPARE(le(c), QByteArray("antigo"));
        QVERIFY(!Plataforma::substitui(a, b).isEmpty());   // a is gone: the system says why
        QVERIFY(!Plataforma::segundoNome(b, c).isEmpty()); // c exists
        // Writing through d, a second name of c, changes what c reads.
        QVERIFY(grava(c, "mesmo arquivo"));
        QVERIFY(Plataforma::segundoNome(c, em(QStringLiteral("d"))).isEmpty());
        QVERIFY(grava(em(QStringLiteral("d")), "escrito pelo segundo nome"));
        QCOMPARE(le(c), QByteArray("escrito pelo segundo nome"));
    }

    // A new private folder is this user's alone; a regular file is not a folder.
    void pastaPrivada()
    {
        const QString pasta = em(QStringLiteral("travas"));
        // The first call creates the folder; the second, on the existing folder, must also
        // succeed.
        QCOMPARE(Plataforma::preparaPastaPrivada(pasta).problema, Plataforma::PastaPrivada::Nenhum);
        QVERIFY(QFileInfo(pasta).isDir());
        QVERIFY(QFile::permissions(pasta) & QFileDevice::WriteOwner);
        QVERIFY(!(QFile::permissions(pasta) & (QFileDevice::ReadOther | QFileDevice::WriteOther)));
        QCOMPARE(Plataforma::preparaPastaPrivada(pasta).problema, Plataforma::PastaPrivada::Nenhum); // again
        QVERIFY(grava(em(QStringLiteral("arquivo")), "x"));
        // An existing regular file is reported as NaoEPasta rather than being replaced.
        QCOMPARE(Plataforma::preparaPastaPrivada(em(QStringLiteral("arquivo"))).problema,
                 Plataforma::PastaPrivada::NaoEPasta);
        QVERIFY(!Plataforma::pastaDeTravasPadrao().isEmpty());
    }

    void novoArquivo()
    {
        // With an empty argument the mode must include owner read and write and no execute bit.
        const QFileDevice::Permissions p = Plataforma::permissoesDeNovoArquivo({});
        QVERIFY(p & QFileDevice::ReadOwner);
        QVERIFY(p & QFileDevice::WriteOwner);
        QVERIFY(!(p & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther)));
    }

    void endereco()
    {
        QCOMPARE(Plataforma::enderecoIPv4(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
        // The .invalid domain is reserved and never resolves, so an empty string is expected.
        QCOMPARE(Plataforma::enderecoIPv4(QStringLiteral("nome-que-nao-existe.invalid")), QString());
    }
};

QTEST_MAIN(TestPlataforma)
#include "test_plataforma.moc"
