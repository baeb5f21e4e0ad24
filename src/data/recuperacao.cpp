/*
 * Runs before a local database is attached again, when a program left it attached when it stopped.
 * It copies the file aside, validates it, and repairs and revalidates it when errors turn up, then
 * tells the user the outcome. The copy is kept only when errors were found; the other paths that
 * get past the copy remove it.
 */
#include "recuperacao.h"

#include "copiaseguranca.h"
#include "cursorespera.h"
#include "fb.h"
#include "messages.h"

#include <QFile>

namespace Recuperacao {

void confere(QWidget* parent, const QString& caminho)
{
    // Nothing is done when the journal names no interrupted program for this path, or when the
    // file is absent, which the attach then reports.
    if (fb::Database::interrompidos(caminho).isEmpty() || !QFile::exists(caminho))
        return;
    const CursorEspera espera;
    // The file as the kill left it, kept if it proves damaged: any attachment, a validation's
    // too, writes to it.
    const QString copia = CopiaSeguranca::vizinho(caminho, QStringLiteral("danificado"), QStringLiteral(".FDB"), true);
    // Without the copy the file is not validated at all, because a repair could not be undone.
    if (!QFile::copy(caminho, copia)) {
        Messages::erro(parent, QStringLiteral("Erro ao verificar o banco de dados."),
                       QStringLiteral("Não foi possível copiar %1 para %2; o banco de dados não foi verificado.")
                           .arg(caminho, copia));
        return;
    }
    fb::Validation antes, depois;
    try {
        // A false second argument only counts errors, and true asks for the repair. A second
        // counting pass then measures what is left.
        antes = fb::validate(caminho, false);
        if (antes.errors > 0) {
            fb::validate(caminho, true);
            depois = fb::validate(caminho, false);
        }
    } catch (const fb::Error& e) {
        // When antes.errors is still zero, the failure came in the first pass and is left to the
        // attach. Otherwise it came during the repair or the recount and is shown.
        QFile::remove(copia);
        if (antes.errors > 0)
            Messages::erro(parent, QStringLiteral("Erro ao reparar o banco de dados."), e.text());
        // not validated: the attach that follows says why
        return;
    }
    // A clean file needs no copy, and the user is not told anything.
    if (antes.errors == 0) {
        QFile::remove(copia);
        return;
    }
    const QString encontrado =
        QStringLiteral("O programa foi encerrado sem fechar o banco de dados %1 (queda de energia, travamento ou "
                       "encerramento forçado), e a verificação encontrou nele erros deixados pelo Firebird: %2.")
            .arg(caminho, antes.kinds.join(QStringLiteral(", ")));
    // depois is filled only when the repair ran, so reaching here means the repair did run, and
    // zero means it left no errors.
    if (depois.errors == 0)
        Messages::show(parent, {QStringLiteral("Banco de Dados Reparado"),
                                encontrado
                                    + QStringLiteral("\n\nO banco de dados foi reparado e verificado de novo, sem "
                                                     "erros. O arquivo como estava foi guardado em %1.")
                                          .arg(copia),
                                QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok});
    else
        Messages::show(parent, {QStringLiteral("Banco de Dados Danificado"),
                                encontrado
                                    + QStringLiteral("\n\nO reparo não eliminou todos os erros (%1). Restaure o "
                                                     "último backup (Backup/Restore, \"Restaura\"). O arquivo "
                                                     "como estava antes do reparo foi guardado em %2.")
                                          .arg(depois.kinds.join(QStringLiteral(", ")), copia),
                                QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
}

} // namespace Recuperacao
