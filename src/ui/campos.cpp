/*
 * Builds form widgets from Campo descriptions and keeps the fields and their widgets in two
 * parallel lists, plus the labels in a third, so a column name finds its widget by position. The
 * Campo factories chain: numero starts from texto, coeficiente from numero, and data from texto.
 * adiciona picks the widget by tipo. The value methods find a widget through widget(coluna) and
 * act by its class: NumericEdit, DateEdit or QLineEdit. preenche records what it put in each
 * field, so atualiza can later tell fields the user left alone from those the user edited.
 */
#include "campos.h"

#include "dateedit.h"
#include "limitetexto.h"
#include "numericedit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>

namespace {

// Letters typed in upper case (the state field).
class UpperValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The text is upper-cased in place and always accepted, so this validator never rejects a
    // keystroke; it only changes case. The cursor position is left as it is.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

Campo Campo::texto(const char* nome, const char* rotulo, const char* coluna, int tamanho)
{
    Campo c;
    c.nome = QString::fromLatin1(nome);
    c.rotulo = QString::fromUtf8(rotulo);
    c.coluna = QString::fromLatin1(coluna);
    c.tamanho = tamanho;
    return c;
}

Campo Campo::numero(const char* nome, const char* rotulo, const char* coluna, const QString& formato, int digitos)
{
    // For numbers, tamanho carries the integer-digit limit; adiciona turns 0 into Digitos::Area.
    Campo c = texto(nome, rotulo, coluna, digitos);
    c.tipo = Numero;
    c.formato = formato;
    return c;
}

Campo Campo::coeficiente(const char* nome, const char* rotulo, const char* coluna)
{
    // One integer digit, the separator and six decimals make up the 8 characters, as in
    // "0,123456".
    Campo c = numero(nome, rotulo, coluna, QStringLiteral("0.000000"), 1);
    c.caracteres = 8;
    return c;
}

Campo Campo::data(const char* nome, const char* rotulo, const char* coluna)
{
    // tamanho stays 0, and the Data widget does not use it.
    Campo c = texto(nome, rotulo, coluna);
    c.tipo = Data;
    return c;
}

QGroupBox* Campos::grupo(const QString& titulo, const QList<Campo>& campos, QWidget* parent)
{
    auto* box = new QGroupBox(titulo, parent);
    auto* form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const Campo& c : campos)
        adiciona(form, c, box);
    return box;
}

QWidget* Campos::adiciona(QFormLayout* form, const Campo& c, QWidget* parent)
{
    QWidget* w = nullptr;
    // A new Tipo needs its own case here, because w is used below without a null check.
    switch (c.tipo) {
    case Campo::Texto: {
        auto* e = new QLineEdit(parent);
        // 0 means no limit, so LimiteTexto is not applied at all.
        if (c.tamanho > 0)
            LimiteTexto::aplica(e, c.tamanho);
        if (c.maiusculas)
            e->setValidator(new UpperValidator(e));
        w = e;
        break;
    }
    case Campo::Numero: {
        auto* e = new NumericEdit(parent);
        e->setDisplayFormat(c.formato);
        e->setMaxDigits(c.tamanho > 0 ? c.tamanho : Digitos::Area);
        e->setMaxChars(c.caracteres);
        e->setDiscardedChars(c.descartados);
        w = e;
        break;
    }
    case Campo::Data: w = new DateEdit(parent); break;
    }
    w->setObjectName(c.nome);
    // Without a form layout the widget is still registered, but it gets no label, so alinha never
    // sees it.
    if (form) {
        auto* label = new QLabel(c.rotulo, parent);
        label->setBuddy(w);
        form->addRow(label, w);
        m_rotulos << label;
    }
    // m_campos and m_widgets grow together, so index i in one always matches index i in the other;
    // widget() relies on this.
    m_campos << c;
    m_widgets << w;
    return w;
}

QWidget* Campos::widget(const QString& coluna) const
{
    // The search ignores case and the first match wins when two fields share a column; an unknown
    // column gives null.
    for (int i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].coluna.compare(coluna, Qt::CaseInsensitive) == 0)
            return m_widgets[i];
    return nullptr;
}

QVariant Campos::valor(const QString& coluna) const
{
    QWidget* w = widget(coluna);
    // More than four decimals gives a double, otherwise value(). An unknown column gives a null
    // widget, every cast fails, and the result is an invalid QVariant.
    if (auto* n = qobject_cast<NumericEdit*>(w))
        return n->decimals() > 4 ? QVariant(n->doubleValue()) : QVariant::fromValue(n->value());
    if (auto* d = qobject_cast<DateEdit*>(w))
        return d->date();
    if (auto* t = qobject_cast<QLineEdit*>(w))
        return t->text();
    return QVariant();
}

void Campos::define(const QString& coluna, const QVariant& valor)
{
    QWidget* w = widget(coluna);
    // An unknown column changes nothing. A QDateTime keeps only its date, and a null value empties
    // a text.
    if (auto* n = qobject_cast<NumericEdit*>(w))
        n->setVariant(valor);
    else if (auto* d = qobject_cast<DateEdit*>(w))
        d->setDate(valor.metaType().id() == QMetaType::QDateTime ? valor.toDateTime().date() : valor.toDate());
    else if (auto* t = qobject_cast<QLineEdit*>(w))
        t->setText(valor.isNull() ? QString() : valor.toString());
}

void Campos::preenche(const std::function<QVariant(const QString&)>& linha)
{
    // Each field records the value read back from its widget rather than the row's raw value, so
    // atualiza compares like with like.
    m_preenchidos.clear();
    for (const Campo& c : std::as_const(m_campos)) {
        define(c.coluna, linha(c.coluna));
        m_preenchidos.insert(c.coluna, valor(c.coluna));
    }
}

void Campos::atualiza(const QHash<QString, QVariant>& linha)
{
    for (const Campo& c : std::as_const(m_campos)) {
        const auto novo = linha.constFind(c.coluna);
        // A column missing from the new row is skipped, and so is a field whose value no longer
        // matches what preenche recorded, which means the user changed it.
        if (novo == linha.constEnd() || valor(c.coluna) != m_preenchidos.value(c.coluna))
            continue;
        define(c.coluna, *novo);
        m_preenchidos.insert(c.coluna, valor(c.coluna));
    }
}

void Campos::limpa()
{
    // Each field gets an invalid QVariant: texts become empty, dates get a null QDate, and numbers
    // get whatever setVariant makes of it.
    for (const Campo& c : std::as_const(m_campos))
        define(c.coluna, QVariant());
}

void Campos::somenteLeitura(bool sim)
{
    for (QWidget* w : std::as_const(m_widgets))
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(sim);
}

QStringList Campos::colunas() const
{
    QStringList r;
    for (const Campo& c : m_campos)
        r << c.coluna;
    return r;
}

void Campos::alinha()
{
    int largura = 0;
    // The width comes from each label's sizeHint, over every label this object created in all its
    // groups. Setting a minimum width only ever widens a label.
    for (const QWidget* r : std::as_const(m_rotulos))
        largura = std::max(largura, r->sizeHint().width());
    for (QWidget* r : std::as_const(m_rotulos))
        r->setMinimumWidth(largura);
}

void Campos::parametros(const std::function<void(const QString&, const QVariant&)>& define) const
{
    // Fields are passed in the order adiciona added them.
    for (const Campo& c : m_campos)
        define(c.coluna, valor(c.coluna));
}
