#include "encerramento.h"

#include "plataforma.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <mutex>
#include <utility>

namespace {

std::atomic<bool> encerrando{false}; // a request came and the windows are being closed
std::mutex mutex;                    // guards the two below
Encerramento* atual = nullptr;       // the object that closes the windows
bool pendente = false;               // a request came before it existed

} // namespace

void Encerramento::preparaSinais()
{
    Plataforma::recebePedidosDeTermino([](int status) {
        if (encerrando.exchange(true))
            Plataforma::terminaJa(status);
        const std::lock_guard lock(mutex);
        if (atual)
            QMetaObject::invokeMethod(atual, &Encerramento::sinalRecebido, Qt::QueuedConnection);
        else
            pendente = true;
    });
}

Encerramento::Encerramento(QObject* parent) : QObject(parent)
{
    termina = [] { QCoreApplication::quit(); };
    const std::lock_guard lock(mutex);
    atual = this;
    if (std::exchange(pendente, false))
        QMetaObject::invokeMethod(this, &Encerramento::sinalRecebido, Qt::QueuedConnection);
}

Encerramento::~Encerramento()
{
    const std::lock_guard lock(mutex);
    if (atual == this)
        atual = nullptr;
}

void Encerramento::sinalRecebido()
{
    m_rodadas = 0;
    QTimer::singleShot(0, this, &Encerramento::fechaJanelas);
}

// One modal window at a time, innermost first: a dialog ends as cancelled (its exec()
// returns) and the opener's own code runs before the next round closes the opener.
void Encerramento::fechaJanelas()
{
    constexpr int MaisRodadas = 50; // a window that keeps reopening does not hold the exit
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
