/*
 * Lays out a tab's button panel in the single horizontal box the constructor creates. The other
 * methods append to that box or insert before a given widget, and sair adds a stretch ahead of its
 * button so the button sits at the right.
 */
#include "painel.h"

#include "botoes.h"

#include <QHBoxLayout>
#include <QToolButton>

PainelBotoes::PainelBotoes(QWidget* parent, const char* nome) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(nome));
    setFixedHeight(59);
    // Several tabs put the focus on their panel after loading; from there Tab reaches the buttons.
    setFocusPolicy(Qt::StrongFocus);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(2, 1, 2, 1);
    h->setSpacing(2);
}

QToolButton* PainelBotoes::botao(const char* nome, const QString& texto)
{
    QToolButton* b = botaoPlano(this, nome, texto, QSize(62, 56));
    layout()->addWidget(b);
    return b;
}

QToolButton* PainelBotoes::botaoAntes(const char* nome, const QString& texto, QWidget* antes)
{
    QToolButton* b = botaoPlano(this, nome, texto, QSize(62, 56));
    adicionaAntes(b, antes);
    return b;
}

void PainelBotoes::adiciona(QWidget* w)
{
    layout()->addWidget(w);
}

void PainelBotoes::adicionaAntes(QWidget* w, QWidget* antes)
{
    // The cast relies on the constructor's QHBoxLayout. If antes is not in the panel, indexOf
    // gives -1, and insertWidget then appends w at the end.
    auto* h = static_cast<QHBoxLayout*>(layout());
    h->insertWidget(h->indexOf(antes), w);
}

QToolButton* PainelBotoes::sair(const char* nome)
{
    // Any button added after this one lands to the right of it.
    static_cast<QHBoxLayout*>(layout())->addStretch();
    QToolButton* b = botao(nome, QStringLiteral("&Sair"));
    connect(b, &QToolButton::clicked, this, [this] { window()->close(); });
    return b;
}
