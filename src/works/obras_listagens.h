#pragma once
// The listings window: the complete or the summary listing of every work, by code or by
// name, or page 1 of the standard's tables for the works window's current work.

#include "report.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class TDM;
namespace fb {
class Query;
}

class TfObras_Listagens : public QDialog {
    Q_OBJECT
public:
    TfObras_Listagens(TDM& dm, const fb::Query& qryObras, QWidget* parent);
    ~TfObras_Listagens() override;

    QGroupBox* rgTipo;
    QGroupBox* rgOrdenacao;
    QPushButton* btnImprime;
    QPushButton* btnSair;

    // Shows a finished report; the maximized preview unless replaced (tests).
    std::function<void(const rpt::Document&, QWidget*)> mostraPrevia;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void FormShow();
    void btnImprimeClick();

    TDM& m_dm;
    const fb::Query& m_qryObras;
    fb::Query* qryObras1;
    QButtonGroup* m_tipo;
    QButtonGroup* m_ordem;
};
