// Reading a large sheet back: a workbook of 20 000 rows of 20 columns (a heading row, then
// text, integers and numbers with places) written by the program's own writers, then read
// by abreLeitor in a process of its own for each format, so the peak resident memory is the
// reading's. Run on demand: cmake --build build --target bench-leitor
//   bench_leitor --gera PASTA      writes PASTA/grande.xlsx and PASTA/grande.ods
//   bench_leitor --le ARQUIVO      reads every row and prints times and the peak
#include "leitor.h"
#include "planilha.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int Linhas = 20000;
constexpr int Colunas = 20;

int gera(const QString& pasta)
{
    Intercambio::Folha folha{QStringLiteral("Unidades"), {}};
    QList<Intercambio::Celula> titulos;
    for (int c = 0; c < Colunas; ++c)
        titulos << Intercambio::Celula{QStringLiteral("Coluna %1").arg(c + 1), {}, true};
    folha.linhas << titulos;
    for (int l = 1; l <= Linhas; ++l) {
        QList<Intercambio::Celula> linha;
        for (int c = 0; c < Colunas; ++c) {
            if (c % 5 == 0)
                linha << Intercambio::Celula{QStringLiteral("Unidade %1-%2").arg(l).arg(c)};
            else if (c % 5 == 1)
                linha << Intercambio::Celula{l * Colunas + c};
            else
                linha << Intercambio::Celula{(l * 7919 + c * 104729) % 1000000 / 100.0,
                                             Intercambio::FormatoNumero{2, true}};
        }
        folha.linhas << linha;
    }
    const Intercambio::Pasta p{{folha}};
    for (const char* ext : {"xlsx", "ods"}) {
        const QString caminho = QDir(pasta).filePath(QStringLiteral("grande.%1").arg(QLatin1String(ext)));
        const QString erro = Intercambio::grava(p, caminho);
        if (!erro.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(erro));
            return 1;
        }
        std::printf("%s: %.1f MiB\n", qPrintable(caminho), double(QFileInfo(caminho).size()) / 1048576.0);
    }
    return 0;
}

long picoKiB()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

int le(const QString& caminho)
{
    const long antes = picoKiB();
    QElapsedTimer t;
    t.start();
    try {
        const std::unique_ptr<Intercambio::Leitor> leitor = Intercambio::abreLeitor(caminho);
        const QStringList folhas = leitor->folhas();
        const qint64 abrir = t.restart();
        qint64 linhas = 0, celulas = 0;
        leitor->le(0, [&](int, const QList<Intercambio::CelulaLida>& c) {
            ++linhas;
            celulas += c.size();
            return true;
        });
        std::printf("%s (%s): aberto em %lld ms, %lld linhas e %lld células lidas em %lld ms; pico %ld MiB "
                    "(%ld MiB antes de abrir)\n",
                    qPrintable(QFileInfo(caminho).fileName()), qPrintable(leitor->descricao()),
                    static_cast<long long>(abrir), static_cast<long long>(linhas), static_cast<long long>(celulas),
                    static_cast<long long>(t.elapsed()), picoKiB() / 1024, antes / 1024);
    } catch (const Intercambio::ErroLeitura& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.texto()));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() == 3 && a[1] == u"--gera")
        return gera(a[2]);
    if (a.size() == 3 && a[1] == u"--le")
        return le(a[2]);
    std::fprintf(stderr, "uso: bench_leitor --gera PASTA | --le ARQUIVO\n");
    return 2;
}
