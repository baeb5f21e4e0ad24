#pragma once
// SIGTERM (the desktop session ending) and SIGINT (Ctrl+C) close the program as "&Sair"
// does, without its question: the open dialogs are cancelled, innermost first, nothing
// is saved, the main window closes and the data module detaches on the way out.
//
// Firebird's client puts a handler of its own on these signals when it first connects,
// and a signal that lands on one of the engine's threads breaks the detach that follows
// (it spins for ever). So no thread takes them: they are blocked in every thread, from
// the start of main, and one thread waits for them (Plataforma::recebePedidosDeTermino)
// and only posts the request to the event loop. A second signal, if the first could not
// end the program, ends it at once. Qt starts child processes with the signals unblocked
// again.

#include <QObject>
#include <functional>

class Encerramento : public QObject {
    Q_OBJECT
public:
    // First thing in main, before any other thread exists.
    static void preparaSinais();

    // Once the application object exists; a request that came before waits for it.
    explicit Encerramento(QObject* parent = nullptr);
    ~Encerramento() override;

    // Called once every window is closed; by default it ends the event loop.
    std::function<void()> termina;

private:
    void sinalRecebido();
    void fechaJanelas();
    int m_rodadas = 0;
};
