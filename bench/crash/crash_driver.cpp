// The program's own heavy writes in a loop, for bench-crash (bench.sh)
// to kill with SIGKILL: the database is opened by the data module as qdx opens it (same
// attachment parameters) and every step goes through the function the window calls.
// Prints "FEITO <step> <code>" after each commit, "ERRO ..." and exits 1 on a failure.
//   qdx_crash_driver DATABASE WORK FIRST-STEP ROUND
#include "obras.h"
#include "programa.h"
#include "quadro2.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void feito(const QString& passo, const QString& codigo)
{
    std::printf("FEITO %s %s\n", qPrintable(passo), qPrintable(codigo));
    std::fflush(stdout);
}

[[noreturn]] void falha(const ScriptedMessages& msgs, const QString& passo)
{
    std::printf("ERRO %s: %s\n", qPrintable(passo), qPrintable(msgs.texts().join(u" | ")));
    std::fflush(stdout);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "uso: qdx_crash_driver BANCO OBRA PRIMEIRO-PASSO RODADA\n");
        return 2;
    }
    const qint64 obra = args[2].toLongLong();
    const int primeiro = args[3].toInt();
    const QString& rodada = args[4];

    QTemporaryDir pasta;
    ScriptedMessages msgs;
    const std::unique_ptr<TDM> banco = Bench::dataModule(pasta, args[1]);
    if (!banco)
        return 2;
    TDM& dm = *banco;
    if (!dm.DataModuleCreate())
        falha(msgs, QStringLiteral("conexão"));

    // A Calcula or Refaz button: the procedure asked for and run as its tab runs it.
    const auto procedimento = [&](const char* nome) {
        return [&dm, &msgs, obra, nome] { return Bench::botao(dm, msgs, obra, QString::fromLatin1(nome)); };
    };
    const auto quadro2 = [&](int item) {
        return [&dm, obra, item] {
            QString modo;
            return TfQuadro2_Manutencao::Coluna31(dm, nullptr, obra, TodosModos[item], modo);
        };
    };
    // The copy as the copy window runs it; every copy is deleted again by the next step,
    // so that a kill falls in deletes as often as in copies.
    qint64 copia = 0;
    QString codigoCopia;
    int n = 0;
    const auto copiaObra = [&] {
        codigoCopia = QStringLiteral("D%1K%2").arg(rodada).arg(++n);
        return dm.escreve(nullptr, QStringLiteral("Erro ao Copiar Obra."), [&](fb::Command& c) {
            c.setSql(QStringLiteral("select * from COPIA_OBRA(:idobra,:nome,:codobra)"));
            c.setParam(QStringLiteral("idobra"), obra);
            c.setParam(QStringLiteral("nome"), QStringLiteral("Cópia"));
            c.setParam(QStringLiteral("codobra"), codigoCopia);
            c.execQuery();
            copia = c.field(QStringLiteral("ID_NOVO")).toLongLong();
        });
    };
    const auto excluiCopia = [&] { return TfObras::excluiObra(dm, nullptr, copia); };

    struct Passo {
        QString nome;
        std::function<bool()> executa;
    };
    const QList<Passo> passos = {
        {QStringLiteral("CALC6"), quadro2(0)},
        {QStringLiteral("CALC2"), quadro2(1)},
        {QStringLiteral("CALCN"), quadro2(2)},
        {QStringLiteral("QUADRO4_CALC"), procedimento("QUADRO4_CALC")},
        {QStringLiteral("QUADRO4B_REFAZ"), procedimento("QUADRO4B_REFAZ")},
        {QStringLiteral("QUADRO4B_CALC"), procedimento("QUADRO4B_CALC")},
        {QStringLiteral("QUADRO4B1_REFAZ"), procedimento("QUADRO4B1_REFAZ")},
        {QStringLiteral("QUADRO4B1_CALC"), procedimento("QUADRO4B1_CALC")},
        {QStringLiteral("RESUMOAREA_REFAZ"), procedimento("RESUMOAREA_REFAZ")},
        {QStringLiteral("RESUMOAREA_CALC"), procedimento("RESUMOAREA_CALC")},
        {QStringLiteral("COPIA"), copiaObra},
        {QStringLiteral("DEL"), excluiCopia},
    };
    for (qsizetype i = primeiro % passos.size();; i = (i + 1) % passos.size()) {
        // a copy's delete needs the copy: a loop that begins there copies first
        if (passos[i].nome == u"DEL" && copia == 0)
            continue;
        if (!passos[i].executa())
            falha(msgs, passos[i].nome);
        feito(passos[i].nome, passos[i].nome == u"COPIA" || passos[i].nome == u"DEL" ? codigoCopia : rodada);
        if (passos[i].nome == u"DEL")
            copia = 0;
    }
}
