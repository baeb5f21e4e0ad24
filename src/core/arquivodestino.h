#pragma once
// The files the program writes (backups, restored databases, PDFs): where it may write,
// with which permissions, and the partial files a killed write leaves behind.
// - A target must be absent or a regular file: a device, a folder, a fifo or a link
//   named as the target is refused, so that nothing of the system is ever replaced.
// - A new file gets the user's umask and never more than the database it holds data of.
// - A file written under a temporary name is entered in a journal while it is written;
//   one left by a killed program is removed at the next start.

#include "diario.h"

#include <QFileDevice>
#include <QString>
#include <functional>

class QTemporaryFile;

namespace ArquivoDestino {

// Why the program must not write caminho ("" when it may: absent, or a regular file).
QString recusa(const QString& caminho);

// Permissions for a new file: the user's umask, within those of referencia when it is
// an existing file (the database whose data the file holds).
QFileDevice::Permissions permissoes(const QString& referencia = {});
bool ajustaPermissoes(const QString& caminho, const QString& referencia = {});

// Writes caminho through a temporary file in its folder, put in its place at the end, so a
// failure leaves neither a partial file nor a changed former one. escreve fills the open
// temporary file (through the object or by its name) and answers why it could not, for the
// user ("" when done). "" when written, else why not.
QString gravaPorTemporario(const QString& caminho, const std::function<QString(QTemporaryFile&)>& escreve);

// A file being written under a temporary name of the program's own pattern
// (NAME-gravando-..., NAME-restaurando-...): entered in the journal for as long as the
// object lives; the caller removes the file itself when it fails.
class Parcial {
public:
    explicit Parcial(QString caminho);

private:
    Diario::Entrada m_entrada;
};

// Removes the partial files of programs that died while writing them: entries of the
// journal whose process is gone and whose name still has the program's pattern.
// Returns the files removed.
QStringList removeParciais();

// The journal's file (in the user's data folder).
QString diario();

} // namespace ArquivoDestino
