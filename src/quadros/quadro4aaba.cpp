#include "quadro4aaba.h"

#include "quadro4a.h"
#include "bancadaquadros.h"

namespace {

AbaGrade::Descricao descricao()
{
    const QString g = QStringLiteral("gridQ4A");
    const QString area = QStringLiteral(",0.00"), coef = QStringLiteral(",0.000000"), coef6 = QStringLiteral("0.000000"),
                  semMilhar = QStringLiteral("0.00"), inteiro = QStringLiteral("0");
    const QString c50 = QStringLiteral("COLUNA50"), c51 = QStringLiteral("COLUNA51"), c52 = QStringLiteral("COLUNA52");
    // The footers weigh each column as the registry says (40 to 42 by 50, 48 by 51, the rest by 52).
    const auto col = [&](int n, const QString& formato, const QString& rodape) {
        return GridColumn::soma(g, QStringLiteral("COLUNA%1").arg(n), QStringLiteral("COLUNA %1").arg(n), formato, rodape);
    };
    const auto contagem = [&](const QString& campo) {
        return GridColumn::soma(g, campo, QStringLiteral("COLUNA %1").arg(campo.mid(6)), inteiro, inteiro);
    };
    return {Quadro::IVA,
            "pBotoesQ4A",
            {{AbaGrade::Altera, "btnAlteraQ4A", "&Altera"},
             {AbaGrade::Acerto, "btnAcertaQ4", "Ac&erto"},
             {AbaGrade::Subrogadas, "btnSubrogadas", "S&ubrogadas"},
             {AbaGrade::Calcula, "btnCalculaQ4A", "&Calcula"},
             {AbaGrade::Imprime, "btnImprimeQ4A", "&Imprime"}},
            "btnSairQ4A",
            "gridQ4A",
            {GridColumn::oculta(g, QStringLiteral("ID_OBRA")), GridColumn::oculta(g, QStringLiteral("ITEM")),
             GridColumn::texto(g, QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE")), col(40, area, area),
             col(41, area, area), col(42, coef, coef6), col(43, coef, coef6), col(44, coef, coef6),
             col(45, area, semMilhar), col(46, area, area), col(47, area, semMilhar),
             col(48, area, semMilhar), col(49, area, semMilhar), contagem(c50), contagem(c51), contagem(c52),
             GridColumn::texto(g, QStringLiteral("OBSERVACOES"), QStringLiteral("OBSERVACOES"))},
            true,
            QStringLiteral(" - UNIDADE: "),
            QStringLiteral("UNIDADE")};
}

} // namespace

Quadro4AAba::Quadro4AAba(BancadaQuadros& bancada) : AbaGrade(bancada, descricao())
{
    dialogo(Altera, [this] { return std::make_unique<TfQuadro4A_Manutencao>(m_dm, m_qryQ, m_idObra, m_bancada.janela()); });
    dialogo(Acerto, [this] { return std::make_unique<TfQuadro4A_Acerto>(m_dm, m_qryQ, m_idObra, m_bancada.janela()); });
    dialogo(Subrogadas, [this] { return std::make_unique<TfQuadro4A_Subrogadas>(m_dm, m_idObra, m_bancada.janela()); });
    procedimento(Calcula, {Procedimento::aviso(), QMessageBox::Question, QStringLiteral("QUADRO4_CALC"),
                           QStringLiteral("Erro ao Calcular Dados do Quadro 4A."), Procedimento::RecarregaSempre});
}
