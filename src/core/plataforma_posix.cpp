// Plataforma on Linux and other POSIX systems.
#include "plataforma.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Plataforma {

namespace {

QString erroDoSistema()
{
    // Reads errno at once, so it must be called right after the failing call.
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

qint64 pidAtual()
{
    return ::getpid();
}

bool processoVivo(qint64 pid)
{
    if (pid <= 0)
        return false;
    // Signal 0 sends nothing and only checks. EPERM means the process exists under another user,
    // so it counts as alive. A pid of 0 or below is refused first, since kill reads those as
    // process groups.
    return pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

void terminaJa(int status)
{
    ::_exit(status);
}

void recebePedidosDeTermino(std::function<void(int status)> pedido)
{
    static std::once_flag feito;
    // A second call does nothing: its pedido is neither run nor kept.
    std::call_once(feito, [&pedido] {
        sigset_t sinais;
        sigemptyset(&sinais);
        sigaddset(&sinais, SIGTERM);
        sigaddset(&sinais, SIGINT);
        pthread_sigmask(SIG_BLOCK, &sinais, nullptr); // inherited by every thread made from now on
        // The thread is started after the mask is set, so it too has both signals blocked, as
        // sigwait needs. Example: Ctrl+C is SIGINT, 2 on Linux, so pedido gets 130.
        std::thread([sinais, pedido = std::move(pedido)] {
            for (;;) {
                int sinal = 0;
                if (sigwait(&sinais, &sinal) == 0)
                    pedido(128 + sinal);
            }
        }).detach();
    });
}

void entradaNula()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        const int fd = ::open("/dev/null", O_RDONLY);
        if (fd < 0)
            return;
        ::dup2(fd, STDIN_FILENO);
        // When stdin was closed, open already returned 0, and that descriptor is kept.
        if (fd != STDIN_FILENO)
            ::close(fd);
    });
}

Entrada examina(const QString& caminho)
{
    struct stat st;
    // lstat does not follow a link, so a link is Atalho. Only ENOENT is Ausente; any other
    // failure, such as no search permission on a folder of the path, is Ilegivel.
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return errno == ENOENT ? Entrada{Tipo::Ausente, {}} : Entrada{Tipo::Ilegivel, erroDoSistema()};
    const mode_t m = st.st_mode;
    if (S_ISREG(m))
        return {Tipo::Comum, {}};
    if (S_ISDIR(m))
        return {Tipo::Pasta, {}};
    if (S_ISLNK(m))
        return {Tipo::Atalho, {}};
    if (S_ISCHR(m) || S_ISBLK(m))
        return {Tipo::Dispositivo, {}};
    if (S_ISFIFO(m))
        return {Tipo::Pipe, {}};
    if (S_ISSOCK(m))
        return {Tipo::Socket, {}};
    return {Tipo::Especial, {}};
}

QFileDevice::Permissions permissoesDeNovoArquivo(const QString& referencia)
{
    // The umask can be read only by setting it, so it is set to 0 and put back at once. Example:
    // umask 022 gives 0666 & ~022 = 0644.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    mode_t modo = 0666 & ~mascara;
    struct stat st;
    // stat follows a link, so a link to a regular file counts. Example: 0644 and a reference of
    // 0600 give 0600, owner read and write only.
    if (!referencia.isEmpty() && ::stat(QFile::encodeName(referencia).constData(), &st) == 0 && S_ISREG(st.st_mode))
        modo &= st.st_mode;
    QFileDevice::Permissions p;
    if (modo & S_IRUSR)
        p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (modo & S_IWUSR)
        p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (modo & S_IRGRP)
        p |= QFileDevice::ReadGroup;
    if (modo & S_IWGRP)
        p |= QFileDevice::WriteGroup;
    if (modo & S_IROTH)
        p |= QFileDevice::ReadOther;
    if (modo & S_IWOTH)
        p |= QFileDevice::WriteOther;
    return p;
}

QString substitui(const QString& de, const QString& para)
{
    // rename(2) replaces its target in one step
    if (std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) != 0)
        return erroDoSistema();
    return QString();
}

QString segundoNome(const QString& existente, const QString& novo)
{
    if (::link(QFile::encodeName(existente).constData(), QFile::encodeName(novo).constData()) != 0)
        return erroDoSistema();
    return QString();
}

QString pastaDeTravasPadrao()
{
    // A /tmp/firebird left by another user makes embedded attaches fail: each user has one.
    return QDir::tempPath() + QStringLiteral("/qdx-firebird-%1").arg(::getuid());
}

PastaPrivada preparaPastaPrivada(const QString& pasta)
{
    const QByteArray path = QFile::encodeName(pasta);
    // An existing folder is let through and checked below like a new one.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {PastaPrivada::NaoCriada, erroDoSistema()};
    struct stat st;
    // lstat is used so that a link named pasta is refused as NaoEPasta rather than followed.
    if (::lstat(path.constData(), &st) != 0)
        return {PastaPrivada::NaoLida, erroDoSistema()};
    if (!S_ISDIR(st.st_mode))
        return {PastaPrivada::NaoEPasta, {}};
    if (st.st_uid != ::getuid())
        return {PastaPrivada::DeOutroUsuario, {}};
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return {PastaPrivada::AlteravelPorOutros, {}};
    if ((st.st_mode & 077) && ::chmod(path.constData(), 0700) != 0) // readable by others: made private
        return {PastaPrivada::NaoFechada, erroDoSistema()};
    return {};
}

QString enderecoIPv4(const QString& host)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &res) != 0 || !res)
        return QString();
    const auto* sin = reinterpret_cast<const sockaddr_in*>(res->ai_addr);
    // s_addr is in network byte order, so its bytes in memory run from the first octet to the
    // last.
    const auto* b = reinterpret_cast<const unsigned char*>(&sin->sin_addr.s_addr);
    const QString text = QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
    freeaddrinfo(res);
    return text;
}

} // namespace Plataforma
