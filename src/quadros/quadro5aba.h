#pragma once
// Quadro V tab of the workbench: the work's free text (QUADRO5.TEXTO), read only until
// "&Altera", saved with confirmation or left with "&Cancela".

#include "abaeditavel.h"

class QTextEdit;

class Quadro5Aba : public AbaEditavel {
    Q_OBJECT
public:
    Quadro5Aba(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent = nullptr);
    // The text, one line per row.
    Intercambio::Folha comoMostrada() const override;

    QTextEdit* reQ5;
    QWidget* pBotoesQ5;
    QToolButton* btnAlteraQ5;
    QToolButton* btnGravaQ5;
    QToolButton* btnCancelaQ5;
    QToolButton* btnImprimeQ5;
    QToolButton* btnSairQ5;

protected:
    void preenche() override;
    bool somenteLeitura() const override;
    void somenteLeitura(bool sim) override;
    QWidget* primeiroCampo() const override;
    QStringList colunasGravadas() const override;
    void atualiza(const QHash<QString, QVariant>& linha) override;
    void instrucao(fb::Command& c) override;

private:
    QString m_preenchido; // the text as preenche showed it
};
