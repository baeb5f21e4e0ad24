/*
 * Turns a Tabela description into report bands: the common header with the column headings, a
 * detail band with one ruled line per row, and, by the Resumo kind, a summary band with the totals
 * and possibly a global-areas or remark line. Each column takes the box caixa gives for its index
 * on limites. Subclasses build the Tabela and pass it to the constructor, then, in their summary
 * hook, read totais and write them through total, seisCasas, poeTotal and, where the kind has
 * them, areasGlobais or observacao. observacao relies on the element index recorded while the
 * summary is built.
 */
#include "imprimetabela.h"

#include "registro.h"

#include "decimal.h"
#include "fb.h"
#include "formats.h"
#include "tdm.h"

using namespace Colunas;

Tfrm_ImprimeTabela::Tfrm_ImprimeTabela(TDM& dm, const ReportSource& source, const QDate& data, const Tabela& t)
    : Tfrm_Imprime(dm, source, data)
{
    rpt::Report& r = report();
    r.title = t.nome;
    r.orientation = t.cabecalho.retrato ? QPageLayout::Portrait : QPageLayout::Landscape;
    // The detail band is driven by the rows of the source's lines query.
    r.data = &m_source.linhas;
    const QVector<double>& x = t.limites;
    // montaCabecalho returns the height at which the column headings start.
    const double topo = montaCabecalho(t.titulo, t.cabecalho);
    titulos(r.header, topo, x, t.celulas, t.numeros, t.faixas);

    // One ruled line per row; a text too wide for its cell prints smaller.
    rpt::Band& d = r.detail;
    d.height = Linha;
    reguas(d, x, 0, Linha);
    d.hline(0, x.last(), Linha);
    for (int i = 0; i < t.colunas.size(); ++i) {
        const Coluna& c = t.colunas[i];
        const QRectF box = caixa(x, i, 0, Linha);
        // Only a bound column with no format is left-aligned; formatted figures and hook-filled
        // labels are right-aligned.
        const auto align = c.formato.isEmpty() && c.ligada ? Qt::AlignLeft | Qt::AlignVCenter
                                                           : Qt::AlignRight | Qt::AlignVCenter;
        rpt::Element& e = c.ligada ? d.field(c.nome, box, c.formato, t.pontosDetalhe, align)
                                   : d.label(c.nome, box, QString(), t.pontosDetalhe, align);
        e.encolhe = true;
    }
    if (t.resumo == SemResumo)
        return;

    // The totals, ruled like a detail line, then the line of the kind of summary closed by
    // the frame's sides.
    rpt::Band& s = r.summary;
    s.height = Linha;
    reguas(s, x, 0, Linha);
    s.hline(0, x.last(), Linha);
    // "TOTAIS" sits in column 0's box, over the text column.
    s.label(QString(), caixa(x, 0, 0, Linha), QStringLiteral("TOTAIS"), t.pontosTotais, Qt::AlignCenter);
    // A column with an empty total gets no label on this line.
    for (int i = 0; i < t.colunas.size(); ++i)
        if (!t.colunas[i].total.isEmpty())
            s.label(t.colunas[i].total, caixa(x, i, 0, Linha), QString(), t.pontosDetalhe,
                    Qt::AlignRight | Qt::AlignVCenter)
                .encolhe = true;
    if (t.resumo == SoTotais)
        return;
    s.height = Linha + Observacao;
    // Index of the first of the three elements added next: left side, right side, bottom rule;
    // observacao depends on this order.
    m_lateraisObservacao = int(s.elements.size());
    s.vline(0, Linha, s.height);
    s.vline(x.last(), Linha, s.height);
    s.hline(0, x.last(), s.height);
    if (t.resumo == TotaisEAreasGlobais) {
        // Fixed positions in mm: the real area on the left, the equivalent area from 149 mm to 1
        // mm short of the frame.
        s.label(QStringLiteral("ppLblARG"), {1.5, Linha, 146, Observacao}, QString(), 9);
        s.label(QStringLiteral("ppLblAEG"), {149, Linha, x.last() - 150, Observacao}, QString(), 9);
    } else {
        s.label(QStringLiteral("ppLblObs"), {1.5, Linha, x.last() - 3, Observacao}, QString(), PontosObservacao);
    }
}

void Tfrm_ImprimeTabela::observacao(const QString& texto)
{
    rpt::Band& s = report().summary;
    // ppLblObs exists only when the kind is TotaisEObservacoes.
    rpt::Element& e = s[QStringLiteral("ppLblObs")];
    // The wrap width is the box less the padding on both sides.
    const QStringList linhas = rpt::wrap(texto, e.rect.width() - 2 * rpt::Folga, PontosObservacao);
    e.text = linhas.join(u'\n');
    // Example: a remark wrapped to three lines gets 5.5 + 2 × (8 × 0.3528 × 1.15 ≈ 3.246) ≈ 11.99
    // mm, and the summary becomes 2.9 + 11.99 ≈ 14.89 mm.
    e.rect.setHeight(Observacao + PassoObservacao * double(linhas.size() - 1));
    s.height = Linha + e.rect.height();
    for (int i = m_lateraisObservacao; i < m_lateraisObservacao + 2; ++i)
        s.elements[i].rect.setBottom(s.height);
    rpt::Element& baixo = s.elements[m_lateraisObservacao + 2];
    // moveTop keeps the rule's height while bringing it down to the band's new bottom.
    baixo.rect.moveTop(s.height);
}

void Tfrm_ImprimeTabela::Tabela::colunaDoRegistro(Quadro q, const QString& campo, const QString& rotuloTotal)
{
    const DefinicaoColuna* d = Registro::coluna(q, campo);
    // With no registry definition the format is empty, so the figure prints as text, left-aligned.
    colunas.append({campo, d ? d->formatoImpressao : QString(), true, rotuloTotal});
}

void Tfrm_ImprimeTabela::Tabela::colunasDeArea(Quadro q, int de, int ate)
{
    // The range is inclusive; de greater than ate adds nothing.
    for (int n = de; n <= ate; ++n)
        colunaDoRegistro(q, QStringLiteral("COLUNA%1").arg(n), QStringLiteral("ppLblTC%1").arg(n));
}

TotaisDaFolha Tfrm_ImprimeTabela::totais(Quadro q)
{
    // totaisDaObra selects whether the mode's work-wide totals replace the sheet's own sums.
    const bool daObra = totaisDaObra();
    return TotaisDaFolha::le(m_dm.qryGeral, q, idObra(), daObra);
}

QString Tfrm_ImprimeTabela::total(const QVariant& valor, int casas)
{
    return Fmt::formatDecimal(decimalOf(valor), casas, true);
}

QString Tfrm_ImprimeTabela::seisCasas(const QVariant& valor)
{
    return valor.metaType() == QMetaType::fromType<Decimal>() ? Fmt::formatDecimal(valor.value<Decimal>(), 6, true)
                                                              : Fmt::formatDouble(valor.toDouble(), 6, true);
}

void Tfrm_ImprimeTabela::areasGlobais(const QString& real, const QString& equivalente)
{
    poeTotal(QStringLiteral("ppLblARG"), QStringLiteral("ÁREA REAL GLOBAL: ") + real);
    poeTotal(QStringLiteral("ppLblAEG"), QStringLiteral("ÁREA EQUIVALENTE GLOBAL: ") + equivalente);
}
