#pragma once
// The screen preview of a report: maximized, with printing, saving as PDF and sending the
// PDF by e-mail through the desktop's mail client; the set of a work (a document marked
// assinavel) also signed with a digital certificate, except a draft.

#include "report.h"

#include <QStringList>
#include <functional>

class QUrl;
class QWidget;

class Previa {
public:
    explicit Previa(const rpt::Document& doc);

    // Shows the preview; returns when the user closes it.
    void mostra(QWidget* parent);

    // "Salvar PDF": asks where, then writes the report there. True when a file was written;
    // a cancelled choice writes nothing, a failed write is reported.
    bool salvaPdf(QWidget* parent);
    // "Enviar por e-mail": writes the report as a PDF in a new folder of the temporary
    // folder that only the user reads, and hands it to the desktop's mail program
    // (xdg-email); without one, opens that folder and tells the user where the file is.
    // Returns the PDF's path ("" on failure).
    QString enviaPorEmail(QWidget* parent);
    // "Assinar…": asks where the signed PDF goes, then the signing dialog (TfAssinatura)
    // writes the document there and signs it. False when the choice was cancelled.
    bool assina(QWidget* parent);
    // Why the document cannot be signed ("" when it can): a draft must not be.
    QString motivoSemAssinatura() const;

    // The program's INI, where the signing dialog remembers the certificate's file and the token's
    // module; "" for none.
    QString configuracao;

    // The save-file dialog, given the suggested path; tests may replace it. "" when cancelled.
    std::function<QString(QWidget* parent, const QString& sugestao)> escolheArquivo;
    // Starts a program on its own, and opens a URL on the desktop; tests may replace them.
    std::function<bool(const QString& programa, const QStringList& argumentos)> inicia;
    std::function<bool(const QUrl& url)> abreUrl;

    // "Quadro_II.pdf": the report's name as a file name.
    QString nomeDeArquivo() const;
    // "Quadros_NBR_12721_-_IPE-01_assinado.pdf": the suggested name of the signed PDF.
    QString nomeDeArquivoAssinado() const;

private:
    const rpt::Document& m_doc;
};
