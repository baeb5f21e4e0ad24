#pragma once
// Every report of the program in one table: the workbench tab that prints it (if any), the
// name qdx-pdf knows it by, and how to create it. The print-date dialog, qdx-pdf and its
// help text all read this table, so a new report is one line here.

#include "imprime.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

namespace Relatorios {

struct Relatorio {
    QString nome;            // the name on qdx-pdf's command line ("1", "4A"), compared without case
    int aba;                 // the workbench tab (pcQuadros index) it prints; -1 for none
    QString descricao;       // one line of qdx-pdf --help
    std::function<std::unique_ptr<Tfrm_Imprime>(TDM&, const ReportSource&, const QDate&)> cria;
    bool listagem = false;   // a listing of the works register (qdx-pdf --listagem), not of one work
    QStringList apelidos = {};   // other names it is known by ("4B-1")
};

const QList<Relatorio>& todos();
// The report of a workbench tab; nullptr while the tab has none.
const Relatorio* daAba(int aba);
// The report by its command-line name; nullptr for none.
const Relatorio* peloNome(const QString& nome);

// Runs a report under the hourglass and hands its pages to the preview. The data module's
// shared queries are left closed afterwards, also after a failure, whose text is shown in
// an "Erro" box.
void visualiza(QWidget* parent, TDM& dm, const std::function<rpt::Document()>& gera,
               const std::function<void(const rpt::Document&, QWidget*)>& mostraPrevia);

} // namespace Relatorios
