/*
 * Shows a report document in a maximized Qt print preview whose toolbar also saves it as a PDF,
 * sends it by e-mail and, for documents marked assinavel, signs it. The constructor installs the
 * default save dialog, detached process start and URL opening as replaceable function members, and
 * every action goes through them rather than calling Qt directly. Every PDF is written from the
 * same referenced document through rpt::writePdf. Signing is refused while the document carries a
 * watermark.
 */
#include "previa.h"

#include "dialogoassinatura.h"
#include "escritorpdf.h"
#include "messages.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

// Only a reference to doc is kept, so the document must outlive this object and every dialog it
// opens.
Previa::Previa(const rpt::Document& doc) : m_doc(doc)
{
    escolheArquivo = [](QWidget* parent, const QString& sugestao) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Salvar PDF"), sugestao,
                                            QStringLiteral("PDF (*.pdf)"));
    };
    inicia = [](const QString& programa, const QStringList& argumentos) {
        return QProcess::startDetached(programa, argumentos);
    };
    abreUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QString Previa::nomeDeArquivo() const
{
    // Spaces are replaced before the dash: "Quadro II – A" becomes "Quadro_II_-_A.pdf"; an empty
    // title gives "Relatorio.pdf".
    QString nome = m_doc.title.isEmpty() ? QStringLiteral("Relatorio") : m_doc.title;
    nome.replace(u' ', u'_');
    nome.replace(QChar(0x2013), u'-'); // the title's en dash: a plain hyphen types in any shell
    return nome + QStringLiteral(".pdf");
}

QString Previa::nomeDeArquivoAssinado() const
{
    QString nome = nomeDeArquivo();
    // Drops the ".pdf" that nomeDeArquivo always appends: "Relatorio.pdf" becomes
    // "Relatorio_assinado.pdf".
    nome.chop(4);
    return nome + QStringLiteral("_assinado.pdf");
}

QString Previa::motivoSemAssinatura() const
{
    // An empty watermark means the document is not a draft, and the empty reason means it can be
    // signed.
    return m_doc.watermark.isEmpty() ? QString()
                                     : QStringLiteral("Um rascunho (\"%1\") não pode ser assinado: corrija os quadros "
                                                      "até a conferência passar e imprima o dossiê de novo.")
                                           .arg(m_doc.watermark);
}

bool Previa::assina(QWidget* parent)
{
    // Repeats the button's disabled state so that a direct call on a draft also does nothing.
    if (!motivoSemAssinatura().isEmpty())
        return false;
    const QString caminho = escolheArquivo(parent, QDir::home().filePath(nomeDeArquivoAssinado()));
    if (caminho.isEmpty())
        return false;
    // The dialog gets a writer bound to m_doc and the chosen path; true is returned once it
    // closes, whatever happened inside it.
    TfAssinatura dlg(
        caminho, [this](const QString& c, QString* erro) { return rpt::writePdf(m_doc, c, erro); }, configuracao,
        parent);
    dlg.exec();
    return true;
}

bool Previa::salvaPdf(QWidget* parent)
{
    const QString caminho = escolheArquivo(parent, QDir::home().filePath(nomeDeArquivo()));
    if (caminho.isEmpty())
        return false;
    QString erro;
    if (!rpt::writePdf(m_doc, caminho, &erro)) {
        Messages::erro(parent, QStringLiteral("Erro ao Gravar PDF."), erro);
        return false;
    }
    return true;
}

QString Previa::enviaPorEmail(QWidget* parent)
{
    // A folder only the user reads: the report may carry the company's data, and the
    // mail program reads the file after this returns, so the folder stays.
    QTemporaryDir pasta(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                            .filePath(QStringLiteral("qdx-email-XXXXXX")));
    if (!pasta.isValid()) {
        Messages::erro(parent, QStringLiteral("Erro ao Gravar PDF."), pasta.errorString());
        return QString();
    }
    pasta.setAutoRemove(false);
    QFile::setPermissions(pasta.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString caminho = pasta.filePath(nomeDeArquivo());
    QString erro;
    if (!rpt::writePdf(m_doc, caminho, &erro)) {
        Messages::erro(parent, QStringLiteral("Erro ao Gravar PDF."), erro);
        // Removes the kept folder, since nothing will read it after a failed write.
        pasta.remove();
        return QString();
    }
    QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
    const QString xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    // When xdg-email is missing or does not start, control falls through to the folder fallback;
    // the subject reads "QDX 12721 - " followed by the title.
    if (!xdgEmail.isEmpty()
        && inicia(xdgEmail, {QStringLiteral("--subject"), QStringLiteral("QDX 12721 - ") + m_doc.title,
                             QStringLiteral("--attach"), caminho}))
        return caminho;
    abreUrl(QUrl::fromLocalFile(pasta.path()));
    Messages::informa(parent, QStringLiteral("O relatório foi gravado em\n%1\nAnexe esse arquivo a uma mensagem do seu "
                                             "programa de e-mail.")
                                  .arg(QDir::toNativeSeparators(caminho)));
    return caminho;
}

void Previa::mostra(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_doc.title);
    printer.setFullPage(true);
    // The first page's orientation decides the paper, or the document's own orientation when there
    // are no pages.
    printer.setPageLayout(rpt::pageLayout(m_doc.pages.isEmpty() ? m_doc.orientation : m_doc.pages[0].orientation));

    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setObjectName(QStringLiteral("ppPrevia"));
    dlg.setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Visualização - ") + m_doc.title);
    // The preview asks for pages again on each repaint, and rpt::print renders m_doc into the
    // printer it is given.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [this](QPrinter* p) { rpt::print(m_doc, p); });
    // Without a toolbar the preview stays usable but offers only printing.
    if (QToolBar* barra = dlg.findChild<QToolBar*>()) {
        barra->addSeparator();
        QAction* pdf = barra->addAction(QStringLiteral("Salvar PDF"));
        pdf->setObjectName(QStringLiteral("actSalvaPdf"));
        // Capturing dlg by reference holds because exec() below blocks until the dialog closes.
        QObject::connect(pdf, &QAction::triggered, &dlg, [this, &dlg] { salvaPdf(&dlg); });
        QAction* email = barra->addAction(QStringLiteral("Enviar por e-mail"));
        email->setObjectName(QStringLiteral("actEmail"));
        QObject::connect(email, &QAction::triggered, &dlg, [this, &dlg] { enviaPorEmail(&dlg); });
        if (m_doc.assinavel) {
            auto* assinar = new QToolButton(barra);
            assinar->setObjectName(QStringLiteral("btnAssina"));
            assinar->setText(QStringLiteral("&Assinar…"));
            const QString motivo = motivoSemAssinatura();
            // A draft shows a disabled button, with the reason it cannot be signed as its tooltip.
            assinar->setEnabled(motivo.isEmpty());
            assinar->setToolTip(motivo.isEmpty() ? QStringLiteral("Grava o PDF assinado com um certificado digital "
                                                                  "(ICP-Brasil).")
                                                 : motivo);
            barra->addWidget(assinar);
            QObject::connect(assinar, &QToolButton::clicked, &dlg, [this, &dlg] { assina(&dlg); });
        }
    }
    dlg.setWindowState(Qt::WindowMaximized);
    dlg.exec();
}
