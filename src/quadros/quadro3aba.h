#pragma once
// Quadro III tab of the workbench: the work's single QUADRO3 row in 37 fields, its
// edit/save/cancel cycle with the global cost TOTALQ3, and the totals dialog.

#include "abaeditavel.h"
#include "campos.h"
#include "decimal.h"

#include <optional>

class QGroupBox;
class QLineEdit;
class QToolButton;

class Quadro3Aba : public AbaEditavel {
    Q_OBJECT
public:
    Quadro3Aba(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent = nullptr);
    // Each field's label and value, as on screen.
    Intercambio::Folha comoMostrada() const override;

    QGroupBox* gbDadosQ3;
    QLineEdit* editDesignacao;
    QWidget* pBotoesQ3;
    QToolButton* btnAlteraQ3;
    QToolButton* btnGravaQ3;
    QToolButton* btnCancelaQ3;
    QToolButton* btnTotaisQ3;
    QToolButton* btnImprimeQ3;
    QToolButton* btnSairQ3;

protected:
    void preenche() override { Preenche_Q3(); }
    bool somenteLeitura() const override;
    void somenteLeitura(bool sim) override { m_campos.somenteLeitura(sim); }
    QWidget* primeiroCampo() const override;
    bool preparaGravacao() override;
    QStringList colunasGravadas() const override;
    void atualiza(const QHash<QString, QVariant>& linha) override;
    void instrucao(fb::Command& c) override;

private slots:
    void btnTotaisQ3Click();

private:
    // The fields from qryQ's current row; empty texts and dates, zero numbers without a row.
    void Preenche_Q3();
    std::optional<Decimal> leT18();

    Campos m_campos;
    Decimal m_total; // TOTALQ3 of the save under way
};
