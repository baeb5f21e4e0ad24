/*
 * Lays out the one-page Quadro III form in the constructor and fills its computed labels in the
 * detail hook. The constructor places labels, fields and rules at absolute positions on the detail
 * band, while a running vertical position y moves down the form. Named fields read straight from
 * the current row of m_source.linhas. The labels named ppLbl… or ppLabel… are left empty, and
 * ppDetailBand1BeforePrint fills them from the row's cost columns and Quadro I's totals. The
 * band's height follows the content, so the frame closes just below the last item.
 */
#include "imprimeq3.h"

#include "fb.h"
#include "formats.h"
#include "quadro3calculo.h"
#include "tdm.h"

namespace {

constexpr double Direita = 197.1; // right rule of the form
constexpr double Faixa = 4.2;     // strip of the turned captions
// Left offsets of the three caption indentation levels.
constexpr double Recuo1 = 5.6, Recuo2 = 9.8, Recuo3 = 16.7;
constexpr double Passo = 3.95; // line pitch of the items
constexpr double Fim = 211.1;  // last rule of the form

QString area(Decimal v)
{
    // Prints a width of 14 with two decimals, followed by " m2".
    return Fmt::format(QVariant::fromValue(v), QStringLiteral("%14.2n")) + QStringLiteral(" m2");
}
QString dinheiro(std::optional<Decimal> v)
{
    // A missing value prints as an empty string, which leaves the cell blank.
    return v ? Fmt::format(QVariant::fromValue(*v), QStringLiteral("%14.2n")) : QString();
}
// "( 60,00%)": the share of a part in a whole; a part of nothing prints "(0,00%)".
QString parcela(Decimal parte, Decimal todo)
{
    // A zero or negative part prints a fixed "(0,00%)" and never reaches percentual.
    if (parte.raw() <= 0)
        return QStringLiteral("(0,00%)");
    return u'(' + Fmt::format(QVariant::fromValue(CalculoQ3::percentual(parte, todo)), QStringLiteral("%6.2n"))
           + QStringLiteral("%)");
}

} // namespace

QString Tfrm_ImprimeQ3::mesAno(const QDate& d)
{
    // QDate months run from 1 to 12, so month() - 1 indexes this array from 0 to 11.
    static const char* const Meses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // An invalid date gives an empty string. A null DATA value converts to an invalid QDate, so
    // the month label stays blank.
    if (!d.isValid())
        return QString();
    // The names are converted with fromUtf8 because "Março" has a non-ASCII letter.
    return QString::fromUtf8(Meses[d.month() - 1]) + QStringLiteral(" de ") + QString::number(d.year());
}

Tfrm_ImprimeQ3::Tfrm_ImprimeQ3(TDM& dm, const ReportSource& source, const QDate& data) : Tfrm_Imprime(dm, source, data)
{
    rpt::Report& r = ppRImprimeQ3;
    r.title = QStringLiteral("Quadro III");
    r.orientation = QPageLayout::Portrait;
    r.margins = QMarginsF(6.35, 10, 6.35, 10);
    // The report iterates m_source.linhas, and the detail hook reads the current row through
    // row().
    r.data = &m_source.linhas;
    montaCabecalho(QStringLiteral("QUADRO III - AVALIAÇÃO DO CUSTO GLOBAL E UNITÁRIO DA CONSTRUÇÃO"),
                   Cabecalho::retratoCom(38.5, 42.3));

    rpt::Band& d = r.detail;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    // y is the top of the next line. linha advances it by Passo. fecha adds 0.4 above and below a
    // rule, so each closing rule costs 0.8.
    double y = 0;
    auto regua = [&](double at) { d.hline(Faixa, Direita, at); };
    // texto places a 130-wide box of height Passo at the current y without advancing y, so a field
    // can sit on the same line.
    auto texto = [&](double x, const QString& t, bool negrito = false) {
        d.label(QString(), {x, y, 130, Passo}, t, 8, left, negrito);
    };
    auto linha = [&](double x, const QString& t, bool negrito = false) {
        texto(x, t, negrito);
        y += Passo;
    };
    auto fecha = [&] {
        y += 0.4;
        regua(y);
        y += 0.4;
    };

    // The top rule of the frame runs the full width at y 0.
    d.hline(0, Direita, 0);

    // 1. The standard project and its table.
    y = 0.5;
    linha(Recuo1,
          QStringLiteral(
              "1.  Projeto - padrão (Lei 4591 art. 53 p. 1) que mais se assemelha ao da incorporação projetada"));
    // These are the table's five rule levels. After the first caption, y is 0.5 + 3.95 = 4.45,
    // which gives t0 = 4.75, t1 = 8.55, t2 = 12.15, t3 = 17.35 and t4 = 21.55.
    const double t0 = y + 0.3, t1 = t0 + 3.8, t2 = t1 + 3.6, t3 = t2 + 5.2, t4 = t3 + 4.2;
    // Nine edges bound eight cells. cel[4] splits the four classification cells on the left from
    // the four residential use cells on the right.
    const double cel[] = {Faixa, 40.2, 70.1, 86.5, 114.6, 136.0, 157.2, 177.8, Direita};
    d.hline(Faixa, Direita, t0);
    d.hline(Faixa, Direita, t1);
    // The rule at t2 spans only the right half, under the "Depêndencias…" subheading.
    d.hline(cel[4], Direita, t2);
    d.hline(Faixa, Direita, t3);
    d.vline(cel[4], t0, t4);
    // The interior verticals on the left start at t1, under the wide caption; those on the right
    // start at t2, under the subheading. cel[4] is drawn separately, from t0.
    for (int i = 1; i < 8; ++i)
        if (i != 4)
            d.vline(cel[i], i < 4 ? t1 : t2, t4);
    d.label(QString(), {Faixa, t0, cel[4] - Faixa, t1 - t0}, QStringLiteral("CLASSIFICAÇÃO GERAL"), 7, centre, true);
    d.label(QString(), {cel[4], t0, Direita - cel[4], t1 - t0}, QStringLiteral("USO RESIDENCIAL"), 7, centre, true);
    const QStringList classificacao{QStringLiteral("Designação"), QStringLiteral("Padrão de\nAcabamento"),
                                    QStringLiteral("Número de\npavimentos"),
                                    QStringLiteral("Área equivalente total do\nprojeto-padrão adotado")};
    for (int i = 0; i < 4; ++i)
        d.label(QString(), {cel[i], t1, cel[i + 1] - cel[i], t3 - t1}, classificacao[i], 7, centre);
    d.label(QString(), {cel[4], t1, Direita - cel[4], t2 - t1},
            QStringLiteral("Depêndencias de uso privativo da unidade autônoma"), 7, centre);
    const QStringList uso{QStringLiteral("Quartos"), QStringLiteral("Salas"), QStringLiteral("Banheiros ou WC"),
                          QStringLiteral("Quartos de\nEmpregados")};
    for (int i = 0; i < 4; ++i)
        d.label(QString(), {cel[4 + i], t2, cel[5 + i] - cel[4 + i], t3 - t2}, uso[i], 6, centre);
    const QStringList campos{QStringLiteral("DESIGNACAO"), QStringLiteral("PADRAOACABAMENTO"),
                             QStringLiteral("PAVIMENTOS"), QStringLiteral("AREA"),
                             QStringLiteral("QUARTOS"),    QStringLiteral("SALAS"),
                             QStringLiteral("BANHEIROS"),  QStringLiteral("QEMPREGADO")};
    // Only AREA (i == 3) gets the ",0.00" format; the other seven fields print as stored.
    for (int i = 0; i < 8; ++i)
        d.field(campos[i], {cel[i], t3, cel[i + 1] - cel[i], t4 - t3}, i == 3 ? QStringLiteral(",0.00") : QString(), 7,
                centre);
    y = t4;
    fecha();

    // 2. and 3.: the union and the basic unit cost of the month.
    const QString t2s = QStringLiteral("2.  Sindicato que forneceu o csuto básico:");
    texto(Recuo1, t2s);
    // The field starts 1 unit past the caption's measured width at 8 pt, so it follows the text
    // whatever its length.
    d.field(QStringLiteral("SINDICATO"), {Recuo1 + rpt::textWidth(t2s, 8) + 1, y, 80, Passo}, QString(), 7, left)
        .bold = true;
    y += Passo;
    fecha();
    const QString t3s = QStringLiteral("3.  Custo Unitário Básico para o mês de: ");
    texto(Recuo1, t3s);
    // ppLblMes and ppLblCUB are empty here; the detail hook fills them.
    d.label(QStringLiteral("ppLblMes"), {Recuo1 + rpt::textWidth(t3s, 8), y, 50, Passo}, QString(), 8, left, true);
    d.label(QStringLiteral("ppLblCUB"), {157, y, Direita - 157, Passo}, QString(), 8, left, true);
    y += Passo;
    fecha();

    // 4. Global areas and their shares.
    linha(Recuo1, QStringLiteral("4.  Área Globais do prédio projetado"));
    const struct {
        const char* texto;
        const char* area;
        const char* parte;
    } areas[] = {
        {"4.1  ÁREA REAL PRIVATIVA, GLOBAL (Q1,T5)", "ppLabel74", "ppLabel75"},
        {"4.2  ÁREA REAL DE USO COMUM, GLOBAL (Q1, T10+T15)", "ppLabel76", "ppLabel81"},
        {"4.3  ÁREA REAL, GLOBAL (Q1,T17)", "ppLabel77", nullptr},
        {"4.4  ÁREA EQUIVALENTE* PRIVATIVA GLOBAL (Q1,T6)", "ppLabel78", "ppLabel83"},
        {"4.5  ÁREA EQUIVALENTE* DE USO COMUM GLOBAL (Q1,T11+T16)", "ppLabel79", "ppLabel84"},
        {"4.6  ÁREA EQUIVALENTE* GLOBAL (Q1,T18)", "ppLabel80", nullptr},
    };
    // Rows without a share label (4.3 and 4.6) get an unnamed label fixed at "(100,00%)", because
    // T17 and T18 are the wholes the other shares are taken of.
    for (const auto& a : areas) {
        texto(Recuo2, QString::fromUtf8(a.texto));
        d.label(QString::fromLatin1(a.area), {120, y, 50, Passo}, QString(), 8, right);
        d.label(a.parte ? QString::fromLatin1(a.parte) : QString(), {171, y, Direita - 2 - 171, Passo},
                a.parte ? QString() : QStringLiteral("(100,00%)"), 8, right);
        y += Passo;
    }
    linha(Recuo2, QStringLiteral("obs: * áreas equivalentes em área custo padrão"));
    fecha();

    // Items 5 to 13: captions with, at the right, "R$" and an amount, either a column of
    // the record or a label that the detail's hook computes; rules close the groups.
    enum Tipo { Titulo, Campo, Calculado, Subtotal, Regua };
    const struct {
        Tipo tipo;
        double recuo;
        const char* texto;
        const char* valor;
    } itens[] = {
        {Calculado, Recuo1, "5.  Custo Básico Global da Edificação (4.6 x Custo Unitário Básico (3))", "ppLabel86"},
        {Regua, 0, nullptr, nullptr},
        {Titulo, Recuo2, "5.1 - Composição do Custo Global Báscio da Edificação", nullptr},
        {Calculado, Recuo3, "5.1.1 Custo Básico de Materiais e Outros (5. x % Mat. do CUB inf. em 3.)",
         "ppLblPMaterial"},
        {Calculado, Recuo3, "5.1.2 Custo Básico de Mão-de-Obra (5. x % Mão-de-Obra do CUB inf. em 3.)", "ppLblPMao"},
        {Regua, 0, nullptr, nullptr},
        {Titulo, Recuo1, "6.  Parcelas adicionais não consideradas no projeto-padrão", nullptr},
        {Regua, 0, nullptr, nullptr},
        {Campo, Recuo2, "6.1  FUNDAÇÕES", "FUNDACOES"},
        {Campo, Recuo2, "6.2  ELEVADOR(ES)", "ELEVADORES"},
        {Titulo, Recuo2, "6.3  EQUIPAMENTOS E INSTALAÇÕES,TAIS COMO:", nullptr},
        {Campo, Recuo3, "6.3.1  FOGÕES", "FOGOES"},
        {Campo, Recuo3, "6.3.2 AQUECEDORES", "AQUECEDORES"},
        {Campo, Recuo3, "6.3.3  BOMBAS DE RECALQUE", "BOMBASRECALQUE"},
        {Campo, Recuo3, "6.3.4  INCINERAÇÃO", "INCINERACAO"},
        {Campo, Recuo3, "6.3.5  AR-CONDICIONADO", "ARCONDICIONADO"},
        {Campo, Recuo3, "6.3.6  CALEFAÇÃO", "CALEFACAO"},
        {Campo, Recuo3, "6.3.7  VENTILAÇÃO E EXAUSTÃO", "VENTILACAO"},
        {Campo, Recuo3, "6.3.8  OUTROS(DISCRIMINAR)", "OUTROS1"},
        {Campo, Recuo2, "6.4. PLAYGROUND", "PLAYGROUND"},
        {Titulo, Recuo2, "6.5  OBRAS E SERVIÇOS COMPLEMENTARES", nullptr},
        {Campo, Recuo3, "6.5.1  URBANIZAÇÃO", "URBANIZACAO"},
        {Campo, Recuo3, "6.5.2  RECREAÇÃO (PISCINAS,CAMPOS DE ESPORTE)", "RECREACAO"},
        {Campo, Recuo3, "6.5.3  AJARDINAMENTO", "AJARDINAMENTO"},
        {Campo, Recuo3, "6.5.4  INSTALAÇÃO E REGULAMENTAÇÃO DO CONDOMÍNIO", "INSTALACAOCONDOMINIO"},
        {Campo, Recuo3, "6.5.5  OUTROS", "OUTROS2"},
        {Campo, Recuo2, "6.6  OUTROS SERVIÇOS DISCRIMINADOS EM ANEXO", "OUTROSSERVICOS"},
        {Regua, 0, nullptr, nullptr},
        {Subtotal, Recuo1, "7.  1º Subtotal", "ppLabel112"},
        {Regua, 0, nullptr, nullptr},
        {Campo, Recuo1, "8. Impostos, taxas e emolumentos cartoriais", "IMPOSTOS"},
        {Titulo, Recuo1, "9.  Projeto", nullptr},
        {Campo, Recuo2, "9.1  PROJETO ARQUITETÔNICO", "PROJETOARQUITETONICO"},
        {Campo, Recuo2, "9.2  PROJETO ESTRUTURAL", "PROJETOESTRUTURAL"},
        {Campo, Recuo2, "9.3  PROJETO DE INSTALAÇÕES", "PROJETOINSTALACOES"},
        {Campo, Recuo2, "9.4  PROJETO ESPECIAIS", "PROJETOSESPECIAIS"},
        {Regua, 0, nullptr, nullptr},
        {Subtotal, Recuo1, "10. 2º Subtotal", "ppLabel115"},
        {Regua, 0, nullptr, nullptr},
        {Campo, Recuo1, "11. Remuneração do Construtor", "RENUMCONSTRUTOR"},
        {Campo, Recuo1, "12. Remuneração do Incorporador", "RENUMINCORPORADOR"},
        {Regua, 0, nullptr, nullptr},
        {Subtotal, Recuo1, "13.  Custo global da construção", "ppLabel119"},
        {Regua, 0, nullptr, nullptr},
    };
    for (const auto& i : itens) {
        if (i.tipo == Regua) {
            fecha();
            continue;
        }
        const bool negrito = i.tipo == Subtotal;
        texto(i.recuo, QString::fromUtf8(i.texto), negrito);
        if (i.tipo != Titulo) {
            const QString nome = QString::fromLatin1(i.valor);
            // The amount box ends 2 units short of the right rule, which matches the share labels
            // of item 4.
            const QRectF caixa{147, y, Direita - 2 - 147, Passo};
            d.label(QString(), {143, y, 4, Passo}, QStringLiteral("R$"), 8, left, negrito);
            // A Campo's value is a field named after a column and printed with ",0.00". Any other
            // type gets a right-aligned label named after the hook's output.
            rpt::Element& e = i.tipo == Campo ? d.field(nome, caixa, QStringLiteral(",0.00"), 8)
                                              : d.label(nome, caixa, QString(), 8, right, negrito);
            e.encolhe = true;
        }
        y += Passo;
    }
    const QString t14 = QStringLiteral(
        "14.  Custo unitário da obra em cálculo [custo total/área equivalente (13)/(4.6)]  = R$");
    texto(Recuo1, t14);
    // The unit cost label follows item 14's caption, placed by the caption's measured width like
    // items 2 and 3.
    d.label(QStringLiteral("ppLabel120"), {Recuo1 + rpt::textWidth(t14, 8) + 1, y, 50, Passo}, QString(), 8, left,
            true);
    y += Passo;
    // The bottom rule sits at Fim at the least, so short content still fills the form; longer
    // content pushes it down.
    const double fim = std::max(y + 0.4, Fim);
    d.hline(0, Direita, fim);

    // The frame's side rules and the turned captions of the left strip.
    d.vline(0, 0, fim);
    d.vline(Faixa, 0, fim);
    d.vline(Direita, 0, fim);
    // The two captions in the left strip are turned by 90 and sized to the strip's width Faixa.
    d.label(QString(), {0, 19, Faixa, 34}, QStringLiteral("   INFORMAÇÕES GERAIS   "), 7, centre, false, 90);
    d.label(QString(), {0, 75, Faixa, 133},
            QStringLiteral("AVALIAÇÃO DO CUSTO GLOBAL DA CONSTRUÇÃO E DO PREÇO POR m2 DA CONSTRUÇÃO"), 7, centre, false,
            90);
    // The form is as tall as its content; the page keeps the header above it.
    d.height = fim + 0.5;
    d.beforePrint = [this] { ppDetailBand1BeforePrint(); };
}

void Tfrm_ImprimeQ3::ppDetailBand1BeforePrint()
{
    rpt::Band& d = ppRImprimeQ3.detail;
    const fb::Query& rows = m_source.linhas;
    const int row = ppRImprimeQ3.row();
    // dec reads a named column of the current row as a Decimal through decimalOf.
    auto dec = [&](const char* campo) { return decimalOf(rows.value(row, QString::fromLatin1(campo))); };

    // 1-2. Month of the basic unit cost and the cost itself.
    d.setText(QStringLiteral("ppLblMes"), mesAno(rows.value(row, QStringLiteral("DATA")).toDate()));
    const Decimal cub = dec("CUB");
    d.setText(QStringLiteral("ppLblCUB"), QStringLiteral(" R$ por m² = ") + Fmt::formatDecimal(cub, 2, true));

    // 3. Quadro I totals.
    const CalculoQ3::TotaisQ1 t = CalculoQ3::leTotaisQ1(m_dm.qryGeral, idObra());
    const Decimal t5 = t(5), t6 = t(6), t10 = t(10), t11 = t(11), t15 = t(15), t16 = t(16), t17 = t(17), t18 = t(18);

    // 4. Areas and shares.
    d.setText(QStringLiteral("ppLabel74"), area(t5));
    // The real areas take their shares against T17, and the equivalent areas against T18, the two
    // wholes printed at 4.3 and 4.6.
    d.setText(QStringLiteral("ppLabel75"), parcela(t5, t17));
    d.setText(QStringLiteral("ppLabel76"), area(t10 + t15));
    d.setText(QStringLiteral("ppLabel81"), parcela(t10 + t15, t17));
    d.setText(QStringLiteral("ppLabel77"), area(t17));
    d.setText(QStringLiteral("ppLabel78"), area(t6));
    d.setText(QStringLiteral("ppLabel83"), parcela(t6, t18));
    d.setText(QStringLiteral("ppLabel79"), area(t11 + t16));
    d.setText(QStringLiteral("ppLabel84"), parcela(t11 + t16, t18));
    d.setText(QStringLiteral("ppLabel80"), area(t18));

    // 5-6. Basic global cost and its split (percentages of it, added to nothing).
    d.setText(QStringLiteral("ppLabel86"), dinheiro(cub * t18));
    auto composicao = [&](Decimal pct) {
        // Each line shows the part's amount from CalculoQ3::Custo::parcela, then the percentage
        // itself followed by "%".
        return dinheiro(CalculoQ3::Custo::parcela(cub, t18, pct)) + QStringLiteral("     - ") + dinheiro(pct) + u'%';
    };
    d.setText(QStringLiteral("ppLblPMaterial"), composicao(dec("PMATERIAL")));
    d.setText(QStringLiteral("ppLblPMao"), composicao(dec("PMAODEOBRA")));

    // 7-10. Subtotals, global and unit cost: exact, each rounded once where it is printed.
    auto coluna = [&](const QString& c) { return decimalOf(rows.value(row, c)); };
    // Custo holds CUB and T18. soma adds the group's columns, read by name through the coluna
    // lambda, and mostrado gives the value that is printed.
    CalculoQ3::Custo custo(cub, t18);
    d.setText(QStringLiteral("ppLabel112"), dinheiro(custo.soma(CalculoQ3::GrupoA, coluna).mostrado()));
    d.setText(QStringLiteral("ppLabel115"), dinheiro(custo.soma(CalculoQ3::GrupoB, coluna).mostrado()));
    d.setText(QStringLiteral("ppLabel119"), dinheiro(custo.soma(CalculoQ3::GrupoC, coluna).mostrado()));
    // When porM2 yields no value, a default Decimal is printed in its place.
    d.setText(QStringLiteral("ppLabel120"),
              Fmt::formatDecimal(custo.porM2(t18).value_or(Decimal{}), 2, true) + QStringLiteral("/m2"));
}
