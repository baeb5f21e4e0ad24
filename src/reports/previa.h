#pragma once
// The screen preview of a report: maximized, with printing, saving as PDF and sending the
// PDF by e-mail through the desktop's mail client.

#include "report.h"

class QWidget;

namespace Previa {

// Returns when the user closes the preview.
void mostra(const rpt::Document& doc, QWidget* parent);

// Saves the report as a PDF in the temporary folder and hands it to the mail client
// (xdg-email --attach when available; otherwise a mailto: link and a message telling
// where the file is, to be attached by hand).
void enviaPorEmail(const rpt::Document& doc, QWidget* parent);

} // namespace Previa
