/*
 * Runs a private Firebird server for tests on a loopback port chosen at construction, with its own
 * root folder prepared by a script. inicia starts the server and waits until the port accepts
 * connections. para and derruba stop it and wait until the port refuses them. preparaBanco and
 * isql run tools against it, and their failures leave text in m_erro.
 */
#include "servidorfb.h"

#include <QElapsedTimer>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Binding port 0 lets the kernel pick a free loopback port, which getsockname reads back; 0 is
// returned when either call fails.
int portaLivreQualquer()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int porta = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        porta = ntohs(a.sin_port);
    ::close(s);
    return porta;
}

bool aceita(int porta)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(porta));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

} // namespace

ServidorFb::ServidorFb()
{
    m_root = m_dir.filePath(QStringLiteral("raiz"));
    m_porta = portaLivreQualquer();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(QDX_SOURCE_DIR "/tests/support/prepara-servidor-fb"),
            {m_root, QString::number(m_porta), senhaSysdba()});
    // A timeout after 60 s, a crash or a non-zero exit puts the script's merged output in the
    // error, and the object is not ready.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        m_erro = QStringLiteral("servidor privado não preparado: ") + QString::fromUtf8(p.readAll());
    m_pronto = m_erro.isEmpty();
    m_processo.setProcessChannelMode(QProcess::MergedChannels);
    // The server dies with the test, even when the test is killed.
    m_processo.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

ServidorFb::~ServidorFb()
{
    para();
}

QString ServidorFb::servidor() const
{
    return QStringLiteral("127.0.0.1/%1").arg(m_porta);
}

QString ServidorFb::caminho(const QString& nome) const
{
    return m_dir.filePath(nome);
}

QString ServidorFb::banco(const QString& nome) const
{
    return servidor() + u':' + caminho(nome);
}

bool ServidorFb::portaLivre() const
{
    return !aceita(m_porta);
}

bool ServidorFb::esperaPorta(bool aberta, int ms) const
{
    QElapsedTimer t;
    t.start();
    while (aceita(m_porta) != aberta) {
        if (t.elapsed() > ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

bool ServidorFb::inicia()
{
    if (!ok())
        return false;
    // A server that is running or still starting is left as it is and counts as started.
    if (m_processo.state() != QProcess::NotRunning)
        return true;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // FIREBIRD and FIREBIRD_LOCK point the server at the prepared root and at a lock folder inside
    // it.
    env.insert(QStringLiteral("FIREBIRD"), m_root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), m_root + QStringLiteral("/lock"));
    m_processo.setProcessEnvironment(env);
    m_processo.start(QStringLiteral("/usr/sbin/firebird"), {});
    // A started process is not enough: the port must accept connections within 20 s. Otherwise the
    // output read so far goes into the error and the process is killed.
    if (!m_processo.waitForStarted(10000) || !esperaPorta(true, 20000)) {
        m_erro = QStringLiteral("servidor privado não respondeu na porta %1: %2")
                     .arg(m_porta)
                     .arg(QString::fromUtf8(m_processo.readAll()));
        derruba();
        return false;
    }
    return true;
}

void ServidorFb::para()
{
    if (m_processo.state() == QProcess::NotRunning)
        return;
    // It may ignore SIGTERM (it did once, just after starting): then it is killed.
    m_processo.terminate();
    if (!m_processo.waitForFinished(2000))
        derruba();
    // Waiting until the port refuses connections lets a following inicia bind it again.
    esperaPorta(false, 10000);
}

void ServidorFb::derruba()
{
    if (m_processo.state() == QProcess::NotRunning)
        return;
    m_processo.kill();
    m_processo.waitForFinished(10000);
    esperaPorta(false, 10000);
}

std::optional<QString> ServidorFb::preparaBanco(const QString& nome, const QStringList& opcoes)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), senhaSysdba());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QDX_SOURCE_DIR "/scripts/setup-server"),
            QStringList{caminho(nome), QStringLiteral("--servidor"), servidor()} + opcoes);
    // Standard input is closed, so the script reads end of file at once rather than waiting for
    // input.
    p.closeWriteChannel();
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_erro = QStringLiteral("setup-server falhou: ") + QString::fromUtf8(p.readAllStandardError());
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::optional<QString> ServidorFb::isql(const QString& nome, const QString& sql, const QString& usuario,
                                        const QString& senha) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // An empty usuario means SYSDBA with the test password. -bail makes isql stop at the first
    // failing statement.
    p.start(QStringLiteral("isql-fb"),
            {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-user"),
             usuario.isEmpty() ? QStringLiteral("SYSDBA") : usuario, QStringLiteral("-password"),
             usuario.isEmpty() ? senhaSysdba() : senha, banco(nome)});
    p.waitForStarted();
    // The SQL is written to standard input, which is then closed, so isql runs it and exits.
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        m_erro = QStringLiteral("isql-fb: ") + QString::fromUtf8(p.readAll());
        return std::nullopt;
    }
    return QString::fromUtf8(p.readAll());
}
