#include "quadro1.h"

TfQuadro1_Manutencao::TfQuadro1_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : RowDialog(dm, qryQ, idObra, QStringLiteral("QUADRO1"), parent)
{
    setObjectName(QStringLiteral("fQuadro1_Manutencao"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Manutenção Quadro 1"));
    monta({
        grupoDesignacao(QStringLiteral(" Pavimento (COLUNA 1)"), "editColuna1", "COLUNA1"),
        grupoAreas(QStringLiteral(" Área de Divisão Não Proporcional (ÁREA PRIVATIVA) "), 2),
        grupoAreas(QStringLiteral(" Área de Divisão Não Proporcional (ÁREA DE USO COMUM) "), 7),
        grupoAreas(QStringLiteral(" Área de Divisão Proporcional (ÁREA DE USO COMUM) "), 12),
        grupoQuantidade(),
    });
    // COLUNA1, the floor, is required with this message and is also passed to nomeia.
    exige(QStringLiteral("COLUNA1"), QStringLiteral("Informe a Descrição do Pavimento."));
    nomeia(QStringLiteral("COLUNA1"));
}
