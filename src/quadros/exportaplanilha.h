#pragma once
// Workbooks written from the windows: what a grid shows (its visible columns in their
// order, their headings, the rows and the footer) as a sheet, the file chosen for a
// workbook, and the write with its failure said to the user.

#include "planilha.h"

#include <QString>
#include <functional>

class DataGrid;
class QWidget;

namespace ExportaPlanilha {

// The save dialog, given the suggested path; "" when cancelled. Windows keep one as a
// member that tests replace.
using Escolha = std::function<QString(QWidget* parent, const QString& sugestao)>;
// QFileDialog for an .xlsx or .ods; a name typed without either takes the chosen filter's.
QString dialogo(QWidget* parent, const QString& sugestao);

// The grid as it stands on screen: numbers as numbers in their column's format, the
// footer's totals under them in bold.
Intercambio::Folha daGrade(const DataGrid& grade, const QString& nome);

// "OB-01 - Quadro II.xlsx" in the user's home folder, without the characters file names refuse.
QString sugestao(const QString& codigoObra, const QString& titulo);

// Asks where and writes; a failure is said ("Erro ao Gravar Planilha."). True when written.
bool grava(QWidget* parent, const Intercambio::Pasta& pasta, const QString& sugestao, const Escolha& escolhe);

} // namespace ExportaPlanilha
