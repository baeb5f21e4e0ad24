// Backup and restore: the services layer, the window's validation, and the safe restore
// that no bad backup file can turn against the current database.
#include "copiaseguranca.h"
#include "frmbackuprestore.h"
#include "scriptedmessages.h"
#include "servicos.h"
#include "tdm.h"
#include "testdb.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <ibase.h>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt Test cases for backup and restore of the program's Firebird database, at three levels:
// fb::Servicos directly, CopiaSeguranca, and the TfrmBackupRestore window, whose btnBackup runs a
// backup when Tag is 1 and a restore when Tag is 2. A shared TestDb with sample data, plus the
// backup `bom` made once in initTestCase, serves most cases; tests that replace or need a fresh
// database create their own TestDb. ScriptedMessages hands queued answers to message boxes in
// order and records each box shown, so answers are queued before the call that raises them. Row
// dumps, SHA-1 hashes and folder listings taken before and after an operation prove what changed
// and that no "gravando" or "restaurando" file is left behind. The tables listed here are the ones
// dump() compares.
const QStringList tabelas{"EMPRESA",  "OBRAS",     "QUADRO1", "QUADRO2", "QUADRO3", "QUADRO4A", "QUADRO4ASUBROGADAS",
                          "QUADRO4B", "QUADRO4B1", "QUADRO5", "QUADRO6", "QUADRO7", "QUADRO8",  "RESUMOAREA"};

// Decimal values are written as the number from raw(), so two dumps compare exactly without
// depending on how a Decimal would print; every other value goes through QVariant::toString.
QString texto(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Decimal>() ? QString::number(v.value<Decimal>().raw()) : v.toString();
}

// Every row of the program's tables, as text, in key order.
QStringList dump(fb::Database& db)
{
    fb::Transaction tr(db);
    QStringList out;
    // "order by 1, 2" sorts each table by its first two columns, so dumps of identical data list
    // rows in the same order and can be compared with a single QCOMPARE.
    for (const QString& t : tabelas)
        for (const auto& row : fb::execute(tr, QStringLiteral("select * from %1 order by 1, 2").arg(t), {}).rows) {
            QStringList cols;
            for (const QVariant& v : row)
                cols << texto(v);
            // Each row becomes one entry: the table name, a colon, then the columns joined by '|'.
            // A two-column row of OBRAS holding A and B gives "OBRAS:A|B".
            out << t + u':' + cols.join(u'|');
        }
    tr.commit();
    return out;
}

// Opens a connection of its own to the file at path, for databases the test reaches only by name,
// such as a restored copy; the connection lasts until the function returns.
QStringList dump(const QString& path)
{
    fb::Database db;
    db.databaseName = path;
    db.connect();
    return dump(db);
}

// SHA-1 of the whole file, used to show that a database file is byte-identical before and after an
// operation that must not touch it.
QByteArray hashOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Truncate makes the new bytes replace the whole file, so writing "a" over a longer file leaves
// exactly one byte.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Counts OBRAS rows through the program's own connection, dm.IBDQDX, so a test can see whether an
// insert survived or was undone by a restore.
int obras(TDM& dm)
{
    fb::Transaction tr(dm.IBDQDX);
    return fb::execute(tr, QStringLiteral("select count(*) from OBRAS"), {}).rows[0][0].toInt();
}

} // namespace

// Qt Test runs these private slots in the order they are declared, and some rely on it:
// interchangeWithGbak reads mesmas.fdb, which backupRestoresSameRows writes into the shared
// database's folder. Files made with arquivo() stay there for the rest of the run, so later tests
// remove any they need to be absent.
class TestBackup : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};
    QString bom; // a backup of the sample database
    // Write end of the pipe whose read end replaces standard input; it stays open and is never
    // written, so a read from stdin blocks rather than seeing end of file. It is closed in
    // cleanupTestCase.
    int pipeEscrita = -1;

    // Full path of a file in the shared test database's folder, e.g. arquivo("bom.fbk") puts the
    // backup beside the database.
    QString arquivo(const QString& nome) const { return QDir(db.dir()).filePath(nome); }

private slots:
    void initTestCase()
    {
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Standard input that never ends: a service reading it would wait forever.
        int p[2];
        // dup2 puts the pipe's read end on descriptor 0 for the whole process; the write end must
        // stay open for the wait to last, hence it is kept in pipeEscrita.
        QVERIFY(::pipe(p) == 0);
        ::dup2(p[0], STDIN_FILENO);
        pipeEscrita = p[1];
        bom = arquivo(QStringLiteral("bom.fbk"));
        QStringList linhas;
        // The backup is made through fb::Servicos directly, not through CopiaSeguranca, and the
        // callback collects the service's output lines; both the file size and the lines must be
        // non-empty before any other test uses `bom`.
        fb::Servicos(QString()).backup(db.path(), bom, [&](const QString& l) { linhas << l; });
        QVERIFY(QFileInfo(bom).size() > 0);
        QVERIFY(!linhas.isEmpty());
    }

    void cleanupTestCase() { ::close(pipeEscrita); }

    void localOfName_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("caminho");
        QTest::newRow("plain path") << "/dados/QDX.FDB"
                                    << ""
                                    << "/dados/QDX.FDB";
        QTest::newRow("relative path") << "QDX.FDB"
                                       << ""
                                       << "QDX.FDB";
        QTest::newRow("server") << "servidor:/dados/QDX.FDB"
                                << "servidor"
                                << "/dados/QDX.FDB";
        QTest::newRow("server and port") << "127.0.0.1/3051:/d/QDX.FDB"
                                         << "127.0.0.1/3051"
                                         << "/d/QDX.FDB";
    }
    void localOfName()
    {
        QFETCH(QString, nome);
        QFETCH(QString, servidor);
        QFETCH(QString, caminho);
        const fb::Local l = fb::Local::de(nome);
        QCOMPARE(l.servidor, servidor);
        QCOMPARE(l.caminho, caminho);
        // nome() must rebuild exactly the string it was parsed from, so the split loses nothing.
        QCOMPARE(l.nome(), nome);
    }

    // Tag 1 is backup and 2 is restore; the expected window title, header label and button text
    // change with it. The header text starts with a space.
    void captionsByMode_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("botao");
        QTest::newRow("backup") << 1 << "QDX - Backup"
                                << " Backup da Base de Dados - QDX"
                                << "Backup";
        QTest::newRow("restore") << 2 << "QDX - Restaura"
                                 << " Restauração da Base de Dados - QDX"
                                 << "Restaura";
    }
    void captionsByMode()
    {
        QFETCH(int, tag);
        QFETCH(QString, caption);
        QFETCH(QString, titulo);
        QFETCH(QString, botao);
        auto dm = db.connect();
        ScriptedMessages msgs;
        // show() raises the warning about running only on the server machine, so its Ok answer is
        // queued before the window is shown.
        msgs.answer(QMessageBox::Ok);
        TfrmBackupRestore w(*dm);
        w.Tag = tag;
        w.show();
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.lblTitulo->text(), titulo);
        QCOMPARE(w.btnBackup->text(), botao);
        QCOMPARE(msgs.texts(), QStringList{"Esta operação deve ser realizada apenas na máquina SERVIDORA.\n"
                                           "Encerre a execução da QDX nas estações."});
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("ATENÇÃO"));
        QCOMPARE(msgs.shown()[0].icon, QMessageBox::Warning);
    }

    // Each row stops the click at the first check that fails. Rows show the database name is
    // checked before the backup name, and that the .FDB extension test ignores case. "@db" in the
    // backup column is turned into the test database's own path by validation().
    void validation_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("backup");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("no database") << ""
                                     << "x.fbk"
                                     << "Informe o Banco de Dados."
                                     << "editArquivo";
        QTest::newRow("wrong extension") << "dados.gdb"
                                         << "x.fbk"
                                         << "Arquivo Inválido(Extensão deve ser .FDB)."
                                         << "editArquivo";
        QTest::newRow("lower-case extension passes") << "dados.fdb"
                                                     << ""
                                                     << "Informe o Arquivo de Backup."
                                                     << "editDestino";
        QTest::newRow("target is a database")
            << "dados.fdb"
            << "@db"
            << "O Arquivo de Backup informado é um banco de dados. Informe outro arquivo."
            << "editDestino";
    }
    // The window is never shown here, so no opening warning appears and the only box expected is
    // the validation message.
    void validation()
    {
        QFETCH(QString, banco);
        QFETCH(QString, backup);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        auto dm = db.connect();
        TfrmBackupRestore w(*dm);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        // The database's hash before the click proves that a refused click wrote nothing to it.
        const QByteArray antes = hashOf(db.path());
        w.editArquivo->setText(banco);
        w.editDestino->setText(backup == u"@db" ? db.path() : backup);
        w.btnBackup->click();
        QCOMPARE(msgs.texts(), QStringList{mensagem});
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Mensagem"));
        QCOMPARE(msgs.shown()[0].icon, QMessageBox::Information);
        // The failing field must hold focus, so the user lands on the field to correct; no focus
        // widget compares as an empty name.
        QCOMPARE(w.focusWidget() ? w.focusWidget()->objectName() : QString(), foco);
        QCOMPARE(hashOf(db.path()), antes);
    }

    // OpenDialog1 and SaveDialog1 are replaced by callables that take answers from one shared list
    // in click order: "" for btnLocaliza, then "/copias/dados", "/versao.2/dados" and "" for the
    // three btnDestino clicks.
    void fileChoosers()
    {
        auto dm = db.connect();
        TfrmBackupRestore w(*dm);
        QStringList respostas{"", "/copias/dados", "/versao.2/dados", ""};
        w.OpenDialog1 = [&] { return respostas.takeFirst(); };
        w.SaveDialog1 = [&] { return respostas.takeFirst(); };
        w.editArquivo->setText(QStringLiteral("digitado.fdb"));
        w.btnLocaliza->click(); // cancelled the first time: empty
        QCOMPARE(w.editArquivo->text(), QString());
        w.btnDestino->click();
        // A name chosen without an extension gets ".FBK" appended.
        QCOMPARE(w.editDestino->text(), QStringLiteral("/copias/dados.FBK"));
        w.btnDestino->click();
        // This answer is kept exactly as given, with no ".FBK" added.
        QCOMPARE(w.editDestino->text(), QStringLiteral("/versao.2/dados"));
        w.btnDestino->click(); // cancelled: the name chosen last
        QCOMPARE(w.editDestino->text(), QStringLiteral("/versao.2/dados"));
    }

    // The window opens with the connected database and today's backup of it; nothing is
    // made on disk before the backup runs.
    void prefilledFields_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("servidor");
        QTest::newRow("backup, local") << 1 << false;
        QTest::newRow("backup, server") << 1 << true;
        QTest::newRow("restore, local") << 2 << false;
    }
    // Uses a TDM on an ini file in a temporary folder instead of TestDb; the code only sets
    // databaseName and never connects, and the window is expected to fill its fields from that
    // name.
    void prefilledFields()
    {
        QFETCH(int, tag);
        QFETCH(bool, servidor);
        QTemporaryDir dir;
        const QString local = dir.filePath(QStringLiteral("dados/QDX.FDB"));
        TDM dm(dir.filePath(QStringLiteral("qdx.INI")));
        dm.IBDQDX.databaseName = servidor ? QStringLiteral("servidor:/srv/qdx/QDX.FDB") : local;
        // For a server name the expected folder is "backup" under the application's writable data
        // location; for a local file it is a "backup" folder beside the database.
        const QString pasta = servidor ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                             + QStringLiteral("/backup")
                                       : dir.filePath(QStringLiteral("dados/backup"));
        // Expected default backup name: QDX- followed by today's date as yyyy-MM-dd and ".FBK",
        // inside that folder.
        const QString hoje = pasta + QStringLiteral("/QDX-")
                             + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".FBK");
        if (tag == 2) { // a restore offers the newest backup there
            QVERIFY(QDir().mkpath(pasta));
            writeAll(pasta + QStringLiteral("/QDX-antigo.FBK"), "a");
            QFile antigo(pasta + QStringLiteral("/QDX-antigo.FBK"));
            QVERIFY(antigo.open(QIODevice::ReadWrite));
            // setFileTime needs the file open; dating antigo two days back makes novo the newest
            // even when both files are written within the same second.
            QVERIFY(antigo.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
            writeAll(pasta + QStringLiteral("/QDX-novo.FBK"), "n");
        }
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        TfrmBackupRestore w(dm);
        w.Tag = tag;
        w.show();
        QCOMPARE(w.editArquivo->text(), dm.IBDQDX.databaseName);
        QCOMPARE(w.editDestino->text(), tag == 1 ? hoje : pasta + QStringLiteral("/QDX-novo.FBK"));
        // a cancelled file dialog leaves them as they were
        w.OpenDialog1 = w.SaveDialog1 = [] { return QString(); };
        w.btnLocaliza->click();
        w.btnDestino->click();
        QCOMPARE(w.editArquivo->text(), dm.IBDQDX.databaseName);
        QCOMPARE(w.editDestino->text(), tag == 1 ? hoje : pasta + QStringLiteral("/QDX-novo.FBK"));
        if (tag == 1 && !servidor) // (the user's own data folder may have one)
            QVERIFY(!QFileInfo::exists(pasta));
        // The static backupPadrao gives the same default name with no window involved.
        QCOMPARE(CopiaSeguranca::backupPadrao(dm.IBDQDX.databaseName), hoje);
    }

    // The backup folder is made by the backup.
    void backupMakesItsFolder()
    {
        // A fresh TestDb whose default backup folder does not exist yet, as the next check
        // confirms, so the backup itself must create it.
        TestDb own(TestDb::ComExemplo);
        QVERIFY(own.ok());
        auto dm = own.connect();
        const QString alvo = CopiaSeguranca::backupPadrao(own.path());
        QVERIFY(!QFileInfo::exists(QFileInfo(alvo).absolutePath()));
        CopiaSeguranca(*dm).backup(own.path(), alvo);
        // Over 1000 bytes rules out an empty or partly written file.
        QVERIFY(QFileInfo(alvo).size() > 1000);
    }

    // Each failure of a backup ends with what happened and what to do, naming the file
    // the user named.
    void failureSentences_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("frase"); // %1: the backup file
        QTest::newRow("target under a file") << "under a file"
                                             << "Não há permissão para gravar %1. Escolha uma pasta em que você possa "
                                                "gravar ou peça acesso ao administrador.";
        QTest::newRow("read-only folder") << "read-only"
                                          << "Não há permissão para gravar %1. Escolha uma pasta em que você possa "
                                             "gravar ou peça acesso ao administrador.";
        QTest::newRow("disk full")
            << "disk full"
            << "O disco está cheio. Libere espaço ou grave o backup em outro disco, e tente de novo.";
        QTest::newRow("restore while in use") << "in use"
                                              << "O banco de dados está em uso por outra estação. Encerre a QDX nas "
                                                 "estações e tente de novo.";
    }
    // Every case but "disk full" runs a real backup or restore and catches the fb::Error it
    // throws. For "disk full" no operation runs: the error is built directly from gbak's text and
    // the two status codes, and only explica() is tested.
    void failureSentences()
    {
        QFETCH(QString, caso);
        QFETCH(QString, frase);
        auto dm = db.connect();
        QTemporaryDir dir;
        QString alvo = dir.filePath(QStringLiteral("copia.fbk"));
        // "in use" is the only restore case; the other three are backups.
        const bool backup = caso != u"in use";
        std::optional<fb::Error> erro;
        std::optional<fb::Database> outra;
        // repoe gives write permission back when the test leaves, also on QSKIP or a failed check.
        // It is declared after dir, so it is destroyed first and the folder is writable again when
        // QTemporaryDir removes it.
        std::optional<QScopeGuard<std::function<void()>>> repoe;
        if (caso == u"under a file") {
            writeAll(dir.filePath(QStringLiteral("arquivo")), "x");
            // A regular file named "arquivo" stands where the target's folder should be, so the
            // folder cannot be made and writing fails as a permission error.
            alvo = dir.filePath(QStringLiteral("arquivo/copia.fbk"));
        } else if (caso == u"read-only") {
            // root ignores the missing write permission, so the case would not fail.
            if (::getuid() == 0)
                QSKIP("root writes in a read-only folder");
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            repoe.emplace(
                [&] { QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        } else if (caso == u"disk full") {
            // gbak's text for a write that found the disk full
            erro.emplace(QStringLiteral("I/O error during \"write\" operation for file \"%1-gravando.fbk\"\n"
                                        "-Error while trying to write to file\n-No space left on device")
                             .arg(alvo),
                         QList<long>{isc_io_error, isc_io_write_err});
        } else {
            // A second connection to the same database file makes it in use while the program
            // restores `bom` over it.
            outra.emplace();
            outra->databaseName = db.path();
            outra->connect();
            alvo = bom;
        }
        if (!erro) {
            try {
                if (backup)
                    CopiaSeguranca(*dm).backup(db.path(), alvo);
                else
                    CopiaSeguranca(*dm).restaura(alvo, db.path());
            } catch (const fb::Error& e) {
                erro.emplace(e);
            }
        }
        QVERIFY(erro);
        // The user must never see the temporary "gravando" name in the error; only gbak's
        // disk-full text, built above, contains it.
        QVERIFY2(!erro->text().contains(QStringLiteral("gravando")) || caso == u"disk full", qPrintable(erro->text()));
        // explica() turns the error, the file the user named and whether it was a backup into the
        // final sentence; rows with %1 get alvo filled in.
        QCOMPARE(CopiaSeguranca::explica(*erro, alvo, backup), frase.contains(u'%') ? frase.arg(alvo) : frase);
        // No temporary "gravando" file may remain in the folder after any failure.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*gravando*")}), QStringList());
    }

    // A backup of the connected database restores, through the services, to the same rows.
    void backupRestoresSameRows()
    {
        auto dm = db.connect();
        QVERIFY(dm);
        const QString copia = arquivo(QStringLiteral("mesmas.fbk")), novo = arquivo(QStringLiteral("mesmas.fdb"));
        // The services object is used directly here, without CopiaSeguranca or the window.
        fb::Servicos svc{QString()};
        svc.backup(db.path(), copia, {});
        QStringList linhas;
        // The fourth argument collects the restore's output lines; more than ten are expected.
        svc.restaura(copia, novo, false, [&](const QString& l) { linhas << l; });
        QVERIFY(linhas.size() > 10);
        const QStringList original = dump(dm->IBDQDX);
        // More than 50 rows ensures the comparison below covers real data rather than nearly empty
        // tables.
        QVERIFY(original.size() > 50);
        QCOMPARE(dump(novo), original);
        // verifica() must accept the restored database without throwing.
        CopiaSeguranca(*dm).verifica(novo);
        // Never over an existing file unless asked.
        QVERIFY_THROWS_EXCEPTION(fb::Error, svc.restaura(copia, novo, false, {}));
    }

    // Through the window: an existing backup is replaced only on Yes, and nothing is left
    // under a temporary name.
    void backupAsksBeforeReplacing()
    {
        auto dm = db.connect();
        const QString alvo = arquivo(QStringLiteral("existente.fbk"));
        writeAll(alvo, "antigo");
        TfrmBackupRestore w(*dm);
        w.Tag = 1;
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok); // the warning on opening
        w.show();
        w.editArquivo->setText(db.path());
        w.editDestino->setText(alvo);
        // No to the replace confirmation must leave the old file's bytes unchanged.
        msgs.answer(QMessageBox::No);
        w.btnBackup->click();
        QCOMPARE(readAll(alvo), QByteArray("antigo"));
        // While the service runs the window repaints and shows the lines, but its buttons
        // are disabled and it does not close.
        int sondas = 0;
        bool algumAtivo = false, fechou = false;
        // An interval of 0 makes the probe fire whenever the event loop runs, which during the
        // click happens only if the backup processes events while the service works. It counts
        // only once the override cursor is set and the memo has text, that is, while the service
        // is running.
        QTimer sonda;
        sonda.setInterval(0);
        connect(&sonda, &QTimer::timeout, [&] {
            if (!QApplication::overrideCursor() || w.editDados->toPlainText().isEmpty())
                return;
            ++sondas;
            algumAtivo = algumAtivo || w.btnBackup->isEnabled() || w.btnSair->isEnabled();
            // Tries to close the window on every probe; fechou records whether any attempt hid it.
            w.close();
            fechou = fechou || !w.isVisible();
        });
        sonda.start();
        // The last box shown came from the first click: the replace confirmation, with No as its
        // default button.
        QCOMPARE(msgs.shown().last().caption, QStringLiteral("Confirma"));
        QCOMPARE(msgs.shown().last().defaultButton, QMessageBox::No);
        // Yes confirms replacing the file; Ok then dismisses the "BackUp Finalizado." message.
        msgs.answer(QMessageBox::Yes);
        msgs.answer(QMessageBox::Ok);
        w.btnBackup->click();
        sonda.stop();
        QCOMPARE(msgs.texts().last(), QStringLiteral("BackUp Finalizado."));
        // No box appeared without a queued answer.
        QVERIFY(msgs.unexpected().isEmpty());
        QVERIFY(sondas > 0);
        QVERIFY(!algumAtivo);
        QVERIFY(!fechou);
        QVERIFY(!w.isVisible()); // closed by the success
        QVERIFY(QFileInfo(alvo).size() > 1000);
        QVERIFY(w.editDados->toPlainText().contains(QStringLiteral("gbak:")));
        // The backup is written under a temporary name first; none may be left in the database's
        // folder.
        QCOMPARE(QDir(db.dir()).entryList({QStringLiteral("*gravando*")}), QStringList());
        // A backup must leave the program's connection open.
        QVERIFY(dm->IBDQDX.connected());
    }

    // A target that is not a regular file is refused before anything is asked or written,
    // and a restore never puts a database in place of one.
    void specialTargetsRefused_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("backup to a fifo") << true << "fifo";
        QTest::newRow("backup to a link") << true << "link";
        QTest::newRow("restore onto a fifo") << false << "fifo";
    }
    // The window is not shown, so the refusal is the only box; answering it with Ok is enough.
    void specialTargetsRefused()
    {
        QFETCH(bool, backup);
        QFETCH(QString, tipo);
        auto dm = db.connect();
        QTemporaryDir dir;
        const QString alvo = dir.filePath(backup ? QStringLiteral("especial.fbk") : QStringLiteral("especial.fdb"));
        // A fifo would block or swallow a write; the link points at `bom`, so writing through it
        // would overwrite `bom`, and its bytes are recorded to check that they do not change.
        if (tipo == u"fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(alvo).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(bom, alvo));
        const QByteArray antes = readAll(bom);
        ScriptedMessages msgs;
        if (backup) {
            TfrmBackupRestore w(*dm);
            w.Tag = 1;
            w.editArquivo->setText(db.path());
            w.editDestino->setText(alvo);
            msgs.answer(QMessageBox::Ok);
            w.btnBackup->click();
            QCOMPARE(msgs.shown().size(), 1);
            QVERIFY2(msgs.texts()[0].contains(QStringLiteral("não um arquivo comum")), qPrintable(msgs.texts()[0]));
            // An empty memo shows the service was never started.
            QVERIFY2(w.editDados->toPlainText().isEmpty(), qPrintable(w.editDados->toPlainText()));
            // and below the window too
            QVERIFY_THROWS_EXCEPTION(fb::Error, CopiaSeguranca(*dm).backup(db.path(), alvo));
        } else {
            try {
                CopiaSeguranca(*dm).restaura(bom, alvo);
                QFAIL("restored onto a fifo");
            } catch (const fb::Error& e) {
                QVERIFY2(e.text().contains(QStringLiteral("não um arquivo comum")), qPrintable(e.text()));
            }
        }
        struct stat st;
        // lstat examines the link itself rather than `bom`, so the checks see that the fifo or
        // link is still in place.
        QCOMPARE(::lstat(QFile::encodeName(alvo).constData(), &st), 0);
        QVERIFY(tipo == u"fifo" ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode));
        QCOMPARE(readAll(bom), antes);
        // QDir::System makes fifos and links appear in the listing; the folder must hold only the
        // special file, with nothing created beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(alvo).fileName()});
        QVERIFY(msgs.unexpected().isEmpty());
    }

    // A backup is never readable by more people than the database it holds.
    void backupKeepsDatabasePermissions()
    {
        auto dm = db.connect();
        const QFile::Permissions doBanco = QFile::permissions(db.path());
        // The database gets read and write for owner and group and nothing for others, and the
        // umask 022 would remove group write from a new file.
        QVERIFY(QFile::setPermissions(db.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup));
        const QString alvo = arquivo(QStringLiteral("permissoes.fbk"));
        const mode_t antes = ::umask(022);
        CopiaSeguranca(*dm).backup(db.path(), alvo);
        ::umask(antes);
        // The database's permissions are restored before the comparison, so a failing check cannot
        // leave them changed.
        QFile::setPermissions(db.path(), doBanco);
        // ReadUser and WriteUser reflect the current user's access and are masked out. The backup
        // ends up readable and writable by its owner and readable by the group only, like the
        // database, with no access for others.
        QCOMPARE(QFile::permissions(alvo) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }

    // A failed backup keeps the former file as it was and says Firebird's text in the memo.
    void failedBackupKeepsFormerFile()
    {
        auto dm = db.connect();
        const QString alvo = arquivo(QStringLiteral("anterior.fbk"));
        writeAll(alvo, "anterior");
        TfrmBackupRestore w(*dm);
        w.Tag = 1;
        // The source database does not exist, so the backup fails; Yes answers the replace
        // confirmation, since alvo already exists, and Ok the error.
        w.editArquivo->setText(arquivo(QStringLiteral("nao-existe.fdb")));
        w.editDestino->setText(alvo);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        msgs.answer(QMessageBox::Ok);
        w.btnBackup->click();
        const QString frase =
            QStringLiteral("O backup não foi gravado em %1. Confira os nomes dos arquivos acima e tente de novo.")
                .arg(alvo);
        QCOMPARE(msgs.texts().last(), QStringLiteral("Erro no BackUp.\n\n") + frase);
        QCOMPARE(msgs.shown().last().caption, QStringLiteral("ERRO"));
        QCOMPARE(readAll(alvo), QByteArray("anterior"));
        const QString memo = w.editDados->toPlainText();
        // The memo holds Firebird's message naming the missing file and ends with the sentence
        // also shown in the box.
        QVERIFY2(memo.contains(QStringLiteral("nao-existe.fdb")), qPrintable(memo));
        QVERIFY(memo.endsWith(frase));
        QVERIFY2(!memo.contains(QStringLiteral("gravando")), qPrintable(memo));
        // Both buttons are enabled again after the failure.
        QVERIFY(w.btnBackup->isEnabled() && w.btnSair->isEnabled());
        QCOMPARE(QDir(db.dir()).entryList({QStringLiteral("*gravando*")}), QStringList());
    }

    // A restore over the connected database brings back the backup's data, keeps the
    // previous file and leaves the program connected.
    void restoreOverConnectedDatabase()
    {
        // A database of its own, because this test replaces the database file on disk.
        TestDb own(TestDb::ComExemplo);
        QVERIFY(own.ok());
        auto dm = own.connect();
        const QString copia = QDir(own.dir()).filePath(QStringLiteral("copia.fbk"));
        CopiaSeguranca(*dm).backup(own.path(), copia);
        const QStringList original = dump(dm->IBDQDX);
        const int antes = obras(*dm);
        // A row added after the backup makes the current data differ from the backup, so the
        // restore's effect can be seen; escreve() returns true when the write succeeded.
        QVERIFY(dm->escreve(nullptr, QString(), [](fb::Command& c) {
            c.setSql(QStringLiteral("insert into OBRAS (CODIGO, OBRA) values ('NOVA', 'Depois do backup')"));
            c.execQuery();
        }));
        QCOMPARE(obras(*dm), antes + 1);

        TfrmBackupRestore w(*dm);
        w.Tag = 2;
        w.editArquivo->setText(own.path());
        w.editDestino->setText(copia);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        w.btnBackup->click();
        // The restore asks nothing before it runs; the only box is its success message.
        QCOMPARE(msgs.texts(), QStringList{"Restauração Finalizada."});
        QVERIFY(dm->IBDQDX.connected());
        QCOMPARE(dump(dm->IBDQDX), original);
        // The replaced file is kept as exactly one QDX-anterior-*.FDB beside the database, and the
        // memo names it.
        const QStringList anteriores = QDir(own.dir()).entryList({QStringLiteral("QDX-anterior-*.FDB")});
        QCOMPARE(anteriores.size(), 1);
        QVERIFY(w.editDados->toPlainText().contains(anteriores[0]));
        fb::Database anterior;
        anterior.databaseName = QDir(own.dir()).filePath(anteriores[0]);
        anterior.connect();
        fb::Transaction tr(anterior);
        // The kept file still holds the row inserted after the backup, so it is the database as it
        // was just before the restore.
        QCOMPARE(
            fb::execute(tr, QStringLiteral("select count(*) from OBRAS where CODIGO='NOVA'"), {}).rows[0][0].toInt(),
            1);
        tr.commit();
        QCOMPARE(QDir(own.dir()).entryList({QStringLiteral("*restaurando*")}), QStringList());
        // the program writes to the restored database
        QVERIFY(dm->escreve(nullptr, QString(), [](fb::Command& c) {
            c.setSql(QStringLiteral("update EMPRESA set CIDADE='Depois'"));
            c.execQuery();
        }));
    }

    // Bad backups: each leaves the current database byte-identical and connected.
    void badBackups_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("frase"); // the last line, with %1 for the backup file
        // One general sentence serves the damaged, not ours and missing cases; truncated and
        // non-backup files get sentences of their own.
        const QString geral = QStringLiteral(
            "A restauração de %1 não foi feita. Confira os nomes dos arquivos acima e tente de novo.");
        QTest::newRow("damaged") << "damaged" << geral;
        QTest::newRow("truncated") << "truncated"
                                   << "O arquivo de backup %1 está incompleto (foi cortado ao ser gravado ou copiado). "
                                      "Restaure a partir de outra cópia do backup.";
        QTest::newRow("not a backup")
            << "not a backup"
            << "%1 não é um arquivo de backup. Escolha o arquivo .FBK gravado pelo backup da QDX.";
        QTest::newRow("not ours") << "not ours" << geral;
        QTest::newRow("missing") << "missing" << geral;
    }
    void badBackups()
    {
        QFETCH(QString, caso);
        QFETCH(QString, frase);
        const QString ruim = arquivo(QStringLiteral("ruim.fbk"));
        // Removes the file left by an earlier row, since files in this folder persist; the
        // "missing" case depends on this removal.
        QFile::remove(ruim);
        QByteArray bytes = readAll(bom);
        if (caso == u"damaged") {
            // Overwrites the middle of the backup, from one fifth to three fifths of its length:
            // for 1000 bytes, positions 200 to 599 get i*7 cut to a char.
            for (qsizetype i = bytes.size() / 5; i < bytes.size() * 3 / 5; ++i)
                bytes[i] = char(i * 7);
            writeAll(ruim, bytes);
        } else if (caso == u"truncated") {
            // Keeps only the first half of the backup's bytes.
            writeAll(ruim, bytes.left(bytes.size() / 2));
        } else if (caso == u"not a backup") {
            writeAll(ruim, "isto não é um backup\n");
        } else if (caso == u"not ours") {
            // A real backup of another database that has only OBRAS (ID integer), made with
            // isql-fb and then backed up through the services, so the file is a valid backup of
            // the wrong database.
            const QString outro = arquivo(QStringLiteral("outro.fdb"));
            QFile::remove(outro);
            QProcess p;
            p.start(QStringLiteral("isql-fb"),
                    {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")});
            p.waitForStarted();
            p.write(
                QStringLiteral("create database '%1'; create table OBRAS (ID integer); commit;").arg(outro).toUtf8());
            p.closeWriteChannel();
            // Creating the database must finish within 60 seconds with exit code 0.
            QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
            fb::Servicos(QString()).backup(outro, ruim, {});
        }
        auto dm = db.connect();
        QVERIFY(dm);
        const int antes = obras(*dm);
        const QByteArray hash = hashOf(db.path());
        // The list of files lets the test prove the failed restore added or removed nothing in the
        // folder.
        const QStringList arquivos = QDir(db.dir()).entryList(QDir::Files);

        TfrmBackupRestore w(*dm);
        w.Tag = 2;
        w.editArquivo->setText(db.path());
        w.editDestino->setText(ruim);
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);
        w.btnBackup->click();
        frase = frase.arg(ruim);
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Erro na Restauração.\n\n") + frase});
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("ERRO"));
        const QStringList linhas = w.editDados->toPlainText().split(u'\n');
        QVERIFY2(linhas.last() == frase, qPrintable(linhas.join(u'\n')));
        // The memo's last three lines are a non-empty detail line, the notice that the current
        // database was not changed, and the final sentence.
        QVERIFY(linhas.size() >= 3
                && linhas[linhas.size() - 2] == QStringLiteral("O banco de dados atual não foi alterado."));
        QVERIFY(!linhas[linhas.size() - 3].isEmpty());
        QVERIFY(dm->IBDQDX.connected());
        // Same bytes on disk, same OBRAS count through the connection, and the same files in the
        // folder.
        QCOMPARE(hashOf(db.path()), hash);
        QCOMPARE(obras(*dm), antes);
        QCOMPARE(QDir(db.dir()).entryList(QDir::Files), arquivos);
        QVERIFY(w.btnBackup->isEnabled());
    }

    // Another connection to the database: the verified restore is not swapped in.
    void restoreWaitsForOtherConnections()
    {
        auto dm = db.connect();
        fb::Database outra;
        outra.databaseName = db.path();
        outra.connect();
        fb::Transaction tr(dm->IBDQDX);
        // The committed update makes the current data differ from `bom`, so the unchanged dump
        // afterwards proves that the restored file was not swapped in.
        fb::execute(tr, QStringLiteral("update EMPRESA set CIDADE='Depois do backup'"), {});
        tr.commit();
        const QStringList dados = dump(dm->IBDQDX);
        CopiaSeguranca copia(*dm);
        try {
            copia.restaura(bom, db.path());
            QFAIL("restored while another connection was attached");
        } catch (const fb::Error& e) {
            QVERIFY2(e.text().contains(QStringLiteral("em uso por outra conexão")), qPrintable(e.text()));
        }
        QVERIFY(dm->IBDQDX.connected());
        QCOMPARE(dump(dm->IBDQDX), dados);
        // A refused swap leaves neither the restore's working file nor a kept previous database
        // behind.
        QCOMPARE(QDir(db.dir()).entryList({QStringLiteral("*restaurando*"), QStringLiteral("QDX-anterior-*")}),
                 QStringList());
    }

    // Firebird's own gbak restores the program's backup, and the program restores gbak's.
    void interchangeWithGbak()
    {
        const QString deGbak = arquivo(QStringLiteral("gbak.fdb")), feitoGbak = arquivo(QStringLiteral("gbak.fbk"));
        QFile::remove(deGbak);
        QFile::remove(feitoGbak);
        const QString fonte = arquivo(QStringLiteral("mesmas.fdb")); // not held by this process
        QVERIFY(QFileInfo::exists(fonte));
        // Returns an empty string on success; on failure it returns gbak's merged output followed
        // by '!', so even a failure with no output gives a non-empty string. Standard input is the
        // null device, so any read there ends at once.
        const auto gbak = [](const QStringList& args) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.setStandardInputFile(QProcess::nullDevice());
            p.start(QStringLiteral("gbak"), args);
            return p.waitForFinished(120000) && p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAll()) + u'!';
        };
        // -c creates a new database from the program's backup `bom`.
        const QString erro1 = gbak(
            {QStringLiteral("-c"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), bom, deGbak});
        QVERIFY2(erro1.isEmpty(), qPrintable(erro1));
        const QStringList original = dump(fonte);
        QCOMPARE(dump(deGbak), original);
        // -b makes a backup of mesmas.fdb with gbak itself, which the program then restores.
        const QString erro2 = gbak(
            {QStringLiteral("-b"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), fonte, feitoGbak});
        QVERIFY2(erro2.isEmpty(), qPrintable(erro2));
        auto dm = db.connect();
        const QString alvo = arquivo(QStringLiteral("de-gbak.fdb"));
        QFile::remove(alvo);
        // The program's restore of gbak's backup returns an empty string here, and its rows must
        // match the source.
        QCOMPARE(CopiaSeguranca(*dm).restaura(feitoGbak, alvo), QString());
        QCOMPARE(dump(alvo), original);
    }
};

// QTEST_MAIN creates the application and runs every slot; the moc include below is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestBackup)
#include "test_backup.moc"
