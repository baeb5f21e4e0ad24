#include "ajuda.h"
#include "aplicacao.h"
#include "fb.h"
#include "inifile.h"
#include "inputaids.h"
#include "principal.h"
#include "tdm.h"

#include <cstdlib>

int main(int argc, char* argv[])
{
    fb::prepareEnvironment();
    Aplicacao app(argc, argv);
    // Ended by a signal: Firebird has closed the database; end at once, as the signal asks,
    // whatever window or message is open.
    fb::onShutdownSignal([] { std::_Exit(0); });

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
