#pragma once
// Quadro IV-A dialogs: the number of sub-rogated units of a row, the manual adjustment of a
// row's calculated columns, and the work's three lines naming the sub-rogated units.

#include "rowdialog.h"

class QLineEdit;

class TfQuadro4A_Manutencao : public RowDialog {
    Q_OBJECT
public:
    TfQuadro4A_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent);
};

class TfQuadro4A_Acerto : public RowDialog {
    Q_OBJECT
public:
    TfQuadro4A_Acerto(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent);
};

class TfQuadro4A_Subrogadas : public QDialog {
    Q_OBJECT
public:
    TfQuadro4A_Subrogadas(TDM& dm, qint64 idObra, QWidget* parent);

    QLineEdit* editSub1;
    QLineEdit* editSub2;
    QLineEdit* editSub3;
    QPushButton* btnGrava;
    QPushButton* btnCancela;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void btnGravaClick();

    QStringList linhas() const;

    TDM& m_dm;
    qint64 m_idObra;
    bool m_mostrado = false;
    QStringList m_mostradas; // the lines as shown before any typing
    // The lines as loaded, when the work has its row: the save finds them unchanged or says so.
    LinhaCarregada m_linha{QStringLiteral("QUADRO4ASUBROGADAS"), {QStringLiteral(" where ID_OBRA=:ID")}};
};
