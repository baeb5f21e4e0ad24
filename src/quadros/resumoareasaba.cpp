/*
 * Builds the area summary tab from its description and then attaches its actions. Altera and
 * Acerto open the two correction dialogs on the current row. Calcula and Refaz each run a database
 * procedure after a warning confirmation. descricao hides the two key columns, shows UNIDADE as
 * text, and shows the seven numeric columns, QUANTIDADE among them, through AbaGrade::coluna.
 */
#include "resumoareasaba.h"

#include "bancadaquadros.h"
#include "resumoareas.h"

namespace {

AbaGrade::Descricao descricao()
{
    const QString g = QStringLiteral("dxDBGrid1");
    const auto col = [&](const char* campo, const char* titulo) {
        return AbaGrade::coluna(Quadro::ResumoAreas, g, QString::fromLatin1(campo), QString::fromUtf8(titulo));
    };
    // "Ac&erto" puts its mnemonic on E, so it does not share Alt+A with "&Altera". The caption
    // suffix " - UNIDADE: " is followed by the row's UNIDADE.
    return {Quadro::ResumoAreas,
            "pBotoesRA",
            {{AbaGrade::Altera, "btnAlteraRA", "&Altera"},
             {AbaGrade::Acerto, "btnAcertoRA", "Ac&erto"},
             {AbaGrade::Calcula, "btnCalculaRA", "&Calcula"},
             {AbaGrade::Refaz, "btnRefazRA", "&Refaz"},
             {AbaGrade::Imprime, "btnImprimeRA", "&Imprime"}},
            "btnSairRA",
            g,
            {GridColumn::oculta(g, QStringLiteral("ID_OBRA")), GridColumn::oculta(g, QStringLiteral("ITEM")),
             GridColumn::texto(g, QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE")),
             col("AREA_PRIVATIVA", "ÁREA PRIVATIVA"), col("AREA_COMUM", "ÁREA COMUM"), col("AREA_TOTAL", "ÁREA TOTAL"),
             col("FRACAO_SOLO", "FRAÇÃO SOLO"), col("VALOR_FRACAO", "VALOR FRAÇÃO"),
             col("PERCENTUAL_SOLO", "PERCENTUAL SOLO"), col("QUANTIDADE", "QUANTIDADE")},
            false,
            QStringLiteral(" - UNIDADE: "),
            QStringLiteral("UNIDADE")};
}

} // namespace

ResumoAreasAba::ResumoAreasAba(BancadaQuadros& bancada) : AbaGrade(bancada, descricao())
{
    // A fresh dialog is made on each action. It is built from the tab's database module, query and
    // work id, with the workbench window as its parent.
    dialogo(Altera,
            [this] { return std::make_unique<TfResumoAreas_Manutencao>(m_dm, m_qryQ, m_idObra, m_bancada.janela()); });
    dialogo(Acerto,
            [this] { return std::make_unique<TfResumoAreas_Acerto>(m_dm, m_qryQ, m_idObra, m_bancada.janela()); });
    // Calcula asks for confirmation with a warning and then runs RESUMOAREA_CALC. On failure it
    // shows the error text given here; on success it gives the success notice.
    procedimento(Calcula, {Procedimento::comAviso(QStringLiteral("Confirma Calculo do Resumo de Áreas?")),
                           QMessageBox::Warning, QStringLiteral("RESUMOAREA_CALC"),
                           QStringLiteral("Erro ao Calcular Dados do Resumo de Áreas."), Procedimento::AvisaSucesso});
    // Refaz uses the same pattern to run RESUMOAREA_REFAZ, which brings the rows back from Quadro
    // 2.
    procedimento(Refaz, {Procedimento::comAviso(
                             QStringLiteral("Confirma Retorno dos Dados do Quadro 2 para o Resumode Áreas?")),
                         QMessageBox::Warning, QStringLiteral("RESUMOAREA_REFAZ"),
                         QStringLiteral("Erro ao Retornar Dados do Quadro 2 para o Resumo de Áreas."),
                         Procedimento::AvisaSucesso});
}
