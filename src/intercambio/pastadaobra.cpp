/*
 * Builds one work's workbook from its database rows: a register sheet from the work's own fields,
 * then a sheet for each table that has rows. folha runs the table's select with the work's ID and
 * lays the rows out by the kind of table. That is a grid with two heading lines and a totals line,
 * Quadro V's text split into lines, a field and value form for Quadro III, or a plain list. monta
 * puts the sheets in order and makes every name acceptable and unique. Headings, labels and totals
 * are highlighted cells.
 */
#include "pastadaobra.h"

#include "fb.h"
#include "formats.h"
#include "quadro3calculo.h"
#include "registro.h"
#include "totaisdafolha.h"

#include <QDate>

using Intercambio::Celula;
using Intercambio::Folha;
using Intercambio::FormatoNumero;

namespace PastaDaObra {

namespace {

Celula titulo(const QString& texto)
{
    // A heading or label cell: highlighted, with no number format.
    return Celula{texto, std::nullopt, true};
}

// A value as a sheet holds it: numbers as numbers, dates as the program writes them.
QVariant valorDe(const QVariant& v)
{
    // Dates become the text Fmt::date gives, so the sheet shows them as the program does rather
    // than as date values. A QDateTime loses its time. Anything else passes unchanged.
    if (v.typeId() == QMetaType::QDate)
        return Fmt::date(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return Fmt::date(v.toDateTime().date());
    return v;
}

// A number's format when it has none of the registry; none for text.
std::optional<FormatoNumero> formatoDe(const QVariant& v)
{
    // Only what numeroDe recognises gets a format: a Decimal gets two places with grouping, an int
    // no places; a QString gets none.
    if (!Intercambio::numeroDe(v))
        return std::nullopt;
    return FormatoNumero::padrao(v);
}

// The query's columns but the work's key.
QList<int> colunasDe(const fb::Query& q)
{
    QList<int> c;
    for (int i = 0; i < q.columnCount(); ++i)
        if (q.columnName(i) != u"ID_OBRA")
            c << i;
    return c;
}

// A table of the registry: two heading lines (titles, numbers), the rows, the totals.
void grade(Folha& f, fb::Query& linhas, fb::Query& auxiliar, Quadro quadro, const QVariantMap& obra)
{
    QList<const DefinicaoColuna*> colunas;
    // Columns keep Registro::colunas order, limited to this table; the pointers refer into the
    // registry's list.
    for (const DefinicaoColuna& d : Registro::colunas())
        if (d.quadro == quadro)
            colunas << &d;
    QList<Celula> titulos, numeros;
    for (const DefinicaoColuna* d : std::as_const(colunas)) {
        titulos << titulo(d->titulo);
        // The second heading line holds each column's number, or an empty highlighted cell where
        // the column has none.
        numeros << titulo(d->numero.isEmpty() ? QString() : d->numero);
    }
    f.linhas << titulos << numeros;
    for (int l = 0; l < linhas.rowCount(); ++l) {
        QList<Celula> linha;
        for (const DefinicaoColuna* d : std::as_const(colunas)) {
            const QVariant v = linhas.value(l, d->campo);
            // A numeric value takes the column's print format when deFmt can read it. Otherwise,
            // and for any non-number, the cell has no format.
            linha << Celula{v, Intercambio::numeroDe(v) ? FormatoNumero::deFmt(d->formatoImpressao) : std::nullopt};
        }
        f.linhas << linha;
    }
    // The work's TIPO_CALCULO decides whether totals are read for the whole work or for the sheet;
    // TotaisDaFolha::le reads them through the auxiliary query.
    const bool daObra = Modos::totaisDaObra(obra.value(QStringLiteral("TIPO_CALCULO")).toString());
    const TotaisDaFolha totais = TotaisDaFolha::le(auxiliar, quadro, obra.value(QStringLiteral("ID")), daObra);
    QList<Celula> total;
    bool rotulo = false;
    for (const DefinicaoColuna* d : std::as_const(colunas)) {
        // Example: columns Unidade, Área, Obs and Valor, with only Área and Valor summing, give
        // "TOTAIS", the Área total, an empty cell, then the Valor total.
        if (!d->soma) {
            // the label in the first column that adds nothing
            total << (rotulo ? Celula{} : titulo(QStringLiteral("TOTAIS")));
            rotulo = true;
            continue;
        }
        const QVariant v = totais.valor(d->campo);
        auto formato = FormatoNumero::deFmt(d->formatoImpressao);
        // Without a readable print format, a total shows the sum's own places, without grouping.
        if (!formato)
            formato = FormatoNumero{d->soma->casas, false};
        total << Celula{v, formato, true};
    }
    f.linhas << total;
}

// A list (Quadros VI to VIII): its columns under the grid's headings, one line per row.
void lista(Folha& f, const fb::Query& linhas, Quadro quadro)
{
    const QList<ColunaDeLista>& colunas = Registro::colunasDaLista(quadro);
    QList<Celula> titulos;
    // One heading line; the cells below hold the values as read, with no format and no highlight.
    for (const ColunaDeLista& c : colunas)
        titulos << titulo(c.cabecalho);
    f.linhas << titulos;
    for (int l = 0; l < linhas.rowCount(); ++l) {
        QList<Celula> linha;
        for (const ColunaDeLista& c : colunas)
            linha << Celula{linhas.value(l, c.campo)};
        f.linhas << linha;
    }
}

// Quadro III, one row: one line per column, label and value.
void formulario(Folha& f, const fb::Query& linhas)
{
    f.linhas << QList<Celula>{titulo(QStringLiteral("Campo")), titulo(QStringLiteral("Valor"))};
    // Only the first row is shown: one line per column except ID_OBRA, labelled by
    // CalculoQ3::rotulo from the column's name.
    for (int c : colunasDe(linhas)) {
        const QVariant v = valorDe(linhas.value(0, c));
        f.linhas << QList<Celula>{Celula{CalculoQ3::rotulo(linhas.columnName(c))}, Celula{v, formatoDe(v)}};
    }
}

} // namespace

Folha registro(const QVariantMap& obra)
{
    // Fields appear in this order. A field missing from obra gives an invalid QVariant and so an
    // empty value cell.
    static const std::pair<const char*, const char*> campos[] = {
        {"CODIGO", "Código"},
        {"OBRA", "Obra"},
        {"ENDERECO_OBRA", "Endereço da obra"},
        {"BAIRRO_OBRA", "Bairro"},
        {"CIDADE_OBRA", "Cidade"},
        {"UF_OBRA", "UF"},
        {"CEP_OBRA", "CEP"},
        {"INCORPORADOR", "Incorporador"},
        {"CNPJ_CPF", "CNPJ/CPF"},
        {"ENDERECO_INCORPORADOR", "Endereço do incorporador"},
        {"PROFISSIONAL", "Profissional responsável"},
        {"CREA", "CREA"},
        {"ART", "ART"},
        {"DESIGNACAO_PROJETO_PADRAO", "Projeto-padrão"},
        {"PADRAO_ACABAMENTO", "Padrão de acabamento"},
        {"QUANTIDADE_UNIDADES", "Quantidade de unidades"},
        {"NUMERO_PAVIMENTOS", "Número de pavimentos"},
        {"VAGAS_UNIDADE", "Vagas por unidade"},
        {"VAGAS_ACESSORIO_UNIDADE", "Vagas acessórias por unidade"},
        {"VAGAS_USO_COMUM", "Vagas de uso comum"},
        {"AREA_TERRENO", "Área do terreno (m²)"},
        {"VALOR_TERRENO", "Valor do terreno"},
        {"DATA_APROVACAO", "Data de aprovação"},
        {"NUMERO_ALVARA", "Número do alvará"},
    };
    Folha f{QStringLiteral("Obra"), {}};
    for (const auto& [campo, rotulo] : campos) {
        const QVariant v = valorDe(obra.value(QString::fromLatin1(campo)));
        f.linhas << QList<Celula>{titulo(QString::fromUtf8(rotulo)), Celula{v, formatoDe(v)}};
    }
    // An unknown or empty TIPO_CALCULO leaves the mode's cell empty.
    const std::optional<ModoCalculo> modo = Modos::deCodigo(obra.value(QStringLiteral("TIPO_CALCULO")).toString());
    f.linhas << QList<Celula>{titulo(QStringLiteral("Cálculo do Quadro II")),
                              Celula{modo ? Modos::nome(*modo) : QString()}};
    return f;
}

std::optional<Folha> folha(fb::Transaction& tr, const QVariantMap& obra, Quadro quadro)
{
    const InfoQuadro& info = Registro::info(quadro);
    fb::Query linhas(tr), auxiliar(tr);
    // The select is bound to the work's ID, so only its rows are read.
    linhas.setSql(info.select);
    linhas.setParam(QStringLiteral("ID"), obra.value(QStringLiteral("ID")));
    linhas.open();
    if (linhas.isEmpty())
        return std::nullopt;
    Folha f{info.nome, {}};
    // Membership in comColunas is tested first, so such a table takes the grid layout even if it
    // is V or III.
    if (Registro::comColunas().contains(quadro))
        grade(f, linhas, auxiliar, quadro, obra);
    else if (quadro == Quadro::V)
        f.linhas = Intercambio::linhasDeTexto(linhas.value(0, QStringLiteral("TEXTO")).toString());
    else if (quadro == Quadro::III)
        formulario(f, linhas);
    else
        lista(f, linhas, quadro);
    // linhas is closed once its values have been copied into the sheet.
    linhas.close();
    return f;
}

Intercambio::Pasta monta(fb::Transaction& tr, const QVariantMap& obra, std::optional<Quadro> so)
{
    Intercambio::Pasta p;
    p.folhas << registro(obra);
    for (Quadro q : TodosQuadros)
        if (!so || *so == q)
            if (std::optional<Folha> f = folha(tr, obra, q))
                p.folhas << *f;
    QStringList usados;
    // Names are fixed in sheet order, so a clash renames the later sheet: a second "Quadro"
    // becomes "Quadro (2)", and the register, being first, keeps its name.
    for (Folha& f : p.folhas) {
        f.nome = Intercambio::nomeDeFolha(f.nome, usados);
        usados << f.nome;
    }
    return p;
}

} // namespace PastaDaObra
