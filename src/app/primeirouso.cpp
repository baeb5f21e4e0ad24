#include "primeirouso.h"

#include "cursorespera.h"
#include "inifile.h"
#include "messages.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace PrimeiroUso {

QString criaBanco(const QString& pastaDados, const QString& banco, const QString& ini)
{
    const QString pasta = QFileInfo(banco).absolutePath();
    if (!QDir().mkpath(pasta))
        return QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(pastaDados + QStringLiteral("/create-database"),
            {banco, QStringLiteral("--sample"), QStringLiteral("--ini"), ini});
    if (!p.waitForStarted())
        return QStringLiteral("Não foi possível executar %1: %2").arg(p.program(), p.errorString());
    p.waitForFinished(-1);
    const QString saida = QString::fromUtf8(p.readAll()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return saida.isEmpty() ? QStringLiteral("%1 terminou com erro.").arg(p.program()) : saida;
    return QString();
}

bool oferece(const QString& pastaDados, const QString& banco, const QString& ini)
{
    // The user's database outlived the INI: the INI points at it again.
    if (QFileInfo::exists(banco)) {
        IniFile arquivo(ini);
        arquivo.setValue(QStringLiteral("Dados"), QStringLiteral("path"), banco);
        return arquivo.save(true);
    }
    const auto r = Messages::show(
        nullptr, {QStringLiteral("Primeiro Uso"),
                  QStringLiteral("Nenhum banco de dados foi configurado.\n\n"
                                 "Deseja criar um banco de dados com a obra de exemplo em %1?").arg(banco),
                  QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes});
    if (r != QMessageBox::Yes)
        return false;
    QString erro;
    {
        CursorEspera espera;
        erro = criaBanco(pastaDados, banco, ini);
    }
    if (!erro.isEmpty()) {
        Messages::erro(nullptr, QStringLiteral("Erro ao criar o banco de dados."), erro);
        return false;
    }
    Messages::informa(nullptr, QStringLiteral("Banco de dados criado: %1").arg(banco));
    return true;
}

} // namespace PrimeiroUso
