#include "ajuda.h"
#include "aplicacao.h"
#include "encerramento.h"
#include "fb.h"
#include "inifile.h"
#include "inputaids.h"
#include "messages.h"
#include "principal.h"
#include "tdm.h"

int main(int argc, char* argv[])
{
    Encerramento::preparaSinais();
    const QString pastaTravas = fb::prepareEnvironment();
    Aplicacao app(argc, argv);
    if (!pastaTravas.isEmpty()) {
        Messages::show(nullptr, {QStringLiteral("Erro"), pastaTravas, QMessageBox::Critical, QMessageBox::Ok,
                                 QMessageBox::Ok});
        return 1;
    }
    Encerramento encerramento;

    InputAids aids;
    aids.mostraAjuda = Ajuda::mostra;
    app.installEventFilter(&aids);

    TDM dm(iniPathFor(QCoreApplication::applicationFilePath()));
    if (!dm.DataModuleCreate())
        return 0;
    app.trataErroBanco = [&dm](QWidget* janela, const fb::Error& e) { return dm.conexaoPerdida(janela, e); };

    TfPrincipal principal(dm);
    principal.show();
    return app.exec();
}
