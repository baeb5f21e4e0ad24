// Times what the program does from its first line to the main window on screen:
// the application object, the data module's connection and company values, the main
// window, and the first paint. Prints the milliseconds and exits.
#include "fb.h"
#include "principal.h"
#include "tdm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

int main(int argc, char* argv[])
{
    QElapsedTimer clock;
    clock.start();
    fb::prepareEnvironment();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: bench_startup ARQUIVO.INI\n");
        return 2;
    }
    TDM dm(QString::fromLocal8Bit(argv[1]));
    dm.mostraConfiguracao = [] {};
    if (!dm.DataModuleCreate())
        return 1;
    TfPrincipal w(dm);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    std::printf("%lld\n", static_cast<long long>(clock.elapsed()));
    return 0;
}
