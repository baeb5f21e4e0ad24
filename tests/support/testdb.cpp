/*
 * Makes a Firebird database file, QDX.FDB, in the object's temporary folder by running the
 * project's create-database script. The database can then be reached three ways: an INI file
 * naming it, a TDM connected through that INI, and SQL piped to isql-fb as SYSDBA. The constructor
 * must have set m_ok before the other methods are of use. On a timeout, a crash or a non-zero
 * exit, the script's merged output becomes error().
 */
#include "testdb.h"

#include "fb.h"
#include "tdm.h"

#include <QFile>
#include <QProcess>

TestDb::TestDb(Conteudo c)
{
    fb::prepareEnvironment();
    m_path = m_dir.filePath(QStringLiteral("QDX.FDB"));
    QStringList args{m_path};
    if (c == ComExemplo)
        args << QStringLiteral("--sample");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QDX_SOURCE_DIR "/scripts/create-database"), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = QString::fromUtf8(p.readAll());
        return;
    }
    m_ok = true;
}

QString TestDb::writeIni(const QString& contents) const
{
    const QString ini = m_dir.filePath(QStringLiteral("qdx.INI"));
    QFile f(ini);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // A null contents writes a [Dados] section whose Path is the database; an empty but non-null
    // string writes an empty file.
    f.write((contents.isNull() ? QStringLiteral("[Dados]\nPath=%1\n").arg(m_path) : contents).toUtf8());
    return ini;
}

std::unique_ptr<TDM> TestDb::connect() const
{
    auto dm = std::make_unique<TDM>(writeIni());
    // A no-op replaces mostraConfiguracao so nothing it would show runs during a test; a failed
    // tentaConectar yields null instead.
    dm->mostraConfiguracao = [] {};
    if (!dm->tentaConectar(m_path))
        return nullptr;
    return dm;
}

std::optional<QString> TestDb::isql(const QString& sql) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("isql-fb"),
            {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), m_path});
    p.waitForStarted();
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("isql-fb: %s", p.readAll().constData());
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAll());
}
