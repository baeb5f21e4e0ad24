/*
 * Guards where the program writes files and cleans up half-written ones. recusa asks
 * Plataforma::examina about a path and accepts only an absent or regular file. gravaPorTemporario
 * runs that check, has the caller fill a temporary file in the same folder, sets its permissions
 * and hands it to Plataforma::substitui to take the target's place. Parcial keeps a path in the
 * "parciais" journal for as long as it lives. removeParciais later deletes the files of entries
 * left by dead processes, but only when the name still has the program's pattern and the file is
 * still a regular one.
 */
#include "arquivodestino.h"

#include "diario.h"
#include "plataforma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace ArquivoDestino {

namespace {

// Gives the Portuguese noun phrase for the entry's kind, which is filled into recusa's message;
// the default branch covers every other kind that can reach it.
QString tipo(Plataforma::Tipo t)
{
    switch (t) {
    case Plataforma::Tipo::Pasta: return QStringLiteral("uma pasta");
    case Plataforma::Tipo::Atalho: return QStringLiteral("um atalho (link simbólico)");
    case Plataforma::Tipo::Dispositivo: return QStringLiteral("um dispositivo");
    case Plataforma::Tipo::Pipe: return QStringLiteral("um pipe");
    case Plataforma::Tipo::Socket: return QStringLiteral("um socket");
    default: return QStringLiteral("um arquivo especial");
    }
}

// NAME-gravando-20261213-130501.FBK, NAME-restaurando-20261213-130501-2.FDB...
bool temPadrao(const QString& caminho)
{
    // Anchored at the end of the path: one of the three verbs, an eight-digit group and a
    // six-digit group, an optional "-N" counter and an optional extension without a slash or dot.
    // "/d/NAME-gravando-12345678-123456-2.FBK" matches, but "/d/NAME.FBK" does not.
    static const QRegularExpression padrao(
        QStringLiteral("-(gravando|restaurando|atualizando)-\\d{8}-\\d{6}(-\\d+)?(\\.[^/.]*)?$"));
    return padrao.match(caminho).hasMatch();
}

// Each call builds a fresh Diario on the same "parciais" file, so Parcial, diario and
// removeParciais all share one journal.
Diario parciais()
{
    return Diario(QStringLiteral("parciais"));
}

} // namespace

// An absent path gives "" as a regular file does, so a new file may be created there. An
// unreadable entry reports the platform's error, and any other kind is refused with its
// description.
QString recusa(const QString& caminho)
{
    const Plataforma::Entrada e = Plataforma::examina(caminho);
    if (e.tipo == Plataforma::Tipo::Ausente || e.tipo == Plataforma::Tipo::Comum)
        return QString();
    if (e.tipo == Plataforma::Tipo::Ilegivel)
        return QStringLiteral("Não foi possível ler %1: %2.").arg(caminho, e.erro);
    return QStringLiteral("%1 é %2, não um arquivo comum; escolha outro nome. Nada foi gravado.")
        .arg(caminho, tipo(e.tipo));
}

QFileDevice::Permissions permissoes(const QString& referencia)
{
    return Plataforma::permissoesDeNovoArquivo(referencia);
}

bool ajustaPermissoes(const QString& caminho, const QString& referencia)
{
    return QFile::setPermissions(caminho, permissoes(referencia));
}

QString gravaPorTemporario(const QString& caminho, const std::function<QString(QTemporaryFile&)>& escreve)
{
    const QFileInfo alvo(caminho);
    const QDir pasta = alvo.absoluteDir();
    if (!pasta.exists())
        return QStringLiteral("a pasta %1 não existe").arg(QDir::toNativeSeparators(pasta.path()));
    // The kind check comes after the folder check and before the temporary file exists, so a
    // refused target leaves nothing behind.
    if (const QString motivo = recusa(caminho); !motivo.isEmpty())
        return motivo;
    // The temporary name is hidden by its leading dot and sits in the target's own folder, so the
    // final replacement stays inside one folder. QTemporaryFile turns XXXXXX into a unique suffix.
    QTemporaryFile tmp(pasta.filePath(QStringLiteral(".%1.XXXXXX").arg(alvo.fileName())));
    if (!tmp.open())
        return QStringLiteral("não é possível gravar na pasta %1").arg(QDir::toNativeSeparators(pasta.path()));
    if (const QString erro = escreve(tmp); !erro.isEmpty())
        return erro; // the object removes the partial file
    // The file is closed before permissions and replacement, so everything escreve wrote is
    // flushed to the file first.
    tmp.close();
    ajustaPermissoes(tmp.fileName());
    // replaces a former file in one step; the target was checked to be one
    if (const QString erro = Plataforma::substitui(tmp.fileName(), caminho); !erro.isEmpty())
        return QStringLiteral("não é possível gravar %1: %2").arg(QDir::toNativeSeparators(caminho), erro);
    // Automatic removal is turned off only after a successful replacement; on every earlier return
    // the QTemporaryFile destructor deletes the temporary file.
    tmp.setAutoRemove(false);
    return QString();
}

QString diario()
{
    return parciais().arquivo();
}

// The journal line is written here and taken out again by Diario::Entrada's destructor.
Parcial::Parcial(QString caminho) : m_entrada(parciais(), std::move(caminho)) {}

QStringList removeParciais()
{
    QStringList removidos;
    // retiraMortos has already taken these entries out of the journal, so a file that fails the
    // checks or cannot be deleted is not offered again.
    for (const QString& caminho : parciais().retiraMortos())
        // only a regular file of the program's own naming is ever removed
        if (temPadrao(caminho) && recusa(caminho).isEmpty() && QFile::remove(caminho))
            removidos << caminho;
    return removidos;
}

} // namespace ArquivoDestino
