/*
 * Checks a construction record's sheets (Quadros I, II, III, V, IV-A, IV-B, IV-B-1 and the area
 * summary) before printing, producing one Item per check with its figures, a pass or warning state
 * and the action to take. confere builds a Conferente, whose executa reads everything inside one
 * snapshot transaction that is always rolled back. It walks the sheets in a fixed order, adding
 * items through coeficientes, igualAoTotal, recalculo and papel. Recalculations found to change
 * nothing are queued in m_selos, and gravaSelos writes them afterwards in a transaction of their
 * own. aprovada and linhas then summarize the items.
 */
#include "conferencia.h"

#include "fb.h"
#include "formats.h"
#include "quadro.h"
#include "quadro3calculo.h"
#include "recalculo.h"
#include "registro.h"
#include "selo.h"
#include "totaisdafolha.h"

#include <QScopeGuard>
#include <cmath>

namespace Conferencia {

namespace {

// Printed amounts are rounded half away from zero to the cent; the registry adds what is printed.
double centavos(double v)
{
    // Rounds half away from zero, e.g. 12.346 becomes 1234.6, then 1235, then 12.35.
    return std::round(v * 100.0) / 100.0;
}
bool mesmoCentavo(double a, double b)
{
    // Distinct cents differ by at least 0.01, so the 0.001 margin only absorbs floating error from
    // the division: 10.004 and 9.996 both become 10.00 and match.
    return std::abs(centavos(a) - centavos(b)) < 0.001;
}
// Coefficients are printed with six places.
bool somaUm(double s)
{
    // The margin is half the sixth place: 0.9999996 is 4e-7 away and passes, while 0.999999 is
    // 1e-6 away and fails.
    return std::abs(s - 1.0) < 0.0000005;
}

// n2 and n6 format amounts and coefficients for the text shown in an item.
QString n2(double v)
{
    return Fmt::formatDouble(v, 2, true);
}
QString n6(double v)
{
    return Fmt::formatDouble(v, 6, true);
}

double numero(const QVariant& v)
{
    return v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
}

// A figure as a whole number of its last printed place.
qint64 naCasa(const QVariant& v, int casas)
{
    // Comparing integers avoids float equality: 3.14159 at two places becomes 314.159, which
    // rounds to 314.
    return std::llround(numero(v) * std::pow(10.0, casas));
}

// Holds the shared snapshot transaction, the record's mode and the items found. executa must run
// before gravaSelos, because only executa fills m_selos.
class Conferente {
public:
    // m_selo is built from m_tr and m_id, which are declared before it, so the members must keep
    // this declaration order. The transaction is only started in executa.
    Conferente(fb::Database& db, qint64 id) : m_db(db), m_tr(db, fb::Transaction::Snapshot), m_id(id), m_selo(m_tr, id)
    {}

    QList<Item> executa();
    // Stores the seals of the calculations found current, in a transaction of its own.
    void gravaSelos();

private:
    QVector<QVariant> linha(const QString& sql)
    {
        // Binds :ID to m_id and returns the first row, or an empty vector when there is none.
        return fb::execute(m_tr, sql, {{QStringLiteral("ID"), m_id}}).rows.value(0);
    }
    // A table's totals as the sheet prints them in the work's mode.
    TotaisDaFolha totais(Quadro q)
    {
        fb::Query consulta(m_tr);
        // Reads m_daObra, so executa sets it before its first call here.
        return TotaisDaFolha::le(consulta, q, m_id, m_daObra);
    }
    void coeficientes(const QString& chave, Quadro q, const TotaisDaFolha& t, const QString& coluna,
                      const QString& acao, const QString& descricao = QStringLiteral("Os coeficientes somam 1,000000"));
    void igualAoTotal(const QString& chave, Quadro q, const TotaisDaFolha& t, const QString& coluna,
                      const QString& descricao, const QString& outro, double valor, const QString& acao);
    void recalculo(const QString& chave, Quadro q, const QStringList& procedimentos, const QString& botoes,
                   const QStringList& ignoradas = {});
    void papel(Quadro q, const TotaisDaFolha& t);

    void add(Item i) { m_itens << std::move(i); }
    // An empty or unknown code yields no mode and so counts as not mode 2.
    bool modo2() const { return Modos::deCodigo(m_modo) == ModoCalculo::DuasCasas; }

    fb::Database& m_db;
    // One state judged throughout, and sealed as it was judged.
    fb::Transaction m_tr;
    qint64 m_id;
    Selo m_selo;
    QList<QPair<QString, QByteArray>> m_selos; // found current by running the calculation
    // Trimmed TIPO_CALCULO code. When empty, Quadro II is treated as never calculated.
    QString m_modo;
    bool m_daObra = false;
    // Kept in the order the checks run, which is the order linhas prints them.
    QList<Item> m_itens;
};

void Conferente::coeficientes(const QString& chave, Quadro q, const TotaisDaFolha& t, const QString& coluna,
                              const QString& acao, const QString& descricao)
{
    const QString quadro = Registro::info(q).nome;
    // Starts as passed with no figures, and the checks below may overturn it.
    Item i{chave, quadro, descricao, {}, true, acao};
    // The sum of an empty sheet is never read. The item fails with its own text and action.
    if (t.linhas().linhas() == 0) {
        // Printed so, the sheet would be a blank page numbered into the set.
        i.ok = false;
        i.figuras = QStringLiteral("sem linhas: a folha sairia em branco");
        i.acao = QStringLiteral("Cadastre as unidades no Quadro II e calcule os quadros.");
        add(i);
        return;
    }
    const double soma = numero(t.valor(coluna));
    // For example, a sum of 0.999999 fails here, even though it prints as 0,999999 rather than
    // 1,000000.
    i.ok = somaUm(soma);
    i.figuras = QStringLiteral("soma %1").arg(n6(soma));
    add(i);
}

// A sheet's printed total against a figure of another sheet or of the work (outro names it).
// Mode "2" makes them meet to the cent. In the other modes each row carries its own rounding,
// so a total may miss by up to half a cent a unit: that is warned of, anything more fails.
void Conferente::igualAoTotal(const QString& chave, Quadro q, const TotaisDaFolha& t, const QString& coluna,
                              const QString& descricao, const QString& outro, double valor, const QString& acao)
{
    // Adds no item at all, because an empty sheet is already failed by coeficientes for the same
    // table.
    if (t.linhas().linhas() == 0)
        return;
    const QString nome = Registro::info(q).nome;
    const double total = numero(t.valor(coluna));
    Item i{chave,
           nome,
           descricao,
           QStringLiteral("%1 %2; %3 %4").arg(nome, n2(total), outro, n2(valor)),
           mesmoCentavo(total, valor),
           acao};
    const DefinicaoColuna* d = Registro::coluna(q, coluna);
    // Tolerance is considered only on a mismatch outside mode 2, and only when the column's sum
    // definition names a weight column giving the units per row.
    if (!i.ok && !modo2() && d && d->soma && !d->soma->peso.isEmpty()) {
        const double unidades = numero(t.linhas().valor(d->soma->peso));
        // The allowance is half a cent per unit. With 40 units it is 0.201, so totals of 1000.15
        // against 1000.00 become a warning, while 1000.25 still fails.
        if (std::abs(centavos(total) - centavos(valor)) <= 0.005 * unidades + 0.001) {
            i.ok = true;
            i.aviso = true;
            i.acao = QStringLiteral("Diferença do arredondamento de cada linha. No modo \"2\" (Com Arredondamento) "
                                    "o cálculo faz este total igual ao outro.");
        }
    }
    add(i);
}

// The table's calculation run on the stored data and undone: any row it would change is a
// result older than its data (or adjusted by hand afterwards). With Refaz first, a table that
// copies Quadro II is also compared with it, unit by unit.
void Conferente::recalculo(const QString& chave, Quadro q, const QStringList& procedimentos, const QString& botoes,
                           const QStringList& ignoradas)
{
    const InfoQuadro& info = Registro::info(q);
    // The comparison with Quadro II applies only when the table has a Refaz procedure and that
    // procedure is among those being run.
    const bool refaz = !info.refaz.isEmpty() && procedimentos.contains(info.refaz);
    Item i{chave,
           info.nome,
           refaz ? QStringLiteral("Igual ao Quadro II, unidade por unidade, e recalculado")
                 : QStringLiteral("Recalculado depois da última alteração"),
           {},
           true,
           QStringLiteral("Use %1 no %2 e confira os valores antes de imprimir.").arg(botoes, info.nome)};
    // Sealed when a recalculation was last known to change nothing, and nothing it reads or
    // writes has been written since: it would change nothing now.
    const QByteArray selo = m_selo.atual(procedimentos);
    // A valid seal skips running the calculation and only counts the table's rows.
    if (m_selo.gravado(selo, procedimentos, ignoradas)) {
        const qint64 linhas = m_selo.contagem(info.tabela);
        i.figuras = linhas == 0 ? QStringLiteral("sem linhas; nada a conferir")
                                : QStringLiteral("%1 linha(s), todas como o cálculo as daria (selo do último cálculo)")
                                      .arg(linhas);
        add(i);
        return;
    }
    bool semGatilhos = false;
    // semGatilhos is set by the callback handed to compara. It can be true only when a current
    // seal value exists and m_selo reports no triggers for these procedures.
    const Recalculo::Diferenca d = Recalculo::compara(m_tr, info.tabela, m_id, procedimentos, ignoradas, [&] {
        semGatilhos = !selo.isEmpty() && m_selo.semGatilhos(procedimentos);
    });
    // Only an unchanged result under that condition is queued. The key combines procedures and
    // ignored columns, so refaz-q4b1 and recalculo-q4b1 are sealed separately.
    if (d.igual() && semGatilhos)
        m_selos.append({Selo::calculo(procedimentos, ignoradas), selo});
    // An error is reported even when there are no rows. An empty table with no error passes.
    if (d.linhas == 0 && !d.erro) {
        i.figuras = QStringLiteral("sem linhas; nada a conferir");
    } else if (d.erro) {
        i.ok = false;
        i.figuras = QStringLiteral("o cálculo não pôde ser refeito: %1").arg(*d.erro);
        i.acao = QStringLiteral("Corrija os dados e use %1 no %2.").arg(botoes, info.nome);
    } else {
        // Passes only when no unit differs. Otherwise the text gives the count and a sample of
        // units from Recalculo::algumas.
        i.ok = d.unidades.isEmpty();
        i.figuras = i.ok ? QStringLiteral("%1 linha(s), todas como o cálculo as daria").arg(d.linhas)
                         : QStringLiteral("%1 de %2 linha(s) diferem %3: %4")
                               .arg(d.unidades.size())
                               .arg(d.linhas)
                               .arg(refaz ? QStringLiteral("do Quadro II ou do cálculo") : QStringLiteral("do cálculo"),
                                    Recalculo::algumas(d.unidades));
    }
    add(i);
}

// "O papel fecha": every weighted column's rows, as printed, add up to the total printed under
// them. Mode "2" rounds the rows so that they do; the other modes leave the difference, which
// the registry would find, and are warned.
void Conferente::papel(Quadro q, const TotaisDaFolha& t)
{
    // Empty sheets were already failed by the row-count checks, so no column comparison is made.
    if (t.linhas().linhas() == 0)
        return;
    const InfoQuadro& info = Registro::info(q);
    fb::Query consulta(m_tr);
    // Sums of the rows as printed, compared against the sheet's printed totals from t.
    const Totais impressas = Totais::leImpressas(consulta, q, m_id);
    QStringList diferencas;
    int colunas = 0;
    for (const DefinicaoColuna* d : Registro::somadas(q)) {
        const QVariant linhas = impressas.valor(d->campo);
        // Columns without a printed row sum are skipped and not counted.
        if (linhas.isNull())
            continue;
        ++colunas;
        const int casas = d->soma->casas;
        // Both sides are compared as whole units of the column's printed place. With two places,
        // rows of 1234.56 against a total of 1234.57 give 123456 against 123457, shown as a
        // difference of -0,01.
        const qint64 a = naCasa(linhas, casas), b = naCasa(t.valor(d->campo), casas);
        if (a != b) {
            const double escala = std::pow(10.0, casas);
            diferencas << QStringLiteral("%1: linhas %2, total %3 (diferença %4)")
                              .arg(d->rotulo(), Fmt::formatDouble(double(a) / escala, casas, true),
                                   Fmt::formatDouble(double(b) / escala, casas, true),
                                   Fmt::formatDouble(double(a - b) / escala, casas, true));
        }
    }
    const bool modo2 = this->modo2();
    Item i{QStringLiteral("papel-%1").arg(info.relatorio.toLower()),
           info.nome,
           QStringLiteral("As linhas impressas somam os totais impressos"),
           diferencas.isEmpty() ? QStringLiteral("%1 coluna(s) somada(s); todas fecham").arg(colunas)
                                : diferencas.join(QStringLiteral("; ")),
           diferencas.isEmpty() || !modo2,
           q == Quadro::I ? QStringLiteral("Confira os valores digitados no Quadro I: a folha os imprime com duas "
                                           "casas.")
           : modo2 ? QStringLiteral("Use \"Calcula\" no %1: no modo \"2\" as linhas fecham com o total.").arg(info.nome)
                   : QStringLiteral("A folha não fecha: o cartório soma as linhas impressas. No modo \"2\" "
                                    "(Com Arredondamento) o cálculo faz cada coluna fechar com o seu total."),
           !diferencas.isEmpty() && !modo2};
    add(i);
}

QList<Item> Conferente::executa()
{
    // Every read below runs in m_tr. The guard rolls it back on each exit, including the throw
    // below, so nothing done inside it is kept.
    m_tr.start();
    const auto fim = qScopeGuard([this] { m_tr.rollback(); });

    // Indexes 0 to 3 of this row (mode, land area, land value, unit count) are used throughout
    // executa.
    const QVector<QVariant> obra = linha(QStringLiteral(
        "select TIPO_CALCULO, cast(AREA_TERRENO as double precision), cast(VALOR_TERRENO as double precision), "
        "QUANTIDADE_UNIDADES from OBRAS where ID = :ID"));
    // The exception leaves confere before gravaSelos runs, so no seals are written.
    if (obra.isEmpty())
        throw fb::Error(QStringLiteral("Obra não encontrada (ID %1).").arg(m_id));
    m_modo = obra[0].toString().trimmed();
    // Must be set before the first call to totais, which passes it on.
    m_daObra = Modos::totaisDaObra(m_modo);
    const double areaTerreno = numero(obra[1]), valorTerreno = numero(obra[2]);
    const auto calcula = [](const QString& quadro) { return QStringLiteral("\"Calcula\" no %1").arg(quadro); };
    const QString refazECalcula = QStringLiteral("\"Refaz\" e depois \"Calcula\"");

    // Quadro I: its floors, and its totals as Quadro III computes the cost on them.
    fb::Query consultaQ1(m_tr);
    const CalculoQ3::TotaisQ1 q1 = CalculoQ3::leTotaisQ1(consultaQ1, m_id);
    const TotaisDaFolha t1 = totais(Quadro::I);
    // Fails when there are no floors.
    add({QStringLiteral("pavimentos"), Registro::info(Quadro::I).nome, QStringLiteral("Pavimentos cadastrados"),
         t1.linhas().linhas() == 0 ? QStringLiteral("nenhum pavimento: a folha sairia em branco")
                                   : QStringLiteral("%1 linha(s)").arg(t1.linhas().linhas()),
         t1.linhas().linhas() > 0, QStringLiteral("Cadastre os pavimentos no Quadro I.")});
    papel(Quadro::I, t1);

    // Quadro II: its coefficients, its units against page 1, its totals against Quadro I.
    const QString qII = Registro::info(Quadro::II).nome;
    const TotaisDaFolha q2 = totais(Quadro::II);
    coeficientes(QStringLiteral("coeficientes-q2"), Quadro::II, q2, QStringLiteral("COLUNA31"),
                 QStringLiteral("Use \"Calcula\" no Quadro II (o modo \"2\" fecha a soma)."));
    {
        // Quadro II's quantity total is rounded to a whole number. The page 1 count comes from
        // QUANTIDADE_UNIDADES, and a null there reads as 0.
        const qint64 unidades = qRound64(numero(q2.valor(QStringLiteral("QUANTIDADE")))),
                     naPagina1 = obra[3].toLongLong();
        add({QStringLiteral("unidades"), qII, QStringLiteral("As unidades somam o número de unidades da página 1"),
             QStringLiteral("Quadro II %1; página 1 %2").arg(unidades).arg(naPagina1), unidades == naPagina1,
             QStringLiteral("Corrija a quantidade de unidades no cadastro da obra ou as quantidades do Quadro II.")});
    }
    for (const auto& [n2q, n1q] : {std::pair{32, 12}, {33, 13}, {34, 14}, {37, 17}, {38, 18}})
        igualAoTotal(QStringLiteral("q2-q1-%1").arg(n2q), Quadro::II, q2, QStringLiteral("COLUNA%1").arg(n2q),
                     QStringLiteral("Total da coluna %1 igual ao da coluna %2 do Quadro I").arg(n2q).arg(n1q),
                     QStringLiteral("Quadro I"), q1(n1q).toDouble(),
                     QStringLiteral(
                         "Use \"Calcula\" no Quadro II; se continuar diferente, confira as áreas dos Quadros I e II."));
    // An empty mode fails without running anything. Otherwise the mode's procedure is rerun,
    // falling back to Seis when the code is unknown. A Quadro II without rows gets no
    // recalculation item.
    if (m_modo.isEmpty() && q2.linhas().linhas() > 0)
        add({QStringLiteral("recalculo-q2"), qII, QStringLiteral("Recalculado depois da última alteração"),
             QStringLiteral("o Quadro II nunca foi calculado"), false,
             QStringLiteral("Use \"Calcula\" no Quadro II e escolha o modo de cálculo.")});
    else if (q2.linhas().linhas() > 0)
        recalculo(QStringLiteral("recalculo-q2"), Quadro::II,
                  {Modos::procedimento(Modos::deCodigo(m_modo).value_or(ModoCalculo::Seis))}, calcula(qII));
    papel(Quadro::II, q2);

    // Quadro III: the basis of the cost and its total.
    const QString qIII = Registro::info(Quadro::III).nome;
    // Selects all columns, so values are looked up by name through columnIndex.
    const fb::Result colunas = fb::execute(m_tr, QStringLiteral("select * from QUADRO3 where ID_OBRA = :ID"),
                                           {{QStringLiteral("ID"), m_id}});
    const QVector<QVariant> q3 = colunas.rows.value(0);
    double totalQ3 = 0;
    // When the row is missing, totalQ3 stays 0, and the IV-A comparisons below are then made
    // against 0.
    if (q3.isEmpty()) {
        add({QStringLiteral("cub"), qIII, QStringLiteral("CUB e mês de referência informados"),
             QStringLiteral("o Quadro III não existe"), false, QStringLiteral("Preencha o Quadro III.")});
    } else {
        // Reads a named column of the Quadro III row as a Decimal.
        const auto coluna = [&](const QString& nome) { return decimalOf(q3.value(colunas.columnIndex(nome))); };
        const QVariant data = q3.value(colunas.columnIndex(QStringLiteral("DATA")));
        const Decimal cub = coluna(QStringLiteral("CUB"));
        add({QStringLiteral("cub"), qIII, QStringLiteral("CUB e mês de referência informados"),
             QStringLiteral("CUB %1; mês %2")
                 .arg(Fmt::formatDecimal(cub, 2, true), data.isNull()
                                                            ? QStringLiteral("não informado")
                                                            : data.toDate().toString(QStringLiteral("MM/yyyy"))),
             cub > Decimal() && !data.isNull(), QStringLiteral("Informe o CUB e a sua data no Quadro III.")});
        const auto calculado = CalculoQ3::custoGlobal(q1(18), coluna).mostrado();
        totalQ3 = coluna(QStringLiteral("TOTALQ3")).toDouble();
        // The stored total must match the recomputed one to the cent.
        const bool igual = calculado && mesmoCentavo(calculado->toDouble(), totalQ3);
        // A cost of zero would print a sheet of zeros numbered into the set.
        const bool zero = centavos(totalQ3) <= 0;
        // Passes only when the totals match and are above zero. The zero-specific action is chosen
        // only when they match and are zero.
        add({QStringLiteral("total-q3"), qIII, QStringLiteral("Custo global igual ao que as suas linhas dão"),
             QStringLiteral("gravado %1; calculado %2")
                 .arg(n2(totalQ3), calculado ? n2(calculado->toDouble()) : QStringLiteral("grande demais")),
             igual && !zero,
             igual && zero ? QStringLiteral("O custo global é zero: preencha o Quadro III (CUB, Quadro I) e grave-o.")
                           : QStringLiteral("Abra o Quadro III, confira os valores e grave-o de novo.")});
    }

    // Quadro V: the general information the registry reads; left empty it would be a blank
    // sheet numbered into the set.
    {
        // A missing row or blank text both read as empty and fail.
        const QString texto =
            linha(QStringLiteral("select TEXTO from QUADRO5 where ID_OBRA = :ID")).value(0).toString().trimmed();
        add({QStringLiteral("quadro5"), QStringLiteral("Quadro V"), QStringLiteral("Informações gerais preenchidas"),
             texto.isEmpty() ? QStringLiteral("sem texto") : QStringLiteral("%1 caracteres").arg(texto.size()),
             !texto.isEmpty(), QStringLiteral("Escreva as informações gerais no Quadro V e grave-o.")});
    }

    // Quadro IV-A: read from Quadro II by its calculation, so the recalculation compares them.
    const QString qIVA = Registro::info(Quadro::IVA).nome;
    const TotaisDaFolha a = totais(Quadro::IVA);
    coeficientes(QStringLiteral("coeficientes-q4a"), Quadro::IVA, a, QStringLiteral("COLUNA44"),
                 QStringLiteral("Use \"Calcula\" no Quadro IV-A."));
    // Both column 41 and column 46 must total the stored Quadro III cost.
    for (const auto& [chave, coluna] : {std::pair{QStringLiteral("q4a-41"), 41}, {QStringLiteral("q4a-46"), 46}})
        igualAoTotal(chave, Quadro::IVA, a, QStringLiteral("COLUNA%1").arg(coluna),
                     QStringLiteral("Total da coluna %1 igual ao custo global do Quadro III").arg(coluna),
                     QStringLiteral("Quadro III"), totalQ3,
                     QStringLiteral("Use \"Calcula\" no Quadro IV-A depois de gravar o Quadro III."));
    igualAoTotal(QStringLiteral("q4a-40"), Quadro::IVA, a, QStringLiteral("COLUNA40"),
                 QStringLiteral("Total da coluna 40 igual à área equivalente global do Quadro I"),
                 QStringLiteral("Quadro I"), q1(18).toDouble(),
                 QStringLiteral("Use \"Calcula\" no Quadro II e depois no Quadro IV-A."));
    {
        // Finds rows whose COLUNA51 (null taken as 0) is negative or above the matching Quadro II
        // line's QUANTIDADE, matched by ITEM.
        const auto excede =
            fb::execute(
                m_tr,
                QStringLiteral(
                    "select a.UNIDADE, a.COLUNA51, q.QUANTIDADE from QUADRO4A a "
                    "join QUADRO2 q on q.ID_OBRA = a.ID_OBRA and q.ITEM = a.ITEM "
                    "where a.ID_OBRA = :ID and (coalesce(a.COLUNA51, 0) > q.QUANTIDADE or coalesce(a.COLUNA51, 0) < 0) "
                    "order by a.ITEM"),
                {{QStringLiteral("ID"), m_id}})
                .rows;
        QStringList unidades;
        // Each offending row is listed as its unit with the value over the line's quantity, for
        // example "101 (3 de 2)".
        for (const auto& r : excede)
            unidades << QStringLiteral("%1 (%2 de %3)")
                            .arg(r[0].toString().trimmed(), Fmt::formatDecimal(decimalOf(r[1]), 0, false),
                                 Fmt::formatDecimal(decimalOf(r[2]), 0, false));
        add({QStringLiteral("subrogadas"), qIVA,
             QStringLiteral("Unidades subrogadas (coluna 51) dentro das unidades da linha"),
             unidades.isEmpty() ? QStringLiteral("todas dentro") : unidades.join(QStringLiteral("; ")),
             unidades.isEmpty(),
             QStringLiteral("Corrija a coluna 51 no Quadro IV-A (botão \"Subrogadas\" ou \"Acerto\").")});
    }
    // IV-A is only recalculated. Since its calculation reads Quadro II, a stale copy shows up as a
    // difference here.
    recalculo(QStringLiteral("recalculo-q4a"), Quadro::IVA, {Registro::info(Quadro::IVA).calcula}, calcula(qIVA));
    papel(Quadro::IVA, a);

    // Quadros IV-B and IV-B-1, and the area summary: refilled from Quadro II by Refaz, so Refaz
    // and Calcula together must leave them as they are.
    const auto real = [](const QString& coluna) {
        return QStringLiteral("Total da %1 igual à área real global do Quadro I").arg(coluna);
    };
    const QString qI = Registro::info(Quadro::I).nome;
    const TotaisDaFolha b = totais(Quadro::IVB);
    coeficientes(QStringLiteral("coeficientes-q4b"), Quadro::IVB, b, QStringLiteral("COLUNAG"),
                 QStringLiteral("Use \"Calcula\" no Quadro IV-B."));
    igualAoTotal(QStringLiteral("q4b-f"), Quadro::IVB, b, QStringLiteral("COLUNAF"), real(QStringLiteral("coluna F")),
                 qI, q1(17).toDouble(), QStringLiteral("Use \"Refaz\" e \"Calcula\" no Quadro IV-B."));
    // Refaz then Calcula, so the IV-B rows are also compared with Quadro II.
    recalculo(QStringLiteral("recalculo-q4b"), Quadro::IVB,
              {Registro::info(Quadro::IVB).refaz, Registro::info(Quadro::IVB).calcula}, refazECalcula);
    papel(Quadro::IVB, b);

    const InfoQuadro& ivb1 = Registro::info(Quadro::IVB1);
    const TotaisDaFolha b1 = totais(Quadro::IVB1);
    coeficientes(QStringLiteral("coeficientes-q4b1"), Quadro::IVB1, b1, QStringLiteral("COLUNAJ"),
                 QStringLiteral("Use \"Calcula\" no Quadro IV-B-1."));
    igualAoTotal(QStringLiteral("q4b1-i"), Quadro::IVB1, b1, QStringLiteral("COLUNAI"),
                 QStringLiteral("Total da coluna I igual à área do terreno"), QStringLiteral("terreno"), areaTerreno,
                 QStringLiteral("Use \"Calcula\" no Quadro IV-B-1 depois de corrigir a área do terreno."));
    igualAoTotal(QStringLiteral("q4b1-f"), Quadro::IVB1, b1, QStringLiteral("COLUNAF"),
                 real(QStringLiteral("coluna F")), qI, q1(17).toDouble(),
                 QStringLiteral("Use \"Refaz\" e \"Calcula\" no Quadro IV-B-1."));
    // Refaz clears the land of exclusive use (G) the user types, and so the land it leaves to
    // each unit (H, I): against Quadro II those are not compared, and Calcula alone checks them.
    recalculo(QStringLiteral("refaz-q4b1"), Quadro::IVB1, {ivb1.refaz, ivb1.calcula}, refazECalcula,
              {QStringLiteral("COLUNAG"), QStringLiteral("COLUNAH"), QStringLiteral("COLUNAI")});
    // Calcula alone, which compares the columns the previous run ignored.
    recalculo(QStringLiteral("recalculo-q4b1"), Quadro::IVB1, {ivb1.calcula}, calcula(ivb1.nome));
    papel(Quadro::IVB1, b1);

    const InfoQuadro& ra = Registro::info(Quadro::ResumoAreas);
    const TotaisDaFolha r = totais(Quadro::ResumoAreas);
    // Same sum-to-one rule, with its own description.
    coeficientes(QStringLiteral("coeficientes-ra"), Quadro::ResumoAreas, r, QStringLiteral("FRACAO_SOLO"),
                 QStringLiteral("Use \"Calcula\" no Resumo de Áreas."),
                 QStringLiteral("As frações ideais do solo somam 1,000000"));
    {
        const QString acao = QStringLiteral("Use \"Calcula\" no Resumo de Áreas depois de corrigir o terreno da obra.");
        const QString terreno = QStringLiteral("terreno");
        igualAoTotal(QStringLiteral("ra-valor"), Quadro::ResumoAreas, r, QStringLiteral("VALOR_FRACAO"),
                     QStringLiteral("Valores das frações somam o valor do terreno"), terreno, valorTerreno, acao);
        igualAoTotal(QStringLiteral("ra-area"), Quadro::ResumoAreas, r, QStringLiteral("PERCENTUAL_SOLO"),
                     QStringLiteral("Parcelas do solo somam a área do terreno"), terreno, areaTerreno, acao);
        igualAoTotal(QStringLiteral("ra-total"), Quadro::ResumoAreas, r, QStringLiteral("AREA_TOTAL"),
                     QStringLiteral("Áreas totais das unidades somam a área real global do Quadro I"), qI,
                     q1(17).toDouble(), QStringLiteral("Use \"Refaz\" e \"Calcula\" no Resumo de Áreas."));
    }
    recalculo(QStringLiteral("recalculo-ra"), Quadro::ResumoAreas, {ra.refaz, ra.calcula}, refazECalcula);
    papel(Quadro::ResumoAreas, r);
    // Returned before the guard's rollback runs.
    return m_itens;
}

} // namespace

void Conferente::gravaSelos()
{
    // Nothing was found current, so no transaction is opened.
    if (m_selos.isEmpty())
        return;
    // A separate transaction is needed because m_tr is only ever rolled back.
    fb::Transaction tr(m_db);
    try {
        tr.start();
        for (const auto& [calculo, selo] : m_selos)
            Selo::grava(tr, m_id, calculo, selo);
        // Only fb::Error is caught. The items already returned do not depend on this write.
        tr.commit();
    } catch (const fb::Error&) {
        // A cache: without it the next check runs the calculations again.
        tr.rollback();
    }
}

QList<Item> confere(fb::Database& db, qint64 idObra)
{
    Conferente c(db, idObra);
    // executa must come first, since it fills the seals that gravaSelos writes.
    QList<Item> itens = c.executa();
    c.gravaSelos();
    return itens;
}

bool aprovada(const QList<Item>& itens)
{
    // Warnings count as passed. An empty list is approved, as std::all_of returns true on no
    // elements.
    return std::all_of(itens.begin(), itens.end(), [](const Item& i) { return i.ok; });
}

QStringList linhas(const QList<Item>& itens)
{
    QStringList l;
    for (const Item& i : itens) {
        // "OK" is padded to the width of "FALHA" and "AVISO" so the columns line up.
        const QString situacao = !i.ok     ? QStringLiteral("FALHA")
                                 : i.aviso ? QStringLiteral("AVISO")
                                           : QStringLiteral("OK   ");
        l << QStringLiteral("%1  %2: %3 — %4").arg(situacao, i.quadro, i.descricao, i.figuras);
        // The indented action line follows only failures and warnings.
        if (!i.ok || i.aviso)
            l << QStringLiteral("       %1").arg(i.acao);
    }
    return l;
}

} // namespace Conferencia
