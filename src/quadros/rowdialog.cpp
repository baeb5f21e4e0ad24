/*
 * Implements the shared row dialog. The constructor builds the save and cancel panel; subclasses
 * declare their groups through campos and call monta. The first show runs FormShow once. In
 * include mode it reserves the next ITEM and clears the fields; in alter mode it loads the current
 * row of qryQ. Either way it records the values as shown in m_mostrados, which the panel compares
 * against to know whether anything was typed. btnGravaClick checks the required column and the
 * rule, and raises QUANTIDADE to at least one. It then builds the insert or the update in
 * instrucao and runs it through m_dm.escreve. On failure it rereads the next item or the
 * conflicting row.
 */
#include "rowdialog.h"

#include "botoes.h"
#include "cursorespera.h"
#include "decimal.h"
#include "fb.h"
#include "instrucoes.h"
#include "messages.h"
#include "numericedit.h"
#include "tdm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

RowDialog::RowDialog(TDM& dm, fb::Query& qryQ, qint64 idObra, const QString& tabela, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_qryQ(qryQ), m_idObra(idObra), m_tabela(tabela),
      m_linha(tabela, {QStringLiteral(" where ID_OBRA=:ID"), QStringLiteral(" and ITEM=:item")})
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // The panel asks this lambda whether the fields now differ from m_mostrados, and so whether
    // cancelling should ask first.
    pBotoes = painelGravaCancela(this, btnGrava, btnCancela, [this] { return valoresDosCampos() != m_mostrados; });
    connect(btnGrava, &QPushButton::clicked, this, &RowDialog::btnGravaClick);
    connect(btnCancela, &QPushButton::clicked, this, &RowDialog::btnCancelaClick);
}

QGroupBox* RowDialog::grupoDesignacao(const QString& titulo, const char* nome, const char* coluna)
{
    return campos.grupo(titulo, {Campo::texto(nome, "", coluna, 30)}, this);
}

QGroupBox* RowDialog::grupoAreas(const QString& titulo, int primeiraColuna)
{
    QList<Campo> areas;
    const char* const rotulos[] = {"Coberta Padrão", "Real", "Equivalente"};
    // With primeiraColuna 4 this gives editColuna4 labelled "Coberta Padrão - COLUNA 4" on
    // COLUNA4, then COLUNA5 as Real and COLUNA6 as Equivalente.
    for (int i = 0; i < 3; ++i) {
        const int n = primeiraColuna + i;
        const QByteArray nome = "editColuna" + QByteArray::number(n);
        const QByteArray rotulo = QByteArray(rotulos[i]) + " - COLUNA " + QByteArray::number(n);
        const QByteArray coluna = "COLUNA" + QByteArray::number(n);
        areas << Campo::numero(nome.constData(), rotulo.constData(), coluna.constData());
    }
    return campos.grupo(titulo, areas, this);
}

QGroupBox* RowDialog::grupoQuantidade()
{
    return campos.grupo(QStringLiteral(" Quantidade (Número de Pavimentos Idênticos) "),
                        {Campo::numero("editQuantidade", "Quantidade", "QUANTIDADE", QStringLiteral(",0.00"),
                                       Digitos::Quantidade)},
                        this);
}

void RowDialog::monta(const QList<QGroupBox*>& grupos)
{
    auto* layout = new QVBoxLayout(this);
    for (QGroupBox* g : grupos)
        layout->addWidget(g);
    layout->addWidget(pBotoes);
    // The dialog is fixed at its layout's size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    campos.alinha();
}

void RowDialog::valoresEmNegrito()
{
    for (NumericEdit* e : findChildren<NumericEdit*>()) {
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
    }
}

void RowDialog::exige(const QString& coluna, const QString& mensagem)
{
    m_obrigatorio = coluna;
    m_mensagemObrigatorio = mensagem;
}

void RowDialog::nomeia(const QString& coluna, const QString& rotulo)
{
    m_colunaTitulo = coluna;
    m_rotuloTitulo = rotulo;
}

void RowDialog::nomeiaTitulo()
{
    if (modo == Modo::Inclusao)
        setWindowTitle(windowTitle() + QStringLiteral(" - Inclusão"));
    else if (!m_colunaTitulo.isEmpty())
        setWindowTitle(windowTitle() + m_rotuloTitulo
                       + (m_qryQ.currentRow() < 0 ? QString() : m_qryQ.field(m_colunaTitulo).toString()));
}

QVariantList RowDialog::valoresDosCampos() const
{
    QVariantList v;
    for (const QString& coluna : campos.colunas())
        v << campos.valor(coluna);
    return v;
}

QWidget* RowDialog::primeiroCampo() const
{
    return campos.lista().isEmpty() ? nullptr : campos.widget(campos.lista().first().coluna);
}

void RowDialog::Limpa_Campos()
{
    campos.limpa();
    // QUANTIDADE defaults to one only in dialogs that have that field.
    if (campos.widget(QStringLiteral("QUANTIDADE")))
        campos.define(QStringLiteral("QUANTIDADE"), QVariant::fromValue(Decimal::fromInt(1)));
}

void RowDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The guard keeps a later show, such as a restore, from reloading the fields over what was
    // typed.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void RowDialog::leProximoItem()
{
    fb::Query& q = m_dm.qryGeral;
    q.close();
    // When the work has no rows, max returns null, so the next ITEM is 0 + 1 = 1. When the highest
    // ITEM is 7, the next is 8.
    q.setSql(QStringLiteral("select max(ITEM) as maximo from %1 where ID_OBRA=:ID").arg(m_tabela));
    q.setParam(QStringLiteral("ID"), m_idObra);
    // On error m_proximoItem keeps its previous value.
    try {
        q.open();
        const QVariant maximo = q.isEmpty() ? QVariant() : q.field(QStringLiteral("maximo"));
        m_proximoItem = (maximo.isNull() ? 0 : maximo.toInt()) + 1;
    } catch (const fb::Error& e) {
        // Saving would then fail on the key; say why now.
        Messages::erro(this, QStringLiteral("Erro ao Gravar Dados."), e.text());
    }
    q.close();
}

void RowDialog::FormShow()
{
    if (modo == Modo::Inclusao) {
        leProximoItem();
        Limpa_Campos();
    } else {
        const auto linha = [this](const QString& coluna) { return m_qryQ.field(coluna); };
        // Opened on an empty grid there is no row: the update then finds nothing.
        const bool temLinha = m_qryQ.currentRow() >= 0;
        // With no row, m_item is null, and the update matches nothing.
        m_item = temLinha ? linha(QStringLiteral("ITEM")) : QVariant();
        campos.preenche([&](const QString& coluna) { return temLinha ? linha(coluna) : QVariant(); });
        // With a null reader, m_linha holds no loaded values for this row.
        m_linha.carrega(campos.colunas(), temLinha ? std::function<QVariant(const QString&)>(linha) : nullptr);
    }
    nomeiaTitulo();
    // The baseline is taken after filling, so loaded values do not count as typing.
    m_mostrados = valoresDosCampos();
    CursorEspera::libera();
    if (QWidget* w = primeiroCampo())
        w->setFocus();
}

void RowDialog::instrucao(fb::Command& c) const
{
    if (modo == Modo::Inclusao) {
        // The insert lists ID_OBRA and ITEM before the field columns; the field values are bound
        // below in both modes.
        Instrucoes::insere(c, m_tabela,
                           QStringList{QStringLiteral("ID_OBRA"), QStringLiteral("ITEM")} + campos.colunas());
        c.setParam(QStringLiteral("ID_OBRA"), m_idObra);
        c.setParam(QStringLiteral("ITEM"), m_proximoItem);
    } else {
        m_linha.altera(c);
        c.setParam(QStringLiteral("ID"), m_idObra);
        c.setParam(QStringLiteral("item"), m_item);
    }
    campos.parametros([&c](const QString& nome, const QVariant& valor) { c.setParam(nome, valor); });
}

void RowDialog::regra(const QString& coluna, std::function<QString()> mensagem)
{
    m_colunaRegra = coluna;
    m_regra = std::move(mensagem);
}

void RowDialog::btnGravaClick()
{
    if (!m_obrigatorio.isEmpty() && campos.valor(m_obrigatorio).toString().isEmpty()) {
        Messages::alerta(this, m_mensagemObrigatorio);
        campos.widget(m_obrigatorio)->setFocus();
        return;
    }
    // The rule runs only after the required column passes, and only when one was set.
    if (const QString quebra = m_regra ? m_regra() : QString(); !quebra.isEmpty()) {
        Messages::alerta(this, quebra);
        campos.widget(m_colunaRegra)->setFocus();
        return;
    }
    const QString quantidade = QStringLiteral("QUANTIDADE");
    // A quantity of 0 or 0.5 is saved as 1.
    if (campos.widget(quantidade) && decimalOf(campos.valor(quantidade)) < Decimal::fromInt(1))
        campos.define(quantidade, QVariant::fromValue(Decimal::fromInt(1)));

    const bool ok = m_dm.escreve(this, QStringLiteral("Erro ao Gravar Dados."), [this](fb::Command& c) {
        instrucao(c);
        c.execQuery();
        if (modo != Modo::Inclusao)
            m_linha.confere(c);
    });
    if (!ok) {
        // Another station may have taken the number meanwhile: the retry takes the next free one.
        if (modo == Modo::Inclusao)
            leProximoItem();
        else if (m_linha.releiaSeConflito(m_dm.IBTQDX))
            campos.atualiza(m_linha.valores()); // the other station's values where nothing was typed
        if (QWidget* w = primeiroCampo())
            w->setFocus();
        return;
    }
    emit gravado();
    // Include mode stays open. The fields are cleared, the baseline is reset so cancelling does
    // not ask, and the next ITEM is advanced.
    if (modo == Modo::Inclusao) {
        Limpa_Campos();
        m_mostrados = valoresDosCampos();
        ++m_proximoItem;
        if (QWidget* w = primeiroCampo())
            w->setFocus();
    } else {
        // Alter mode closes after a single successful save.
        accept();
    }
}

void RowDialog::btnCancelaClick()
{
    reject();
}
