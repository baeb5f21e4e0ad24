#include "previa.h"

#include "messages.h"

#include <QAction>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QToolBar>
#include <QUrl>
#include <QUrlQuery>

namespace Previa {

namespace {

QString nomeDeArquivo(const rpt::Document& doc)
{
    QString nome = doc.title.isEmpty() ? QStringLiteral("Relatorio") : doc.title;
    nome.replace(u' ', u'_');
    return nome + QStringLiteral(".pdf");
}

void salvaPdf(const rpt::Document& doc, QWidget* parent)
{
    const QString caminho = QFileDialog::getSaveFileName(parent, QStringLiteral("Salvar PDF"),
                                                         QDir::home().filePath(nomeDeArquivo(doc)),
                                                         QStringLiteral("PDF (*.pdf)"));
    if (caminho.isEmpty())
        return;
    QString erro;
    if (!rpt::writePdf(doc, caminho, &erro))
        Messages::erro(parent, QStringLiteral("Erro ao Gravar PDF."), erro);
}

} // namespace

void enviaPorEmail(const rpt::Document& doc, QWidget* parent)
{
    const QString pasta = QDir::temp().filePath(QStringLiteral("qdx-email-%1").arg(QDateTime::currentMSecsSinceEpoch()));
    QDir().mkpath(pasta);
    const QString caminho = QDir(pasta).filePath(nomeDeArquivo(doc));
    QString erro;
    if (!rpt::writePdf(doc, caminho, &erro)) {
        Messages::erro(parent, QStringLiteral("Erro ao Gravar PDF."), erro);
        return;
    }
    const QString assunto = QStringLiteral("QDX 12721 - ") + doc.title;
    const QString xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (!xdgEmail.isEmpty()
        && QProcess::startDetached(xdgEmail, {QStringLiteral("--subject"), assunto, QStringLiteral("--attach"), caminho}))
        return;
    QUrl url(QStringLiteral("mailto:"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("subject"), assunto);
    url.setQuery(q);
    QDesktopServices::openUrl(url);
    Messages::informa(parent, QStringLiteral("O relatório foi gravado em\n%1\nAnexe esse arquivo à mensagem.")
                                  .arg(QDir::toNativeSeparators(caminho)));
}

void mostra(const rpt::Document& doc, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc.title);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), doc.orientation, QMarginsF(), QPageLayout::Millimeter));

    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setObjectName(QStringLiteral("ppPrevia"));
    dlg.setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Visualização - ") + doc.title);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&doc](QPrinter* p) { rpt::print(doc, p); });
    if (QToolBar* barra = dlg.findChild<QToolBar*>()) {
        barra->addSeparator();
        QAction* pdf = barra->addAction(QStringLiteral("Salvar PDF"));
        pdf->setObjectName(QStringLiteral("actSalvaPdf"));
        QObject::connect(pdf, &QAction::triggered, &dlg, [&doc, &dlg] { salvaPdf(doc, &dlg); });
        QAction* email = barra->addAction(QStringLiteral("Enviar por e-mail"));
        email->setObjectName(QStringLiteral("actEmail"));
        QObject::connect(email, &QAction::triggered, &dlg, [&doc, &dlg] { enviaPorEmail(doc, &dlg); });
    }
    dlg.setWindowState(Qt::WindowMaximized);
    dlg.exec();
}

} // namespace Previa
