/*
 * Handles a first start that has no configured database. An existing database at the user's path
 * is simply written into the INI. Otherwise the user is asked in a loop: create a database with
 * the sample work or an empty one by running the external create-database program, or pick an
 * existing .FDB file. Only Cancel, or an unlisted answer, leaves the INI untouched. Every path
 * that writes the INI ends the loop.
 */
#include "primeirouso.h"

#include "copiaseguranca.h"
#include "cursorespera.h"
#include "inifile.h"
#include "messages.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace PrimeiroUso {

namespace {

// Writes banco as path in the [Dados] section and saves. The result is the save's success.
bool apontaIni(const QString& ini, const QString& banco)
{
    IniFile arquivo(ini);
    arquivo.setValue(QStringLiteral("Dados"), QStringLiteral("path"), banco);
    return arquivo.save(true);
}

} // namespace

QString criaBanco(const QString& pastaDados, const QString& banco, const QString& ini, bool exemplo)
{
    // mkpath also succeeds when the folder already exists. It fails only when the folder cannot be
    // made.
    const QString pasta = QFileInfo(banco).absolutePath();
    if (!QDir().mkpath(pasta))
        return QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta);
    QProcess p;
    // Merged channels let the readAll below collect stderr as well as stdout. The tool's own
    // messages become the error text.
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList argumentos{banco, QStringLiteral("--ini"), ini};
    if (exemplo)
        argumentos << QStringLiteral("--sample");
    p.start(pastaDados + QStringLiteral("/create-database"), argumentos);
    if (!p.waitForStarted())
        return QStringLiteral("Não foi possível executar %1: %2").arg(p.program(), p.errorString());
    // The wait has no timeout (-1), so a hung tool blocks here.
    p.waitForFinished(-1);
    const QString saida = QString::fromUtf8(p.readAll()).trimmed();
    // A crash or a non-zero exit counts as failure. The tool's trimmed output is returned, or a
    // generic message when it printed nothing.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return saida.isEmpty() ? QStringLiteral("%1 terminou com erro.").arg(p.program()) : saida;
    return QString();
}

bool oferece(const QString& pastaDados, const QString& banco, const QString& ini,
             const std::function<QString()>& escolheArquivo)
{
    // The user's database outlived the INI: the INI points at it again.
    if (QFileInfo::exists(banco))
        return apontaIni(ini, banco);
    for (;;) {
        const auto r = Messages::show(nullptr,
                                      {QStringLiteral("Primeiro Uso"),
                                       QStringLiteral("Nenhum banco de dados foi configurado.\n\n"
                                                      "Sim: criar um cadastro com a obra de exemplo em %1.\n"
                                                      "Não: criar um cadastro vazio em %1.\n"
                                                      "Abrir: escolher um banco de dados que você já tem.\n"
                                                      "Cancelar: informar o banco de dados na janela de configuração.")
                                           .arg(banco),
                                       QMessageBox::Question,
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Open | QMessageBox::Cancel,
                                       QMessageBox::Yes});
        if (r == QMessageBox::Open) {
            const QString arquivo = escolheArquivo();
            // A cancelled file dialog, or a file that isn't a database, shows the question again
            // instead of ending.
            if (arquivo.isEmpty())
                continue;
            if (!CopiaSeguranca::ehBanco(arquivo)) {
                Messages::alerta(
                    nullptr,
                    QStringLiteral("%1 não é um banco de dados. Escolha o arquivo .FDB do cadastro.").arg(arquivo));
                continue;
            }
            if (!apontaIni(ini, arquivo)) {
                Messages::erro(nullptr, QStringLiteral("Erro ao gravar a configuração."),
                               QStringLiteral("Não foi possível gravar %1.").arg(ini));
                return false;
            }
            return true;
        }
        // Cancel, or closing the box, returns false with the INI unchanged.
        if (r != QMessageBox::Yes && r != QMessageBox::No)
            return false;
        QString erro;
        {
            // The scope ends the wait cursor before any result message box appears.
            CursorEspera espera;
            // Yes asks for the sample work. No creates an empty database.
            erro = criaBanco(pastaDados, banco, ini, r == QMessageBox::Yes);
        }
        if (!erro.isEmpty()) {
            Messages::erro(nullptr, QStringLiteral("Erro ao criar o banco de dados."), erro);
            return false;
        }
        Messages::informa(nullptr, QStringLiteral("Banco de dados criado: %1").arg(banco));
        return true;
    }
}

} // namespace PrimeiroUso
