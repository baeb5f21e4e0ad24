/*
 * Fakes what a killed program leaves behind: a process id that is no longer in use, and journal
 * lines of "pid<TAB>path" appended to a file.
 */
#include "diarioteste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

qint64 pidMorto()
{
    QProcess p;
    p.start(QStringLiteral("true"), {});
    p.waitForFinished();
    // Falls back to 999999 when the finished process reports no id.
    return p.processId() ? p.processId() : 999999;
}

void acrescentaAoDiario(const QString& arquivo, const QList<QPair<qint64, QString>>& entradas)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        qFatal("cannot write %s", qPrintable(arquivo));
    for (const auto& [pid, caminho] : entradas)
        f.write(QByteArray::number(pid) + '\t' + QFile::encodeName(caminho) + '\n');
}
