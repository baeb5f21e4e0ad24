#include "quadro5aba.h"

#include "botoes.h"
#include "fb.h"
#include "messages.h"
#include "tdm.h"

#include <QHBoxLayout>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The database keeps the lines separated by CR LF; the editor by LF alone.
const QString CrLf = QStringLiteral("\r\n");
} // namespace

Quadro5Aba::Quadro5Aba(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_qryQ(qryQ), m_idObra(idObra)
{
    reQ5 = new QTextEdit(this);
    reQ5->setObjectName(QStringLiteral("reQ5"));
    // Only the plain text is stored: pasted formatting would be lost anyway.
    reQ5->setAcceptRichText(false);
    reQ5->setReadOnly(true);
    QPalette prata = reQ5->palette();
    prata.setColor(QPalette::Base, QColor(192, 192, 192));
    reQ5->setPalette(prata);

    pBotoesQ5 = new QWidget(this);
    pBotoesQ5->setObjectName(QStringLiteral("pBotoesQ5"));
    pBotoesQ5->setFixedHeight(59);
    pBotoesQ5->setFocusPolicy(Qt::ClickFocus);
    const QSize tamanho(62, 56);
    btnAlteraQ5 = botaoPlano(pBotoesQ5, "btnAlteraQ5", QStringLiteral("&Altera"), QStyle::SP_FileDialogContentsView, tamanho);
    btnGravaQ5 = botaoPlano(pBotoesQ5, "btnGravaQ5", QStringLiteral("&Grava"), QStyle::SP_DialogSaveButton, tamanho);
    btnCancelaQ5 = botaoPlano(pBotoesQ5, "btnCancelaQ5", QStringLiteral("&Cancela"), QStyle::SP_DialogCancelButton, tamanho);
    btnImprimeQ5 = botaoPlano(pBotoesQ5, "btnImprimeQ5", QStringLiteral("&Imprime"), QStyle::SP_FileIcon, tamanho);
    btnSairQ5 = botaoPlano(pBotoesQ5, "btnSairQ5", QStringLiteral("&Sair"), QStyle::SP_DialogCloseButton, tamanho);
    // Printing is enabled by the window that connects it to the print-date dialog.
    btnImprimeQ5->setEnabled(false);
    btnGravaQ5->hide();
    btnCancelaQ5->hide();
    auto* botoes = new QHBoxLayout(pBotoesQ5);
    botoes->setContentsMargins(2, 1, 2, 1);
    for (QToolButton* b : {btnAlteraQ5, btnGravaQ5, btnCancelaQ5, btnImprimeQ5})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnSairQ5);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(reQ5, 1);
    layout->addWidget(pBotoesQ5);

    connect(btnAlteraQ5, &QToolButton::clicked, this, &Quadro5Aba::btnAlteraQ5Click);
    connect(btnGravaQ5, &QToolButton::clicked, this, &Quadro5Aba::btnGravaQ5Click);
    connect(btnCancelaQ5, &QToolButton::clicked, this, &Quadro5Aba::btnGravaQ5Click);
}

bool Quadro5Aba::temLinha() const
{
    return m_qryQ.isOpen() && !m_qryQ.isEmpty();
}

bool Quadro5Aba::emEdicao() const
{
    return !reQ5->isReadOnly();
}

void Quadro5Aba::carrega()
{
    const bool linha = temLinha();
    QString texto = linha ? m_qryQ.field(QStringLiteral("TEXTO")).toString() : QString();
    reQ5->setPlainText(texto.replace(CrLf, QStringLiteral("\n")));
    btnAlteraQ5->setVisible(linha);
    btnImprimeQ5->setVisible(linha);
    pBotoesQ5->setFocus();
}

void Quadro5Aba::btnAlteraQ5Click()
{
    // Without the work's row there is nothing to update, and no way back out of editing.
    if (!temLinha())
        return;
    btnGravaQ5->show();
    btnCancelaQ5->show();
    reQ5->setReadOnly(false);
    reQ5->setFocus();
}

void Quadro5Aba::repouso()
{
    btnGravaQ5->hide();
    btnCancelaQ5->hide();
    pBotoesQ5->setFocus();
    reQ5->setReadOnly(true);
}

void Quadro5Aba::btnGravaQ5Click()
{
    if (sender() == btnCancelaQ5) {
        repouso();   // the typed text stays on screen until the tab is loaded again
        return;
    }
    if (!Messages::confirma(this, QStringLiteral("Confirma Gravacao dos Dados?"))) {
        // Gravar and Cancelar stay: the text can be saved as it is, or left.
        reQ5->setReadOnly(true);
        return;
    }
    const QString texto = reQ5->toPlainText().replace(u'\n', CrLf);
    const bool ok = m_dm.escreve(this, QStringLiteral("Erro ao Gravar Dados."), [&](fb::Command& c) {
        c.clearSql();
        c.addSql(QStringLiteral("update QUADRO5 set "));
        c.addSql(QStringLiteral("TEXTO=:TEXTO"));
        c.addSql(QStringLiteral(" where ID_OBRA=:ID"));
        c.setParam(QStringLiteral("TEXTO"), texto);
        c.setParam(QStringLiteral("ID"), m_idObra);
        c.execQuery();
    });
    if (!ok) {
        reQ5->setFocus();
        return;
    }
    emit recarregar();
    repouso();
}
