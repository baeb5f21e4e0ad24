#pragma once
// The check of a work before filing: each check with its table, its figures and its
// verdict, and what to do when it falls short. Opened by the works window for the current
// work, and by the dossier before it prints (then with Imprime and Cancela).

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class TDM;

class TfObras_Conferencia : public QDialog {
    Q_OBJECT
public:
    enum Modo { Consulta, AntesDeImprimir };
    TfObras_Conferencia(TDM& dm, qint64 idObra, const QString& obra, Modo modo, QWidget* parent);

    QLabel* lblTitulo;
    QTreeWidget* lvConferencia;
    QLabel* lblResultado;
    QPushButton* btnImprime; // only before printing
    QPushButton* btnSair;

    // Runs the checks; false (after saying why) when the database could not be read.
    bool confere();
    bool aprovada() const { return m_aprovada; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    TDM& m_dm;
    qint64 m_idObra;
    bool m_aprovada = false;
};
