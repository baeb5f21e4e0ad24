/*
 * Builds one of the two work listings on the base's report. The constructor sets the margins,
 * points the report at the source's rows, and then calls completa or resumida, which lays out the
 * header and detail bands once. cabecalho draws the header part both listings share, sized by the
 * page width and band height it is given. The detail band is built for one row and repeated over
 * m_source.linhas. In the summary listing, ppDBText8GetText runs before each detail to join the
 * current row's code and name.
 */
#include "imprimelistagem.h"

#include "fb.h"
#include "formats.h"

namespace {
constexpr double LarguraRetrato = 197.3, LarguraPaisagem = 284.7;
constexpr double ColunaEndereco = 99.4; // the summary's second column
const auto Esquerda = Qt::AlignLeft | Qt::AlignVCenter;
const auto Direita = Qt::AlignRight | Qt::AlignVCenter;
} // namespace

Tfrm_ImprimeListagem::Tfrm_ImprimeListagem(TDM& dm, const ReportSource& source, const QDate& data, Tipo tipo)
    : Tfrm_Imprime(dm, source, data)
{
    ppReport.margins = QMarginsF(6.35, 6.35, 6.35, 10);
    // The report reads its rows through this pointer into the base's own copy of the source.
    // m_relatorio is declared after m_source in the base, so it is destroyed first and cannot
    // outlive the rows it points to.
    ppReport.data = &m_source.linhas;
    if (tipo == Completa)
        completa();
    else
        resumida();
}

void Tfrm_ImprimeListagem::cabecalho(const QString& titulo, double largura, double altura)
{
    rpt::Band& h = ppReport.header;
    h.height = altura;
    // The left mark and the centred title share the first 7 mm row. The title spans the whole
    // width so that it is centred on the page, not on the space beside the mark.
    h.label(QString(), {0, 0, 60, 7}, QStringLiteral("QDX - 12721"), 16, Esquerda, true);
    h.label(QString(), {0, 0, largura, 7}, titulo, 14, Qt::AlignCenter);
    // An invalid date falls back to today, read once here when the layout is built.
    h.label(QStringLiteral("ppLblData"), {largura - 45, 0, 45, 3.5},
            Fmt::date(m_data.isValid() ? m_data : QDate::currentDate()), 8, Direita);
    // %1 and %2 stay in the text as placeholders, and the label is marked with paginacao. The
    // header band is 13.2 mm or 16.7 mm high, so this second 3.5 mm line always fits.
    h.label(QStringLiteral("ppLblPagina"), {largura - 45, 3.5, 45, 3.5}, QStringLiteral("Página %1 de %2"), 8, Direita)
        .paginacao = true;
    h.hline(0, largura, altura - 0.3);
}

void Tfrm_ImprimeListagem::completa()
{
    ppReport.title = QStringLiteral("Listagem de Obras - Completa");
    ppReport.orientation = QPageLayout::Portrait;
    cabecalho(QStringLiteral("Listagem de Obras - Completa"), LarguraRetrato, 13.2);

    // Four lines per work: labels at the right of their box, values in bold after them.
    rpt::Band& d = ppReport.detail;
    // Four lines of 4.7 mm, starting at y 0.8, end at 0.8 + 4 × 4.7 = 19.6. That leaves room for
    // the rule at 20.3 inside the 20.6 band.
    d.height = 20.6;
    constexpr double Passo = 4.7, Rotulo = 24, Meio = 128, RotuloDireita = 18;
    const struct {
        const char* rotulo;
        const char* campo;
        const char* rotuloDireita;
        const char* campoDireita;
        const char* formato;
    } linhas[] = {
        {"Código:", "CODIGO", "Obra:", "OBRA", ""},
        {"Endereço:", "ENDERECO_OBRA", nullptr, nullptr, ""},
        {"Profissional:", "PROFISSIONAL", "CREA:", "CREA", ""},
        {"Incorporador:", "INCORPORADOR", "ÁREA:", "AREA_TERRENO", ",0.00"},
    };
    double y = 0.8;
    for (const auto& l : linhas) {
        // A line with no right pair (the address) lets its value run across the page. The other
        // lines stop the value 1 mm before Meio: width 128 - 24 - 2 = 102.
        const double fimValor = l.rotuloDireita ? Meio : LarguraRetrato;
        d.label(QString(), {0, y, Rotulo, Passo}, QString::fromUtf8(l.rotulo), 10, Direita);
        rpt::Element& v = d.field(QString::fromLatin1(l.campo), {Rotulo + 1, y, fimValor - Rotulo - 2, Passo},
                                  QString(), 8, Esquerda);
        v.bold = true;
        v.encolhe = true;
        if (l.rotuloDireita) {
            d.label(QString(), {Meio, y, RotuloDireita, Passo}, QString::fromUtf8(l.rotuloDireita), 10, Direita);
            // The right value runs from Meio + RotuloDireita + 1 = 147 to the page's right edge,
            // 50.3 mm wide. Only AREA_TERRENO carries a number format (",0.00"); the others have
            // an empty one.
            rpt::Element& w = d.field(QString::fromLatin1(l.campoDireita),
                                      {Meio + RotuloDireita + 1, y, LarguraRetrato - Meio - RotuloDireita - 1, Passo},
                                      QString::fromLatin1(l.formato), 8, Esquerda);
            w.bold = true;
            w.encolhe = true;
        }
        y += Passo;
    }
    d.hline(0, LarguraRetrato, d.height - 0.3);
}

void Tfrm_ImprimeListagem::resumida()
{
    ppReport.title = QStringLiteral("Listagem de Obras - Resumida");
    ppReport.orientation = QPageLayout::Landscape;
    cabecalho(QStringLiteral("Listagem de Obras - Resumida"), LarguraPaisagem, 16.7);
    rpt::Band& h = ppReport.header;
    // The column headings sit at y 11.5, under the 7 mm title row and above the rule at 16.7 - 0.3
    // = 16.4.
    h.label(QString(), {0, 11.5, ColunaEndereco, 4.5}, QStringLiteral("Obra / Incorporador"), 9);
    h.label(QString(), {ColunaEndereco, 11.5, LarguraPaisagem - ColunaEndereco, 4.5}, QStringLiteral("Endereço"), 9);

    // Two lines per work: code and name with the address beside them, then the developer.
    rpt::Band& d = ppReport.detail;
    d.height = 8.6;
    // This is a plain label, not a field, because its text joins two columns. The hook set below
    // fills it for the current row.
    d.label(QStringLiteral("ppDBText8"), {0, 0.3, ColunaEndereco - 1, 3.8}, QString(), 8).encolhe = true;
    d.field(QStringLiteral("ENDERECO_OBRA"), {ColunaEndereco, 0.3, LarguraPaisagem - ColunaEndereco, 3.8}, QString(), 8,
            Esquerda)
        .encolhe = true;
    // The second line starts at 4.1 = 0.3 + 3.8, directly under the first. It ends at 7.9, before
    // the rule at 8.3.
    d.field(QStringLiteral("INCORPORADOR"), {0, 4.1, ColunaEndereco - 1, 3.8}, QString(), 8, Esquerda).encolhe = true;
    d.hline(0, LarguraPaisagem, d.height - 0.3);
    d.beforePrint = [this] { ppDBText8GetText(); };
}

void Tfrm_ImprimeListagem::ppDBText8GetText()
{
    const fb::Query& q = m_source.linhas;
    const int r = ppReport.row();
    // For example, CODIGO " 12" and OBRA "Ed. Sol " give "12 - Ed. Sol". A null column leaves its
    // side empty, as in "12 - ".
    ppReport.detail.setText(QStringLiteral("ppDBText8"), q.value(r, QStringLiteral("CODIGO")).toString().trimmed()
                                                             + QStringLiteral(" - ")
                                                             + q.value(r, QStringLiteral("OBRA")).toString().trimmed());
}
