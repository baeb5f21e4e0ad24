#pragma once
// The worksheets window: chooses one of the blank auxiliary worksheets and previews it for
// the works window's current work, dated with the date typed. Each print needs a new choice.

#include "report.h"

#include <QDialog>
#include <functional>

class DateEdit;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class TDM;
namespace fb {
class Query;
}

class TfPlanilhasAuxiliares : public QDialog {
    Q_OBJECT
public:
    TfPlanilhasAuxiliares(TDM& dm, fb::Query& qryObras, QWidget* parent);

    QWidget* pDados;
    QGroupBox* rgPlanilhas;
    QLabel* lblData;
    DateEdit* editData;
    QWidget* pBotoes;
    QPushButton* btnImprime;
    QPushButton* btnSair;

    // The chosen worksheet's index; -1 for none.
    int escolha() const;

    // Shows a finished worksheet; the maximized preview unless replaced (tests).
    std::function<void(const rpt::Document&, QWidget*)> mostraPrevia;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void btnImprimeClick();

    TDM& m_dm;
    fb::Query& m_qryObras;
    QButtonGroup* m_planilhas;
};
