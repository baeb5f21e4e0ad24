#pragma once
// A real database for a test: made by scripts/create-database in a temporary folder
// (removed with the object), optionally with the sample work.

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class TDM;

class TestDb {
public:
    enum Conteudo { Vazio, ComExemplo };
    explicit TestDb(Conteudo c = Vazio);
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    // Writes an INI in the folder pointing at the database; returns its path.
    QString writeIni(const QString& contents = QString()) const;
    // A data module connected to this database (no messages expected).
    std::unique_ptr<TDM> connect() const;
    // Runs SQL through isql-fb (for setting up states the program cannot reach);
    // returns its output, or nothing on failure.
    std::optional<QString> isql(const QString& sql) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_error;
    bool m_ok = false;
};
