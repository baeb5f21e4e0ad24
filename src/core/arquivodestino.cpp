#include "arquivodestino.h"

#include "diario.h"

#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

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

Diario parciais()
{
    return Diario(QStringLiteral("parciais"));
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
    return parciais().arquivo();
}

Parcial::Parcial(QString caminho)
    : m_entrada(parciais(), std::move(caminho))
{
}

QStringList removeParciais()
{
    QStringList removidos;
    for (const QString& caminho : parciais().retiraMortos())
        // only a regular file of the program's own naming is ever removed
        if (temPadrao(caminho) && recusa(caminho).isEmpty() && QFile::remove(caminho))
            removidos << caminho;
    return removidos;
}

} // namespace ArquivoDestino
