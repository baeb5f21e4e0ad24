#pragma once
// The copy of a work: a new work under a new code and name, made by the database's
// COPIA_OBRA from the works window's current work.

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDM;
namespace fb {
class Query;
}

class TfObras_Copia : public QDialog {
    Q_OBJECT
public:
    TfObras_Copia(TDM& dm, const fb::Query& qryObras, QWidget* parent);

    // The work the works window returns to: the new work after a copy, else the source.
    qint64 idResultado() const { return m_idResultado; }

protected:
    void showEvent(QShowEvent* e) override; // FormShow

private:
    void btnCopiaClick();

    TDM& m_dm;
    const fb::Query& m_qryObras;
    qint64 m_idOrigem = 0;
    QString m_codigoOrigem;
    QString m_obraOrigem;
    qint64 m_idResultado = 0;

    QLineEdit* editCodigo;
    QLineEdit* editObra;
    QPushButton* btnCopia;
    QPushButton* btnCancela;
};
