// Times the workbench on a work of 5 000 units over 200 floors, next to the time isql-fb
// takes to fetch the same rows. Goals: a tab switch within twice the raw fetch, every
// action under half a second.
#include "datagrid.h"
#include "fb.h"
#include "formats.h"
#include "quadros.h"
#include "registro.h"
#include "scriptedmessages.h"
#include "tdm.h"
#include "testdb.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <cstdio>
#include <optional>

namespace {

// The work shared with bench-db (bench/sql/obra-bench.sql).
std::optional<QString> obra()
{
    // No value when the script cannot be opened; main then reports the path and exits.
    QFile f(QStringLiteral(QDX_OBRA_BENCH));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(f.readAll());
}

// isql-fb's own elapsed time of the statements (fetching every row to /dev/null), in ms.
double isqlMs(const TestDb& db, const QString& sql)
{
    // With stats on, isql prints an elapsed time for each statement; output goes to /dev/null, so
    // every row is fetched but not kept, and "output;" restores it. Returns -1 when isql fails.
    const auto out = db.isql(QStringLiteral("set stats on;\nset heading off;\noutput /dev/null;\n") + sql
                             + QStringLiteral("\noutput;\ncommit;\n"));
    if (!out)
        return -1;
    double total = 0;
    const QRegularExpression re(QStringLiteral("Elapsed time\\s*=\\s*([0-9.]+) sec"));
    // Sums every match: 0.012 sec and 0.003 sec give 15 ms.
    for (auto it = re.globalMatch(*out); it.hasNext();)
        total += it.next().captured(1).toDouble() * 1000.0;
    return total;
}

QString selectDe(Quadro q, qint64 id)
{
    // Every ":ID" in the registry's select becomes the literal id, and a ';' is added for isql: id
    // 1 yields "...=1;".
    return QString(Registro::info(q).select).replace(QStringLiteral(":ID"), QString::number(id)) + u';';
}

template <typename F> double ms(F f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

void linha(const char* acao, double app, double bruto, double limite)
{
    // Passes under 500 ms and, when limite is positive, within limite times the raw time. A limite
    // of 0 checks only the 500 ms, e.g. 120 ms against 50 ms with limite 2 fails because 120 >
    // 100.
    const bool ok = app < 500.0 && (limite <= 0 || app <= limite * bruto);
    std::printf("%-42s %9.1f ms   isql-fb %7.1f ms   %s\n", acao, app, bruto, ok ? "ok" : "ACIMA DA META");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Fmt::installProcessFormats();
    const auto sql = obra();
    if (!sql) {
        std::fprintf(stderr, "cannot read %s\n", QDX_OBRA_BENCH);
        return 1;
    }
    TestDb db;
    if (!db.ok() || !db.isql(*sql)) {
        std::fprintf(stderr, "database: %s\n", qPrintable(db.error()));
        return 1;
    }
    const qint64 id = 1;
    // isql-fb first: an embedded engine holds the file for one process at a time.
    const double brutoQ1 = isqlMs(db, selectDe(Quadro::I, id));
    const double brutoQ2 = isqlMs(db, selectDe(Quadro::II, id));
    // The raw counterpart of the Calcula button: the procedure, the calculation type set to '2', a
    // commit, then the Quadro II rows fetched again.
    const double brutoCalc = isqlMs(
        db, QStringLiteral(
                "execute procedure QUADRO2_31_2COL(%1);\nupdate OBRAS set TIPO_CALCULO='2' where ID=%1;\ncommit;\n")
                    .arg(id)
                + selectDe(Quadro::II, id));

    auto dm = db.connect();
    if (!dm)
        return 1;
    // The work's row, opened before the window that is built on it.
    fb::Query obras(dm->IBTQDX);
    obras.setSql(QStringLiteral("select * from OBRAS where ID=:id"));
    obras.setParam(QStringLiteral("id"), id);
    obras.open();
    ScriptedMessages msgs;

    std::printf("Work: 200 floors, 5 000 units\n");
    TfQuadros* w = nullptr;
    // The time covers both construction and show.
    const double abre = ms([&] {
        w = new TfQuadros(*dm, obras, nullptr);
        w->show();
    });
    linha("Open the workbench (Quadro I, 200 floors)", abre, brutoQ1, 0);
    const double aba2 = ms([&] { w->pcQuadros->setCurrentIndex(pagina(Quadro::II)); });
    linha("Switch to Quadro II with footers", aba2, brutoQ2, 2);
    const double aba1 = ms([&] { w->pcQuadros->setCurrentIndex(pagina(Quadro::I)); });
    linha("Switch back to Quadro I", aba1, brutoQ1, 2);
    // Quadro II is made current again, untimed, so the calculation and reload run with its tab
    // shown.
    w->pcQuadros->setCurrentIndex(pagina(Quadro::II));
    // The question the button asks is answered Yes by msgs.
    msgs.answer(QMessageBox::Yes);
    const double calc = ms([&] { w->findChild<QToolButton*>(QStringLiteral("btnCalculaQ2"))->click(); });
    linha("Calculate Quadro II (2 casas) and reload", calc, brutoCalc, 0);
    // The footer is printed as a check that the calculation produced a value.
    std::printf("Quadro II footer COLUNA 31: %s\n",
                qPrintable(
                    w->findChild<DataGrid*>(QStringLiteral("gridQ2"))->footerText(QStringLiteral("gridQ2COLUNA31"))));
    // The window is deleted before the query it was built on is closed.
    delete w;
    obras.close();
    return 0;
}
