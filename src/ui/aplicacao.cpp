#include "aplicacao.h"

#include "fb.h"
#include "messages.h"

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

bool Aplicacao::notify(QObject* receiver, QEvent* event)
{
    QString texto;
    try {
        return QApplication::notify(receiver, event);
    } catch (const fb::Error& e) {
        restoreOverrideCursor();
        if (trataErroBanco && trataErroBanco(activeWindow(), e))
            return false;
        texto = e.text();
    } catch (const std::exception& e) {
        texto = QString::fromUtf8(e.what());
    }
    restoreOverrideCursor();
    Messages::show(activeWindow(), {QStringLiteral("Erro"), texto, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
    return false;
}
