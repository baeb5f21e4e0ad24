#include "imprimeq5.h"

#include "fb.h"

Tfrm_ImprimeQ5::Tfrm_ImprimeQ5(TDM& dm, const ReportSource& source, const QDate& data) : Tfrm_Imprime(dm, source, data)
{
    rpt::Report& r = ppRImprimeQ5;
    r.title = QStringLiteral("Quadro V");
    r.orientation = QPageLayout::Portrait;
    montaCabecalho(QStringLiteral("QUADRO V - INFORMAÇÕES GERAIS"), Cabecalho::retratoCom(42.9, 46.8));

    // The bands have a fixed height: the text is wrapped here, with the engine's measure,
    // and printed one line per detail, so a page break never cuts a line.
    const fb::Query& q = m_source.linhas;
    const QString texto = q.rowCount() > 0 ? q.value(0, QStringLiteral("TEXTO")).toString() : QString();
    m_linhas = rpt::wrap(texto, Largura - 2 * Margem - 2 * rpt::Folga, Pontos);
    r.rows = int(m_linhas.size());

    rpt::Band& d = r.detail;
    d.height = Linha;
    d.vline(0, 0, Linha); // the sides first: they follow the band's height
    d.vline(Largura, 0, Linha);
    d.label(QStringLiteral("ppDBTexto"), {Margem, 0, Largura - 2 * Margem, Linha}, QString(), Pontos);
    m_regraFinal = int(d.elements.size());
    d.hline(0, Largura, Linha + Fundo);
    d.beforePrint = [this] { ppDetailBand1BeforePrint(); };
}

void Tfrm_ImprimeQ5::ppDetailBand1BeforePrint()
{
    rpt::Band& d = ppRImprimeQ5.detail;
    const int linha = ppRImprimeQ5.row();
    d.setText(QStringLiteral("ppDBTexto"), m_linhas.value(linha));
    const bool ultima = linha == m_linhas.size() - 1;
    d.height = ultima ? Linha + Fundo : Linha;
    d.elements[0].rect.setBottom(d.height);
    d.elements[1].rect.setBottom(d.height);
    d.elements[m_regraFinal].visible = ultima;
}
