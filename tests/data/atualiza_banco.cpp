// The upgrade as the program runs it on the user's Yes, alone in a process of its own, for
// the test that kills it midway: atualiza_banco DATABASE DATA_FOLDER. Prints the lines of
// the services and the scripts as they come; exits 0 when the database is of the program's
// version (upgraded now or before), 1 with the error otherwise.
#include "tdm.h"
#include "versaobanco.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: atualiza_banco BANCO PASTA_DE_DADOS\n");
        return 2;
    }
    if (const QString erro = fb::prepareEnvironment(); !erro.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    TDM dm(QString{});
    dm.pastaDados = QString::fromLocal8Bit(argv[2]);
    QString erro;
    if (!dm.tentaConectar(QString::fromLocal8Bit(argv[1]), &erro)) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    try {
        const int versao = VersaoBanco::le(dm.IBDQDX);
        if (versao == VersaoBanco::Esperada)
            return 0;
        const QString backup = VersaoBanco::atualiza(dm, versao, [](const QString& l) {
            std::printf("%s\n", qPrintable(l));
            std::fflush(stdout);
        });
        std::printf("ATUALIZADO %s\n", qPrintable(backup));
        return 0;
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
