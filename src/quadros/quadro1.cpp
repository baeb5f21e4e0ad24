#include "quadro1.h"

TfQuadro1_Manutencao::TfQuadro1_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : RowDialog(dm, qryQ, idObra, QStringLiteral("QUADRO1"), parent)
{
    setObjectName(QStringLiteral("fQuadro1_Manutencao"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Manutenção Quadro 1"));
    monta({
        campos.grupo(QStringLiteral(" Pavimento (COLUNA 1)"),
                     {texto("editColuna1", "COLUNA1", 30)}, this),
        campos.grupo(QStringLiteral(" Área de Divisão Não Proporcional (ÁREA PRIVATIVA) "),
                     {numero("editColuna2", "Coberta Padrão - COLUNA 2", "COLUNA2"),
                      numero("editColuna3", "Real - COLUNA 3", "COLUNA3"),
                      numero("editColuna4", "Equivalente - COLUNA 4", "COLUNA4")}, this),
        campos.grupo(QStringLiteral(" Área de Divisão Não Proporcional (ÁREA DE USO COMUM) "),
                     {numero("editColuna7", "Coberta Padrão - COLUNA 7", "COLUNA7"),
                      numero("editColuna8", "Real - COLUNA 8", "COLUNA8"),
                      numero("editColuna9", "Equivalente - COLUNA 9", "COLUNA9")}, this),
        campos.grupo(QStringLiteral(" Área de Divisão Proporcional (ÁREA DE USO COMUM) "),
                     {numero("editColuna12", "Coberta Padrão - COLUNA 12", "COLUNA12"),
                      numero("editColuna13", "Real - COLUNA 13", "COLUNA13"),
                      numero("editColuna14", "Equivalente - COLUNA 14", "COLUNA14")}, this),
        campos.grupo(QStringLiteral(" Quantidade (Número de Pavimentos Idênticos) "),
                     {numero("editQuantidade", "Quantidade", "QUANTIDADE")}, this),
    });
    exige(QStringLiteral("COLUNA1"), QStringLiteral("Informe a Descrição do Pavimento."));
}
