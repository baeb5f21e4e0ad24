/*
 * Builds export sheets from grids and writes workbooks. daGrade walks a DataGrid's model in the
 * order its view shows the columns, making a heading row, one row per model row and, when any
 * visible column has a footer, a bold totals row. dialogo and sugestao pick the file path. grava
 * calls an injected chooser, writes through Intercambio::grava under a wait cursor, and reports
 * any error.
 */
#include "exportaplanilha.h"

#include "cursorespera.h"
#include "datagrid.h"
#include "messages.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>

using Intercambio::Celula;
using Intercambio::FormatoNumero;

namespace ExportaPlanilha {

namespace {

const QString FiltroXlsx = QStringLiteral("Planilha do Excel (*.xlsx)");
const QString FiltroOds = QStringLiteral("Planilha OpenDocument (*.ods)");

// A number's format on the sheet: its column's, else as the grid shows a number without one.
std::optional<FormatoNumero> formatoDe(const QVariant& v, const QString& formato)
{
    // The column's format wins; otherwise the value's default applies. Either may give nullopt,
    // and the cell then falls back to text.
    if (!formato.isEmpty())
        return FormatoNumero::deFmt(formato);
    return FormatoNumero::padrao(v);
}

// A cell as the grid shows it: a number in a format the sheets know stays a number, any
// other value goes as its text on screen.
Celula celula(const QVariant& valor, const QString& formato, const QString& texto, bool destaque)
{
    if (Intercambio::numeroDe(valor))
        if (const std::optional<FormatoNumero> f = formatoDe(valor, formato))
            return Celula{valor, f, destaque};
    // Empty screen text becomes a null cell rather than an empty string, which lets daGrade spot
    // an empty first footer cell.
    return Celula{texto.isEmpty() ? QVariant() : QVariant(texto), std::nullopt, destaque};
}

} // namespace

QString dialogo(QWidget* parent, const QString& sugestao)
{
    // The starting filter follows the suggestion's extension: ".ods" picks ODS, anything else
    // picks XLSX.
    QString filtro = sugestao.endsWith(QStringLiteral(".ods"), Qt::CaseInsensitive) ? FiltroOds : FiltroXlsx;
    QString caminho = QFileDialog::getSaveFileName(parent, QStringLiteral("Exportar Planilha"), sugestao,
                                                   FiltroXlsx + QStringLiteral(";;") + FiltroOds, &filtro);
    const QString sufixo = QFileInfo(caminho).suffix().toLower();
    // "obra" with the ODS filter becomes "obra.ods", and "obra.txt" with XLSX becomes
    // "obra.txt.xlsx"; a cancelled dialog stays empty.
    if (!caminho.isEmpty() && sufixo != u"xlsx" && sufixo != u"ods")
        caminho += filtro == FiltroOds ? QStringLiteral(".ods") : QStringLiteral(".xlsx");
    return caminho;
}

Intercambio::Folha daGrade(const DataGrid& grade, const QString& nome)
{
    const GridModel& m = *grade.model();
    const QTableView& v = *grade.view();
    QList<int> colunas; // the visible ones, as the user arranged them
    for (int visual = 0; visual < m.columnCount(); ++visual) {
        // Visual positions are mapped to model columns, so columns the user dragged export in
        // their shown order, and hidden ones are skipped.
        const int c = v.horizontalHeader()->logicalIndex(visual);
        if (!v.isColumnHidden(c))
            colunas << c;
    }
    Intercambio::Folha f{Intercambio::nomeDeFolha(nome, {}), {}};
    QList<Celula> titulos;
    for (int c : std::as_const(colunas))
        titulos << Celula{m.headerData(c, Qt::Horizontal, Qt::DisplayRole), std::nullopt, true};
    f.linhas << titulos;
    for (int l = 0; l < m.rowCount(); ++l) {
        QList<Celula> linha;
        for (int c : std::as_const(colunas))
            linha << celula(m.rawValue(l, c), m.columns()[c].format, m.index(l, c).data().toString(), false);
        f.linhas << linha;
    }
    bool temRodape = false;
    for (int c : std::as_const(colunas))
        temRodape = temRodape || m.columns()[c].footer != GridColumn::NoFooter;
    if (!temRodape)
        return f;
    QList<Celula> rodape;
    for (int c : std::as_const(colunas))
        rodape << celula(m.footerValue(c), m.columns()[c].footerPattern(), m.footerText(c), true);
    // The label in the first cell, when its column adds nothing.
    if (!rodape.isEmpty() && rodape.first().valor.isNull())
        rodape.first().valor = QStringLiteral("TOTAIS");
    f.linhas << rodape;
    return f;
}

QString sugestao(const QString& codigoObra, const QString& titulo)
{
    // "OB-01" and "Quadro II" give "OB-01 - Quadro II"; a blank code gives the title alone. Each
    // forbidden or control character becomes "-", so "A/B" becomes "A-B".
    QString nome = codigoObra.trimmed().isEmpty() ? titulo : codigoObra.trimmed() + QStringLiteral(" - ") + titulo;
    for (QChar& c : nome)
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            c = u'-';
    return QDir::home().filePath(nome + QStringLiteral(".xlsx"));
}

bool grava(QWidget* parent, const Intercambio::Pasta& pasta, const QString& sugestao, const Escolha& escolhe)
{
    // An empty path means cancelled, and nothing is written.
    const QString caminho = escolhe(parent, sugestao);
    if (caminho.isEmpty())
        return false;
    QString erro;
    {
        // The wait cursor covers only the write, so it is released before any error box appears.
        CursorEspera espera;
        erro = Intercambio::grava(pasta, caminho);
    }
    if (!erro.isEmpty()) {
        Messages::erro(parent, QStringLiteral("Erro ao Gravar Planilha."), erro);
        return false;
    }
    return true;
}

} // namespace ExportaPlanilha
