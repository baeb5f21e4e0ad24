/*
 * Holds the Quadro II unit dialog and the calculation of the unit columns. The dialog is a
 * RowDialog over QUADRO2 with a designation group, two area groups starting at columns 20 and 25,
 * and a quantity group; UNIDADE is required and names the row. Coluna31 runs the mode's procedure
 * and then records the mode's code on OBRAS, both inside one dm.escreve call. It copies the code
 * to the caller only when that call reports success.
 */
#include "quadro2.h"

#include "fb.h"
#include "selo.h"
#include "tdm.h"

TfQuadro2_Manutencao::TfQuadro2_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : RowDialog(dm, qryQ, idObra, QStringLiteral("QUADRO2"), parent)
{
    setObjectName(QStringLiteral("fQuadro2_Manutencao"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Manutenção Quadro 2"));
    monta({
        grupoDesignacao(QStringLiteral(" Unidade (COLUNA 19)"), "editColuna19", "UNIDADE"),
        grupoAreas(QStringLiteral(" Área de Divisão Não Proporcional (ÁREA PRIVATIVA) "), 20),
        grupoAreas(QStringLiteral(" Área de Divisão Não Proporcional (ÁREA DE USO COMUM) "), 25),
        grupoQuantidade(),
    });
    // The unit's description must be filled in; the message is the one given when it is blank.
    exige(QStringLiteral("UNIDADE"), QStringLiteral("Informe a Descrição da Unidade."));
    nomeia(QStringLiteral("UNIDADE"));
}

bool TfQuadro2_Manutencao::Coluna31(TDM& dm, QWidget* parent, qint64 idObra, ModoCalculo m, QString& modoCalculo)
{
    const QString modo = Modos::codigo(m);
    // The procedure, the TIPO_CALCULO update and the seal share one command inside escreve. If any
    // step throws, ok comes back false.
    const bool ok = dm.escreve(parent, QStringLiteral("Erro ao Calcular Dados do Quadro 2."), [&](fb::Command& c) {
        // The procedure is named by the mode, so each mode runs its own procedure on the same
        // work.
        c.setSql(QStringLiteral("execute procedure %1(:idobra)").arg(Modos::procedimento(m)));
        c.setParam(QStringLiteral("idobra"), idObra);
        c.execQuery();
        c.setSql(QStringLiteral("update OBRAS set TIPO_CALCULO=:tipo where ID=:id"));
        c.setParam(QStringLiteral("tipo"), modo);
        c.setParam(QStringLiteral("id"), idObra);
        c.execQuery();
        Selo::sela(dm.IBTQDXGeral, idObra, {Modos::procedimento(m)});
    });
    // modoCalculo is the caller's own string, here the workbench's copy. It is left untouched on
    // failure, so it keeps agreeing with OBRAS.
    if (ok)
        modoCalculo = modo;
    return ok;
}
