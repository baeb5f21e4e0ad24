#include "ajuda.h"
#include "aplicacao.h"
#include "fb.h"
#include "inifile.h"
#include "inputaids.h"
#include "principal.h"
#include "tdm.h"

int main(int argc, char* argv[])
{
    fb::prepareEnvironment();
    Aplicacao app(argc, argv);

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
