#pragma once
// A journal of files this user's copies of the program are working on, one per purpose,
// in the user's data folder: each entry names the process and the file. An entry whose
// process is gone is what a killed program left behind (a half-written backup, a database
// it had attached). Read and written under a lock shared by every copy of the program.

#include <QString>
#include <QStringList>

class Diario {
public:
    explicit Diario(const QString& nome);

    QString arquivo() const { return m_arquivo; }

    void entra(const QString& caminho) const;
    void sai(const QString& caminho) const;
    // Takes out the entries of processes that are gone and returns their files (those
    // about caminho only, when it is given).
    QStringList retiraMortos(const QString& caminho = {}) const;

    class Entrada;

private:
    QString m_arquivo;
};

// While it lives, caminho is in the journal.
class Diario::Entrada {
public:
    Entrada(const Diario& diario, QString caminho);
    ~Entrada();
    Entrada(const Entrada&) = delete;
    Entrada& operator=(const Entrada&) = delete;

private:
    const Diario m_diario;
    QString m_caminho;
};
