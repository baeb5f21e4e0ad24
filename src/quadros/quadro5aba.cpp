/*
 * Shows the work's free text in a silver, read-only text editor and saves it through AbaEditavel's
 * edit cycle. preenche loads the text from the current qryQ row. atualiza replaces it with a newer
 * row only while the user has not typed over it. instrucao fills the save command. Line breaks are
 * converted both ways: CR LF from the database becomes LF for the editor, and LF becomes CR LF
 * again on saving.
 */
#include "quadro5aba.h"

#include "fb.h"
#include "painel.h"

#include <QTextEdit>
#include <QToolButton>

namespace {
// The database keeps the lines separated by CR LF; the editor by LF alone.
const QString CrLf = QStringLiteral("\r\n");
} // namespace

Quadro5Aba::Quadro5Aba(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : AbaEditavel(dm, qryQ, idObra, Quadro::V, QStringLiteral("QUADRO5"), parent)
{
    reQ5 = new QTextEdit(this);
    reQ5->setObjectName(QStringLiteral("reQ5"));
    // Only the plain text is stored: pasted formatting would be lost anyway.
    reQ5->setAcceptRichText(false);
    // The editor starts read-only; AbaEditavel turns this on and off through somenteLeitura(bool).
    reQ5->setReadOnly(true);
    QPalette prata = reQ5->palette();
    prata.setColor(QPalette::Base, QColor(192, 192, 192));
    reQ5->setPalette(prata);

    PainelBotoes* painel = monta(reQ5, "pBotoesQ5");
    pBotoesQ5 = painel;
    btnAlteraQ5 = painel->botao("btnAlteraQ5", QStringLiteral("&Altera"));
    btnGravaQ5 = painel->botao("btnGravaQ5", QStringLiteral("&Grava"));
    btnCancelaQ5 = painel->botao("btnCancelaQ5", QStringLiteral("&Cancela"));
    btnImprimeQ5 = painel->botao("btnImprimeQ5", QStringLiteral("&Imprime"));
    btnSairQ5 = painel->sair("btnSairQ5");
    ligaPlanilhas(painel, btnSairQ5);
    // "&Altera" stays up while editing: pressing it again changes nothing.
    defineBotoes(btnAlteraQ5, btnGravaQ5, btnCancelaQ5, btnImprimeQ5, {btnAlteraQ5, btnImprimeQ5}, {});
}

void Quadro5Aba::preenche()
{
    // When there is no row, the editor is emptied. m_preenchido keeps the converted text, so
    // comparing it with the editor later tells whether anything was typed.
    QString texto = temLinha() ? m_qryQ.field(QStringLiteral("TEXTO")).toString() : QString();
    m_preenchido = texto.replace(CrLf, QStringLiteral("\n"));
    reQ5->setPlainText(m_preenchido);
}

Intercambio::Folha Quadro5Aba::comoMostrada() const
{
    // The sheet is named after the quadro, and each editor line becomes one row.
    return Intercambio::Folha{Registro::info(indice()).nome, Intercambio::linhasDeTexto(reQ5->toPlainText())};
}

bool Quadro5Aba::somenteLeitura() const
{
    return reQ5->isReadOnly();
}

void Quadro5Aba::somenteLeitura(bool sim)
{
    reQ5->setReadOnly(sim);
}

QWidget* Quadro5Aba::primeiroCampo() const
{
    return reQ5;
}

void Quadro5Aba::atualiza(const QHash<QString, QVariant>& linha)
{
    // A comparison against the LF text as last filled in: any edit, even one later undone by hand
    // to a different string, makes the editor keep its own text.
    if (reQ5->toPlainText() != m_preenchido)
        return; // typed over: it stays
    // The newer row's TEXTO goes through the same CR LF to LF conversion, so the next comparison
    // stays exact.
    m_preenchido = linha.value(QStringLiteral("TEXTO")).toString().replace(CrLf, QStringLiteral("\n"));
    reQ5->setPlainText(m_preenchido);
}

QStringList Quadro5Aba::colunasGravadas() const
{
    return {QStringLiteral("TEXTO")};
}

void Quadro5Aba::instrucao(fb::Command& c)
{
    // m_linha adds its part to the command before the text and the ID are set.
    m_linha.altera(c);
    // Each LF becomes CR LF, so "a\nb" is stored as "a\r\nb". The ID parameter selects the work's
    // row.
    c.setParam(QStringLiteral("TEXTO"), reQ5->toPlainText().replace(u'\n', CrLf));
    c.setParam(QStringLiteral("ID"), m_idObra);
}
