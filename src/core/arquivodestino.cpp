#include "arquivodestino.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ArquivoDestino {

namespace {

QString tipo(mode_t m)
{
    if (S_ISDIR(m)) return QStringLiteral("uma pasta");
    if (S_ISLNK(m)) return QStringLiteral("um atalho (link simbólico)");
    if (S_ISCHR(m) || S_ISBLK(m)) return QStringLiteral("um dispositivo");
    if (S_ISFIFO(m)) return QStringLiteral("um pipe");
    if (S_ISSOCK(m)) return QStringLiteral("um socket");
    return QStringLiteral("um arquivo especial");
}

mode_t mascara()
{
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

// NAME-gravando-20261213-130501.FBK, NAME-restaurando-20261213-130501-2.FDB...
bool temPadrao(const QString& caminho)
{
    static const QRegularExpression padrao(
        QStringLiteral("-(gravando|restaurando|atualizando)-\\d{8}-\\d{6}(-\\d+)?(\\.[^/.]*)?$"));
    return padrao.match(caminho).hasMatch();
}

bool vivo(qint64 pid)
{
    if (pid <= 0 || pid == ::getpid())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

struct Entrada {
    qint64 pid = 0;
    QString caminho;
};

QList<Entrada> le()
{
    QList<Entrada> r;
    QFile f(diario());
    if (!f.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        const qsizetype tab = linha.indexOf('\t');
        if (tab <= 0)
            continue;
        r.append({linha.left(tab).toLongLong(), QFile::decodeName(linha.mid(tab + 1))});
    }
    return r;
}

void grava(const QList<Entrada>& entradas)
{
    QFile f(diario());
    if (entradas.isEmpty()) {
        f.remove();
        return;
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const Entrada& e : entradas)
        f.write(QByteArray::number(e.pid) + '\t' + QFile::encodeName(e.caminho) + '\n');
}

// Read, change and write the journal under a lock shared by every copy of the program.
template <typename F>
void altera(F&& mudanca)
{
    QDir().mkpath(QFileInfo(diario()).absolutePath());
    QLockFile trava(diario() + QStringLiteral(".trava"));
    if (!trava.tryLock(5000))
        return;
    QList<Entrada> entradas = le();
    mudanca(entradas);
    grava(entradas);
}

} // namespace

QString recusa(const QString& caminho)
{
    struct stat st;
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return errno == ENOENT ? QString()
                               : QStringLiteral("Não foi possível ler %1: %2.").arg(caminho, QString::fromLocal8Bit(strerror(errno)));
    if (S_ISREG(st.st_mode))
        return QString();
    return QStringLiteral("%1 é %2, não um arquivo comum; escolha outro nome. Nada foi gravado.").arg(caminho, tipo(st.st_mode));
}

QFileDevice::Permissions permissoes(const QString& referencia)
{
    mode_t modo = 0666 & ~mascara();
    struct stat st;
    if (!referencia.isEmpty() && ::stat(QFile::encodeName(referencia).constData(), &st) == 0 && S_ISREG(st.st_mode))
        modo &= st.st_mode;
    QFileDevice::Permissions p;
    if (modo & S_IRUSR) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (modo & S_IWUSR) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (modo & S_IRGRP) p |= QFileDevice::ReadGroup;
    if (modo & S_IWGRP) p |= QFileDevice::WriteGroup;
    if (modo & S_IROTH) p |= QFileDevice::ReadOther;
    if (modo & S_IWOTH) p |= QFileDevice::WriteOther;
    return p;
}

bool ajustaPermissoes(const QString& caminho, const QString& referencia)
{
    return QFile::setPermissions(caminho, permissoes(referencia));
}

QString diario()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/parciais");
}

Parcial::Parcial(QString caminho)
    : m_caminho(std::move(caminho))
{
    altera([&](QList<Entrada>& e) { e.append({::getpid(), m_caminho}); });
}

Parcial::~Parcial()
{
    altera([&](QList<Entrada>& e) {
        e.removeIf([&](const Entrada& x) { return x.pid == ::getpid() && x.caminho == m_caminho; });
    });
}

QStringList removeParciais()
{
    QStringList removidos;
    altera([&](QList<Entrada>& entradas) {
        entradas.removeIf([&](const Entrada& e) {
            if (vivo(e.pid))
                return false;
            // only a regular file of the program's own naming is ever removed
            if (temPadrao(e.caminho) && recusa(e.caminho).isEmpty() && QFile::remove(e.caminho))
                removidos << e.caminho;
            return true;
        });
    });
    return removidos;
}

} // namespace ArquivoDestino
