#pragma once
// Quadro III totals: the work's global areas with their shares (from Quadro I) and the
// subtotals, global cost and cost per m² of the saved Quadro III row. Nothing is editable.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDM;
namespace fb {
class Query;
}

class TfQuadro3_Totais : public QDialog {
    Q_OBJECT
public:
    // qryQ stands on the work's saved QUADRO3 row.
    TfQuadro3_Totais(TDM& dm, const fb::Query& qryQ, qint64 idObra, QWidget* parent = nullptr);

    QWidget* PanelTotalQ3;
    QWidget* pBotoes;
    QPushButton* btnOK;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormShow();
    void editAreaPGEnter();

    TDM& m_dm;
    const fb::Query& m_qryQ;
    qint64 m_idObra;
    QList<QLineEdit*> m_valores;  // the ten rows, top to bottom
    QList<QLabel*> m_percentuais; // the six area rows
};
