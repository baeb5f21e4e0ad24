#include "ajuda.h"

#include <QDialog>
#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

// The topics live in a static library: register them before the first use.
static void registraTopicos()
{
    static const bool feito = [] { Q_INIT_RESOURCE(ajuda); return true; }();
    Q_UNUSED(feito);
}

namespace Ajuda {

QString topico(int contexto)
{
    registraTopicos();
    QFile f(QStringLiteral(":/ajuda/%1.html").arg(contexto));
    if (!f.open(QIODevice::ReadOnly))
        f.setFileName(QStringLiteral(":/ajuda/1.html"));
    if (!f.isOpen() && !f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

void mostra(int contexto, QWidget* from)
{
    QDialog dlg(from ? from->window() : nullptr);
    dlg.setObjectName(QStringLiteral("fAjuda"));
    dlg.setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Ajuda"));
    dlg.resize(560, 420);
    auto* browser = new QTextBrowser(&dlg);
    browser->setObjectName(QStringLiteral("tbAjuda"));
    browser->setSearchPaths({QStringLiteral(":/ajuda")});
    browser->setHtml(topico(contexto));
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(browser);
    dlg.exec();
}

} // namespace Ajuda
