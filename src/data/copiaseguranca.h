#pragma once
// Backup and restore of the program's databases so that no bad file and no failure can
// cost the current database:
// - a backup file is always on this machine (from a server the service streams it);
// - a backup is written under a temporary name and renamed over its target only after
//   the service succeeded; a target that is a database is refused;
// - a restore goes into a new file beside its target, which is verified (attaches,
//   online, no inactive index, the program's tables, procedures and triggers present)
//   before it takes the target's place; the target is kept as the previous copy, and the
//   program's connection is closed only for the swap and always reopened; on this machine
//   the current file takes its second name before the new one takes its name in one step,
//   so that the name never points at nothing, wherever the program stops.
// Lines of the service and of our own steps go to `linha` as they arrive.

#include "servicos.h"

class TDM;

class CopiaSeguranca {
public:
    explicit CopiaSeguranca(TDM& dm);

    fb::Linha linha;

    // A backup file's name, on this machine: a Firebird database (by its header), an existing file.
    static bool ehBanco(const QString& caminho);
    static bool existe(const QString& caminho);
    // Why the program must not write caminho: a local name that is not a regular file
    // ("" when it may; a name on a server is the server's to judge).
    QString recusaArquivo(const QString& caminho) const;

    void backup(const QString& banco, const QString& arquivo); // throws fb::Error
    // Returns the name under which the former database was kept ("" when there was none).
    QString restaura(const QString& arquivo, const QString& banco); // throws fb::Error

    // The two steps of a restore, for whoever makes the new database in between (the
    // upgrade runs its scripts there). The backup restored into a new database beside
    // banco, named with rotulo, and verified; returns its name (host:path on a server).
    // Nothing is left behind on failure.
    QString restauraEmNovo(const QString& arquivo, const QString& banco, const QString& rotulo); // throws fb::Error
    // The new file novo put in place of the local database banco, as a restore puts it;
    // returns the name of the previous copy ("" when there was none). On failure novo is
    // removed and banco is as it was.
    QString substitui(const QString& novo, const QString& banco); // throws fb::Error

    // Where a backup of banco goes unless the user says otherwise: <folder>/backup/QDX-<date>.FBK
    // beside a local database; for a database on a server, the backup folder of the user's
    // data folder (the backup file is on this machine).
    static QString backupPadrao(const QString& banco);
    // The last line of a failed backup or restore of arquivo (the backup file, as the user
    // named it): what happened and what to do, in the user's words.
    static QString explica(const fb::Error& e, const QString& arquivo, bool backup);

    // Attaches db to a database with the program's user and password (on a server, with
    // the administrator role).
    void abre(fb::Database& db, const QString& nome) const; // throws fb::Error

    // A database fit for the program; throws fb::Error saying what is wrong.
    void verifica(const QString& nomeBanco) const;
    // Throws fb::Error when another connection uses the database (conectado: the program's own is to it).
    void semOutrasConexoes(const fb::Local& alvo, bool conectado) const;

    // A file beside caminho, named after it with a label and the date and time:
    // QDX.FDB -> QDX-anterior-20261212-231500.FDB (numbered when taken, for a local file).
    static QString vizinho(const QString& caminho, const QString& rotulo, const QString& extensao, bool local);
    // Where the program keeps on this machine a copy it makes of a database on its own
    // (the one a restore replaced, the one before an upgrade): beside a local database;
    // for a database on a server, in the user's data folder.
    static QString guardada(const fb::Local& banco, const QString& rotulo, const QString& extensao);

private:
    fb::Local local(const QString& caminho) const;
    fb::Servicos servicos(const fb::Local& banco) const;
    static QString arquivoLocal(const QString& arquivo);
    bool existeNoServidor(const fb::Local& banco) const;
    QString restauraServidor(const QString& arquivo, const fb::Local& alvo, bool conectado);
    void reconecta(bool conectado);

    TDM& m_dm;
};
