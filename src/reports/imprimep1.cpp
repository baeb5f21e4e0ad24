/*
 * Lays out page 1 of the standard as one header band that holds the whole page. The constructor
 * walks down the page with a running y. It draws the fixed captions and rules once, and places
 * empty labels named after OBRAS columns or ppLbl/ppDBText names. ppHeaderBand1BeforePrint, hooked
 * to the band, reads the first row of the source's query through campo and fills each named label.
 * Along the way it formats counts, the approval date, the tax number, city and state, the project
 * mark and the lot area.
 */
#include "imprimep1.h"

#include "fb.h"
#include "formats.h"

namespace {

constexpr double Largura = 197.4, Altura = 279.9;
constexpr double Linha = 6.2; // one line of the form
constexpr double Recuo = 1.5;
const auto Esquerda = Qt::AlignLeft | Qt::AlignVCenter;

// The codes of the standard projects, in the order they are compared and drawn.
const char* const Padroes[] = {"R", "CS", "CL", "CG", "CP", "CP1Q"};

} // namespace

Tfrm_ImprimeP1::Tfrm_ImprimeP1(TDM& dm, const ReportSource& source, const QDate& data) : Tfrm_Imprime(dm, source, data)
{
    rpt::Report& r = ppRImprimeP1;
    r.title = QStringLiteral("Página 1 da NBR");
    r.orientation = QPageLayout::Portrait;
    rpt::Band& b = r.header; // the whole page is the header band
    b.height = 282;
    b.frame({0, 0, Largura, Altura});

    double y = 0;
    // y is captured by reference, so each rule is drawn at the position current when it is called.
    auto regua = [&] { b.hline(0, Largura, y); };
    // A line of the form: its label, and the value right after it.
    auto linha = [&](const QString& rotulo, const QString& valor = QString(), bool negrito = false) {
        b.label(QString(), {Recuo, y, Largura - 2 * Recuo, Linha}, rotulo, 10, Esquerda, negrito);
        if (!valor.isEmpty()) {
            // The value starts 2 mm after the measured width of the caption in its own weight, so
            // it follows captions of any length.
            const double x = Recuo + rpt::textWidth(rotulo, 10, negrito) + 2;
            b.label(valor, {x, y, Largura - x - Recuo, Linha}, QString(), 10, Esquerda).encolhe = true;
        }
        y += Linha;
        regua();
    };

    constexpr double Titulo = 12, Folha = 32;
    b.label(QString(), {0, 0, Largura - Folha, Titulo}, QStringLiteral("ABNT NBR 12721 - INFORMAÇÕES PRELIMINARES"), 14,
            Qt::AlignCenter, true)
        .italico = true;
    b.vline(Largura - Folha, 0, Titulo);
    b.label(QString(), {Largura - Folha + 1.5, 0.5, Folha - 3, 5}, QStringLiteral("Folha Nº"), 11, Esquerda)
        .italico = true;
    // Blank for numbering by hand; filled in the whole numbered set, as is the number of sheets.
    b.label(QStringLiteral("ppLblFolha"), {Largura - Folha + 1.5, 5.5, Folha - 3, Titulo - 6}, QString(), 12,
            Qt::AlignCenter, true);
    // Form lines start under the 12 mm title row.
    y = Titulo;
    regua();

    linha(QStringLiteral("1. INCORPORADOR"), QString(), true);
    linha(QStringLiteral("1.1 Nome:"), QStringLiteral("INCORPORADOR"));
    linha(QStringLiteral("1.2 CNPJ/CPF:"), QStringLiteral("ppDBText2"));
    linha(QStringLiteral("1.3 Endereço:"), QStringLiteral("ENDERECO_INCORPORADOR"));
    linha(QStringLiteral("2. RESPONSABILIDADE TÉCNICA PELAS INFORMAÇÕES E CÁLCULOS"), QString(), true);
    linha(QStringLiteral("2.1 Profissional Responsável Técnico:"), QStringLiteral("PROFISSIONAL"));
    linha(QStringLiteral("2.2 Número de registro profissional no CREA:"), QStringLiteral("CREA"));
    linha(QStringLiteral("2.3 Anotação de Responsabilidade Técnica(ART):"), QStringLiteral("ART"));
    linha(QStringLiteral("3. DADOS DO PROJETO/IMÓVEL"), QString(), true);
    linha(QStringLiteral("3.1 Nome do Edifício:"), QStringLiteral("OBRA"));
    linha(QStringLiteral("3.2 Local da Construção:"), QStringLiteral("ENDERECO_OBRA"));
    linha(QStringLiteral("3.3 Cidade/UF:"), QStringLiteral("ppLblCidade"));

    // 3.4: two lines of caption beside a grid of six boxes, each code with its mark.
    b.label(QString(), {Recuo, y, 90, Linha}, QStringLiteral("3.4 Designação Projeto-padrão da"), 10, Esquerda);
    b.label(QString(), {Recuo, y + Linha, 90, Linha}, QStringLiteral("ABNT NBR 12721 mais semelhante ao imóvel"), 10,
            Esquerda);
    // Caixa = (197.4 - 100) / 3 ≈ 32.47 mm per box: half for the code, and half for its centred
    // mark.
    constexpr double Grade = 100, Caixa = (Largura - Grade) / 3;
    b.vline(Grade, y, y + 2 * Linha);
    for (int i = 0; i < 6; ++i) {
        const double x = Grade + (i % 3) * Caixa, topo = y + (i / 3) * Linha;
        const QString codigo = QString::fromLatin1(Padroes[i]);
        b.label(QString(), {x + 2, topo, Caixa / 2 - 2, Linha}, codigo, 10, Esquerda);
        b.label(QStringLiteral("ppLbl") + codigo, {x + Caixa / 2, topo, Caixa / 2 - 2, Linha}, QString(), 10,
                Qt::AlignCenter, true);
        b.vline(x + Caixa / 2, topo, topo + Linha);
        // Column 0's left edge is the Grade line drawn above, so only columns 1 and 2 draw their
        // own.
        if (i % 3)
            b.vline(x, topo, topo + Linha);
    }
    // The rule between the two grid rows spans only the grid, not the caption beside it.
    b.hline(Grade, Largura, y + Linha);
    y += 2 * Linha;
    regua();

    linha(QStringLiteral("3.5 Quantidade de Unidades autônomas:"), QStringLiteral("QUANTIDADE_UNIDADES"));
    linha(QStringLiteral("3.6 Padrão de Acabamento:"), QStringLiteral("PADRAO_ACABAMENTO"));
    linha(QStringLiteral("3.7 Número de Pavimentos:"), QStringLiteral("NUMERO_PAVIMENTOS"));
    // Item 3.8 only heads its three sub-items and carries no value.
    linha(QStringLiteral("3.8 Quantidade de Vagas de estacionamento para Veículos:"));
    linha(QStringLiteral("3.8.1 Vagas de Estacionamento (Unidade Autônoma):"), QStringLiteral("VAGAS_UNIDADE"));
    linha(QStringLiteral("3.8.2 Vagas de Estacionamento (acessório de Unidade Autônoma):"),
          QStringLiteral("VAGAS_ACESSORIO_UNIDADE"));
    linha(QStringLiteral("3.8.3 Vagas de Estacionamento (áreas de uso comum):"), QStringLiteral("VAGAS_USO_COMUM"));
    linha(QStringLiteral("3.9 Área do Lote/Terreno:"), QStringLiteral("ppLblAreaTerreno"));
    linha(QStringLiteral("3.10 Data de aprovação do projeto arquitetônico:"), QStringLiteral("DATA_APROVACAO"));
    linha(QStringLiteral("3.11 Número do Alvará de aprovação do projeto arquitetônico:"),
          QStringLiteral("NUMERO_ALVARA"));

    // 4: the statement on the number of sheets, with a box for that number written by hand.
    b.label(QString(), {Recuo, y, Largura - 2 * Recuo, Linha}, QStringLiteral("4. INFORMAÇÕES PLANILHAS/QUADROS"), 10,
            Esquerda, true);
    y += Linha;
    const QString inicio = QStringLiteral("Esta é a primeira folha de um total de");
    // The box for the hand-written count starts 2 mm after the measured sentence. It is 18 mm wide
    // and inset 0.6 mm top and bottom, and the sentence continues 2 mm past it, at caixa + 20.
    const double caixa = Recuo + rpt::textWidth(inicio, 10) + 2;
    b.label(QString(), {Recuo, y, caixa, Linha}, inicio, 10, Esquerda);
    b.frame({caixa, y + 0.6, 18, Linha - 1.2});
    b.label(QStringLiteral("ppLblTotalFolhas"), {caixa, y + 0.6, 18, Linha - 1.2}, QString(), 10, Qt::AlignCenter,
            true);
    b.label(QString(), {caixa + 20, y, Largura - caixa - 20 - Recuo, Linha},
            QStringLiteral("folhas, todas numeradas seguidamente e assinada conjutamente"), 10, Esquerda);
    y += Linha;
    b.label(
         QString(), {Recuo, y, Largura - 2 * Recuo, Linha},
         QStringLiteral(
             "pelo profissional responsável técnico, incorporador/propietário, para arquivamento e registro junto ao competente"),
         10, Esquerda)
        .encolhe = true;
    y += Linha;
    b.label(QString(), {Recuo, y, Largura - 2 * Recuo, Linha},
            QStringLiteral("Registro de Imóveis em atendimento ao disposto na Lei 4.591, de 16 de Dezembro de 1964."),
            10, Esquerda);
    y += Linha;
    regua();
    b.label(QString(), {Recuo, y, Largura - 2 * Recuo, Linha}, QStringLiteral("5. DATA, LOCAL, ASSINATURAS E CARIMBOS"),
            10, Esquerda, true);

    // Inside this class the call resolves to Tfrm_ImprimeP1's own filler, which hides the base's
    // non-virtual one. The base's labels are not built on this page.
    b.beforePrint = [this] { ppHeaderBand1BeforePrint(); };
}

QVariant Tfrm_ImprimeP1::campo(const char* coluna) const
{
    const fb::Query& q = m_source.linhas;
    // Every value comes from row 0. An empty query gives a null QVariant, which the hook prints as
    // an empty string.
    return q.isEmpty() ? QVariant() : q.value(0, QString::fromLatin1(coluna));
}

QString Tfrm_ImprimeP1::cnpjCpf(const QString& numero)
{
    const QString n = numero.trimmed();
    // After trimming, 10 or fewer characters print nothing.
    if (n.size() <= 10)
        return QString();
    if (n.size() == 11)
        return n.mid(0, 3) + u'.' + n.mid(3, 3) + u'.' + n.mid(6, 3) + u'-' + n.mid(9, 2);
    // For example, "12345678000195" gives "12.345.678/0001-95". Characters after the 14th are not
    // used.
    return n.mid(0, 2) + u'.' + n.mid(2, 3) + u'.' + n.mid(5, 3) + u'/' + n.mid(8, 4) + u'-' + n.mid(12, 2);
}

void Tfrm_ImprimeP1::ppHeaderBand1BeforePrint()
{
    rpt::Band& b = ppRImprimeP1.header;
    const auto texto = [this](const char* c) { return campo(c).toString(); };
    // Text columns are copied as stored; a missing column prints empty.
    for (const char* c : {"INCORPORADOR", "ENDERECO_INCORPORADOR", "PROFISSIONAL", "CREA", "ART", "OBRA",
                          "ENDERECO_OBRA", "PADRAO_ACABAMENTO", "NUMERO_ALVARA"})
        b.setText(QString::fromLatin1(c), texto(c));
    for (const char* c :
         {"QUANTIDADE_UNIDADES", "NUMERO_PAVIMENTOS", "VAGAS_UNIDADE", "VAGAS_ACESSORIO_UNIDADE", "VAGAS_USO_COMUM"})
        b.setText(QString::fromLatin1(c), campo(c).isNull() ? QString() : Fmt::format(campo(c), QStringLiteral("0")));
    const QVariant aprovacao = campo("DATA_APROVACAO");
    b.setText(QStringLiteral("DATA_APROVACAO"),
              aprovacao.isNull() ? QString() : Fmt::date(aprovacao.toDateTime().date()));
    b.setText(QStringLiteral("ppDBText2"), cnpjCpf(texto("CNPJ_CPF")));
    // The separator " / " is printed even when city and state are both blank.
    b.setText(QStringLiteral("ppLblCidade"), texto("CIDADE_OBRA") + QStringLiteral(" / ") + texto("UF_OBRA"));
    // The first code equal to the stored one, exactly, gets the mark.
    const QString padrao = texto("DESIGNACAO_PROJETO_PADRAO");
    bool marcado = false;
    for (const char* p : Padroes) {
        // The comparison is exact, so "cs" or " CS" marks no box. marcado stops any later match
        // from getting a second X, and every box not marked is set to empty.
        const bool marca = !marcado && padrao == QString::fromLatin1(p);
        b.setText(QStringLiteral("ppLbl") + QString::fromLatin1(p), marca ? QStringLiteral("X") : QString());
        marcado = marcado || marca;
    }
    b.setText(QStringLiteral("ppLblAreaTerreno"),
              Fmt::formatDouble(decimalOf(campo("AREA_TERRENO")).toDouble(), 2, true));
}
