#pragma once
// The screen preview of a report: maximized, with printing, saving as PDF and sending the
// PDF by e-mail through the desktop's mail client.

#include "report.h"

#include <functional>

class QWidget;

class Previa {
public:
    explicit Previa(const rpt::Document& doc);

    // Shows the preview; returns when the user closes it.
    void mostra(QWidget* parent);

    // "Salvar PDF": asks where, then writes the report there. True when a file was written;
    // a cancelled choice writes nothing, a failed write is reported.
    bool salvaPdf(QWidget* parent);
    // "Enviar por e-mail": writes the report as a PDF in a folder of its own under the
    // temporary folder and hands it to the mail client; when the client cannot take the
    // attachment, tells the user where the file is. Returns the PDF's path ("" on failure).
    QString enviaPorEmail(QWidget* parent);

    // The save-file dialog, given the suggested path; tests may replace it. "" when cancelled.
    std::function<QString(QWidget* parent, const QString& sugestao)> escolheArquivo;
    // Opens a new message in the mail client with this subject and attachment: xdg-email,
    // or else a mailto: link without the attachment (then false). Tests may replace it.
    std::function<bool(const QString& assunto, const QString& anexo)> abreEmail;

    // "Quadro_II.pdf": the report's name as a file name.
    QString nomeDeArquivo() const;

private:
    const rpt::Document& m_doc;
};
