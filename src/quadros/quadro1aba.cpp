#include "quadro1aba.h"

#include "bancadaquadros.h"
#include "quadro1.h"

namespace {

AbaGrade::Descricao descricao()
{
    const QString g = QStringLiteral("gridQ1DBTableView1");
    QList<GridColumn> c{GridColumn::texto(g, QStringLiteral("COLUNA1"), QStringLiteral("UNIDADE"))};
    // Seventeen columns, COLUNA2 to COLUNA18, are made through AbaGrade::coluna for Quadro I; for
    // example, n = 2 gives field "COLUNA2" headed "COLUNA 2".
    for (int n = 2; n <= 18; ++n)
        c << AbaGrade::coluna(Quadro::I, g, QStringLiteral("COLUNA%1").arg(n), QStringLiteral("COLUNA %1").arg(n));
    c << AbaGrade::coluna(Quadro::I, g, QStringLiteral("QUANTIDADE"), QStringLiteral("QUANTIDADE"));
    return {Quadro::I,
            "Panel6",
            {{AbaGrade::Inclui, "btnIncluiQ1", "&Inclui"},
             {AbaGrade::Altera, "btnAlteraQ1", "&Altera"},
             {AbaGrade::Exclui, "btnExcluiQ1", "E&xclui"},
             {AbaGrade::Imprime, "btnImprimeQ1", "I&mprime"}},
            "btSairQ1",
            "gridQ1",
            c,
            true,
            QStringLiteral(" - PAVIMENTO: "),
            QStringLiteral("COLUNA1")};
}

} // namespace

Quadro1Aba::Quadro1Aba(BancadaQuadros& bancada) : AbaGrade(bancada, descricao())
{
    // The grid shows a text when it is empty, a bold footer and the highlight style.
    DataGrid* g = grade();
    g->setEmptyText(QStringLiteral("Nenhum Registro Selecionado"));
    g->setFooterBold(true);
    g->usaEstiloDestaque(true);

    const auto dialogo = [this] {
        return std::make_unique<TfQuadro1_Manutencao>(m_dm, m_qryQ, m_idObra, m_bancada.janela());
    };
    AbaGrade::dialogo(Inclui, dialogo);
    AbaGrade::dialogo(Altera, dialogo);
    // The delete question names the floor from the row's COLUNA1, so a row whose COLUNA1 is
    // "TÉRREO" asks "Confirma Exclusão do Pavimento TÉRREO?".
    exclusao({[this] {
                  return QStringLiteral("Confirma Exclusão do Pavimento ") + campo(QStringLiteral("COLUNA1")).toString()
                         + u'?';
              },
              QStringLiteral("Erro ao Excluir Pavimento."),
              {QStringLiteral("QUADRO1")}});
}
