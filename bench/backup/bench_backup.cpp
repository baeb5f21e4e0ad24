// Times the program's backup and restore of a work of 5 000 units over 200 floors next to
// gbak on the same file (best of three each). Goal: within 1.5 times gbak.
#include "copiaseguranca.h"
#include "servicos.h"
#include "tdm.h"
#include "testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>

namespace {

// Returns the wall time of one call in milliseconds, computed from nanoseconds so that short runs
// keep their fraction.
template <typename F> double ms(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Best of three runs; the 1e18 start guarantees the first run replaces it.
template <typename F> double melhor(F f)
{
    double m = 1e18;
    for (int i = 0; i < 3; ++i)
        m = std::min(m, ms(f));
    return m;
}

// Runs gbak as SYSDBA with args appended. stdin is the null device, so any read gets end of file
// at once. Giving up after 600000 ms (ten minutes) or getting a non-zero exit prints gbak's merged
// output and returns false.
bool gbak(const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral("gbak"), QStringList{QStringLiteral("-user"), QStringLiteral("SYSDBA")} + args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "gbak: %s\n", p.readAll().constData());
        return false;
    }
    return true;
}

// Prints the ratio, flagged past 1.5: 1600 ms against 1000 ms prints 1.60x with the mark.
void linha(const char* rotulo, double nosso, double deles)
{
    std::printf("%-36s %8.0f ms   gbak %8.0f ms   %.2fx%s\n", rotulo, nosso, deles, nosso / deles,
                nosso > 1.5 * deles ? "   ^ above the 1.5x goal" : "");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    TestDb db;
    if (!db.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.error()));
        return 1;
    }
    // The bench work's SQL is run through isql to fill the test database; failing to read it or to
    // run it exits 1.
    QFile f(QStringLiteral(QDX_OBRA_BENCH));
    if (!f.open(QIODevice::ReadOnly) || !db.isql(QString::fromUtf8(f.readAll())))
        return 1;
    const QDir dir(db.dir());
    const QString fbkGbak = dir.filePath(QStringLiteral("gbak.fbk")),
                  fbkNosso = dir.filePath(QStringLiteral("nosso.fbk"));
    const QString fdbGbak = dir.filePath(QStringLiteral("gbak.fdb"));
    std::printf("Database: %lld KB\n", QFileInfo(db.path()).size() / 1024);

    // gbak first, on the file nobody holds (embedded engines hold a file per process).
    bool ok = true;
    // Once one run fails, the && skips gbak in the later runs, but ok stays false. The previous
    // backup is removed so each run writes a fresh file.
    const double gbakBackup = melhor([&] {
        QFile::remove(fbkGbak);
        ok = ok && gbak({QStringLiteral("-b"), QStringLiteral("-g"), db.path(), fbkGbak});
    });
    // Restores the file the backup step left, so it must come after that step. The target is
    // removed first so each run creates it anew with 4096-byte pages.
    const double gbakRestore = melhor([&] {
        QFile::remove(fdbGbak);
        ok = ok
             && gbak({QStringLiteral("-c"), QStringLiteral("-p"), QStringLiteral("4096"),
                      QStringLiteral("-use_all_space"), fbkGbak, fdbGbak});
    });
    if (!ok)
        return 1;

    // The data module connects only now, after every gbak run.
    auto dm = db.connect();
    if (!dm)
        return 1;
    CopiaSeguranca copia(*dm);
    const double backup = melhor([&] { copia.backup(db.path(), fbkNosso); });
    fb::Servicos svc{QString()};
    const QString fdbNosso = dir.filePath(QStringLiteral("nosso.fdb"));
    // A plain services restore to a separate file, removed before each run like gbak's.
    const double restore = melhor([&] {
        QFile::remove(fdbNosso);
        svc.restaura(fbkNosso, fdbNosso, false, {});
    });
    // The whole safe restore over the connected database: new file, verification, swap, reconnection.
    const double seguro = melhor([&] { copia.restaura(fbkNosso, db.path()); });
    // Sizes use integer division, so values below 1024 bytes print 0 KB.
    std::printf("Backup: %lld KB (gbak %lld KB)\n", QFileInfo(fbkNosso).size() / 1024,
                QFileInfo(fbkGbak).size() / 1024);
    linha("backup (services, verbose)", backup, gbakBackup);
    linha("restore (services, verbose)", restore, gbakRestore);
    // Measured against gbak's plain restore, so the ratio includes the verification, swap and
    // reconnection.
    linha("safe restore over the connected db", seguro, gbakRestore);
    return 0;
}
