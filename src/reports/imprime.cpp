/*
 * Holds the part the Quadro reports share. obraDe reads the work's record from a query row into a
 * map keyed by upper-case column names, and the report's author is taken from that map.
 * leTipoCalculo reads the calculation mode from OBRAS on every call, using the shared qryGeral.
 * montaCabecalho lays the fixed parts of the common header frame on the report's header band once.
 * It then hooks ppHeaderBand1BeforePrint to the band, and that hook fills the named labels (date,
 * address, names, CREA) from the map before the band prints.
 */
#include "imprime.h"

#include "fb.h"
#include "formats.h"
#include "quadro.h"
#include "tdm.h"

#include <QScopeGuard>

// Keys are upper-cased so that obra() finds a column whatever case the query gives its names. With
// no current row the map is empty, and every lookup through obra() then gives an empty string.
QVariantMap ReportSource::obraDe(const fb::Query& q)
{
    QVariantMap m;
    const int r = q.currentRow();
    if (r < 0)
        return m;
    for (int c = 0; c < q.columnCount(); ++c)
        m.insert(q.columnName(c).toUpper(), q.value(r, c));
    return m;
}

Tfrm_Imprime::Tfrm_Imprime(TDM& dm, const ReportSource& source, const QDate& data)
    : m_dm(dm), m_source(source), m_data(data)
{
    m_relatorio.author = autor(source.obra);
}

QString Tfrm_Imprime::autor(const QVariantMap& obra)
{
    // Trimming first makes a name of blanks count as missing: PROFISSIONAL "  " with INCORPORADOR
    // " ABC " gives "ABC". When both are blank the result is "".
    const QString profissional = obra.value(QStringLiteral("PROFISSIONAL")).toString().trimmed();
    return profissional.isEmpty() ? obra.value(QStringLiteral("INCORPORADOR")).toString().trimmed() : profissional;
}

QString Tfrm_Imprime::obra(const QString& coluna) const
{
    // Upper-casing the key matches the keys obraDe stores, so obra("endereco_obra") and
    // obra("ENDERECO_OBRA") read the same value. An absent column gives an empty string.
    return m_source.obra.value(coluna.toUpper()).toString();
}

QString Tfrm_Imprime::leTipoCalculo()
{
    fb::Query& g = m_dm.qryGeral;
    // qryGeral is shared. Closing it first lets a query left open be reused here. The guard closes
    // it again on every way out, including when open() throws, so it never keeps this result.
    const auto fecha = qScopeGuard([&g] { g.close(); });
    g.close();
    g.clearSql();
    g.addSql(QStringLiteral("select TIPO_CALCULO from OBRAS"));
    g.addSql(QStringLiteral("where ID=:id"));
    g.setParam(QStringLiteral("id"), idObra());
    g.open();
    // No OBRAS row for the id gives an empty mode rather than an error.
    return g.isEmpty() ? QString() : g.field(QStringLiteral("TIPO_CALCULO")).toString();
}

bool Tfrm_Imprime::totaisDaObra()
{
    // The mode is read afresh on each call, so a mode stored after the window was built is the one
    // used.
    return Modos::totaisDaObra(leTipoCalculo());
}

QVariant Tfrm_Imprime::idObra() const
{
    return m_source.obra.value(QStringLiteral("ID"));
}

namespace {

// Where the parts of the header frame sit, mm from the frame's top; the portrait frame is
// narrower and lower, with smaller names.
struct Medidas {
    double tituloY, tituloH, leiY, leiH;   // the two heading lines
    double dataRecuo, dataY, dataW, dataH; // print date, its box from the right edge
    double regua1, regua2, regua3;         // under the heading, the table's title, the address
    double folhaW;                         // sheet-number box at the right of the title
    double enderecoPt;
    double nomesY, passo, rotuloPt, nomesPt; // developer and professional blocks
};

// Values follow the field order. In landscape, regua1 13.5, regua2 22 and regua3 27.5 give a title
// row 8.5 mm high and an address row 5.5 mm high.
constexpr Medidas Paisagem{1.5, 6, 7.5, 5, 45, 3, 42, 8, 13.5, 22, 27.5, 55, 10, 27.6, 3.8, 8, 8};
constexpr Medidas Retrato{0.8, 5.5, 6.0, 4.8, 35, 2, 33, 6, 11, 19.5, 24, 52, 8, 24.3, 3.3, 7, 6};

// The column headings of the landscape tables start here.
constexpr double FimDosNomes = 42.9;

} // namespace

double Tfrm_Imprime::montaCabecalho(const QString& titulo, const Cabecalho& c)
{
    const Medidas& m = c.retrato ? Retrato : Paisagem;
    rpt::Band& b = m_relatorio.header;
    b.height = c.banda;
    const double w = c.largura;
    const double f = c.banda - c.altura; // the frame closes on the first detail line
    const auto centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    // The default landscape sizes give f = 85.5 - 81.2 = 4.3 mm of band above the frame. Every y
    // below is offset by f.
    b.frame(QRectF(0, f, w, c.altura));

    b.label(QString(), {0, f + m.tituloY, w, m.tituloH},
            QStringLiteral("INFORMAÇÕES PARA ARQUIVO NO REGISTRO DE IMÓVEIS"), 12, centre, true);
    b.label(QString(), {0, f + m.leiY, w, m.leiH}, QStringLiteral("(LEI 4591 - 16/12/1964 - ART. 32 E NBR 12721)"), 11,
            centre);
    // The date box ends dataRecuo - dataW from the right edge: 45 - 42 = 3 mm in landscape, and 35
    // - 33 = 2 mm in portrait.
    b.label(QStringLiteral("ppLblData"), {w - m.dataRecuo, f + m.dataY, m.dataW, m.dataH}, QString(), 10, centre);
    b.hline(0, w, f + m.regua1);

    // The table's title and the sheet-number box: blank for numbering by hand, filled when
    // the table is printed in the whole numbered set.
    const double folha = w - m.folhaW;
    // The title fills the row left of the sheet box. In landscape, folha = 284.7 - 55 = 229.7.
    b.label(QStringLiteral("ppLabel3"), {0, f + m.regua1, folha, m.regua2 - m.regua1}, titulo, 10, centre, true);
    b.vline(folha, f + m.regua1, f + m.regua2);
    const double nota = 2.4; // a 6 pt line
    const double notas = f + m.regua2 - 0.2 - 2 * nota;
    const QString rotuloFolha = QStringLiteral("Folha Nº"),
                  rotuloTotal = QStringLiteral("AO QUADRO VIII - TOTAL DE FLS.:");
    b.label(QString(), {folha + 1, f + m.regua1 + 0.3, m.folhaW - 2, notas - f - m.regua1 - 0.3}, rotuloFolha, 8, left);
    // The number box starts 1 mm after the measured width of the 8 pt caption, so it follows the
    // caption's real length. It runs to 1 mm short of the box's right side.
    const double numero = folha + 1 + rpt::textWidth(rotuloFolha, 8) + 1;
    b.label(QStringLiteral("ppLblFolha"),
            {numero, f + m.regua1 + 0.3, folha + m.folhaW - 1 - numero, notas - f - m.regua1 - 0.3}, QString(), 10,
            centre, true);
    b.label(QString(), {folha + 1, notas, m.folhaW - 2, nota}, QStringLiteral("ADOTAR NUMERAÇÃO SEGUIDA DO QUADRO I"),
            6, left);
    b.label(QString(), {folha + 1, notas + nota, m.folhaW - 2, nota}, rotuloTotal, 6, left);
    // The total likewise follows its measured 6 pt caption, 0.5 mm after it, and runs up to 0.5 mm
    // from the box's right side.
    const double total = folha + 1 + rpt::textWidth(rotuloTotal, 6) + 0.5;
    b.label(QStringLiteral("ppLblTotalFolhas"), {total, notas + nota, folha + m.folhaW - 0.5 - total, nota}, QString(),
            6, left, true);
    b.hline(0, w, f + m.regua2);

    b.label(QStringLiteral("ppLblLocalImovel"), {1.5, f + m.regua2, w - 3, m.regua3 - m.regua2}, QString(),
            m.enderecoPt, left)
        .encolhe = true;
    b.hline(0, w, f + m.regua3);

    // Developer (left) and professional (right): name, then signature and date by hand.
    const double meio = w / 2;
    // When the frame is lower than FimDosNomes, the blocks end at the frame's bottom. The final
    // check then skips the rule under them, because the frame's own edge closes them.
    const double fim = std::min(FimDosNomes, c.altura);
    b.vline(meio, f + m.regua3, f + fim);
    const struct {
        double x;
        const char* rotulo;
        const char* nome;
    } blocos[] = {{0, "INCORPORADOR", "ppLblNomeInc"},
                  {meio, "PROFISSIONAL RESPONSÁVEL PELO CÁLCULO", "ppLblNomeProf"}};
    for (const auto& bl : blocos) {
        // Row i of a block is passo high, counted from nomesY: 0 is the caption, 1 the name, 2 the
        // signature and 3 the date. A block is meio - 3 wide and sits 1.5 mm in from each side of
        // its half.
        auto linha = [&](int i) { return QRectF(bl.x + 1.5, f + m.nomesY + i * m.passo, meio - 3, m.passo); };
        b.label(QString(), linha(0), QString::fromUtf8(bl.rotulo), m.rotuloPt, left, true);
        b.label(QString::fromLatin1(bl.nome), linha(1), QString(), m.nomesPt, left).encolhe = true;
        b.label(QString(), linha(2), QStringLiteral("Assinatura"), m.nomesPt, left);
        QRectF data = linha(3);
        // The date takes the left half of row 3. In the professional's block, the right half holds
        // the CREA label placed after the loop; in the developer's block it stays empty.
        data.setWidth(meio / 2 - 3);
        b.label(QString(), data, QStringLiteral("Data:"), m.nomesPt, left);
    }
    b.label(QStringLiteral("ppLblCREA"), {meio + meio / 2, f + m.nomesY + 3 * m.passo, meio / 2 - 1.5, m.passo},
            QString(), m.nomesPt, left);
    if (c.altura > fim)
        b.hline(0, w, f + fim);
    // The named labels above are built empty and this hook fills them. ppLblFolha and
    // ppLblTotalFolhas are not among those it sets.
    b.beforePrint = [this] { ppHeaderBand1BeforePrint(); };
    return f;
}

void Tfrm_Imprime::ppHeaderBand1BeforePrint()
{
    rpt::Band& b = m_relatorio.header;
    // An invalid date prints today's date, read when the hook runs rather than when the window was
    // built.
    b.setText(QStringLiteral("ppLblData"), Fmt::date(m_data.isValid() ? m_data : QDate::currentDate()));
    b.setText(QStringLiteral("ppLblLocalImovel"),
              QStringLiteral("LOCAL DO IMÓVEL: ") + obra(QStringLiteral("ENDERECO_OBRA")));
    // A missing column leaves only the prefix, e.g. "Nome: ".
    b.setText(QStringLiteral("ppLblNomeInc"), QStringLiteral("Nome: ") + obra(QStringLiteral("INCORPORADOR")));
    b.setText(QStringLiteral("ppLblNomeProf"), QStringLiteral("Nome: ") + obra(QStringLiteral("PROFISSIONAL")));
    b.setText(QStringLiteral("ppLblCREA"), QStringLiteral("REGISTRO CREA: ") + obra(QStringLiteral("CREA")));
}
