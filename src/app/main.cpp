#include "ajuda.h"
#include "aplicacao.h"
#include "encerramento.h"
#include "fb.h"
#include "inifile.h"
#include "inputaids.h"
#include "principal.h"
#include "tdm.h"

int main(int argc, char* argv[])
{
    Encerramento::preparaSinais();
    fb::prepareEnvironment();
    Aplicacao app(argc, argv);
    Encerramento encerramento;

    InputAids aids;
    aids.mostraAjuda = Ajuda::mostra;
    app.installEventFilter(&aids);

    TDM dm(iniPathFor(QCoreApplication::applicationFilePath()));
    if (!dm.DataModuleCreate())
        return 0;

    TfPrincipal principal(dm);
    principal.show();
    return app.exec();
}
