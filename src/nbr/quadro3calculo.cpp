/*
 * Reads Quadro I's weighted column totals from the database and holds Quadro III's cost exactly in
 * a 128-bit integer at eight decimals. It rounds only when a value leaves that integer: to four
 * decimals half to even, to cents half away from zero, or per m² of an area. The percentage
 * helpers use the same half-to-even division. The typed-field table lists the tab's columns with
 * their labels and editors, and rotulo looks a label up in it.
 */
#include "quadro3calculo.h"

#include "fb.h"

#include <QScopeGuard>

namespace CalculoQ3 {

// Builds a single select of sixteen comma-ended sums, totcol2 to totcol17, with "select " written
// only before the first. The last sum, totcol18, has no trailing comma and is cast to two decimals
// in the database. Entries 0 and 1 of t are never read from the query.
TotaisQ1 leTotaisQ1(fb::Query& q, const QVariant& idObra)
{
    // The guard closes the query on every way out, including when open or a field read throws, so
    // the scratch query is always left closed.
    const auto fecha = qScopeGuard([&q] { q.close(); });
    // Closing first lets a query left open by earlier use take the new SQL.
    q.close();
    q.clearSql();
    // For example, n = 2 adds "select sum(coluna2*quantidade) as totcol2," and n = 3 adds
    // "sum(coluna3*quantidade) as totcol3,".
    for (int n = 2; n <= 17; ++n)
        q.addSql(QStringLiteral("%1sum(coluna%2*quantidade) as totcol%2,")
                     .arg(n == 2 ? QStringLiteral("select ") : QString())
                     .arg(n));
    q.addSql(QStringLiteral("cast(sum(coluna18*quantidade) as numeric(18,2)) as totcol18"));
    q.addSql(QStringLiteral("from QUADRO1 where ID_OBRA=:id_obra"));
    q.setParam(QStringLiteral("id_obra"), idObra);
    q.open();
    TotaisQ1 t;
    // The unquoted aliases come back from the database in upper case, so the fields are read as
    // TOTCOL2 to TOTCOL18.
    for (int n = 2; n <= 18; ++n)
        t.t[n] = decimalOf(q.field(QStringLiteral("TOTCOL%1").arg(n)));
    return t;
}

// Each raw carries four decimals, so their product carries the eight of m_valor. Widening one raw
// to 128 bits before multiplying keeps the product of two 64-bit raws from overflowing.
Custo::Custo(Decimal cub, Decimal t18) : m_valor(__int128(cub.raw()) * t18.raw()) {}

namespace {
std::optional<Decimal> quociente(__int128 n, __int128 d)
{
    // With d = One this is the NUMERIC(18,4) bound that valor promises. The unrounded quotient is
    // kept strictly inside the 64-bit range so that rounding cannot push it out.
    const __int128 q = n / d; // the rounding moves it by at most one
    if (q >= INT64_MAX || q <= INT64_MIN)
        return std::nullopt;
    return Decimal::fromRaw(roundDivHalfEven(n, d));
}
} // namespace

std::optional<Decimal> Custo::valor() const
{
    // Dividing by One drops four of the eight decimals: raw 123456789 (1.23456789) becomes 12346
    // (1.2346).
    return quociente(m_valor, Decimal::One);
}

std::optional<Decimal> Custo::mostrado() const
{
    // Rounds the magnitude and puts the sign back afterwards, so halves move away from zero for
    // negative costs too. For example, 1.235 is m_valor 123500000; (123500000 + 500000) / 10^6 =
    // 124 cents, giving 1.24, and -1.235 gives -1.24.
    constexpr __int128 Passo = __int128(Decimal::One) * 100; // from 10^-8 to cents
    const __int128 absoluto = m_valor < 0 ? -m_valor : m_valor;
    const __int128 centavos = (absoluto + Passo / 2) / Passo;
    // Checks that the cents still fit once they are scaled back by 100 into a four-decimal raw.
    if (centavos > INT64_MAX / 100)
        return std::nullopt;
    const std::int64_t raw = std::int64_t(centavos) * 100;
    return Decimal::fromRaw(m_valor < 0 ? -raw : raw);
}

std::optional<Decimal> Custo::porM2(Decimal area) const
{
    // No area gives zero instead of a division by zero.
    if (area.isZero())
        return Decimal{};
    // Eight decimals divided by a four-decimal raw leave four. For example, a cost of 1000 over
    // area 3 is 10^11 / 30000 = 3333333.33, which rounds to 3333333, that is 333.3333.
    return quociente(m_valor, area.raw());
}

Decimal Custo::parcela(Decimal cub, Decimal t18, Decimal percentual)
{
    // The cents come from a percentage of 10^-4, times 10^-8, which gives 10^-12. Dividing by
    // 100·One·One takes out the percent and returns to 10^-4. For example, 10% of 1000 is 10^16 /
    // 10^10 = 10^6 raw, that is 100.0000.
    const __int128 basico = __int128(cub.raw()) * t18.raw(); // 10^-8
    return Decimal::fromRaw(roundDivHalfEven(basico * percentual.raw(), __int128(100) * Decimal::One * Decimal::One));
}

// For example, part 1 of a whole of 3: 10000·10000 / 30000 = 3333.33, which rounds to 3333
// hundredths. Multiplied by 100 this is raw 333300, that is 33.3300.
Decimal percentual(Decimal parte, Decimal todo)
{
    if (todo.isZero())
        return Decimal{};
    // Hundredths of a percent, then back to four decimals.
    return Decimal::fromRaw(roundDivHalfEven(__int128(parte.raw()) * 100 * 100, todo.raw()) * 100);
}

const QList<CampoQ3>& campos()
{
    // Built once on first call. The order of entries is the order the tab's update writes the
    // columns in, so moving an entry here moves that column.
    static const QList<CampoQ3> lista{
        {"DESIGNACAO", "Designação", "editDesignacao", CampoQ3::Texto, 10},
        {"PADRAOACABAMENTO", "Padrão Acabamento", "editPadrao", CampoQ3::Texto, 8},
        {"PAVIMENTOS", "Nº Pavimentos", "editPavimentos", CampoQ3::Inteiro, 3},
        {"AREA", "Área Equiv. Total ", "editArea", CampoQ3::Valor, 0},
        {"QUARTOS", "Nº Quartos", "editQuartos", CampoQ3::Inteiro, 2},
        {"SALAS", "Nº Salas", "editSalas", CampoQ3::Inteiro, 2},
        {"BANHEIROS", "Nº Banheiros", "editBanheiros", CampoQ3::Inteiro, 2},
        {"QEMPREGADO", "Nº Quartos Empregados", "editQEmpregados", CampoQ3::Inteiro, 2},
        {"SINDICATO", "Sindicato (CUB)", "editSindicato", CampoQ3::Texto, 20},
        {"CUB", "Valor CUB", "editCUB", CampoQ3::Valor, 0},
        {"PMATERIAL", "% Material CUB", "editPMaterial", CampoQ3::Valor, 0},
        {"PMAODEOBRA", "% Mão-de-Obra CUB", "editPMao", CampoQ3::Valor, 0},
        {"DATA", "Data", "editData", CampoQ3::Data, 0},
        {"FUNDACOES", "Fundações", "editFundacoes", CampoQ3::Valor, 0},
        {"ELEVADORES", "Elevadores", "editElevadores", CampoQ3::Valor, 0},
        {"FOGOES", "Fogões", "editFogoes", CampoQ3::Valor, 0},
        {"AQUECEDORES", "Aquecedores", "editAquecedores", CampoQ3::Valor, 0},
        {"BOMBASRECALQUE", "Bombas Recalque", "editBombas", CampoQ3::Valor, 0},
        {"INCINERACAO", "Incineração", "editIncineracao", CampoQ3::Valor, 0},
        {"ARCONDICIONADO", "Ar Condicionado", "editArcond", CampoQ3::Valor, 0},
        {"CALEFACAO", "Calefação", "editCalefacao", CampoQ3::Valor, 0},
        {"VENTILACAO", "Ventilação", "editVentilacao", CampoQ3::Valor, 0},
        {"OUTROS1", "Outros 1", "editOutros1", CampoQ3::Valor, 0},
        {"PLAYGROUND", "Playground", "editPlayground", CampoQ3::Valor, 0},
        {"URBANIZACAO", "Urbanização", "editUrbanizacao", CampoQ3::Valor, 0},
        {"RECREACAO", "Recreação", "editRecreacao", CampoQ3::Valor, 0},
        {"AJARDINAMENTO", "Ajardinamento", "editAjardinamento", CampoQ3::Valor, 0},
        {"INSTALACAOCONDOMINIO", "Instalação Condomínio", "editInstCondo", CampoQ3::Valor, 0},
        {"OUTROS2", "Outros 2", "editOutros2", CampoQ3::Valor, 0},
        {"OUTROSSERVICOS", "Outros Serviços", "editOutrosServicos", CampoQ3::Valor, 0},
        {"IMPOSTOS", "Impostos", "editImpostos", CampoQ3::Valor, 0},
        {"PROJETOARQUITETONICO", "Projeto Arquitetônico", "editProjArquitetonico", CampoQ3::Valor, 0},
        {"PROJETOESTRUTURAL", "Projeto Estrutural", "editProjEstrutural", CampoQ3::Valor, 0},
        {"PROJETOINSTALACOES", "Projeto Instalações", "editProjInstalacoes", CampoQ3::Valor, 0},
        {"PROJETOSESPECIAIS", "Projeto Especiais", "editProjEspeciais", CampoQ3::Valor, 0},
        {"RENUMCONSTRUTOR", "Rem. Construtor", "editRemConstrutor", CampoQ3::Valor, 0},
        {"RENUMINCORPORADOR", "Rem. Incorporador", "editRemIncorporador", CampoQ3::Valor, 0},
    };
    return lista;
}

QString rotulo(const QString& coluna)
{
    // TOTALQ3 has no typed field, so it is answered before the search.
    if (coluna == u"TOTALQ3") // stored by the tab from the fields above
        return QStringLiteral("Custo global da construção");
    for (const CampoQ3& c : campos())
        if (coluna == QLatin1String(c.coluna))
            return QString::fromUtf8(c.rotulo).trimmed();
    // Labels are UTF-8, and some carry padding, such as "Área Equiv. Total ", which trimmed
    // removes. A column with no typed field falls through to its own name.
    return coluna;
}

} // namespace CalculoQ3
