#include "encerramento.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

int fds[2] = {-1, -1};   // [0] written when a signal comes, [1] read by the event loop
std::atomic<bool> encerrando{false};   // a signal came and the windows are being closed

sigset_t sinaisDeTermino()
{
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGINT);
    return s;
}

} // namespace

void Encerramento::preparaSinais()
{
    if (fds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    const sigset_t sinais = sinaisDeTermino();
    pthread_sigmask(SIG_BLOCK, &sinais, nullptr);   // inherited by every thread made from now on
    std::thread([sinais] {
        for (;;) {
            int sinal = 0;
            if (sigwait(&sinais, &sinal) != 0)
                continue;
            if (encerrando.exchange(true))
                _exit(128 + sinal);
            const char c = 1;
            [[maybe_unused]] const ssize_t n = ::write(fds[0], &c, 1);
        }
    }).detach();
}

Encerramento::Encerramento(QObject* parent) : QObject(parent)
{
    termina = [] { QCoreApplication::quit(); };
    if (fds[1] < 0)
        return;
    m_notificador = new QSocketNotifier(fds[1], QSocketNotifier::Read, this);
    connect(m_notificador, &QSocketNotifier::activated, this, &Encerramento::sinalRecebido);
}

void Encerramento::sinalRecebido()
{
    char c;
    [[maybe_unused]] const ssize_t n = ::read(fds[1], &c, 1);
    m_rodadas = 0;
    QTimer::singleShot(0, this, &Encerramento::fechaJanelas);
}

// One modal window at a time, innermost first: a dialog ends as cancelled (its exec()
// returns) and the opener's own code runs before the next round closes the opener.
void Encerramento::fechaJanelas()
{
    constexpr int MaisRodadas = 50;   // a window that keeps reopening does not hold the exit
    if (QWidget* modal = QApplication::activeModalWidget(); modal && ++m_rodadas < MaisRodadas) {
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->done(QDialog::Rejected);
        else
            modal->close();
        QTimer::singleShot(0, this, &Encerramento::fechaJanelas);
        return;
    }
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget* w : janelas)
        if (w->isVisible())
            w->close();
    termina();
    encerrando = false;
}
