/*
 * Builds the Quadro III tab: one form over the work's QUADRO3 row. The fields come once from
 * CalculoQ3::campos() and are laid out in three columns on a silver background, read-only until
 * the edit starts. On save, preparaGravacao reads Quadro I's total 18 and computes the global cost
 * from the values on screen; if either fails, the save stops and focus moves to a field. instrucao
 * then binds every field, the date, TOTALQ3 and the work's ID to the row's update. comoMostrada
 * exports each label with its displayed value.
 */
#include "quadro3aba.h"

#include "cursorespera.h"
#include "fb.h"
#include "formats.h"
#include "messages.h"
#include "painel.h"
#include "quadro3calculo.h"
#include "quadro3totais.h"
#include "tdm.h"

#include <QApplication>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Amounts and the total area: the program's bound for money (a cost too large for the
// global cost is still refused on saving).
constexpr int DigitosValor = Digitos::Valor;

// Thin wrappers, so the field list below reads by kind.
Campo texto(const char* nome, const char* rotulo, const char* coluna, int tamanho)
{
    return Campo::texto(nome, rotulo, coluna, tamanho);
}
Campo inteiro(const char* nome, const char* rotulo, const char* coluna, int digitos)
{
    return Campo::numero(nome, rotulo, coluna, QStringLiteral("0"), digitos);
}
// Money fields use the thousands-separated two-decimal format and the program's money digit bound.
Campo valor(const char* nome, const char* rotulo, const char* coluna)
{
    return Campo::numero(nome, rotulo, coluna, QStringLiteral(",0.00"), DigitosValor);
}

// The tab's fields, from Quadro III's list.
const QList<Campo>& camposQ3()
{
    // The list is built on the first call and reused afterwards. Its order is
    // CalculoQ3::campos()'s order, which the column split and the tab order both rely on.
    static const QList<Campo> lista = [] {
        QList<Campo> l;
        for (const CalculoQ3::CampoQ3& c : CalculoQ3::campos())
            switch (c.tipo) {
            case CalculoQ3::CampoQ3::Texto: l << texto(c.editor, c.rotulo, c.coluna, c.tamanho); break;
            case CalculoQ3::CampoQ3::Inteiro: l << inteiro(c.editor, c.rotulo, c.coluna, c.tamanho); break;
            case CalculoQ3::CampoQ3::Valor: l << valor(c.editor, c.rotulo, c.coluna); break;
            case CalculoQ3::CampoQ3::Data: l << Campo::data(c.editor, c.rotulo, c.coluna); break;
            }
        return l;
    }();
    return lista;
}

// Fields of each of the three columns of the group box.
constexpr int FimColuna[] = {17, 34, 37};

const QString SentencaErro = QStringLiteral("Erro ao Gravar Dados.");

} // namespace

// ------------------------------------------------------------------ Quadro3Aba

Quadro3Aba::Quadro3Aba(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : AbaEditavel(dm, qryQ, idObra, Quadro::III, QStringLiteral("QUADRO3"), parent)
{
    gbDadosQ3 = new QGroupBox(this);
    gbDadosQ3->setObjectName(QStringLiteral("gbDadosQ3"));
    auto* colunas = new QHBoxLayout(gbDadosQ3);
    QPalette prata = palette();
    prata.setColor(QPalette::Base, QColor(192, 192, 192));
    QWidget* anterior = nullptr;
    int i = 0;
    // FimColuna holds running end indices, and i carries over from one column to the next. Fields
    // 0 to 16 fill the first column, 17 to 33 the second and 34 to 36 the third. The field list
    // must hold at least 37 entries.
    for (int fim : FimColuna) {
        auto* coluna = new QVBoxLayout;
        auto* form = new QFormLayout;
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        coluna->addLayout(form);
        coluna->addStretch();
        colunas->addLayout(coluna);
        for (; i < fim; ++i) {
            QWidget* w = m_campos.adiciona(form, camposQ3()[i], gbDadosQ3);
            w->setPalette(prata);
            // Tab moves through the fields in list order: down the first column, then on into the
            // next.
            if (anterior)
                setTabOrder(anterior, w);
            anterior = w;
        }
    }
    m_campos.somenteLeitura(true);
    // somenteLeitura() and primeiroCampo() both go through this editor, so a DESIGNACAO field must
    // be among the fields.
    editDesignacao = m_campos.edit<QLineEdit>(QStringLiteral("DESIGNACAO"));

    PainelBotoes* painel = monta(gbDadosQ3, "pBotoesQ3");
    pBotoesQ3 = painel;
    btnAlteraQ3 = painel->botao("btnAlteraQ3", QStringLiteral("&Altera"));
    btnGravaQ3 = painel->botao("btnGravaQ3", QStringLiteral("&Grava"));
    btnCancelaQ3 = painel->botao("btnCancelaQ3", QStringLiteral("&Cancela"));
    btnTotaisQ3 = painel->botao("btnTotaisQ3", QStringLiteral("&Totais"));
    btnImprimeQ3 = painel->botao("btnImprimeQ3", QStringLiteral("&Imprime"));
    btnSairQ3 = painel->sair("btnSairQ3");
    ligaPlanilhas(painel, btnSairQ3);
    defineBotoes(btnAlteraQ3, btnGravaQ3, btnCancelaQ3, btnImprimeQ3, {btnAlteraQ3, btnTotaisQ3, btnImprimeQ3},
                 {btnAlteraQ3, btnTotaisQ3, btnImprimeQ3, btnSairQ3});
    connect(btnTotaisQ3, &QToolButton::clicked, this, &Quadro3Aba::btnTotaisQ3Click);
}

Intercambio::Folha Quadro3Aba::comoMostrada() const
{
    using Intercambio::Celula;
    // The sheet starts with a "Campo"/"Valor" heading row, then one row per field in list order.
    Intercambio::Folha f{Registro::info(indice()).nome, {}};
    f.linhas << QList<Celula>{Celula{QStringLiteral("Campo"), std::nullopt, true},
                              Celula{QStringLiteral("Valor"), std::nullopt, true}};
    for (const Campo& c : m_campos.lista()) {
        const QVariant v = m_campos.valor(c.coluna);
        Celula valor;
        // Numbers keep their value with a number format taken from the field's format. An invalid
        // date and an empty text become empty cells.
        if (c.tipo == Campo::Numero)
            valor = Celula{v, Intercambio::FormatoNumero::deFmt(c.formato)};
        else if (c.tipo == Campo::Data)
            valor = Celula{v.toDate().isValid() ? QVariant(Fmt::date(v.toDate())) : QVariant()};
        else
            valor = Celula{v.toString().isEmpty() ? QVariant() : v};
        f.linhas << QList<Celula>{Celula{c.rotulo.trimmed()}, valor};
    }
    return f;
}

bool Quadro3Aba::somenteLeitura() const
{
    return editDesignacao->isReadOnly();
}

QWidget* Quadro3Aba::primeiroCampo() const
{
    return editDesignacao;
}

void Quadro3Aba::Preenche_Q3()
{
    // Without a row, every field is cleared instead of read.
    if (temLinha())
        m_campos.preenche([this](const QString& coluna) { return m_qryQ.field(coluna); });
    else
        m_campos.limpa();
}

std::optional<Decimal> Quadro3Aba::leT18()
{
    try {
        // leTotaisQ1 returns the totals; (18) picks total 18. A database error is shown and yields
        // no value.
        return CalculoQ3::leTotaisQ1(m_dm.qryGeral, m_idObra)(18);
    } catch (const fb::Error& e) {
        Messages::erro(this, SentencaErro, e.text());
        return std::nullopt;
    }
}

bool Quadro3Aba::preparaGravacao()
{
    const auto t18 = leT18();
    if (!t18) {
        editDesignacao->setFocus();
        return false;
    }
    // The cost from the values on screen, not the stored ones.
    const auto total = CalculoQ3::custoGlobal(*t18, [this](const QString& c) {
                           return decimalOf(m_campos.valor(c));
                       }).valor();
    // An empty result means the cost overflowed, as the alert says. Focus goes to CUB so the value
    // can be checked.
    if (!total) {
        Messages::alerta(this,
                         QStringLiteral("Custo global da construção grande demais: confira o Valor CUB e os valores."));
        m_campos.widget(QStringLiteral("CUB"))->setFocus();
        return false;
    }
    // The cost is kept for instrucao, which binds it as TOTALQ3.
    m_total = *total;
    return true;
}

void Quadro3Aba::atualiza(const QHash<QString, QVariant>& linha)
{
    m_campos.atualiza(linha);
}

QStringList Quadro3Aba::colunasGravadas() const
{
    // TOTALQ3 is written along with the fields although no field edits it.
    return m_campos.colunas() << QStringLiteral("TOTALQ3");
}

void Quadro3Aba::instrucao(fb::Command& c)
{
    // The row's update statement is set before any parameter is bound to it.
    m_linha.altera(c);
    m_campos.parametros([&](const QString& nome, const QVariant& v) { c.setParam(nome, v); });
    const QDate dia = m_campos.valor(QStringLiteral("DATA")).toDate();
    // This binding comes after the fields' own, so it replaces DATA. A blank or invalid date is
    // saved as today.
    c.setParam(QStringLiteral("DATA"), dia.isValid() ? dia : QDate::currentDate());
    c.setParam(QStringLiteral("TOTALQ3"), QVariant::fromValue(m_total));
    c.setParam(QStringLiteral("ID"), m_idObra);
}

void Quadro3Aba::btnTotaisQ3Click()
{
    // The hourglass is set here; the dialog releases it when it shows.
    CursorEspera espera;
    TfQuadro3_Totais totais(m_dm, m_qryQ, m_idObra, this);
    totais.exec();
}
