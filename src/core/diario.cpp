/*
 * Keeps a journal file of "pid<TAB>path" lines for each purpose in the application's local data
 * folder. Every change reads the whole file, edits the list and writes it back while it holds a
 * lock file beside it. An emptied list deletes the file. Entrada adds its path when built and
 * takes one matching line out when destroyed. retiraMortos drops the lines whose process
 * Plataforma reports as gone and returns their paths.
 */
#include "diario.h"

#include "plataforma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace {

struct Linha {
    qint64 pid = 0;
    QString caminho;
};

QList<Linha> le(const QString& arquivo)
{
    QList<Linha> r;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        const qsizetype tab = linha.indexOf('\t');
        // Lines with no tab, or one at the start, are skipped; this also drops the empty piece
        // after the final newline.
        if (tab > 0)
            r.append({linha.left(tab).toLongLong(), QFile::decodeName(linha.mid(tab + 1))});
    }
    return r;
}

void grava(const QString& arquivo, const QList<Linha>& linhas)
{
    QFile f(arquivo);
    if (linhas.isEmpty()) {
        f.remove();
        return;
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // The journal is readable and writable by its owner only.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const Linha& l : linhas)
        f.write(QByteArray::number(l.pid) + '\t' + QFile::encodeName(l.caminho) + '\n');
}

template <typename F> void altera(const QString& arquivo, F&& mudanca)
{
    // The folder is created before the lock is taken, because the lock file lives in it.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    QLockFile trava(arquivo + QStringLiteral(".trava"));
    // If the lock is not obtained within five seconds, the change is dropped without notice.
    if (!trava.tryLock(5000))
        return;
    QList<Linha> linhas = le(arquivo);
    mudanca(linhas);
    grava(arquivo, linhas);
}

} // namespace

Diario::Diario(const QString& nome)
    : m_arquivo(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u'/' + nome)
{}

void Diario::entra(const QString& caminho) const
{
    altera(m_arquivo, [&](QList<Linha>& l) { l.append({Plataforma::pidAtual(), caminho}); });
}

void Diario::sai(const QString& caminho) const
{
    altera(m_arquivo, [&](QList<Linha>& l) {
        // one entry: the same file may be entered twice by one process
        for (qsizetype i = 0; i < l.size(); ++i)
            if (l[i].pid == Plataforma::pidAtual() && l[i].caminho == caminho) {
                l.removeAt(i);
                return;
            }
    });
}

QStringList Diario::retiraMortos(const QString& caminho) const
{
    QStringList mortos;
    altera(m_arquivo, [&](QList<Linha>& l) {
        l.removeIf([&](const Linha& x) {
            // A line stays when a path filter is given and differs from it, or when its process is
            // still alive.
            if ((!caminho.isEmpty() && x.caminho != caminho) || Plataforma::processoVivo(x.pid))
                return false;
            mortos << x.caminho;
            return true;
        });
    });
    return mortos;
}

Diario::Entrada::Entrada(const Diario& diario, QString caminho) : m_diario(diario), m_caminho(std::move(caminho))
{
    m_diario.entra(m_caminho);
}

Diario::Entrada::~Entrada()
{
    m_diario.sai(m_caminho);
}
