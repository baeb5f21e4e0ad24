#include "conferencia.h"

#include "fb.h"
#include "formats.h"
#include "quadro.h"
#include "quadro3calculo.h"
#include "recalculo.h"
#include "totais.h"

#include <QScopeGuard>
#include <cmath>

namespace Conferencia {

namespace {

// Printed amounts are rounded half away from zero to the cent; the registry adds what is printed.
double centavos(double v)
{
    return std::round(v * 100.0) / 100.0;
}
bool mesmoCentavo(double a, double b)
{
    return std::abs(centavos(a) - centavos(b)) < 0.001;
}
// Coefficients are printed with six places.
bool somaUm(double s)
{
    return std::abs(s - 1.0) < 0.0000005;
}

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

class Conferente {
public:
    Conferente(fb::Database& db, qint64 id) : m_tr(db), m_id(id) {}

    QList<Item> executa();

private:
    QVector<QVariant> linha(const QString& sql)
    {
        return fb::execute(m_tr, sql, {{QStringLiteral("ID"), m_id}}).rows.value(0);
    }
    // A table's totals as the sheet prints them.
    Totais totais(Quadro q)
    {
        fb::Query consulta(m_tr);
        return Totais::le(consulta, q, m_id);
    }
    void coeficientes(const QString& chave, const QString& quadro, const Totais& t, const QString& coluna,
                      const QString& acao, const QString& descricao = QStringLiteral("Os coeficientes somam 1,000000"));
    void recalculo(const QString& chave, const QString& quadro, const QString& tabela, const QString& procedimento,
                   const QString& botao);

    void add(Item i) { m_itens << std::move(i); }

    fb::Transaction m_tr;
    qint64 m_id;
    QList<Item> m_itens;
};

void Conferente::coeficientes(const QString& chave, const QString& quadro, const Totais& t, const QString& coluna,
                              const QString& acao, const QString& descricao)
{
    Item i{chave, quadro, descricao, {}, true, acao};
    if (t.linhas() == 0) {
        i.figuras = QStringLiteral("sem linhas; nada a conferir");
        add(i);
        return;
    }
    const double soma = numero(t.valor(coluna));
    i.ok = somaUm(soma);
    i.figuras = QStringLiteral("soma %1").arg(n6(soma));
    add(i);
}

// The table's calculation run on the stored data and undone: any row it would change is a
// result older than its data (or adjusted by hand afterwards).
void Conferente::recalculo(const QString& chave, const QString& quadro, const QString& tabela,
                           const QString& procedimento, const QString& botao)
{
    Item i{
        chave, quadro, QStringLiteral("Recalculado depois da última alteração"),
        {},    true,   QStringLiteral("Use \"%1\" no %2 e confira os valores antes de imprimir.").arg(botao, quadro)};
    const Recalculo::Diferenca d = Recalculo::compara(m_tr, tabela, m_id, {procedimento});
    if (d.linhas == 0 && !d.erro) {
        i.figuras = QStringLiteral("sem linhas; nada a conferir");
    } else if (d.erro) {
        i.ok = false;
        i.figuras = QStringLiteral("o cálculo não pôde ser refeito: %1").arg(*d.erro);
        i.acao = QStringLiteral("Corrija os dados e use \"%1\" no %2.").arg(botao, quadro);
    } else {
        i.ok = d.unidades.isEmpty();
        i.figuras = i.ok ? QStringLiteral("%1 linha(s), todas como o cálculo as daria").arg(d.linhas)
                         : QStringLiteral("%1 não recalculado depois da última alteração: %2 de %3 linha(s) "
                                          "diferem do cálculo (%4)")
                               .arg(quadro)
                               .arg(d.unidades.size())
                               .arg(d.linhas)
                               .arg(Recalculo::algumas(d.unidades));
    }
    add(i);
}

QList<Item> Conferente::executa()
{
    m_tr.start();
    const auto fim = qScopeGuard([this] { m_tr.rollback(); });

    const QVector<QVariant> obra = linha(QStringLiteral(
        "select TIPO_CALCULO, cast(AREA_TERRENO as double precision), cast(VALOR_TERRENO as double precision), "
        "QUANTIDADE_UNIDADES from OBRAS where ID = :ID"));
    if (obra.isEmpty())
        throw fb::Error(QStringLiteral("Obra não encontrada (ID %1).").arg(m_id));
    const QString modo = obra[0].toString().trimmed();
    const double areaTerreno = numero(obra[1]), valorTerreno = numero(obra[2]);
    const QString qII = QStringLiteral("Quadro II");
    // Quadro I's totals, as Quadro III computes its cost on them.
    fb::Query consultaQ1(m_tr);
    const CalculoQ3::TotaisQ1 q1 = CalculoQ3::leTotaisQ1(consultaQ1, m_id);

    // Quadro II: its coefficients, its units against page 1, its totals against Quadro I.
    const Totais q2 = totais(Quadro::II);
    const auto somaQ2 = [&q2](int coluna) { return numero(q2.valor(QStringLiteral("COLUNA%1").arg(coluna))); };
    coeficientes(QStringLiteral("coeficientes-q2"), qII, q2, QStringLiteral("COLUNA31"),
                 QStringLiteral("Use \"Calcula\" no Quadro II (o modo \"2\" fecha a soma)."));
    {
        const qint64 unidades = qRound64(numero(q2.valor(QStringLiteral("QUANTIDADE")))),
                     naPagina1 = obra[3].toLongLong();
        add({QStringLiteral("unidades"), qII, QStringLiteral("As unidades somam o número de unidades da página 1"),
             QStringLiteral("Quadro II %1; página 1 %2").arg(unidades).arg(naPagina1), unidades == naPagina1,
             QStringLiteral("Corrija a quantidade de unidades no cadastro da obra ou as quantidades do Quadro II.")});
    }
    {
        const int pares[][2] = {{32, 12}, {33, 13}, {34, 14}, {37, 17}, {38, 18}};
        for (const auto& [n2q, n1q] : pares)
            add({QStringLiteral("q2-q1-%1").arg(n2q), qII,
                 QStringLiteral("Total da coluna %1 igual ao da coluna %2 do Quadro I").arg(n2q).arg(n1q),
                 QStringLiteral("Quadro II %1; Quadro I %2").arg(n2(somaQ2(n2q)), n2(q1(n1q).toDouble())),
                 mesmoCentavo(somaQ2(n2q), q1(n1q).toDouble()),
                 QStringLiteral(
                     "Use \"Calcula\" no Quadro II; se continuar diferente, confira as áreas dos Quadros I e II.")});
    }
    if (modo.isEmpty())
        add({QStringLiteral("recalculo-q2"), qII, QStringLiteral("Recalculado depois da última alteração"),
             QStringLiteral("o Quadro II nunca foi calculado"), false,
             QStringLiteral("Use \"Calcula\" no Quadro II e escolha o modo de cálculo.")});
    else
        recalculo(QStringLiteral("recalculo-q2"), qII, QStringLiteral("QUADRO2"),
                  Modos::procedimento(Modos::deCodigo(modo).value_or(ModoCalculo::Seis)), QStringLiteral("Calcula"));

    // Quadro III: the basis of the cost and its total.
    const QString qIII = QStringLiteral("Quadro III");
    const fb::Result colunas = fb::execute(m_tr, QStringLiteral("select * from QUADRO3 where ID_OBRA = :ID"),
                                           {{QStringLiteral("ID"), m_id}});
    const QVector<QVariant> q3 = colunas.rows.value(0);
    double totalQ3 = 0;
    if (q3.isEmpty()) {
        add({QStringLiteral("cub"), qIII, QStringLiteral("CUB e mês de referência informados"),
             QStringLiteral("o Quadro III não existe"), false, QStringLiteral("Preencha o Quadro III.")});
    } else {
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
        const bool ok = calculado && mesmoCentavo(calculado->toDouble(), totalQ3);
        add({QStringLiteral("total-q3"), qIII, QStringLiteral("Custo global igual ao que as suas linhas dão"),
             QStringLiteral("gravado %1; calculado %2")
                 .arg(n2(totalQ3), calculado ? n2(calculado->toDouble()) : QStringLiteral("grande demais")),
             ok, QStringLiteral("Abra o Quadro III, confira os valores e grave-o de novo.")});
    }

    // Quadro V: the general information the registry reads; left empty it would be a blank
    // sheet numbered into the set.
    {
        const QString texto =
            linha(QStringLiteral("select TEXTO from QUADRO5 where ID_OBRA = :ID")).value(0).toString().trimmed();
        add({QStringLiteral("quadro5"), QStringLiteral("Quadro V"), QStringLiteral("Informações gerais preenchidas"),
             texto.isEmpty() ? QStringLiteral("sem texto") : QStringLiteral("%1 caracteres").arg(texto.size()),
             !texto.isEmpty(), QStringLiteral("Escreva as informações gerais no Quadro V e grave-o.")});
    }

    // Quadro IV-A.
    const QString qIVA = QStringLiteral("Quadro IV-A");
    const Totais a = totais(Quadro::IVA);
    coeficientes(QStringLiteral("coeficientes-q4a"), qIVA, a, QStringLiteral("COLUNA44"),
                 QStringLiteral("Use \"Calcula\" no Quadro IV-A."));
    {
        const auto soma41 = numero(a.valor(QStringLiteral("COLUNA41"))),
                   soma46 = numero(a.valor(QStringLiteral("COLUNA46")));
        for (const auto& [chave, coluna, soma] :
             {std::tuple{QStringLiteral("q4a-41"), 41, soma41}, std::tuple{QStringLiteral("q4a-46"), 46, soma46}})
            if (a.linhas() > 0)
                add({chave, qIVA, QStringLiteral("Total da coluna %1 igual ao custo global do Quadro III").arg(coluna),
                     QStringLiteral("Quadro IV-A %1; Quadro III %2").arg(n2(soma), n2(totalQ3)),
                     mesmoCentavo(soma, totalQ3),
                     QStringLiteral("Use \"Calcula\" no Quadro IV-A depois de gravar o Quadro III.")});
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
    recalculo(QStringLiteral("recalculo-q4a"), qIVA, QStringLiteral("QUADRO4A"), QStringLiteral("QUADRO4_CALC"),
              QStringLiteral("Calcula"));

    // Quadros IV-B and IV-B-1.
    const QString qIVB = QStringLiteral("Quadro IV-B"), qIVB1 = QStringLiteral("Quadro IV-B-1");
    const Totais b = totais(Quadro::IVB);
    coeficientes(QStringLiteral("coeficientes-q4b"), qIVB, b, QStringLiteral("COLUNAG"),
                 QStringLiteral("Use \"Calcula\" no Quadro IV-B."));
    {
        const double f = numero(b.valor(QStringLiteral("COLUNAF")));
        if (b.linhas() > 0)
            add({QStringLiteral("q4b-f"), qIVB,
                 QStringLiteral("Total da coluna F igual à área real global do Quadro I"),
                 QStringLiteral("Quadro IV-B %1; Quadro I %2").arg(n2(f), n2(q1(17).toDouble())),
                 mesmoCentavo(f, q1(17).toDouble()), QStringLiteral("Use \"Refaz\" e \"Calcula\" no Quadro IV-B.")});
    }
    recalculo(QStringLiteral("recalculo-q4b"), qIVB, QStringLiteral("QUADRO4B"), QStringLiteral("QUADRO4B_CALC"),
              QStringLiteral("Calcula"));
    const Totais b1 = totais(Quadro::IVB1);
    coeficientes(QStringLiteral("coeficientes-q4b1"), qIVB1, b1, QStringLiteral("COLUNAJ"),
                 QStringLiteral("Use \"Calcula\" no Quadro IV-B-1."));
    {
        const double i = numero(b1.valor(QStringLiteral("COLUNAI")));
        if (b1.linhas() > 0)
            add({QStringLiteral("q4b1-i"), qIVB1, QStringLiteral("Total da coluna I igual à área do terreno"),
                 QStringLiteral("Quadro IV-B-1 %1; terreno %2").arg(n2(i), n2(areaTerreno)),
                 mesmoCentavo(i, areaTerreno),
                 QStringLiteral("Use \"Calcula\" no Quadro IV-B-1 depois de corrigir a área do terreno.")});
    }
    recalculo(QStringLiteral("recalculo-q4b1"), qIVB1, QStringLiteral("QUADRO4B1"), QStringLiteral("QUADRO4B1_CALC"),
              QStringLiteral("Calcula"));

    // The area summary.
    const QString ra = QStringLiteral("Resumo de Áreas");
    const Totais r = totais(Quadro::ResumoAreas);
    coeficientes(QStringLiteral("coeficientes-ra"), ra, r, QStringLiteral("FRACAO_SOLO"),
                 QStringLiteral("Use \"Calcula\" no Resumo de Áreas."),
                 QStringLiteral("As frações ideais do solo somam 1,000000"));
    {
        const double valor = numero(r.valor(QStringLiteral("VALOR_FRACAO"))),
                     area = numero(r.valor(QStringLiteral("PERCENTUAL_SOLO")));
        if (r.linhas() > 0) {
            const QString acao = QStringLiteral(
                "Use \"Calcula\" no Resumo de Áreas depois de corrigir o terreno da obra.");
            add({QStringLiteral("ra-valor"), ra, QStringLiteral("Valores das frações somam o valor do terreno"),
                 QStringLiteral("Resumo %1; terreno %2").arg(n2(valor), n2(valorTerreno)),
                 mesmoCentavo(valor, valorTerreno), acao});
            add({QStringLiteral("ra-area"), ra, QStringLiteral("Parcelas do solo somam a área do terreno"),
                 QStringLiteral("Resumo %1; terreno %2").arg(n2(area), n2(areaTerreno)),
                 mesmoCentavo(area, areaTerreno), acao});
        }
    }
    recalculo(QStringLiteral("recalculo-ra"), ra, QStringLiteral("RESUMOAREA"), QStringLiteral("RESUMOAREA_CALC"),
              QStringLiteral("Calcula"));
    return m_itens;
}

} // namespace

QList<Item> confere(fb::Database& db, qint64 idObra)
{
    return Conferente(db, idObra).executa();
}

bool aprovada(const QList<Item>& itens)
{
    return std::all_of(itens.begin(), itens.end(), [](const Item& i) { return i.ok; });
}

QStringList linhas(const QList<Item>& itens)
{
    QStringList l;
    for (const Item& i : itens) {
        l << QStringLiteral("%1  %2: %3 — %4")
                 .arg(i.ok ? QStringLiteral("OK   ") : QStringLiteral("FALHA"), i.quadro, i.descricao, i.figuras);
        if (!i.ok)
            l << QStringLiteral("       %1").arg(i.acao);
    }
    return l;
}

} // namespace Conferencia
