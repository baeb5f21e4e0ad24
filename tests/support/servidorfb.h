#pragma once
// A private Firebird server for tests: Debian's server binary run from a root folder of
// its own (configuration, security database, lock files) in a temporary folder, on a
// free loopback port; stopped with the object. The system's service is never used.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <optional>

class ServidorFb {
public:
    ServidorFb(); // prepares the root folder; starts nothing
    ~ServidorFb();
    ServidorFb(const ServidorFb&) = delete;
    ServidorFb& operator=(const ServidorFb&) = delete;

    bool inicia();                       // starts and waits until the port answers
    void para();                         // SIGTERM, then SIGKILL; waits until the port is free
    void derruba();                      // SIGKILL at once, as in a crash
    bool ok() const { return m_pronto; } // the root folder is prepared
    QString erro() const { return m_erro; }
    int porta() const { return m_porta; }
    bool portaLivre() const;
    QString senhaSysdba() const { return QStringLiteral("Sysdba-teste-7"); }

    QString configuracao() const { return m_root + QStringLiteral("/firebird.conf"); }
    QString servidor() const;                   // "127.0.0.1/PORT", the server part of a connection path
    QString caminho(const QString& nome) const; // a database file in the server's folder
    QString banco(const QString& nome) const;   // servidor() + ":" + caminho(nome)

    // Runs scripts/setup-server as SYSDBA for a new database; returns its output
    // (the INI lines) or nothing on failure (erro() tells).
    std::optional<QString> preparaBanco(const QString& nome, const QStringList& opcoes = {});
    // Runs SQL through isql-fb on the server; SYSDBA unless a user is given.
    std::optional<QString> isql(const QString& nome, const QString& sql, const QString& usuario = {},
                                const QString& senha = {}) const;

private:
    bool esperaPorta(bool aberta, int ms) const;
    QTemporaryDir m_dir;
    QString m_root;
    int m_porta = 0;
    QProcess m_processo;
    bool m_pronto = false;
    mutable QString m_erro; // the last failure
};
