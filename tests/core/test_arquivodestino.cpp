// Where the program may write a file, with which permissions, and the partial files a
// killed backup or restore leaves behind.
#include "arquivodestino.h"
#include "diarioteste.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// Tests of ArquivoDestino against fixtures in one temporary folder shared by every slot:
// initTestCase builds a regular file, a folder, a fifo and a symbolic link there, and later slots
// add their own files beside them.
class TestArquivoDestino : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString em(const QString& nome) const { return dir.filePath(nome); }

    // Opening WriteOnly truncates an existing file, and the chmod afterwards sets exactly modo
    // whatever the umask did at creation, so a data row can recreate the same name with a
    // different mode.
    static void cria(const QString& caminho, mode_t modo = 0644)
    {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        QCOMPARE(::chmod(QFile::encodeName(caminho).constData(), modo), 0);
    }

    // Masking with 0777 keeps only the permission bits, dropping the file type and setuid, setgid
    // and sticky bits; a failed stat yields 0, which matches no expected mode in the table.
    static mode_t modo(const QString& caminho)
    {
        struct stat st;
        return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
    }

private slots:
    // Test mode and the application name are set before the first call to diario(), so the journal
    // path belongs to this test; the journal is removed at once so entries left by an earlier run
    // do not count.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(QStringLiteral("qdx-teste-destino"));
        QFile::remove(ArquivoDestino::diario());
        cria(em(QStringLiteral("comum.pdf")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
        QCOMPARE(::mkfifo(QFile::encodeName(em(QStringLiteral("fifo"))).constData(), 0600), 0);
        // The link points at an existing regular file, so its refusal must come from the link
        // itself and not from what it points to.
        QVERIFY(QFile::link(em(QStringLiteral("comum.pdf")), em(QStringLiteral("atalho.pdf"))));
    }

    void cleanupTestCase() { QFile::remove(ArquivoDestino::diario()); }

    // Nothing but an absent name or a regular file is ever a target.
    void recusa_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("recusa");
        // An empty refusal text in this column means the path is accepted as a target.
        QTest::newRow("absent") << "novo.pdf"
                                << "";
        QTest::newRow("regular file") << "comum.pdf"
                                      << "";
        QTest::newRow("folder") << "pasta"
                                << "é uma pasta, não um arquivo comum";
        QTest::newRow("fifo") << "fifo"
                              << "é um pipe, não um arquivo comum";
        QTest::newRow("symbolic link") << "atalho.pdf"
                                       << "é um atalho (link simbólico), não um arquivo comum";
        // An absolute path, passed on unchanged (see the startsWith check below).
        QTest::newRow("device") << "/dev/null"
                                << "é um dispositivo, não um arquivo comum";
    }

    void recusa()
    {
        QFETCH(QString, nome);
        QFETCH(QString, recusa);
        const QString caminho = nome.startsWith(u'/') ? nome : em(nome);
        const QString r = ArquivoDestino::recusa(caminho);
        if (recusa.isEmpty()) {
            QVERIFY2(r.isEmpty(), qPrintable(r));
        } else {
            // A refusal names the reason and always closes with the same fixed sentence.
            QVERIFY2(r.contains(recusa), qPrintable(r));
            QVERIFY(r.endsWith(QStringLiteral("Nada foi gravado.")));
        }
    }

    // A new file: the user's umask, and never wider than the database it holds.
    void permissoes_data()
    {
        QTest::addColumn<int>("mascara");
        QTest::addColumn<int>("banco"); // 0: no database to follow
        QTest::addColumn<int>("esperado");
        // The rows fit 0666 less the umask, then narrowed to the database's bits: umask 022 gives
        // 0644, and with a 0660 database 0644 & 0660 = 0640; umask 002 gives 0664, so a 0600
        // database gives 0600 and a 0664 database leaves 0664.
        QTest::newRow("umask 022") << 022 << 0 << 0644;
        QTest::newRow("umask 077") << 077 << 0 << 0600;
        QTest::newRow("database 0660, umask 022") << 022 << 0660 << 0640;
        QTest::newRow("database 0600, umask 002") << 002 << 0600 << 0600;
        QTest::newRow("database 0664, umask 002") << 002 << 0664 << 0664;
    }

    void permissoes()
    {
        QFETCH(int, mascara);
        QFETCH(int, banco);
        QFETCH(int, esperado);
        // An empty QString stands for "no database to follow".
        const QString referencia = banco ? em(QStringLiteral("banco.fdb")) : QString();
        if (banco)
            cria(referencia, mode_t(banco));
        const QString arquivo = em(QStringLiteral("saida.fbk"));
        // Made 0666, wider than every expected result, so only ajustaPermissoes can bring it down
        // to the expected mode.
        cria(arquivo, 0666);
        // ::umask returns the previous mask, which is restored right after the call so later rows
        // and other files are not created under the test's mask.
        const mode_t antes = ::umask(mode_t(mascara));
        const bool ok = ArquivoDestino::ajustaPermissoes(arquivo, referencia);
        ::umask(antes);
        QVERIFY(ok);
        QCOMPARE(int(modo(arquivo)), esperado);
    }

    // The journal: a file of a dead writer is removed when it has the program's own
    // naming; a live writer's file stays, and a name of another pattern is never touched.
    void parciais()
    {
        // morto and restauro follow the program's naming and get a dead pid; vivo follows it too
        // but has a live pid; alheio has another pattern and must survive even with a dead pid.
        const QString morto = em(QStringLiteral("QDX-gravando-20261213-130501.FBK"));
        const QString restauro = em(QStringLiteral("QDX-restaurando-20261213-130501-2.FDB"));
        const QString vivo = em(QStringLiteral("QDX-gravando-20261213-130502.FBK"));
        const QString alheio = em(QStringLiteral("dados-importantes.FDB"));
        for (const QString& f : {morto, restauro, vivo, alheio})
            cria(f);
        const qint64 pid = pidMorto();
        QFile::remove(ArquivoDestino::diario());
        // The parent of this test process is alive for as long as the test runs, so it serves as
        // the live writer.
        acrescentaAoDiario(ArquivoDestino::diario(),
                           {{pid, morto}, {pid, restauro}, {qint64(::getppid()), vivo}, {pid, alheio}});

        const QStringList removidos = ArquivoDestino::removeParciais();
        // Compared as sets because the order of removal is not part of the contract.
        QCOMPARE(QSet<QString>(removidos.begin(), removidos.end()), (QSet<QString>{morto, restauro}));
        QVERIFY(!QFile::exists(morto));
        QVERIFY(!QFile::exists(restauro));
        QVERIFY(QFile::exists(vivo));
        QVERIFY(QFile::exists(alheio));
        // the live writer keeps its entry; the others are gone from the journal
        QFile f(ArquivoDestino::diario());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The journal's line format is the pid, a tab, the encoded path and a newline; exactly one
        // line must remain.
        QCOMPARE(f.readAll(), QByteArray::number(::getppid()) + '\t' + QFile::encodeName(vivo) + '\n');
    }

    // An entry lives as long as the write it stands for.
    void parcialEnquantoGrava()
    {
        QFile::remove(ArquivoDestino::diario());
        const QString arquivo = em(QStringLiteral("QDX-gravando-20261213-140000.FBK"));
        {
            // The entry must be in the journal while p exists, and once it is destroyed the
            // journal file itself is gone, since it held no other entry.
            ArquivoDestino::Parcial p(arquivo);
            QFile f(ArquivoDestino::diario());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll().contains(QFile::encodeName(arquivo)));
        }
        QVERIFY(!QFile::exists(ArquivoDestino::diario()));
    }

    // A write through a temporary file: done, it replaces the former file; failed, it leaves
    // the former file as it was and nothing else in the folder; a folder as the target is refused.
    void gravaPorTemporario()
    {
        // A folder of its own, so the listing below sees only what this slot wrote.
        QTemporaryDir pasta;
        const QString alvo = pasta.filePath(QStringLiteral("saida.bin"));
        const auto conteudo = [&alvo] {
            QFile f(alvo);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // Builds a writer that puts dados into the temporary file and returns erro: an empty erro
        // means success, a non-empty one becomes gravaPorTemporario's result.
        const auto escreve = [](const QByteArray& dados, const QString& erro) {
            return [dados, erro](QTemporaryFile& tmp) {
                tmp.write(dados);
                return erro;
            };
        };
        QCOMPARE(ArquivoDestino::gravaPorTemporario(alvo, escreve("primeiro", QString())), QString());
        QCOMPARE(conteudo(), QByteArray("primeiro"));
        QCOMPARE(ArquivoDestino::gravaPorTemporario(alvo, escreve("segundo", QString())), QString());
        QCOMPARE(conteudo(), QByteArray("segundo"));
        // The failed third write must leave "segundo" in place, the contents of the last
        // successful write.
        QCOMPARE(ArquivoDestino::gravaPorTemporario(alvo, escreve("terceiro", QStringLiteral("falhou"))),
                 QStringLiteral("falhou"));
        QCOMPARE(conteudo(), QByteArray("segundo"));
        // Hidden is included so a leftover dot-named temporary file would also show up.
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("saida.bin")});

        QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("pasta.bin")));
        bool escreveu = false;
        // A folder as the target is refused before the writer runs, which escreveu staying false
        // confirms.
        QVERIFY(!ArquivoDestino::gravaPorTemporario(pasta.filePath(QStringLiteral("pasta.bin")), [&](QTemporaryFile&) {
                     escreveu = true;
                     return QString();
                 }).isEmpty());
        QVERIFY(!escreveu);
        // A missing parent folder gives an error text that starts with "a pasta ".
        QVERIFY(
            ArquivoDestino::gravaPorTemporario(pasta.filePath(QStringLiteral("falta/x.bin")), escreve("x", QString()))
                .startsWith(QStringLiteral("a pasta ")));
    }
};

QTEST_GUILESS_MAIN(TestArquivoDestino)
#include "test_arquivodestino.moc"
