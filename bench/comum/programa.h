#pragma once
// What the benchmarks' drivers share: the data module opened on a database as qdx opens it
// (an INI of its own naming the database, the same attachment), and a Calcula or Refaz
// button run as its tab runs it, the question answered Yes.
#include "abaquadro.h"
#include "scriptedmessages.h"
#include "tdm.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace Bench {

// The data module on banco, not yet connected (DataModuleCreate); none when the INI cannot
// be written. The INI lives as long as pasta.
inline std::unique_ptr<TDM> dataModule(const QTemporaryDir& pasta, const QString& banco)
{
    const QString ini = pasta.filePath(QStringLiteral("qdx.ini"));
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly) || f.write("[Dados]\nPath=" + banco.toUtf8() + '\n') < 0)
        return nullptr;
    f.close();
    auto dm = std::make_unique<TDM>(ini);
    dm->mostraConfiguracao = [] {};
    return dm;
}

// The button of the procedure (QUADRO4_CALC, QUADRO4B_REFAZ, ...) pressed on the work.
inline bool botao(TDM& dm, ScriptedMessages& msgs, qint64 obra, const QString& procedimento)
{
    msgs.answer(QMessageBox::Yes);
    const Procedimento p{Procedimento::aviso(), QMessageBox::Question, procedimento, QStringLiteral("Erro."),
                         Procedimento::RecarregaSempre};
    return p.executa(nullptr, dm, obra, [] {});
}

} // namespace Bench
