/*
 * Finds an executable's data folder, INI and user database. A folder counts only when it holds
 * qdx.sql, and the installed layout (../share/qdx) is tried before the build tree's share/qdx. An
 * installed program with no INI beside it takes its INI from the user's configuration folder.
 */
#include "instalacao.h"

#include "inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Instalacao {

namespace {

QString comEsquema(const QString& pasta)
{
    return QFileInfo::exists(pasta + QStringLiteral("/qdx.sql")) ? QDir::cleanPath(pasta) : QString();
}

QString pastaInstalada(const QString& pastaExecutavel)
{
    return comEsquema(pastaExecutavel + QStringLiteral("/../share/qdx"));
}

} // namespace

QString pastaDados(const QString& pastaExecutavel)
{
    const QString instalada = pastaInstalada(pastaExecutavel);
    return instalada.isEmpty() ? comEsquema(pastaExecutavel + QStringLiteral("/share/qdx")) : instalada;
}

bool instalado(const QString& executavel)
{
    const QFileInfo fi(executavel);
    // An INI found beside the executable makes it count as not installed, so arquivoIni keeps
    // using that INI even inside an installed tree.
    return !pastaInstalada(fi.absolutePath()).isEmpty() && !QFileInfo::exists(iniPathFor(executavel));
}

QString arquivoIni(const QString& executavel)
{
    if (!instalado(executavel))
        return iniPathFor(executavel);
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return pasta + u'/' + QFileInfo(iniPathFor(executavel)).fileName();
}

QString bancoDoUsuario()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/QDX.FDB");
}

} // namespace Instalacao
