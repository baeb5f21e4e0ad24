#include "abaeditavel.h"

#include "fb.h"
#include "messages.h"
#include "painel.h"
#include "tdm.h"

#include <QToolButton>
#include <QVBoxLayout>

AbaEditavel::AbaEditavel(TDM& dm, fb::Query& qryQ, qint64 idObra, Quadro indice, const QString& tabela, QWidget* parent)
    : AbaQuadro(dm, qryQ, idObra, indice, parent), m_linha(tabela, {QStringLiteral(" where ID_OBRA=:ID")})
{}

PainelBotoes* AbaEditavel::monta(QWidget* conteudo, const char* nomePainel)
{
    m_painel = new PainelBotoes(this, nomePainel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(conteudo, 1);
    layout->addWidget(m_painel);
    return m_painel;
}

void AbaEditavel::defineBotoes(QToolButton* altera, QToolButton* grava, QToolButton* cancela, QToolButton* imprime,
                               const QList<QToolButton*>& comLinha, const QList<QToolButton*>& ocultosNaEdicao)
{
    m_altera = altera;
    m_grava = grava;
    m_cancela = cancela;
    ligaImprime(imprime);
    m_comLinha = comLinha;
    m_ocultosNaEdicao = ocultosNaEdicao;
    m_grava->hide();
    m_cancela->hide();
    connect(m_altera, &QToolButton::clicked, this, &AbaEditavel::btnAlteraClick);
    connect(m_grava, &QToolButton::clicked, this, &AbaEditavel::btnGravaClick);
    connect(m_cancela, &QToolButton::clicked, this, &AbaEditavel::btnGravaClick);
}

bool AbaEditavel::temLinha() const
{
    return m_qryQ.isOpen() && !m_qryQ.isEmpty();
}

void AbaEditavel::carrega()
{
    preenche();
    if (temLinha())
        m_linha.carrega(colunasGravadas(), [this](const QString& coluna) { return m_qryQ.field(coluna); });
    else
        m_linha.carrega(colunasGravadas(), nullptr);
    // Loaded afresh the tab is at rest, also after a No that left "&Grava" and "&Cancela" up.
    m_grava->hide();
    m_cancela->hide();
    for (QToolButton* b : std::as_const(m_ocultosNaEdicao))
        b->show();
    somenteLeitura(true);
    const bool linha = temLinha();
    for (QToolButton* b : std::as_const(m_comLinha))
        b->setVisible(linha);
    m_painel->setFocus();
}

void AbaEditavel::btnAlteraClick()
{
    // Without the work's row there is nothing to update, and no way back out of editing.
    if (!temLinha())
        return;
    for (QToolButton* b : std::as_const(m_ocultosNaEdicao))
        b->hide();
    m_grava->show();
    m_cancela->show();
    somenteLeitura(false);
    primeiroCampo()->setFocus();
}

void AbaEditavel::repouso()
{
    m_grava->hide();
    m_cancela->hide();
    for (QToolButton* b : std::as_const(m_ocultosNaEdicao))
        b->show();
    somenteLeitura(true);
    m_painel->setFocus();
}

void AbaEditavel::btnGravaClick()
{
    if (sender() == m_cancela) {
        repouso(); // what was typed stays on screen until the tab is loaded again
        return;
    }
    if (!preparaGravacao())
        return;
    if (!Messages::confirma(this, QStringLiteral("Confirma Gravacao dos Dados?"))) {
        somenteLeitura(true);
        return;
    }
    const bool ok = m_dm.escreve(this, QStringLiteral("Erro ao Gravar Dados."), [this](fb::Command& c) {
        instrucao(c);
        c.execQuery();
        m_linha.confere(c);
    });
    if (!ok) {
        // The other station's row becomes the one to compare with: its values where nothing
        // was typed, what was typed elsewhere.
        if (m_linha.releiaSeConflito(m_dm.IBTQDX))
            atualiza(m_linha.valores());
        primeiroCampo()->setFocus();
        return;
    }
    emit recarregar();
    repouso();
}
