/*
 * Application object that loads Qt's Brazilian Portuguese translations and turns exceptions
 * escaping event delivery into an error box, so the program does not end.
 */
#include "aplicacao.h"

#include "fb.h"
#include "messages.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt's own dialogs and standard buttons in Portuguese, as the rest of the program.
    auto* qt = new QTranslator(this);
    // If the translation file is not found, nothing is installed and Qt's texts stay untranslated.
    if (qt->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(qt);
}

bool Aplicacao::notify(QObject* receiver, QEvent* event)
{
    QString texto;
    try {
        return QApplication::notify(receiver, event);
    } catch (const fb::Error& e) {
        // Restored before the handler runs, so any dialog it opens is not shown under a wait
        // cursor.
        restoreOverrideCursor();
        if (trataErroBanco && trataErroBanco(activeWindow(), e))
            return false;
        texto = e.text();
    } catch (const std::exception& e) {
        texto = QString::fromUtf8(e.what());
    }
    restoreOverrideCursor();
    Messages::show(activeWindow(),
                   {QStringLiteral("Erro"), texto, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
    // Tells Qt the event was not handled.
    return false;
}
