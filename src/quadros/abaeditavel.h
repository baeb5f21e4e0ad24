#pragma once
// The tabs of the workbench that edit the work's single row in place (Quadros III and V):
// read only at rest; "&Altera" makes them editable; "&Grava" asks, writes in one
// transaction and reloads; "&Cancela" leaves without writing. The No answer makes the
// fields read only and leaves "&Grava" and "&Cancela" up, so the shown values can still
// be saved. The tab counts as being edited exactly while its fields accept typing.
// A save writes only while the work's row is as the tab loaded it: when another station
// changed or deleted it, the user is told, the row is read again and what was typed stays.

#include "abaquadro.h"
#include "instrucoes.h"

#include <QList>

class PainelBotoes;
class QToolButton;
namespace fb {
class Command;
}

class AbaEditavel : public AbaQuadro {
    Q_OBJECT
public:
    // Reads the tab from qryQ's current row (empty without a row), at rest.
    void carrega();
    void carregada() override { carrega(); }
    bool emEdicao() const override { return !somenteLeitura(); }

protected:
    // tabela: the table of the work's row (keyed by ID_OBRA).
    AbaEditavel(TDM& dm, fb::Query& qryQ, qint64 idObra, Quadro indice, const QString& tabela, QWidget* parent);

    // The content above the panel, and the buttons left to right ("&Sair" last).
    PainelBotoes* monta(QWidget* conteudo, const char* nomePainel);
    // The edit cycle's buttons, "&Imprime", the buttons shown only when the work's row
    // exists, and those hidden while editing.
    void defineBotoes(QToolButton* altera, QToolButton* grava, QToolButton* cancela, QToolButton* imprime,
                      const QList<QToolButton*>& comLinha, const QList<QToolButton*>& ocultosNaEdicao);

    virtual void preenche() = 0;
    virtual bool somenteLeitura() const = 0;
    virtual void somenteLeitura(bool sim) = 0;
    virtual QWidget* primeiroCampo() const = 0;
    // Checks made before the question; false stops the save (the check said why).
    virtual bool preparaGravacao() { return true; }
    // The columns the save writes; instrucao builds its update with m_linha.altera.
    virtual QStringList colunasGravadas() const = 0;
    // The row read again after another station changed it: fields not typed over take
    // its values.
    virtual void atualiza(const QHash<QString, QVariant>& linha) = 0;
    virtual void instrucao(fb::Command& c) = 0;

    bool temLinha() const;

    QToolButton* m_altera = nullptr;
    QToolButton* m_grava = nullptr;
    QToolButton* m_cancela = nullptr;
    LinhaCarregada m_linha;

private slots:
    void btnAlteraClick();
    // Click handler of both "&Grava" and "&Cancela", told apart by the sender.
    void btnGravaClick();

private:
    void repouso();

    PainelBotoes* m_painel = nullptr;
    QList<QToolButton*> m_comLinha;
    QList<QToolButton*> m_ocultosNaEdicao;
};
