#include "importacao.h"

#include "decimal.h"
#include "digitos.h"
#include "fb.h"
#include "formats.h"
#include "instrucoes.h"
#include "registro.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <stdexcept>

using Intercambio::CelulaLida;

namespace Importacao {

namespace {

const QString Quantidade = QStringLiteral("QUANTIDADE");

// Lower case, without accents, punctuation or repeated spaces: "Área  Privativa." and
// "area privativa" are one heading.
QString simples(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (const QChar c : s.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        r += c.isLetterOrNumber() ? c.toLower() : QChar(u' ');
    }
    return r.simplified();
}

// The headings users write for a field, besides the printed one and the column's number.
struct Apelidos {
    Quadro quadro;
    const char* campo;
    const char* nomes; // separated by '|'
};
const Apelidos TabelaDeApelidos[] = {
    {Quadro::I, "COLUNA1", "Pavimentos|Andar|Descrição do pavimento"},
    {Quadro::I, "COLUNA2", "Área privativa|Área privativa coberta|Área privativa coberta padrão"},
    {Quadro::I, "COLUNA3", "Área privativa real"},
    {Quadro::I, "COLUNA4", "Área privativa equivalente"},
    {Quadro::I, "COLUNA7", "Área comum não proporcional|Área de uso comum não proporcional"},
    {Quadro::I, "COLUNA8", "Área comum não proporcional real"},
    {Quadro::I, "COLUNA9", "Área comum não proporcional equivalente"},
    {Quadro::I, "COLUNA12", "Área comum proporcional|Área de uso comum proporcional"},
    {Quadro::I, "COLUNA13", "Área comum proporcional real"},
    {Quadro::I, "COLUNA14", "Área comum proporcional equivalente"},
    {Quadro::I, "QUANTIDADE", "Quantidade|Qtde|Qtd|Quant|Pavimentos idênticos|Número de pavimentos"},
    {Quadro::II, "UNIDADE", "Unidades|Unidade autônoma|Designação da unidade|Apartamento|Apto"},
    {Quadro::II, "COLUNA20", "Área privativa|Área privativa coberta|Área privativa coberta padrão"},
    {Quadro::II, "COLUNA21", "Área privativa real"},
    {Quadro::II, "COLUNA22", "Área privativa equivalente"},
    {Quadro::II, "COLUNA25", "Área comum não proporcional|Área de uso comum não proporcional"},
    {Quadro::II, "COLUNA26", "Área comum não proporcional real"},
    {Quadro::II, "COLUNA27", "Área comum não proporcional equivalente"},
    {Quadro::II, "QUANTIDADE", "Quantidade|Qtde|Qtd|Quant|Unidades idênticas|Número de unidades"},
};

QStringList apelidos(Quadro q, const QString& campo)
{
    for (const Apelidos& a : TabelaDeApelidos)
        if (a.quadro == q && campo == QLatin1String(a.campo))
            return QString::fromUtf8(a.nomes).split(u'|');
    return {};
}

// The column's number of a field ("5"); none for the lists and the quantity.
QString numeroDe(Quadro q, const QString& campo)
{
    const DefinicaoColuna* d = Registro::coluna(q, campo);
    return d ? d->numero : QString();
}

// "5", "Coluna 5", "Col. 5", "C5" (already simplified): the number; else empty.
QString numeroDoCabecalho(const QString& simplificado)
{
    static const QRegularExpression re(QStringLiteral("^(?:(?:coluna|col|c) ?)?0*([0-9]{1,2})$"));
    const QRegularExpressionMatch m = re.match(simplificado);
    return m.hasMatch() ? m.captured(1) : QString();
}

// What the schema says a column takes.
struct Tipo {
    bool texto = false;
    int caracteres = 0; // texts
    int escala = 0;     // numbers: decimal places
    int inteiros = 0;   // numbers: integer digits
};

// The columns' types, read from the database's own description of the table. Numbers take
// at most the digits the row dialogs take (Digitos), which keep every calculation in range.
QList<Tipo> tipos(fb::Transaction& tr, const QString& tabela, const QList<Campo>& campos)
{
    const fb::Result r = fb::execute(
        tr,
        QStringLiteral("select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$FIELD_SCALE, f.RDB$FIELD_PRECISION, "
                       "f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = "
                       "rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = :TABELA"),
        {{QStringLiteral("TABELA"), tabela}});
    QHash<QString, Tipo> porNome;
    for (const QVector<QVariant>& l : r.rows) {
        Tipo t;
        const int tipo = l[1].toInt();
        t.texto = tipo == 37 || tipo == 14; // VARCHAR, CHAR
        t.caracteres = l[4].toInt();
        t.escala = -l[2].toInt();
        const int precisao = l[3].toInt() > 0 ? l[3].toInt() : 18;
        t.inteiros = precisao - t.escala;
        porNome.insert(l[0].toString(), t);
    }
    QList<Tipo> lista;
    for (const Campo& c : campos) {
        if (!porNome.contains(c.campo))
            throw std::logic_error("column missing from the table: " + c.campo.toStdString());
        Tipo t = porNome.value(c.campo);
        if (!t.texto)
            t.inteiros = std::min(t.inteiros, c.campo == Quantidade ? Digitos::Quantidade : Digitos::Area);
        lista << t;
    }
    return lista;
}

// "999.999,9999": the largest number of so many integer digits and places (the columns
// keep four at most, as Decimal).
QString maximo(const Tipo& t)
{
    const std::optional<Decimal> d = Decimal::fromPlainText(QString(t.inteiros, u'9') + u'.' + QString(t.escala, u'9'));
    return Fmt::formatDecimal(*d, t.escala, true);
}

// A number as the file stores it ("-1234.5", "1E-3"), taken digit by digit: its integer
// digits without leading zeros, its places without trailing zeros.
struct Numero {
    bool negativo = false;
    QString inteiros, decimais;
};
std::optional<Numero> numeroExato(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]{1,4}))?$"));
    const QRegularExpressionMatch m = re.match(texto.trimmed());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    QString digitos = m.captured(2) + m.captured(3);
    qsizetype ponto = m.captured(2).size() + m.captured(4).toInt();
    if (ponto < 0) {
        digitos.prepend(QString(-ponto, u'0'));
        ponto = 0;
    }
    if (ponto > digitos.size())
        digitos.append(QString(ponto - digitos.size(), u'0'));
    Numero n;
    n.inteiros = digitos.left(ponto);
    n.decimais = digitos.mid(ponto);
    while (n.inteiros.startsWith(u'0'))
        n.inteiros.remove(0, 1);
    while (n.decimais.endsWith(u'0'))
        n.decimais.chop(1);
    n.negativo = m.captured(1) == u"-" && !(n.inteiros.isEmpty() && n.decimais.isEmpty());
    // Spreadsheets keep numbers as binary doubles, and some writers print them with 16 or 17
    // digits (93.4 as 93.40000000000001). No one types that many: such a number is taken as
    // the shortest decimal the same double stands for, which is what was typed. Up to 15
    // digits, as a spreadsheet shows them, the text is taken as it is.
    QString significativos = n.inteiros + n.decimais;
    while (significativos.startsWith(u'0'))
        significativos.remove(0, 1);
    if (significativos.size() > 15) {
        bool ok = false;
        const double d = texto.trimmed().toDouble(&ok);
        const QString curto = QString::number(d, 'g', QLocale::FloatingPointShortest);
        if (ok && std::isfinite(d) && curto != texto.trimmed())
            return numeroExato(curto);
    }
    return n;
}

bool vazia(const CelulaLida& c)
{
    return c.tipo == CelulaLida::Tipo::Vazia || (c.tipo == CelulaLida::Tipo::Texto && c.texto.trimmed().isEmpty());
}

// A unit's name compared without case or repeated spaces.
QString chaveDaUnidade(const QString& nome)
{
    return nome.simplified().toCaseFolded();
}

} // namespace

const QList<Quadro>& importaveis()
{
    static const QList<Quadro> q{Quadro::I, Quadro::II, Quadro::VI, Quadro::VII, Quadro::VIII};
    return q;
}

QList<Quadro> apagadasJunto(Quadro q)
{
    QList<Quadro> r;
    if (q == Quadro::II)
        for (Quadro d : TodosQuadros)
            if (Registro::info(d).sobreQuadro2)
                r << d;
    return r;
}

QList<Campo> campos(Quadro q)
{
    QList<Campo> r;
    // The first field names the row: every row dialog requires it.
    for (const DefinicaoColuna& d : Registro::colunas())
        if (d.quadro == q && d.digitada)
            r << Campo{d.campo,
                       d.numero.isEmpty() ? d.titulo : QStringLiteral("%1 (coluna %2)").arg(d.titulo, d.numero),
                       r.isEmpty(), QStringList{d.titulo, d.campo} + apelidos(q, d.campo)};
    for (const ColunaDeLista& c : Registro::colunasDaLista(q))
        r << Campo{c.campo, c.rotulo, r.isEmpty(), QStringList{c.cabecalho, c.campo, c.rotulo}};
    return r;
}

QList<int> propoe(Quadro q, const QList<CelulaLida>& cabecalho)
{
    const QList<Campo> cs = campos(q);
    QList<QSet<QString>> nomes;
    QStringList numeros;
    for (const Campo& c : cs) {
        QSet<QString> n;
        for (const QString& nome : c.nomes)
            n << simples(nome);
        nomes << n;
        numeros << numeroDe(q, c.campo);
    }
    QList<int> mapa(cs.size(), -1);
    for (int coluna = 0; coluna < cabecalho.size(); ++coluna) {
        const CelulaLida& cel = cabecalho[coluna];
        if (cel.tipo != CelulaLida::Tipo::Texto && cel.tipo != CelulaLida::Tipo::Numero)
            continue;
        const QString h = simples(cel.texto);
        if (h.isEmpty())
            continue;
        const QString numero = numeroDoCabecalho(h);
        // The heading proposes one field at most, and a field takes the first heading that names it.
        for (int i = 0; i < cs.size(); ++i)
            if ((numero.isEmpty() ? nomes[i].contains(h) : numero == numeros[i])) {
                if (mapa[i] < 0)
                    mapa[i] = coluna;
                break;
            }
    }
    return mapa;
}

Previa analisa(fb::Transaction& tr, int idObra, Quadro q, Intercambio::Leitor& leitor, int folha, int linhaCabecalho,
               const QList<int>& mapa, bool substitui, const PorLinha& porLinha)
{
    const QList<Campo> cs = campos(q);
    const QList<Tipo> ts = tipos(tr, Registro::info(q).tabela, cs);
    QStringList numeros;
    for (const Campo& c : cs)
        numeros << numeroDe(q, c.campo);

    // Quadro II's units are told apart by name in every table made from them: a name may
    // appear once in the sheet and, when the rows are added, not already in the work.
    const bool unidades = q == Quadro::II;
    QSet<QString> naObra;
    if (unidades && !substitui)
        for (const QVector<QVariant>& l :
             fb::execute(tr, QStringLiteral("select UNIDADE from QUADRO2 where ID_OBRA = :ID"),
                         {{QStringLiteral("ID"), idObra}})
                 .rows)
            naObra << chaveDaUnidade(l[0].toString());
    QHash<QString, int> vistas;

    Previa p;
    const CelulaLida nenhuma;
    leitor.le(folha, [&](int numero, const QList<CelulaLida>& celulas) {
        if (numero <= linhaCabecalho)
            return true;
        QList<const CelulaLida*> cel;
        bool temValor = false;
        for (int i = 0; i < cs.size(); ++i) {
            const int c = mapa.value(i, -1);
            cel << (c >= 0 && c < celulas.size() ? &celulas[c] : &nenhuma);
            temValor = temValor || (!vazia(*cel[i]) && cel[i]->tipo != CelulaLida::Tipo::Mesclada);
        }
        if (!temValor)
            return true;
        // The headings' second line, the columns' numbers under their titles (the program's
        // own sheets have it): every mapped cell filled holds its field's number.
        bool soNumeros = true, algumNumero = false;
        for (int i = 0; i < cs.size(); ++i)
            if (!vazia(*cel[i])) {
                const bool e = !numeros[i].isEmpty() && cel[i]->texto.trimmed() == numeros[i];
                soNumeros = soNumeros && e;
                algumNumero = algumNumero || e;
            }
        if (soNumeros && algumNumero)
            return true;
        // A totals line under the rows, as the program's own sheets and many typed ones end: its
        // designation reads "TOTAIS" or "Total". It adds up the rows; it is not one.
        static const QSet<QString> totais{QStringLiteral("totais"), QStringLiteral("total"),
                                          QStringLiteral("total geral"), QStringLiteral("totais gerais")};
        if (cel[0]->tipo == CelulaLida::Tipo::Texto && totais.contains(simples(cel[0]->texto)))
            return true;

        QVariantList valores;
        for (int i = 0; i < cs.size(); ++i) {
            const CelulaLida& c = *cel[i];
            const Tipo& t = ts[i];
            const auto problema = [&](const QString& motivo) {
                p.problemas << Problema{numero, mapa.value(i, -1), cs[i].campo, motivo};
                valores << QVariant();
            };
            if (c.tipo == CelulaLida::Tipo::Erro) {
                problema(QStringLiteral("fórmula sem valor"));
                continue;
            }
            if (c.tipo == CelulaLida::Tipo::Mesclada) {
                problema(QStringLiteral("célula mesclada"));
                continue;
            }
            if (vazia(c)) {
                if (cs[i].obrigatorio)
                    problema(QStringLiteral("obrigatório e vazio"));
                else if (t.texto)
                    valores << QString(QStringLiteral(""));
                else
                    // as the row dialog's cleared field: no area, one floor or unit
                    valores << QVariant::fromValue(Decimal::fromInt(cs[i].campo == Quantidade ? 1 : 0));
                continue;
            }
            if (t.texto) {
                const QString texto = c.texto.trimmed();
                if (texto.size() > t.caracteres)
                    problema(QStringLiteral("acima do limite do campo (máximo %1 caracteres)").arg(t.caracteres));
                else
                    valores << texto;
                continue;
            }
            if (c.tipo == CelulaLida::Tipo::Data) {
                problema(QStringLiteral("é uma data; informe um número"));
                continue;
            }
            const std::optional<Numero> n = c.tipo == CelulaLida::Tipo::Numero ? numeroExato(c.texto)
                                                                               : std::optional<Numero>();
            if (!n)
                problema(QStringLiteral("não é um número"));
            else if (n->negativo)
                problema(QStringLiteral("negativo"));
            else if (n->decimais.size() > t.escala)
                problema(t.escala == 0
                             ? QStringLiteral("mais casas decimais do que o campo guarda (nenhuma)")
                             : QStringLiteral("mais casas decimais do que o campo guarda (%1)").arg(t.escala));
            else if (n->inteiros.size() > t.inteiros)
                problema(QStringLiteral("acima do limite do campo (máximo %1)").arg(maximo(t)));
            else {
                Decimal d = *Decimal::fromPlainText((n->inteiros.isEmpty() ? QStringLiteral("0") : n->inteiros) + u'.'
                                                    + n->decimais);
                // Fewer than one floor or unit is stored as one, as the row dialogs store it.
                if (cs[i].campo == Quantidade && d < Decimal::fromInt(1))
                    d = Decimal::fromInt(1);
                valores << QVariant::fromValue(d);
            }
        }
        if (unidades && !valores[0].isNull()) {
            const QString chave = chaveDaUnidade(valores[0].toString());
            if (const auto v = vistas.constFind(chave); v != vistas.cend())
                p.problemas << Problema{numero, mapa.value(0), cs[0].campo,
                                        QStringLiteral("unidade repetida (também na linha %1)").arg(*v)};
            else if (naObra.contains(chave))
                p.problemas << Problema{numero, mapa.value(0), cs[0].campo, QStringLiteral("já existe na obra")};
            else
                vistas.insert(chave, numero);
        }
        ++p.lidas;
        if (!porLinha) {
            p.linhas << valores;
            p.numeros << numero;
        } else if (p.problemas.isEmpty())
            porLinha(valores); // once a problem is found nothing will be stored: only the check goes on
        return true;
    });
    return p;
}

Gravacao::Gravacao(fb::Command& c, int idObra, Quadro q, bool substitui)
    : m_c(c), m_idObra(idObra), m_tabela(Registro::info(q).tabela)
{
    const QString id = QStringLiteral("ID");
    if (substitui) {
        // the rows made from the units go first: they reference them
        QList<Quadro> tabelas = apagadasJunto(q);
        tabelas << q;
        for (Quadro t : std::as_const(tabelas)) {
            c.setSql(QStringLiteral("delete from %1 where ID_OBRA = :ID").arg(Registro::info(t).tabela));
            c.setParam(id, idObra);
            c.execQuery();
        }
    }
    // Numbered after the work's last row, as the row dialog numbers a row it includes.
    c.setSql(QStringLiteral("select coalesce(max(ITEM), 0) as ULTIMO from %1 where ID_OBRA = :ID").arg(m_tabela));
    c.setParam(id, idObra);
    c.execQuery();
    m_item = c.field(QStringLiteral("ULTIMO")).toInt();
    m_colunas = QStringList{QStringLiteral("ID_OBRA"), QStringLiteral("ITEM")};
    for (const Campo& campo : campos(q))
        m_campos << campo.campo;
    m_colunas << m_campos;
}

void Gravacao::insere(const QVariantList& valores)
{
    Instrucoes::insere(m_c, m_tabela, m_colunas);
    m_c.setParam(QStringLiteral("ID_OBRA"), m_idObra);
    m_c.setParam(QStringLiteral("ITEM"), ++m_item);
    for (int i = 0; i < m_campos.size(); ++i)
        m_c.setParam(m_campos[i], valores.value(i));
    m_c.execQuery();
}

void grava(fb::Command& c, int idObra, Quadro q, const Previa& previa, bool substitui)
{
    if (!previa.problemas.isEmpty())
        throw std::runtime_error("A planilha tem problemas: nada foi gravado.");
    Gravacao g(c, idObra, q, substitui);
    for (const QVariantList& linha : previa.linhas)
        g.insere(linha);
}

QString descreve(const Problema& p, const QList<Campo>& campos)
{
    QString rotulo = p.campo;
    for (const Campo& c : campos)
        if (c.campo == p.campo)
            rotulo = c.rotulo;
    // A required field mapped to no column has no column to name.
    return p.coluna >= 0 ? QStringLiteral("linha %1, coluna %2 (%3): %4")
                               .arg(p.linha)
                               .arg(Intercambio::letraDaColuna(p.coluna), rotulo, p.motivo)
                         : QStringLiteral("linha %1 (%2): %3").arg(p.linha).arg(rotulo, p.motivo);
}

} // namespace Importacao
