#include "resumoareasaba.h"

#include "bancadaquadros.h"
#include "resumoareas.h"

namespace {

AbaGrade::Descricao descricao()
{
    const QString g = QStringLiteral("dxDBGrid1");
    const QString quantidade = QStringLiteral("QUANTIDADE");
    const QString area = QStringLiteral(",0.00"), fracao = QStringLiteral(",0.000000");
    const auto col = [&](const char* campo, const char* titulo, const QString& formato, const QString& rodape) {
        return GridColumn::soma(g, QString::fromLatin1(campo), QString::fromUtf8(titulo), formato, rodape);
    };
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
             col("AREA_PRIVATIVA", "ÁREA PRIVATIVA", area, area), col("AREA_COMUM", "ÁREA COMUM", area, area),
             col("AREA_TOTAL", "ÁREA TOTAL", area, area),
             col("FRACAO_SOLO", "FRAÇÃO SOLO", fracao, QStringLiteral("0.000000")),
             col("VALOR_FRACAO", "VALOR FRAÇÃO", area, area), col("PERCENTUAL_SOLO", "PERCENTUAL SOLO", fracao, fracao),
             // The cells whole, the total with two decimals.
             GridColumn::soma(g, quantidade, quantidade, QStringLiteral("0"), QStringLiteral("0.00"))},
            false,
            QStringLiteral(" - UNIDADE: "),
            QStringLiteral("UNIDADE")};
}

} // namespace

ResumoAreasAba::ResumoAreasAba(BancadaQuadros& bancada) : AbaGrade(bancada, descricao())
{
    dialogo(Altera, [this] { return std::make_unique<TfResumoAreas_Manutencao>(m_dm, m_qryQ, m_idObra, m_bancada.janela()); });
    dialogo(Acerto, [this] { return std::make_unique<TfResumoAreas_Acerto>(m_dm, m_qryQ, m_idObra, m_bancada.janela()); });
    procedimento(Calcula, {Procedimento::comAviso(QStringLiteral("Confirma Calculo do Resumo de Áreas?")), QMessageBox::Warning,
                           QStringLiteral("RESUMOAREA_CALC"), QStringLiteral("Erro ao Calcular Dados do Resumo de Áreas."),
                           Procedimento::AvisaSucesso});
    procedimento(Refaz, {Procedimento::comAviso(QStringLiteral("Confirma Retorno dos Dados do Quadro 2 para o Resumode Áreas?")),
                         QMessageBox::Warning, QStringLiteral("RESUMOAREA_REFAZ"),
                         QStringLiteral("Erro ao Retornar Dados do Quadro 2 para o Resumo de Áreas."),
                         Procedimento::AvisaSucesso});
}
