// Every sheet of a work calculated in mode "2" by the program's own buttons, in the order
// the user presses them (Quadro II's Calcula, IV-A's, then Refaz and Calcula of IV-B, IV-B-1
// and the area summary), each through the function its tab calls: what the user leaves
// behind before the check, seals included. For bench.sh.
//   qdx_conferencia_calcula DATABASE WORK
#include "abaquadro.h"
#include "quadro2.h"
#include "scriptedmessages.h"
#include "tdm.h"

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
    const QString ini = pasta.filePath(QStringLiteral("qdx.ini"));
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly) || f.write("[Dados]\nPath=" + args[1].toUtf8() + '\n') < 0)
        return 2;
    f.close();

    ScriptedMessages msgs;
    TDM dm(ini);
    dm.mostraConfiguracao = [] {};
    const auto falha = [&msgs](const QString& passo) {
        std::fprintf(stderr, "ERRO %s: %s\n", qPrintable(passo), qPrintable(msgs.texts().join(u" | ")));
        return 1;
    };
    if (!dm.DataModuleCreate())
        return falha(QStringLiteral("conexão"));
    QString modo;
    if (!TfQuadro2_Manutencao::Coluna31(dm, nullptr, obra, ModoCalculo::DuasCasas, modo))
        return falha(QStringLiteral("Quadro II"));
    for (const char* nome : {"QUADRO4_CALC", "QUADRO4B_REFAZ", "QUADRO4B_CALC", "QUADRO4B1_REFAZ", "QUADRO4B1_CALC",
                             "RESUMOAREA_REFAZ", "RESUMOAREA_CALC"}) {
        msgs.answer(QMessageBox::Yes);
        const Procedimento p{Procedimento::aviso(), QMessageBox::Question, QString::fromLatin1(nome),
                             QStringLiteral("Erro."), Procedimento::RecarregaSempre};
        if (!p.executa(nullptr, dm, obra, [] {}))
            return falha(QString::fromLatin1(nome));
    }
    return 0;
}
