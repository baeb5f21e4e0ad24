#pragma once
// What the program asks of the operating system beyond Qt, in one place: processes, the
// requests to end the program, files, the embedded engine's lock folder, a host's address.
// plataforma_posix.cpp implements it on Linux; a Windows build compiles plataforma_windows.cpp
// instead (docs/windows.md says what each function must do there). No other file of the
// program includes a system header or asks which system it runs on.

#include <QFileDevice>
#include <QString>
#include <functional>

namespace Plataforma {

// ------------------------------------------------------------------ Processes

qint64 pidAtual();
// A process with this id is running: this one, or another of any user.
bool processoVivo(qint64 pid);
// Ends the process at once with this status: no destructor runs, no buffer is flushed.
[[noreturn]] void terminaJa(int status);

// The system's requests to end the program (the session ending, Ctrl+C: SIGTERM and SIGINT)
// are taken by one thread of their own, which calls pedido for each, with the exit status the
// request stands for (128 + the signal); pedido runs on that thread, never in a signal
// handler. First thing in main, before any other thread exists: no other thread of the
// process, those started later included (the engine's), ever takes such a request.
void recebePedidosDeTermino(std::function<void(int status)> pedido);

// The process's standard input reads the null device from now on (nothing, at once).
void entradaNula();

// ------------------------------------------------------------------ Files

enum class Tipo { Ausente, Comum, Pasta, Atalho, Dispositivo, Pipe, Socket, Especial, Ilegivel };
struct Entrada {
    Tipo tipo = Tipo::Ausente;
    QString erro; // the system's words when Ilegivel
};
// What lies at caminho, a link itself and not what it points at.
Entrada examina(const QString& caminho);

// The permissions of a new file: those the user's umask leaves, within those of referencia
// when it is an existing regular file.
QFileDevice::Permissions permissoesDeNovoArquivo(const QString& referencia);

// Puts the file de in the place of para in one step, replacing the file there: para never
// names nothing. "" when done, else the system's words.
QString substitui(const QString& de, const QString& para);
// A second name for an existing file (a hard link, the same file); "" or the system's words.
QString segundoNome(const QString& existente, const QString& novo);

// ------------------------------------------------------------------ The engine's lock folder

// The embedded engine's lock folder of this user when FIREBIRD_LOCK names none.
QString pastaDeTravasPadrao();

// A folder made this user's alone: created when absent, open to this user only; refused when
// it is not a folder, belongs to another user or others may change it; closed to others
// when they could only read it.
struct PastaPrivada {
    enum Problema { Nenhum, NaoCriada, NaoLida, NaoEPasta, DeOutroUsuario, AlteravelPorOutros, NaoFechada };
    Problema problema = Nenhum;
    QString erro; // the system's words for NaoCriada, NaoLida, NaoFechada
};
PastaPrivada preparaPastaPrivada(const QString& pasta);

// ------------------------------------------------------------------ Network

// The first IPv4 address of a host name, dotted ("127.0.0.1"); "" when it has none.
QString enderecoIPv4(const QString& host);

} // namespace Plataforma
