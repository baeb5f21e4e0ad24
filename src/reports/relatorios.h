#pragma once
// Every report of the program in one table: the Quadro it prints (if any), the name qdx-pdf
// knows it by, and how to create it. The Quadros' names and descriptions come from their
// registry entries; the print-date dialog, the dossier, qdx-pdf and its help text all read
// this table.

#include "imprime.h"
#include "registro.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace Relatorios {

struct Relatorio {
    QString nome;                 // the name on qdx-pdf's command line ("1", "4A"), compared without case
    std::optional<Quadro> quadro; // the table it prints; none for page 1 and the listings
    QString descricao;            // one line of qdx-pdf --help
    using Criador = std::unique_ptr<Tfrm_Imprime> (*)(TDM&, const ReportSource&, const QDate&);
    Criador cria;
    bool listagem = false;     // a listing of the works register (qdx-pdf --listagem), not of one work
    QStringList apelidos = {}; // other names it is known by ("4B-1")

    // The rows it prints, one parameter ID: the table's, or the work's register row.
    QString select() const;
};

const QList<Relatorio>& todos();
// The report of a Quadro.
const Relatorio& doQuadro(Quadro q);
// The report by its command-line name; nullptr for none.
const Relatorio* peloNome(const QString& nome);

// Runs a report under the hourglass and hands its pages to the preview. The data module's
// shared queries are left closed afterwards, also after a failure, whose text is shown in
// an "Erro" box.
void visualiza(QWidget* parent, TDM& dm, const std::function<rpt::Document()>& gera,
               const std::function<void(const rpt::Document&, QWidget*)>& mostraPrevia);

} // namespace Relatorios
