#pragma once
// Quadro V tab of the workbench: the work's free text (QUADRO5.TEXTO), read only until
// "&Altera", saved with confirmation or left with "&Cancela".

#include <QWidget>

class QTextEdit;
class QToolButton;
class TDM;
namespace fb { class Query; }

class Quadro5Aba : public QWidget {
    Q_OBJECT
public:
    Quadro5Aba(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent = nullptr);

    // TEXTO of qryQ's current row (empty without a row) and the buttons that need the row.
    void carrega();
    bool emEdicao() const;

    QTextEdit* reQ5;
    QWidget* pBotoesQ5;
    QToolButton* btnAlteraQ5;
    QToolButton* btnGravaQ5;
    QToolButton* btnCancelaQ5;
    QToolButton* btnImprimeQ5;
    QToolButton* btnSairQ5;

signals:
    void recarregar();

private slots:
    void btnAlteraQ5Click();
    void btnGravaQ5Click();

private:
    bool temLinha() const;
    void repouso();

    TDM& m_dm;
    fb::Query& m_qryQ;
    qint64 m_idObra;
};
