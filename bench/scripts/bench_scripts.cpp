// Loads and runs a generated script of small inserts (300 000 by default, or the number
// given) through the script window, printing the time of each step, the peak memory of the
// process after each, and the longest time the event loop went without a timer tick.
#include "formats.h"
#include "frmscripts_execucao.h"
#include "scriptedmessages.h"
#include "tdm.h"
#include "testdb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

// VmHWM: the process's peak resident memory so far, in MB.
long picoMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Fmt::installProcessFormats();
    const int n = argc > 1 ? std::atoi(argv[1]) : 300000;
    TestDb db;
    if (!db.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.error()));
        return 1;
    }
    const QString arquivo = QDir(db.dir()).filePath(QStringLiteral("grande.sql"));
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write("create table BENCH_S (ID integer, TXT varchar(20));\n");
        for (int i = 1; i < n; ++i)
            f.write(QStringLiteral("insert into BENCH_S (ID, TXT) values (%1, 'Ipê');\n").arg(i).toUtf8());
    }
    std::printf("Script: %d statements, %.1f MB\n", n, double(QFileInfo(arquivo).size()) / 1e6);
    auto dm = db.connect();
    if (!dm)
        return 1;
    std::printf("%-28s %8s %10s\n", "", "ms", "peak MB");
    std::printf("%-28s %8s %10ld\n", "connected", "", picoMb());

    TfrmScripts_Execucao w(*dm);
    w.OpenDialog1 = [&] { return arquivo; };
    w.show();
    QElapsedTimer t;
    t.start();
    w.btnLocaliza->click();
    std::printf("%-28s %8lld %10ld\n", "file loaded and shown", t.elapsed(), picoMb());

    // The longest gap between ticks of a 10 ms timer while the script runs.
    QElapsedTimer tique;
    qint64 maiorPausa = 0;
    QTimer relogio;
    relogio.setInterval(10);
    QObject::connect(&relogio, &QTimer::timeout, [&] { maiorPausa = std::max(maiorPausa, tique.restart()); });
    ScriptedMessages msgs;
    msgs.answer(QMessageBox::Yes);
    relogio.start();
    tique.start();
    t.restart();
    w.btnExportar->click();
    maiorPausa = std::max(maiorPausa, tique.elapsed());
    std::printf("%-28s %8lld %10ld\n", "script run", t.elapsed(), picoMb());
    std::printf("longest stretch without events: %lld ms\n", maiorPausa);
    const QStringList log = w.memoResultado->toPlainText().split(u'\n');
    std::printf("last line of the log: %s\n", qPrintable(log.value(log.size() - 1)));
    return 0;
}
