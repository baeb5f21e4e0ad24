/*
 * Holds the six worksheet layouts and draws the chosen one as a single full-page header band.
 * todas builds the list once and hands out a reference to it; peloNome finds an entry by name or
 * alias. The constructor lays out the frame, the title, the date and the work's four fields, the
 * headings between the layout's boundaries, and 23 rules scaled to fit the printable height, with
 * a vertical rule at each boundary. The header hook fills the work's fields and the date just
 * before printing.
 */
#include "planilhas.h"

#include "formats.h"

namespace Planilhas {

const QList<Planilha>& todas()
{
    // A function-local static built on the first call, so the pointers peloNome returns stay valid
    // for the life of the program.
    static const QList<Planilha> tabela{
        {QStringLiteral("1"),
         QStringLiteral("Planilha Quadro I"),
         QStringLiteral("QDX - 12721 - Planilha Auxiliar Quadro 1"),
         {2.9, 23.0, 46.0, 69.0, 92.0, 115.0, 138.0, 161.1, 183.9, 207.0, 230.0, 283.1},
         {"Coluna 1", "Coluna 2", "Coluna 3", "Coluna 4", "Coluna 7", "Coluna 8", "Coluna 9", "Coluna 12", "Coluna 13",
          "Coluna 14", "Observações"}},
        {QStringLiteral("2"),
         QStringLiteral("Planilha Quadro II"),
         QStringLiteral("QDX - 12721 - Planilha Auxiliar Quadro 2"),
         {2.9, 32, 64, 96, 128, 160, 192, 224, 283.1},
         {"Coluna 19", "Coluna 20", "Coluna 21", "Coluna 22", "Coluna 25", "Coluna 26", "Coluna 27", "Observações"}},
        {QStringLiteral("3"),
         QStringLiteral("Planilha Quadro III"),
         QStringLiteral("QDX - 12721 - Planilha Auxiliar Quadro 3"),
         {2.9, 32, 64, 96, 128, 160, 192, 234.4, 283.1},
         {"Designação", "Padrão Acabamento", "Nº Pavimentos", "Quartos", "Salas", "Banheiros e WCs",
          "Quartos Empregados", "Área da Unidade"}},
        {QStringLiteral("4B"),
         QStringLiteral("Planilha Quadro IV B"),
         QStringLiteral("QDX - 12721 - Planilha Auxiliar Quadro 4B"),
         {2.9, 84.9, 116.9, 149.0, 181.0, 283.1},
         {"Coluna A", "Coluna B", "Coluna C", "Quantidades", "Observações"}},
        {QStringLiteral("4B1"),
         QStringLiteral("Planilha Quadro IV B-1"),
         QStringLiteral("QDX - 12721 - Planilha Auxiliar Quadro 4B-1"),
         {2.9, 32, 64, 96, 128, 160, 192, 224, 283.1},
         {"Coluna A", "Coluna B", "Coluna C", "Coluna G", "Coluna H", "Coluna I", "Quantidade", "Observações"},
         {QStringLiteral("4B-1")}},
        {QStringLiteral("RA"),
         QStringLiteral("Planilha Resumo de Áreas"),
         QStringLiteral("QDX - 12721 - Planilha Auxiliar Resumo de Áreas"),
         {2.9, 45, 90, 135, 180, 225, 283.1},
         {"Pavimento", "Medições", "%", "Coberta Padrão", "Real", "Equivalente"}},
    };
    return tabela;
}

const Planilha* peloNome(const QString& nome)
{
    // The name is trimmed and compared without case against the name and then the aliases: "4b1"
    // and " 4B-1 " both find the fifth entry. The first match wins.
    for (const Planilha& p : todas())
        if (p.nome.compare(nome.trimmed(), Qt::CaseInsensitive) == 0
            || p.apelidos.contains(nome.trimmed(), Qt::CaseInsensitive))
            return &p;
    return nullptr;
}

} // namespace Planilhas

namespace {

// All positions are mm from the page's printable origin.
constexpr double Esquerda = 2.9, Direita = 283.1, Topo = 2.1;
constexpr double Meio = 147.9; // the address and the professional start here
// Cabecalhos is the rule above the headings, PrimeiraLinha the rule under them.
constexpr double Cabecalhos = 20.4, PrimeiraLinha = 26.5;
// The rules of the 23 lines as drawn on the form, down to its bottom at 203.4 mm.
constexpr double Reguas[] = {33.1,  39.7,  46.6,  53.7,  60.9,  68.0,  75.4,  83.3,  91.3,  98.7,  106.1, 113.2,
                             120.7, 128.3, 136.3, 144.2, 152.4, 160.6, 168.8, 177.0, 185.7, 194.7, 203.4};
// A4 landscape between the margins of every report is 195.65 mm high: the lines are drawn
// in proportion down to there, so the form's bottom rule is not cut by the printer.
constexpr double Fundo = 195.6;
// Maps linearly so PrimeiraLinha stays put and the form's 203.4 mm bottom lands on Fundo.
double abaixo(double y)
{
    // Example: the first rule, at 33.1, goes to 26.5 + 6.6 × 169.1 / 176.9 ≈ 32.81 mm; 203.4 goes
    // to 195.6.
    return PrimeiraLinha
           + (y - PrimeiraLinha) * (Fundo - PrimeiraLinha) / (Reguas[std::size(Reguas) - 1] - PrimeiraLinha);
}

} // namespace

Tfrm_ImprimePLAux::Tfrm_ImprimePLAux(TDM& dm, const ReportSource& source, const QDate& data,
                                     const Planilhas::Planilha& planilha)
    : Tfrm_Imprime(dm, source, data)
{
    // The rule table must have exactly one entry per blank line.
    static_assert(std::size(Reguas) == LinhasEmBranco);
    rpt::Report& r = ppRImprimePLAux;
    r.title = planilha.item;
    r.orientation = QPageLayout::Landscape;
    rpt::Band& b = r.header; // the whole sheet is the header band
    // The band's height equals Fundo, so one sheet fills one page.
    b.height = Fundo;
    const auto esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    b.frame({Esquerda, Topo, Direita - Esquerda, Fundo - Topo});

    b.label(QStringLiteral("ppLblTitulo"), {Esquerda, Topo, Direita - Esquerda, 7}, planilha.titulo, 12,
            Qt::AlignCenter, true);
    // The date sits at the right end of the title strip.
    b.label(QStringLiteral("ppLblData"), {248, Topo + 0.5, 30, 6}, QString(), 10, Qt::AlignCenter);
    b.label(QStringLiteral("ppLblObra"), {Esquerda + 1.5, 10.1, Meio - Esquerda - 3, 4.2}, QString(), 8, esquerda)
        .encolhe = true;
    b.label(QStringLiteral("ppLblLocal"), {Meio, 10.1, Direita - Meio - 1.5, 4.2}, QString(), 8, esquerda)
        .encolhe = true;
    b.label(QStringLiteral("ppLblIncorporador"), {Esquerda + 1.5, 14.8, Meio - Esquerda - 3, 4.2}, QString(), 8,
            esquerda)
        .encolhe = true;
    b.label(QStringLiteral("ppLblProfissional"), {Meio, 14.8, Direita - Meio - 1.5, 4.2}, QString(), 8, esquerda)
        .encolhe = true;

    b.hline(Esquerda, Direita, Cabecalhos);
    const QVector<double>& x = planilha.limites;
    // Each heading box is inset 0.4 mm from its rules. The loop stops when headings or gaps run
    // out; every layout has one more boundary than headings.
    for (int k = 0; k < planilha.colunas.size() && k + 1 < x.size(); ++k)
        b.label(QString(), {x[k] + 0.4, Cabecalhos, x[k + 1] - x[k] - 0.8, PrimeiraLinha - Cabecalhos},
                planilha.colunas[k], 10, Qt::AlignCenter)
            .encolhe = true;
    b.hline(Esquerda, Direita, PrimeiraLinha);
    for (double y : Reguas)
        b.hline(Esquerda, Direita, abaixo(y));
    // The first and last boundaries equal Esquerda and Direita, so those vertical rules lie over
    // the frame's sides.
    for (double c : x)
        b.vline(c, Cabecalhos, Fundo);

    b.beforePrint = [this] { ppHeaderBand1BeforePrint(); };
}

void Tfrm_ImprimePLAux::ppHeaderBand1BeforePrint()
{
    rpt::Band& b = ppRImprimePLAux.header;
    // The work's fields are trimmed; the labels shrink a text too long for them.
    b.setText(QStringLiteral("ppLblObra"), QStringLiteral("Obra: ") + obra(QStringLiteral("OBRA")).trimmed());
    b.setText(QStringLiteral("ppLblIncorporador"),
              QStringLiteral("Incorporador: ") + obra(QStringLiteral("INCORPORADOR")).trimmed());
    b.setText(QStringLiteral("ppLblLocal"),
              QStringLiteral("Local: ") + obra(QStringLiteral("ENDERECO_OBRA")).trimmed());
    b.setText(QStringLiteral("ppLblProfissional"),
              QStringLiteral("Profissional: ") + obra(QStringLiteral("PROFISSIONAL")).trimmed());
    b.setText(QStringLiteral("ppLblData"), Fmt::date(m_data.isValid() ? m_data : QDate::currentDate()));
}
