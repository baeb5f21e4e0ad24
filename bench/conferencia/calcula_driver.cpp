// Every sheet of a work calculated in mode "2" by the program's own buttons, in the order
// the user presses them (Quadro II's Calcula, IV-A's, then Refaz and Calcula of IV-B, IV-B-1
// and the area summary), each through the function its tab calls: what the user leaves
// behind before the check, seals included. For bench.sh.
//   qdx_conferencia_calcula DATABASE WORK
#include "programa.h"
#include "quadro2.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "uso: qdx_conferencia_calcula BANCO OBRA\n");
        return 2;
    }
    const qint64 obra = args[2].toLongLong();
    QTemporaryDir pasta;
    ScriptedMessages msgs;
    const std::unique_ptr<TDM> dm = Bench::dataModule(pasta, args[1]);
    if (!dm)
        return 2;
    const auto falha = [&msgs](const QString& passo) {
        std::fprintf(stderr, "ERRO %s: %s\n", qPrintable(passo), qPrintable(msgs.texts().join(u" | ")));
        return 1;
    };
    if (!dm->DataModuleCreate())
        return falha(QStringLiteral("conexão"));
    QString modo;
    if (!TfQuadro2_Manutencao::Coluna31(*dm, nullptr, obra, ModoCalculo::DuasCasas, modo))
        return falha(QStringLiteral("Quadro II"));
    for (const char* nome : {"QUADRO4_CALC", "QUADRO4B_REFAZ", "QUADRO4B_CALC", "QUADRO4B1_REFAZ", "QUADRO4B1_CALC",
                             "RESUMOAREA_REFAZ", "RESUMOAREA_CALC"})
        if (!Bench::botao(*dm, msgs, obra, QString::fromLatin1(nome)))
            return falha(QString::fromLatin1(nome));
    return 0;
}
