#pragma once
// The screen preview of a report: maximized, with printing, saving as PDF and sending the
// PDF by e-mail through the desktop's mail client.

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

    // The save-file dialog, given the suggested path; tests may replace it. "" when cancelled.
    std::function<QString(QWidget* parent, const QString& sugestao)> escolheArquivo;
    // Starts a program on its own, and opens a URL on the desktop; tests may replace them.
    std::function<bool(const QString& programa, const QStringList& argumentos)> inicia;
    std::function<bool(const QUrl& url)> abreUrl;

    // "Quadro_II.pdf": the report's name as a file name.
    QString nomeDeArquivo() const;

private:
    const rpt::Document& m_doc;
};
