// The registry's column entries: what each column of the grids and printed tables means.
#include "registro.h"

#include "formats.h"

namespace {

// Builds one registry entry from literal texts. campo and numero are plain ASCII and are read as
// Latin-1; the title, content and calculation carry accented Portuguese and are read as UTF-8. The
// last argument marks whether the user types the figure. The trailing members start empty here and
// are filled afterwards by somas and formatos, which find the entry by its table and campo.
DefinicaoColuna e(Quadro q, const char* campo, const char* numero, const char* titulo, const char* conteudo,
                  const char* calculo, bool digitada)
{
    // This is aggregate initialization, so the values must stay in the member order of
    // DefinicaoColuna. Adding a member there means adding a value here at the same position.
    return {q,
            QString::fromLatin1(campo),
            QString::fromLatin1(numero),
            QString::fromUtf8(titulo),
            QString::fromUtf8(conteudo),
            QString::fromUtf8(calculo),
            digitada,
            std::nullopt,
            {},
            {},
            {}};
}

// Quadro I: the areas of ONE floor; the row stands for QUANTIDADE identical floors.
void quadro1(QList<DefinicaoColuna>& t)
{
    // Appended in this order: column 1, three groups of five area columns (2 to 16), the two floor
    // totals 17 and 18, and QUANTIDADE.
    const Quadro q = Quadro::I;
    t << e(q, "COLUNA1", "1", "Pavimento",
           "Designação do pavimento (Subsolo, Térreo, Tipo, Cobertura...). Na grade o título da coluna é UNIDADE.",
           "Digite no campo \"Pavimento (COLUNA 1)\" do diálogo do Quadro 1 (Inclui/Altera), até 30 caracteres; "
           "é obrigatório.",
           true);
    // Each group names only its first column, and the loop derives the other four from it. The
    // group starting at 12 has columns 12, 13 and 14, which the Quadro II texts name as the
    // sources of its proportional columns 32 to 34.
    const struct {
        int coberta;
        const char* grupo;
        const char* explica;
    } grupos[] = {
        {2, "Área Privativa (divisão não proporcional)", "área privativa das unidades que ficam neste pavimento"},
        {7, "Área de Uso Comum de divisão não proporcional",
         "área de uso comum deste pavimento que pertence a unidades determinadas (não é repartida pelo coeficiente)"},
        {12, "Área de Uso Comum de divisão proporcional",
         "área de uso comum deste pavimento repartida entre todas as unidades pelo coeficiente de proporcionalidade "
         "(coluna 31 do Quadro II)"},
    };
    for (const auto& g : grupos) {
        const int k = g.coberta;
        // These are kept as QByteArray so operator+ can join them with literals and numbers. The
        // constData pointers taken from the joined temporaries stay valid until the end of the
        // full expression, which covers the conversion to QString inside e.
        const QByteArray grupo(g.grupo), explica(g.explica);
        const auto n = [](int v) { return QByteArray::number(v); };
        // These are the five consecutive columns of a group. For k = 7: c = 7 (covered), r = 8
        // (real), eq = 9 (equivalent), tr = 10 (total real) and te = 11 (total equivalent).
        const QByteArray c = n(k), r = n(k + 1), eq = n(k + 2), tr = n(k + 3), te = n(k + 4);
        // The three entered columns of a group are marked typed. The two totals that follow are
        // marked not typed, and their help text says the database computes them.
        t << e(q, ("COLUNA" + c).constData(), c.constData(), (grupo + " - Coberta Padrão").constData(),
               ("Parte coberta, de padrão igual ao do prédio, da " + explica + ", em m², de UM pavimento.").constData(),
               ("Digite no campo \"Coberta Padrão - COLUNA " + c + "\" do diálogo do Quadro 1.").constData(), true);
        t << e(q, ("COLUNA" + r).constData(), r.constData(),
               (grupo + " - Coberta de Padrão Diferente ou Descoberta - Real").constData(),
               ("Parte coberta de padrão diferente, ou descoberta, da " + explica + ": a área real medida, em m².")
                   .constData(),
               ("Digite no campo \"Real - COLUNA " + r + "\" do diálogo do Quadro 1.").constData(), true);
        // The help text says the equivalent column is typed already converted, so no equivalence
        // coefficient is held anywhere in this table.
        t << e(q, ("COLUNA" + eq).constData(), eq.constData(),
               (grupo + " - Coberta de Padrão Diferente ou Descoberta - Equivalente").constData(),
               ("A área da coluna " + r
                + " convertida em área equivalente de custo padrão (área real vezes o "
                  "coeficiente de equivalência que a NBR 12721 dá para o tipo de área).")
                   .constData(),
               ("Digite no campo \"Equivalente - COLUNA " + eq
                + "\" a área já convertida: o programa não aplica "
                  "coeficiente de equivalência.")
                   .constData(),
               true);
        // For k = 2 the title reads "Total Real (2+3)" and the rule reads "5 = 2 + 3".
        t << e(
            q, ("COLUNA" + tr).constData(), tr.constData(), (grupo + " - Total Real (" + c + "+" + r + ")").constData(),
            ("Área real total da " + explica + ".").constData(),
            (tr + " = " + c + " + " + r + ", calculada pelo banco de dados a cada gravação do pavimento.").constData(),
            false);
        t << e(
            q, ("COLUNA" + te).constData(), te.constData(),
            (grupo + " - Total Equivalente em área de custo padrão (" + c + "+" + eq + ")").constData(),
            ("Área equivalente total, em área de custo padrão, da " + explica + ".").constData(),
            (te + " = " + c + " + " + eq + ", calculada pelo banco de dados a cada gravação do pavimento.").constData(),
            false);
    }
    // 5, 10 and 15 are the tr columns (k + 3) of the three groups. Column 18 below adds their te
    // columns 6, 11 and 16.
    t << e(q, "COLUNA17", "17", "Área do Pavimento - Real (5+10+15)", "Área real do pavimento, em m².",
           "17 = 5 + 10 + 15, calculada pelo banco de dados a cada gravação. O total (17 × Quantidade) é a área real "
           "global.",
           false);
    t << e(q, "COLUNA18", "18", "Área do Pavimento - Equivalente em área de custo padrão (6+11+16)",
           "Área equivalente do pavimento, em área de custo padrão.",
           "18 = 6 + 11 + 16, calculada pelo banco de dados a cada gravação. O total (18 × Quantidade, em 2 casas) é a "
           "área equivalente global que multiplica o CUB no custo global do Quadro III.",
           false);
    // This entry has no number, so rotulo shows the title instead of "Coluna ...". The same holds
    // for every QUANTIDADE and OBSERVACOES entry and for each column of the area summary.
    t << e(q, "QUANTIDADE", "", "Quantidade (Número de Pavimentos Idênticos)",
           "Quantos pavimentos iguais esta linha representa. Os totais do rodapé e do relatório somam cada coluna "
           "multiplicada pela quantidade.",
           "Digite no campo \"Quantidade\" do diálogo do Quadro 1; um valor menor que 1 é gravado como 1.", true);
}

// Quadro II: the areas of ONE unit; the row stands for QUANTIDADE identical units.
void quadro2(QList<DefinicaoColuna>& t)
{
    // Quadro II numbers its columns 19 to 38, continuing from Quadro I. The campo of column 19 is
    // UNIDADE rather than COLUNA19, so the COLUNA lists in somas and formatos leave it out.
    const Quadro q = Quadro::II;
    t << e(q, "UNIDADE", "19", "Unidade",
           "Designação da unidade autônoma (Apto 101, Loja 1...). Ao ser incluída, a unidade ganha uma linha, com o "
           "mesmo item, nos Quadros IV-A, IV-B, IV-B-1 e no Resumo de Áreas.",
           "Digite no campo \"Unidade (COLUNA 19)\" do diálogo do Quadro 2, até 30 caracteres; é obrigatório.", true);
    t << e(q, "COLUNA20", "20", "Área Privativa - Coberta Padrão",
           "Área privativa coberta, de padrão igual ao do prédio, de UMA unidade, em m².",
           "Digite no campo \"Coberta Padrão - COLUNA 20\" do diálogo do Quadro 2.", true);
    t << e(q, "COLUNA21", "21", "Área Privativa - Coberta de Padrão Diferente ou Descoberta - Real",
           "Área privativa coberta de padrão diferente, ou descoberta (terraço, varanda descoberta), área real em m².",
           "Digite no campo \"Real - COLUNA 21\" do diálogo do Quadro 2.", true);
    t << e(q, "COLUNA22", "22", "Área Privativa - Coberta de Padrão Diferente ou Descoberta - Equivalente",
           "A área da coluna 21 convertida em área equivalente de custo padrão.",
           "Digite no campo \"Equivalente - COLUNA 22\" a área já convertida pelo coeficiente de equivalência.", true);
    t << e(q, "COLUNA23", "23", "Área Privativa - Total Real (20+21)", "Área privativa real da unidade.",
           "23 = 20 + 21, calculada pelo banco de dados a cada gravação da unidade.", false);
    t << e(q, "COLUNA24", "24", "Área Privativa - Total Equivalente em área de custo padrão (20+22)",
           "Área privativa equivalente da unidade.", "24 = 20 + 22, calculada pelo banco de dados a cada gravação.",
           false);
    t << e(q, "COLUNA25", "25", "Área de Uso Comum de divisão não proporcional - Coberta Padrão",
           "Área de uso comum que cabe a esta unidade sem passar pelo coeficiente (vaga ou depósito vinculado, por "
           "exemplo), coberta de padrão igual ao do prédio, em m².",
           "Digite no campo \"Coberta Padrão - COLUNA 25\" do diálogo do Quadro 2.", true);
    t << e(q, "COLUNA26", "26", "Área de Uso Comum de divisão não proporcional - Real",
           "A mesma área de uso comum, coberta de padrão diferente ou descoberta, área real em m².",
           "Digite no campo \"Real - COLUNA 26\" do diálogo do Quadro 2.", true);
    t << e(q, "COLUNA27", "27", "Área de Uso Comum de divisão não proporcional - Equivalente",
           "A área da coluna 26 convertida em área equivalente de custo padrão.",
           "Digite no campo \"Equivalente - COLUNA 27\" a área já convertida.", true);
    t << e(q, "COLUNA28", "28", "Área de Uso Comum de divisão não proporcional - Total Real (25+26)",
           "Área de uso comum não proporcional real da unidade.",
           "28 = 25 + 26, calculada pelo banco de dados a cada gravação.", false);
    t << e(q, "COLUNA29", "29", "Área de Uso Comum de divisão não proporcional - Total Equivalente (25+27)",
           "Área de uso comum não proporcional equivalente da unidade.",
           "29 = 25 + 27, calculada pelo banco de dados a cada gravação.", false);
    // 30 is the base of coefficient 31, which in turn scales the three proportional columns built
    // in the loop below.
    t << e(q, "COLUNA30", "30", "Área Total equivalente em área de custo padrão (24+29)",
           "Área equivalente da unidade antes da parte proporcional; é a base do coeficiente de proporcionalidade.",
           "30 = 24 + 29, calculada pelo banco de dados a cada gravação.", false);
    t << e(q, "COLUNA31", "31", "Coeficiente de Proporcionalidade (30/T30)",
           "Fração com que a unidade participa da área de uso comum de divisão proporcional e do custo da construção. "
           "Seis casas decimais.",
           "Calcula: 31 = 30 / T30, sendo T30 a soma de (30 × Quantidade) de todas as unidades. \"Sem "
           "Arredondamento\": o quociente sem arredondar; \"Com Arredondamento (2 Casas)\": arredondado a 6 casas, com "
           "o resíduo distribuído para que a soma de (31 × Quantidade) seja exatamente 1,000000; \"Normal (Sem "
           "Arredondamento)\": arredondado a 6 casas, sem distribuir resíduo. Pode ser corrigido em Acerto; o próximo "
           "Calcula desfaz a correção.",
           false);
    const struct {
        int n;
        const char* tipo;
        int t1;
    } proporcionais[] = {{32, "Coberta Padrão (31XT12)", 12},
                         {33, "Real (31XT13)", 13},
                         {34, "Equivalente (31XT14)", 14}};
    for (const auto& p : proporcionais) {
        // For p = {33, "Real (31XT13)", 13}, the entry is COLUNA33 and its rule reads "33 = 31 ×
        // T13".
        const QByteArray n = QByteArray::number(p.n), tq = QByteArray::number(p.t1);
        t << e(q, ("COLUNA" + n).constData(), n.constData(),
               (QByteArray("Área de Uso Comum de divisão proporcional - ") + p.tipo).constData(),
               ("A parte da unidade na coluna " + tq
                + " do Quadro I (área de uso comum de divisão proporcional), em m².")
                   .constData(),
               ("Calcula: " + n + " = 31 × T" + tq + ", sendo T" + tq + " a soma de (coluna " + tq
                + " do Quadro I × Quantidade). Com Arredondamento (2 Casas): arredondado a 2 casas, com o resíduo "
                  "distribuído para que a soma de ("
                + n + " × Quantidade) seja T" + tq
                + " em 2 casas. Pode ser "
                  "corrigido em Acerto.")
                   .constData(),
               false);
    }
    t << e(q, "COLUNA35", "35", "Área de Uso Comum de divisão proporcional - Total Real (32+33)",
           "Área real de uso comum proporcional da unidade.", "Calcula: 35 = 32 + 33. Pode ser corrigido em Acerto.",
           false);
    t << e(q, "COLUNA36", "36", "Área de Uso Comum de divisão proporcional - Total Equivalente (32+34)",
           "Área equivalente de uso comum proporcional da unidade.",
           "Calcula: 36 = 32 + 34. Pode ser corrigido em Acerto.", false);
    t << e(q, "COLUNA37", "37", "Área da Unidade - Real (23+28+35)",
           "Área real total da unidade: privativa, mais uso comum não proporcional, mais uso comum proporcional.",
           "Calcula: 37 = 23 + 28 + 35. Pode ser corrigido em Acerto (o Acerto não refaz as somas).", false);
    t << e(q, "COLUNA38", "38", "Área da Unidade - Equivalente em área de custo padrão (30+36)",
           "Área equivalente total da unidade; é a área de custo da unidade no Quadro IV-A (coluna 40).",
           "Calcula: 38 = 30 + 36. Pode ser corrigido em Acerto.", false);
    // This uses the same QUANTIDADE campo as Quadro I. The two are told apart only by quadro,
    // which somas and formatos match together with campo.
    t << e(q, "QUANTIDADE", "", "Quantidade (número de unidades idênticas)",
           "Quantas unidades iguais esta linha representa; os totais multiplicam cada coluna por ela e os Quadros "
           "IV-A (coluna 50), IV-B, IV-B-1 e o Resumo de Áreas a recebem.",
           "Digite no campo \"Quantidade\" do diálogo do Quadro 2; um valor menor que 1 é gravado como 1.", true);
}

// Quadro IV-A: one row per unit of Quadro II; everything but 51 comes from "&Calcula".
void quadro4A(QList<DefinicaoColuna>& t)
{
    // Quadro IV-A holds UNIDADE as column 39, the derived columns 40 to 49, the unit counts 50 to
    // 52 and OBSERVACOES.
    const Quadro q = Quadro::IVA;
    const char* calcula = "Calcula: ";
    // A shortcut for the derived columns 40 to 49. It prefixes "Calcula: ", appends the note about
    // Acerto and always marks the entry not typed, so each call passes only the rule itself.
    const auto c = [&](const char* campo, const char* numero, const char* titulo, const char* conteudo,
                       const char* calculo) {
        t << e(q, campo, numero, titulo, conteudo,
               (QByteArray(calcula) + calculo + " Pode ser corrigido em Acerto; o próximo Calcula desfaz a correção.")
                   .constData(),
               false);
    };
    // Built with e directly because its text says it comes from Quadro II rather than from
    // Calcula.
    t << e(q, "UNIDADE", "39", "Designação da Unidade (QII - 19)", "A unidade, como está na coluna 19 do Quadro II.",
           "Vem do Quadro II: muda quando a unidade é alterada lá.", false);
    c("COLUNA40", "40", "Área Equivalente em área de custo padrão das unidades (QII - 38)",
      "Área equivalente da unidade.", "40 = coluna 38 do Quadro II. T40 = soma de (40 × 50).");
    c("COLUNA41", "41", "Custo (31xITEM 13 QIII)", "Custo de construção da unidade.",
      "41 = coluna 31 do Quadro II × custo global da construção (item 13 do Quadro III, gravado ao gravar o "
      "Quadro III). No modo Com Arredondamento (2 Casas): 2 casas, com o resíduo distribuído.");
    c("COLUNA42", "42", "Coeficiente de proporcionalidade para rateio do custo de construção (QII - 31)",
      "Coeficiente da unidade no rateio do custo.", "42 = coluna 31 do Quadro II.");
    c("COLUNA43", "43", "Coeficiente de proporcionalidade das unidades que suportam o custo de construção (42)",
      "O mesmo coeficiente, contado só pelas unidades que pagam a construção.",
      "43 = 42. T43 = soma de (43 × 52): as unidades subrogadas ficam fora.");
    c("COLUNA44", "44", "Coeficiente de rateio de construção total (43/T43)",
      "Rerrateio do coeficiente de proporcionalidade: incorpora o coeficiente das unidades dadas em pagamento do "
      "terreno.",
      "44 = 43 / T43. No modo Com Arredondamento (2 Casas): 6 casas, com a soma de (44 × 52) igual a 1.");
    c("COLUNA45", "45", "Área equivalente em área de custo padrão total (44xT40)",
      "Rerrateio das áreas equivalentes: área própria mais a quota da área subrogada.", "45 = 44 × T40.");
    c("COLUNA46", "46", "Custo de Construção Total (44xITEM 13 QIII)", "Re-rateio do custo de construção.",
      "46 = 44 × custo global da construção (item 13 do Quadro III).");
    c("COLUNA47", "47", "Custo da subrogação suportado por cada unidade (46 - 41)",
      "Quanto a unidade paga a mais pelas unidades dadas em pagamento do terreno.", "47 = 46 - 41.");
    c("COLUNA48", "48", "Área real das unidades subrogadas (QII - 37)",
      "Área real da unidade (coluna 37 do Quadro II).",
      "48 = coluna 37 do Quadro II. T48 = soma de (48 × 51): só as unidades subrogadas contam.");
    c("COLUNA49", "49", "Quota da área real dada em pagamento do terreno (44xT48)",
      "A parte da unidade na área real dada em pagamento do terreno.", "49 = 44 × T48.");
    // 50 to 52 also bypass c, since their texts do not follow the Calcula and Acerto pattern. 51
    // is the only typed column of this table.
    t << e(q, "COLUNA50", "50", "Quantidade Total (total de unidades subrogadas ou não)",
           "Número de unidades idênticas da linha.",
           "Vem da Quantidade da unidade no Quadro II (ao incluir ou alterar a unidade e a cada Calcula).", false);
    t << e(q, "COLUNA51", "51", "Quantidade Subrogadas",
           "Quantas das unidades da linha são dadas ao dono do terreno em pagamento (unidades subrogadas).",
           "Digite no campo \"COLUNA 51\" do botão Altera, até 3 algarismos; não pode passar da coluna 50. Depois "
           "use Calcula. Nomeie as unidades subrogadas no botão Subrogadas.",
           true);
    // 52 is the weight that somas gives to 43 to 47 and 49. Example: a row with 50 = 4 and 51 = 1
    // has 52 = 3. It adds its 41 four times to the total, its 46 three times and its 48 once.
    t << e(q, "COLUNA52", "52", "Diferença (unidades que suportam o custo da edificação) (50 - 51)",
           "Quantas unidades da linha pagam a construção; pesa as colunas 43 a 47 e 49 nos totais.",
           "52 = 50 - 51, recalculada ao mudar a quantidade no Quadro II e a cada Calcula.", false);
    t << e(q, "OBSERVACOES", "", "Observações", "Observação da linha, só exibida aqui.",
           "Não se digita nesta aba; as unidades subrogadas são nomeadas em Subrogadas e saem nas observações do "
           "relatório.",
           false);
}

// Quadros IV-B and IV-B-1: filled from Quadro II by "&Refaz", derived by "&Calcula".
void quadro4B(QList<DefinicaoColuna>& t, Quadro q)
{
    // One builder serves both tables. IV-B-1 has the terrain columns G, H and I, so its
    // coefficient moves to J; in IV-B the coefficient is G.
    const bool b1 = q == Quadro::IVB1;
    const char* coef = b1 ? "J" : "G";
    // Used only in the OBSERVACOES text, to name the maintenance dialog of each table.
    const QByteArray quadro = b1 ? "Quadro 4B1" : "Quadro 4B";
    t << e(q, "UNIDADE", "A", "Designação da Unidade", "A unidade, como está na coluna 19 do Quadro II.",
           "Vem do Quadro II.", false);
    // B, C and E are marked typed because, per their help text, Altera can overwrite them even
    // though Refaz fills them from Quadro II.
    t << e(q, "COLUNAB", "B", b1 ? "Área Privativa Principal" : "Área Privada Principal",
           "Área privativa principal da unidade, em m².",
           "Refaz: B = coluna 20 do Quadro II. Pode ser corrigida em Altera (\"Área Privativa - COLUNA B\"); o "
           "próximo Refaz desfaz a correção. Com Arredondamento (2 Casas): 2 casas, com o resíduo distribuído para "
           "que a soma de (B × Quantidade) seja o seu total em 2 casas.",
           true);
    t << e(q, "COLUNAC", "C", "Outras Áreas Privativas (acessórias)",
           "Áreas privativas acessórias da unidade (de padrão diferente ou descobertas), em m².",
           "Refaz: C = coluna 21 do Quadro II. Pode ser corrigida em Altera (\"Outras Áreas - COLUNA C\"). Com "
           "Arredondamento (2 Casas): 2 casas, com o resíduo distribuído como em B.",
           true);
    t << e(q, "COLUNAD", "D", "Área Privativa Total (23)=(B+C)", "Área privativa real total da unidade.",
           "Refaz: D = coluna 23 do Quadro II. Calcula: D = B + C. Com Arredondamento (2 Casas): D = B + C, de B e "
           "C arredondados.",
           false);
    t << e(q, "COLUNAE", "E", "Área de Uso Comum (28+35)", "Área real de uso comum da unidade.",
           "Refaz: E = coluna 28 + coluna 35 do Quadro II. Pode ser corrigida em Altera (\"Área de Uso Comum - "
           "COLUNA E\"). Com Arredondamento (2 Casas): 2 casas, com o resíduo distribuído como em B.",
           true);
    t << e(q, "COLUNAF", "F", b1 ? "Área Real Total (37)=(D+E)" : "Área Real - Total (27)=(D+E)",
           "Área real total da unidade (igual à coluna 37 do Quadro II).",
           "Refaz: F = coluna 37 do Quadro II. Calcula: F = D + E. Com Arredondamento (2 Casas): F = D + E, de "
           "valores arredondados.",
           false);
    // Only IV-B-1 gets G, H and I. They are appended between F and the coefficient, so the entries
    // keep the column order.
    if (b1) {
        t << e(
            q, "COLUNAG", "G", "Área de Terreno de Uso Exclusivo (inclui área do terreno na projeção da edificação)",
            "Área do terreno de uso exclusivo da unidade, em m².",
            "Digite em Altera (\"Área de Uso Exclusivo - COLUNA G\") e depois use Calcula; o Refaz a zera. A soma de "
            "(G × Quantidade) não pode passar da área do terreno da obra. Com Arredondamento (2 Casas): o Calcula a "
            "grava com 2 casas, com o resíduo distribuído como em B.",
            true);
        t << e(q, "COLUNAH", "H", "Área de Terreno de Uso Comum", "A parte da unidade no terreno de uso comum, em m².",
               "Refaz: H = J × área do terreno da obra. Calcula: H = J × (área do terreno - soma de (G × Quantidade)). "
               "Com Arredondamento (2 Casas): 2 casas, do J arredondado, com o resíduo distribuído para que a soma "
               "de (H × Quantidade) seja a área do terreno menos a de G.",
               false);
        t << e(q, "COLUNAI", "I", "Área de Terreno Total", "Área total de terreno da unidade, em m².",
               "I = G + H (Refaz e Calcula); a soma de (I × Quantidade) é a área do terreno.", false);
    }
    // The campo is built from the letter: "COLUNA" + "J" gives COLUNAJ in IV-B-1, and COLUNAG in
    // IV-B.
    t << e(q, ("COLUNA" + QByteArray(coef)).constData(), coef,
           b1 ? "Coeficiente de Proporcionalidade (31)" : "Coeficiente de Proporcionalidade",
           "Coeficiente de proporcionalidade da unidade, com seis casas.",
           (QByteArray("Refaz: ") + coef + " = coluna 31 do Quadro II. Calcula: " + coef + " = " + coef + " / soma de ("
            + coef + " × Quantidade), para que os coeficientes somem 1; se todos forem zero, " + coef
            + " = F / soma de (F × Quantidade). Pode ser corrigido em Altera. Com Arredondamento (2 Casas): 6 casas, "
              "com o resíduo distribuído para que a soma de ("
            + coef + " × Quantidade) seja 1,000000.")
               .constData(),
           false);
    t << e(q, "QUANTIDADE", "", "Quantidade (número de unidades idênticas)",
           "Quantas unidades iguais a linha representa; pesa todas as colunas nos totais.",
           "Vem da Quantidade da unidade no Quadro II.", false);
    // Its help text says Refaz keeps it, unlike B, C and E (refilled) and G (zeroed).
    t << e(q, "OBSERVACOES", "", "Observações", "Observação impressa na linha da unidade.",
           ("Digite em Altera (grupo \" Observações \", até 20 caracteres) no diálogo Manutenção " + quadro
            + "; o Refaz a conserva.")
               .constData(),
           true);
}

// Area summary: filled from Quadro II by "&Refaz", computed by "&Calcula".
void resumoAreas(QList<DefinicaoColuna>& t)
{
    // The area summary's columns carry no number, so every label in it is the title.
    const Quadro q = Quadro::ResumoAreas;
    t << e(q, "UNIDADE", "", "Unidade", "A unidade, como está na coluna 19 do Quadro II.", "Vem do Quadro II.", false);
    t << e(q, "AREA_PRIVATIVA", "", "Área Privativa", "Área privativa real da unidade, em m².",
           "Refaz: coluna 23 do Quadro II. Pode ser corrigida à mão. Com Arredondamento (2 Casas): 2 casas (no "
           "Refaz, as colunas 20 e 21 arredondadas e somadas, como D do Quadro IV-B).",
           true);
    t << e(q, "AREA_COMUM", "", "Área Comum", "Área real de uso comum da unidade, em m².",
           "Refaz: coluna 28 + coluna 35 do Quadro II. Pode ser corrigida à mão. Com Arredondamento (2 Casas): 2 "
           "casas, com o resíduo distribuído para que a soma de (Área Comum × Quantidade) seja o seu total em 2 casas.",
           true);
    t << e(q, "AREA_TOTAL", "", "Área Total", "Área real total da unidade, em m².",
           "Refaz: coluna 37 do Quadro II. Calcula: Área Privativa + Área Comum.", false);
    t << e(q, "FRACAO_SOLO", "", "Fração Solo", "Fração ideal do terreno da unidade, com seis casas.",
           "Refaz: coluna 31 do Quadro II. Calcula: fração / soma de (fração × Quantidade), para que as frações "
           "somem 1; se todas forem zero, Área Total / soma de (Área Total × Quantidade). Com Arredondamento (2 "
           "Casas): 6 casas, com o resíduo distribuído para que a soma de (Fração Solo × Quantidade) seja 1,000000.",
           false);
    t << e(q, "VALOR_FRACAO", "", "Valor Fração", "Valor da fração ideal do terreno.",
           "Fração Solo × valor do terreno da obra (cadastro de obras), no Refaz e no Calcula. Com Arredondamento (2 "
           "Casas): 2 casas, da fração arredondada, com o resíduo distribuído para que a soma de (Valor Fração × "
           "Quantidade) seja o valor do terreno.",
           false);
    t << e(q, "PERCENTUAL_SOLO", "", "Percentual Solo",
           "Parte do terreno da unidade, em m² (o relatório a intitula P. SOLO(m2)).",
           "Fração Solo × área do lote/terreno da obra (cadastro de obras), no Refaz e no Calcula. Com Arredondamento "
           "(2 Casas): 6 casas, da fração arredondada, com o resíduo distribuído para que a soma de (Percentual Solo × "
           "Quantidade) seja a área do lote.",
           false);
    t << e(q, "QUANTIDADE", "", "Quantidade", "Quantas unidades iguais a linha representa.",
           "Vem da Quantidade da unidade no Quadro II.", false);
}

// The columns COLUNA<n> for the numbers given, and COLUNA<letter> for each letter.
QStringList colunas(std::initializer_list<int> numeros)
{
    // colunas({40, 41}) gives COLUNA40 and COLUNA41. The numbered lists in somas and formatos are
    // built this way.
    QStringList l;
    for (int n : numeros)
        l << QStringLiteral("COLUNA%1").arg(n);
    return l;
}

// Adds one entry per character until the terminating NUL, so letras("BCDEF") gives COLUNAB to
// COLUNAF.
QStringList letras(const char* quais)
{
    QStringList l;
    for (const char* c = quais; *c; ++c)
        l << QStringLiteral("COLUNA") + QLatin1Char(*c);
    return l;
}

// What each table adds up. Areas and money to the cent; coefficients to six places; the
// quantities of Quadros I, II and the area summary exactly as typed, the unit counts of
// IV-A, IV-B and IV-B-1 as whole numbers.
void somas(QList<DefinicaoColuna>& t)
{
    // In each call below, casas is the number of decimal places of the total.
    const QString quantidade = QStringLiteral("QUANTIDADE");
    // Marks every entry of table q whose campo is in campos with the weight column and the decimal
    // places of its total. A campo missing from the table is passed over silently. A later call
    // for the same entry replaces the earlier mark.
    const auto soma = [&t](Quadro q, const QString& peso, int casas, const QStringList& campos) {
        for (DefinicaoColuna& d : t)
            if (d.quadro == q && campos.contains(d.campo))
                d.soma = DefinicaoColuna::Soma{peso, casas};
    };
    // Column 1, the floor's name, is not summed.
    soma(Quadro::I, quantidade, 2, colunas({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    // QUANTIDADE itself gets an empty weight and four places.
    soma(Quadro::I, QString(), 4, {quantidade});

    // 31 is left out of this list and given six places in the next call. UNIDADE is not summed.
    soma(Quadro::II, quantidade, 2, colunas({20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38}));
    soma(Quadro::II, quantidade, 6, colunas({31}));
    soma(Quadro::II, QString(), 4, {quantidade});

    // IV-A: 40 to 42 count every unit, 48 the sub-rogated ones, the rest the units that bear the cost.
    const QString c50 = QStringLiteral("COLUNA50"), c51 = QStringLiteral("COLUNA51"), c52 = QStringLiteral("COLUNA52");
    // IV-A uses three different weight columns, so a row's counts in 50, 51 and 52 decide how
    // often each of its figures enters the totals. Column 39 is not summed.
    soma(Quadro::IVA, c50, 2, colunas({40, 41}));
    soma(Quadro::IVA, c50, 6, colunas({42}));
    soma(Quadro::IVA, c52, 6, colunas({43, 44}));
    soma(Quadro::IVA, c52, 2, colunas({45, 46, 47, 49}));
    soma(Quadro::IVA, c51, 2, colunas({48}));
    // The count columns themselves get an empty weight and no decimals.
    soma(Quadro::IVA, QString(), 0, {c50, c51, c52});

    soma(Quadro::IVB, quantidade, 2, letras("BCDEF"));
    soma(Quadro::IVB, quantidade, 6, letras("G"));
    soma(Quadro::IVB, QString(), 0, {quantidade});
    soma(Quadro::IVB1, quantidade, 2, letras("BCDEFGHI"));
    soma(Quadro::IVB1, quantidade, 6, letras("J"));
    soma(Quadro::IVB1, QString(), 0, {quantidade});

    // VALOR_FRACAO, a money value, is summed to two places along with the areas.
    soma(Quadro::ResumoAreas, quantidade, 2,
         {QStringLiteral("AREA_PRIVATIVA"), QStringLiteral("AREA_COMUM"), QStringLiteral("AREA_TOTAL"),
          QStringLiteral("VALOR_FRACAO")});
    // PERCENTUAL_SOLO holds m², but it is kept to six places like the fraction it is derived from.
    soma(Quadro::ResumoAreas, quantidade, 6, {QStringLiteral("FRACAO_SOLO"), QStringLiteral("PERCENTUAL_SOLO")});
    soma(Quadro::ResumoAreas, QString(), 4, {quantidade});
}

// How each figure shows: on the grid (cell, footer) and on paper.
void formatos(QList<DefinicaoColuna>& t)
{
    // Sets three format strings on each matching entry: the grid cell, the footer total and the
    // printed report. Entries are matched by quadro and campo, as in somas.
    const auto f = [&t](Quadro q, const QStringList& campos, const QString& tela, const QString& rodape,
                        const QString& impressao) {
        for (DefinicaoColuna& d : t)
            if (d.quadro == q && campos.contains(d.campo)) {
                d.formato = tela;
                d.formatoRodape = rodape;
                d.formatoImpressao = impressao;
            }
    };
    // Each pair differs only in the leading comma: area against semMilhar, and coef against
    // coefSemMilhar. The digits after the point fix the decimals that casasImpressas reports;
    // inteiro has none.
    const QString area = QStringLiteral(",0.00"), semMilhar = QStringLiteral("0.00"),
                  coef = QStringLiteral(",0.000000"), coefSemMilhar = QStringLiteral("0.000000"),
                  inteiro = QStringLiteral("0");
    const QStringList quantidade{QStringLiteral("QUANTIDADE")};

    f(Quadro::I, colunas({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}), area, area, area);
    f(Quadro::I, quantidade, QString(), inteiro, area);

    // In Quadro II the cells use the form without the comma, while the footer and print use the
    // form with it.
    f(Quadro::II, colunas({20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38}), semMilhar, area,
      area);
    f(Quadro::II, colunas({31}), coefSemMilhar, coefSemMilhar, coef);
    f(Quadro::II, quantidade, inteiro, inteiro, area);

    f(Quadro::IVA, colunas({40, 41, 46}), area, area, area);
    f(Quadro::IVA, colunas({42, 43, 44}), coef, coefSemMilhar, coef);
    f(Quadro::IVA, colunas({45, 47, 48, 49}), area, semMilhar, area);
    f(Quadro::IVA, colunas({50, 51, 52}), inteiro, inteiro, inteiro);

    f(Quadro::IVB, letras("BCDEF"), area, area, area);
    f(Quadro::IVB, letras("G"), coef, coefSemMilhar, coef);
    f(Quadro::IVB, quantidade, inteiro, inteiro, inteiro);
    // IV-B-1 differs from IV-B here: its cells use semMilhar, while IV-B's use area.
    f(Quadro::IVB1, letras("BCDEFGHI"), semMilhar, area, area);
    f(Quadro::IVB1, letras("J"), coefSemMilhar, coefSemMilhar, coef);
    // This uses Fmt::OwnText instead of a pattern, and casasImpressas gives no decimal count for
    // it.
    f(Quadro::IVB1, quantidade, inteiro, inteiro, Fmt::OwnText);

    f(Quadro::ResumoAreas,
      {QStringLiteral("AREA_PRIVATIVA"), QStringLiteral("AREA_COMUM"), QStringLiteral("AREA_TOTAL"),
       QStringLiteral("VALOR_FRACAO")},
      area, area, area);
    f(Quadro::ResumoAreas, {QStringLiteral("FRACAO_SOLO")}, coef, coefSemMilhar, coef);
    // PERCENTUAL_SOLO shows coef everywhere, including the footer, where FRACAO_SOLO uses
    // coefSemMilhar.
    f(Quadro::ResumoAreas, {QStringLiteral("PERCENTUAL_SOLO")}, coef, coef, coef);
    // The cells whole, the total with two decimals.
    f(Quadro::ResumoAreas, quantidade, inteiro, semMilhar, inteiro);
}

} // namespace

// Reads the decimal places of the printed figure from the pattern: the characters after the first
// '.'. ",0.00" has five characters with the point at index 2, giving 5 - 2 - 1 = 2. ",0.000000"
// gives 6, and "0" has no point and gives 0.
std::optional<int> DefinicaoColuna::casasImpressas() const
{
    // Returns no count when no print format is set or when the column prints through Fmt::OwnText.
    if (formatoImpressao.isEmpty() || formatoImpressao == Fmt::OwnText)
        return std::nullopt;
    const qsizetype ponto = formatoImpressao.indexOf(u'.');
    return ponto < 0 ? 0 : int(formatoImpressao.size() - ponto - 1);
}

// Gives "Coluna 31" for a numbered column and the title for an unnumbered one, such as QUANTIDADE.
QString DefinicaoColuna::rotulo() const
{
    return numero.isEmpty() ? titulo : QStringLiteral("Coluna ") + numero;
}

// Builds the tooltip of a column with heading, meaning and how the figure is obtained, each as its
// own paragraph.
QString DefinicaoColuna::dica() const
{
    // Rich text: the tooltip wraps the long definitions instead of running across the screen.
    const QString cabeca = numero.isEmpty() ? titulo : rotulo() + QStringLiteral(": ") + titulo;
    // The texts are escaped so that quotes, ampersands and angle brackets in them show literally
    // instead of being read as markup.
    return QStringLiteral("<p><b>%1</b></p><p>%2</p><p>%3</p>")
        .arg(cabeca.toHtmlEscaped(), conteudo.toHtmlEscaped(), calculo.toHtmlEscaped());
}

namespace Registro {

// The list is built once, on the first call, by a function-local static. C++ initializes such a
// static only once, even with concurrent callers, and every later call returns the same list.
const QList<DefinicaoColuna>& colunas()
{
    // somas and formatos must run after every table has been appended, because they only mark
    // entries already present. Run earlier, they would leave the later tables without totals or
    // formats.
    static const QList<DefinicaoColuna> t = [] {
        QList<DefinicaoColuna> l;
        // Tables are appended in the order I, II, IV-A, IV-B, IV-B-1, area summary. Within each
        // table, entries keep the order their builder gives them.
        quadro1(l);
        quadro2(l);
        quadro4A(l);
        quadro4B(l, Quadro::IVB);
        quadro4B(l, Quadro::IVB1);
        resumoAreas(l);
        somas(l);
        formatos(l);
        return l;
    }();
    return t;
}

} // namespace Registro
