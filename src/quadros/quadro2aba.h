#pragma once
// Quadro II tab: the units of the work, the unit dialog, the unit delete (with its rows in
// IV-A, IV-B, IV-B-1 and the area summary), the calculation of columns 31 to 38 in the mode
// of rgCalculoQ2, and the adjustment dialog. "&Acerto" follows the calculation mode: hidden
// in mode "6" after a load, a click in the grid or a calculation; shown with rows when the
// current row moves.

#include "abaquadro.h"

class QButtonGroup;
class QGroupBox;

class Quadro2Aba : public AbaGrade {
    Q_OBJECT
public:
    explicit Quadro2Aba(BancadaQuadros& bancada);

    QGroupBox* rgCalculoQ2;
    // The mode of the selected item of rgCalculoQ2.
    ModoCalculo modoEscolhido() const;
    // Selects the item of the work's recorded mode; an unknown code keeps the selection.
    void obraAberta() override;

    void carregada() override;
    void linhaMudou() override { mostraComLinhas(); }

protected:
    QStringList somasSemPeso() const override;

private:
    void btnCalculaQ2Click();
    void gridQ2Click();
    void acertoPeloModo();

    QButtonGroup* m_itensCalculo;
};
