#pragma once
// Firebird's services API: backup and restore run by the service manager that matches
// the program's connection (a plain path: the embedded engine, in this process;
// host:path: the server's host:service_mgr). The backup file is always on this machine:
// from a server it travels through the service's own output and input, so the program
// never names a file on the server but the database. Every line of the service's
// verbose output goes to the caller as it arrives; every failure throws fb::Error with
// Firebird's own text.

#include "fb.h"

#include <QString>
#include <functional>

namespace fb {

using Linha = std::function<void(const QString&)>;

class Servicos {
public:
    explicit Servicos(QString servidor, QString usuario = Database::DefaultUser,
                      QString senha = Database::DefaultPassword);

    // Backup of one database into one file of this machine, without garbage collection.
    // From a server the service's output carries the file, so it has no verbose lines:
    // the count of megabytes received goes to linha instead.
    void backup(const QString& banco, const QString& arquivo, const Linha& linha) const;
    // Restore of one file of this machine into one database, page size 4096, data pages
    // filled; only a new file unless substitui.
    void restaura(const QString& arquivo, const QString& banco, bool substitui, const Linha& linha) const;
    // Drops a database of this server that the program created and could not use; failures
    // are ignored.
    void descarta(const QString& banco) const noexcept;

private:
    QString m_servidor, m_usuario, m_senha;
};

} // namespace fb
