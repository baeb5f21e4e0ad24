#include "ajuda.h"
#include "fb.h"
#include "inifile.h"
#include "inputaids.h"
#include "principal.h"
#include "tdm.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    fb::prepareEnvironment();
    QApplication app(argc, argv);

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
