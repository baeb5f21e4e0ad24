/*
 * Starts the program in a fixed order. Signal handling and the database client environment are
 * prepared before the application object exists. The user's INI and data folder are located from
 * the executable, and the first-use offer runs for an installed copy with no INI yet. The data
 * module is then created, lost-connection errors are routed to it, and the main window runs the
 * event loop.
 */
#include "ajuda.h"
#include "aplicacao.h"
#include "arquivodestino.h"
#include "encerramento.h"
#include "fb.h"
#include "frmconfiguracao.h"
#include "inputaids.h"
#include "instalacao.h"
#include "messages.h"
#include "primeirouso.h"
#include "principal.h"
#include "tdm.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

int main(int argc, char* argv[])
{
    Encerramento::preparaSinais();
    // A non-empty result is an error text. It is held until app exists, because a message box
    // needs the application object.
    const QString pastaTravas = fb::prepareEnvironment();
    Aplicacao app(argc, argv);
    if (!pastaTravas.isEmpty()) {
        Messages::show(nullptr,
                       {QStringLiteral("Erro"), pastaTravas, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
        return 1;
    }
    Encerramento encerramento;

    InputAids aids;
    aids.mostraAjuda = Ajuda::mostra;
    app.installEventFilter(&aids);

    // The user's folders are named after the program whatever its file is called.
    QCoreApplication::setApplicationName(QStringLiteral("qdx"));
    // What a killed backup or restore left half-written goes before anything else starts.
    ArquivoDestino::removeParciais();
    const QString executavel = QCoreApplication::applicationFilePath();
    TDM dm(Instalacao::arquivoIni(executavel));
    dm.pastaDados = Instalacao::pastaDados(QCoreApplication::applicationDirPath());
    TfrmConfiguracao::instala(dm);
    // Runs only for an installed program whose INI file is missing. Whatever oferece returns,
    // DataModuleCreate still runs next.
    if (Instalacao::instalado(executavel) && !QFileInfo::exists(dm.iniPath))
        PrimeiroUso::oferece(dm.pastaDados, Instalacao::bancoDoUsuario(), dm.iniPath, [] {
            return QFileDialog::getOpenFileName(nullptr, QStringLiteral("Banco de Dados"), QDir::homePath(),
                                                QStringLiteral("Arquivos de Dados(*.FDB *.fdb);;Todos Arquivos(*)"));
        });
    // A failed start leaves with exit code 0, not an error code.
    if (!dm.DataModuleCreate())
        return 0;
    // dm is captured by reference. It outlives the handler because it lives until main returns,
    // after exec.
    app.trataErroBanco = [&dm](QWidget* janela, const fb::Error& e) { return dm.conexaoPerdida(janela, e); };

    TfPrincipal principal(dm);
    principal.show();
    return app.exec();
}
