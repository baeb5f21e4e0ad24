#pragma once
// The check of a work before filing: each check with its table, its figures and its
// verdict, and what to do when it falls short. Opened by the works window for the current
// work, and by the dossier before it prints: then it names the tables the set leaves out,
// and offers Imprime and Cancela when every check holds, Imprimir rascunho and Corrigir
// when one fails (a set that fails its check prints only as a draft).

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
    QLabel* lblForaDoConjunto; // before printing, the tables without rows; hidden when none
    // Before printing only; after confere(), Imprime and Cancela (btnSair) show when every
    // check holds, Imprimir rascunho and Corrigir when one fails.
    QPushButton* btnImprime;
    QPushButton* btnRascunho;
    QPushButton* btnCorrigir;
    QPushButton* btnSair; // Sair, or Cancela before printing

    // Runs the checks; false (after saying why) when the database could not be read.
    bool confere();
    bool aprovada() const { return m_aprovada; }
    // Closed by Imprimir rascunho: the set is printed marked as a draft.
    bool rascunho() const { return m_rascunho; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void mostraBotoes();

    TDM& m_dm;
    qint64 m_idObra;
    Modo m_modo;
    bool m_aprovada = false;
    bool m_rascunho = false;
};
