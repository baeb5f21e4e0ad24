/*
 * Computes, stores and checks a work's calculation seals, all read through one transaction.
 * leEsquema runs once per object: it digests the database's creation and every metadata row's
 * record version, and loads the dependency graph, each table's non-system triggers, and each
 * relation's type with the filter for the work's rows. atual asks tabelasAlcancadas for the tables
 * the procedures reach, then digests the schema, the work, the calculation's name and each table's
 * rows. linhas caches each table's row digest and count, so later seals and semGatilhos see the
 * state atual saw. gravado and grava read and write SELOS_CALCULO, and botao places these calls
 * before and after a button's run.
 */
#include "selo.h"

#include "fb.h"
#include "registro.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <algorithm>

namespace {

// Each part with its length first, so that no two sequences of parts digest alike.
void poe(QCryptographicHash& h, const QByteArray& parte)
{
    // The length goes in as its raw eight bytes, in the machine's byte order, so the parts
    // "ab","c" and "a","bc" digest differently.
    const qint64 n = parte.size();
    h.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
    h.addData(parte);
}

// A number always takes eight bytes, so it needs no length in front.
void poe(QCryptographicHash& h, qint64 v)
{
    h.addData(QByteArrayView(reinterpret_cast<const char*>(&v), sizeof v));
}

// RDB$DEPENDED_ON_TYPE of what a procedure's result can depend on: tables and views,
// procedures, functions.
constexpr int DeTabela = 0, DeVisao = 1, DeProcedimento = 5, DeFuncao = 15;
// RDB$RELATION_TYPE
constexpr int Visao = 1, Externa = 2, Virtual = 3, TemporariaSessao = 4, TemporariaTransacao = 5;

} // namespace

Selo::Selo(fb::Transaction& tr, qint64 idObra) : m_tr(tr), m_id(idObra) {}

// The procedures are joined by spaces and the ignored columns by commas: {"P1","P2"} with
// {"A","B"} gives "P1 P2 sem A,B". With no ignored columns the name is just the procedures, which
// is the every-column name gravado also accepts.
QString Selo::calculo(const QStringList& procedimentos, const QStringList& ignoradas)
{
    QString c = procedimentos.join(u' ');
    if (!ignoradas.isEmpty())
        c += QStringLiteral(" sem ") + ignoradas.join(u',');
    return c;
}

void Selo::leEsquema()
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    // A fixed tag opens the digest, so a seal taken under a different tag cannot match one taken
    // under this one.
    poe(h, QByteArrayLiteral("QDX selo 1"));
    // value(0) on both levels tolerates an empty result: a missing date then goes in as an empty
    // part instead of throwing.
    poe(h, fb::execute(m_tr, QStringLiteral("select MON$CREATION_DATE from MON$DATABASE"), {})
               .rows.value(0)
               .value(0)
               .toDateTime()
               .toString(Qt::ISODateWithMs)
               .toUtf8());
    // Every DDL statement rewrites the rows it concerns, so their versions change with it.
    static const char* const metadados =
        "select 'P' || trim(RDB$PROCEDURE_NAME), RDB$RECORD_VERSION from RDB$PROCEDURES "
        "union all select 'A' || trim(RDB$PROCEDURE_NAME) || '.' || trim(RDB$PARAMETER_NAME), RDB$RECORD_VERSION "
        "from RDB$PROCEDURE_PARAMETERS "
        "union all select 'F' || trim(RDB$FUNCTION_NAME), RDB$RECORD_VERSION from RDB$FUNCTIONS "
        "union all select 'G' || trim(RDB$FUNCTION_NAME) || '.' || RDB$ARGUMENT_POSITION, RDB$RECORD_VERSION "
        "from RDB$FUNCTION_ARGUMENTS "
        "union all select 'T' || trim(RDB$TRIGGER_NAME), RDB$RECORD_VERSION from RDB$TRIGGERS "
        "union all select 'R' || trim(RDB$RELATION_NAME), RDB$RECORD_VERSION from RDB$RELATIONS "
        "union all select 'C' || trim(RDB$RELATION_NAME) || '.' || trim(RDB$FIELD_NAME), RDB$RECORD_VERSION "
        "from RDB$RELATION_FIELDS "
        "union all select 'D' || trim(RDB$FIELD_NAME), RDB$RECORD_VERSION from RDB$FIELDS "
        "union all select 'I' || trim(RDB$INDEX_NAME), RDB$RECORD_VERSION from RDB$INDICES";
    // Each catalog's names carry their own letter, so equal names from two catalogs stay apart.
    // Sorting by name, then version, makes the digest independent of the order the union returns
    // rows in.
    QList<QPair<QString, qint64>> versoes;
    for (const auto& r : fb::execute(m_tr, QString::fromLatin1(metadados), {}).rows)
        versoes.append({r[0].toString(), r[1].toLongLong()});
    std::sort(versoes.begin(), versoes.end());
    for (const auto& [nome, versao] : versoes) {
        poe(h, nome.toUtf8());
        poe(h, versao);
    }
    m_esquema = h.result();

    // Each dependent object maps to what it depends on and that object's type; tabelasAlcancadas
    // walks this map.
    for (const auto& r :
         fb::execute(m_tr,
                     QStringLiteral("select trim(RDB$DEPENDENT_NAME), trim(RDB$DEPENDED_ON_NAME), RDB$DEPENDED_ON_TYPE "
                                    "from RDB$DEPENDENCIES"),
                     {})
             .rows)
        m_dependencias[r[0].toString()].append({r[1].toString(), r[2].toInt()});
    // System triggers only check a row against its own values or cascade a key's deletion.
    for (const auto& r : fb::execute(m_tr,
                                     QStringLiteral("select trim(RDB$RELATION_NAME), trim(RDB$TRIGGER_NAME) "
                                                    "from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                                                    "and RDB$RELATION_NAME is not null"),
                                     {})
                             .rows)
        m_gatilhos[r[0].toString()] << r[1].toString();
    // The type's null is read as 0, an ordinary table. Tables with an ID_OBRA column are filtered
    // by it, OBRAS by its ID, and any other has an empty filter, so daObra reads all its rows.
    for (const auto& r :
         fb::execute(m_tr,
                     QStringLiteral("select trim(r.RDB$RELATION_NAME), coalesce(r.RDB$RELATION_TYPE, 0), "
                                    "(select count(*) from RDB$RELATION_FIELDS c where c.RDB$RELATION_NAME = "
                                    "r.RDB$RELATION_NAME and c.RDB$FIELD_NAME = 'ID_OBRA') from RDB$RELATIONS r"),
                     {})
             .rows) {
        const QString nome = r[0].toString();
        m_tabelas.insert(nome, {r[1].toInt(), r[2].toLongLong() > 0            ? QStringLiteral("ID_OBRA = :ID")
                                              : nome == QLatin1String("OBRAS") ? QStringLiteral("ID = :ID")
                                                                               : QString()});
    }
    // Set only after every query succeeded; if one throws, the next call reads the schema again.
    m_lido = true;
}

// The table name is quoted, so it must match RDB$RELATIONS exactly. ID is bound only when a filter
// uses it, and resto follows the filter or the table name.
fb::Result Selo::daObra(const QString& tabela, const QString& colunas, const QString& resto)
{
    const QString filtro = m_tabelas.value(tabela).filtro;
    if (filtro.isEmpty())
        return fb::execute(m_tr, QStringLiteral("select %1 from \"%2\"%3").arg(colunas, tabela, resto), {});
    return fb::execute(m_tr, QStringLiteral("select %1 from \"%2\" where %3%4").arg(colunas, tabela, filtro, resto),
                       {{QStringLiteral("ID"), m_id}});
}

// This is a depth-first walk (takeLast) over the dependency map, following only tables, views,
// procedures and functions. vistos also holds the starting procedures, so each object is visited
// once and cycles end. Views are collected and walked further, so what they read is reached too.
// Example: P calls F, which reads T1 and view V over T2, giving T1, T2 and V after the sort.
QStringList Selo::tabelasAlcancadas(const QStringList& procedimentos)
{
    QSet<QString> vistos(procedimentos.begin(), procedimentos.end());
    QStringList fila = procedimentos, tabelas;
    while (!fila.isEmpty()) {
        const QString objeto = fila.takeLast();
        for (const auto& [nome, tipo] : m_dependencias.value(objeto)) {
            if (tipo != DeTabela && tipo != DeVisao && tipo != DeProcedimento && tipo != DeFuncao)
                continue;
            if (vistos.contains(nome))
                continue;
            vistos.insert(nome);
            fila << nome;
            if (tipo == DeTabela || tipo == DeVisao)
                tabelas << nome;
        }
    }
    // Seals are stored in SELOS_CALCULO, so that table is dropped from the list; the sort fixes
    // the order atual digests the tables in.
    tabelas.removeAll(QStringLiteral("SELOS_CALCULO"));
    tabelas.sort();
    return tabelas;
}

// Only reached tables with triggers are checked, and one that is not an ordinary table answers
// false. Otherwise two counts compare the work's rows now with those atual digested: any row whose
// version is this transaction, or a different total, means rows changed. Example: 10 rows when
// atual ran, one deleted gives 9, so false. contagem's figure comes from linhas' cache, so atual
// must have digested the table first.
bool Selo::semGatilhos(const QStringList& procedimentos)
{
    if (!m_lido)
        leEsquema();
    for (const QString& t : tabelasAlcancadas(procedimentos)) {
        if (m_gatilhos.value(t).isEmpty())
            continue;
        const Tabela& d = m_tabelas.value(t);
        if (d.tipo != 0)
            return false;
        const auto r = daObra(t,
                              QStringLiteral("count(*), count(iif(RDB$RECORD_VERSION = CURRENT_TRANSACTION, 1, null))"))
                           .rows.value(0);
        // a row written, added or (the count) removed
        if (r.value(1).toLongLong() > 0 || r.value(0).toLongLong() != contagem(t))
            return false;
    }
    return true;
}

bool Selo::temGatilhos(const QString& tabela)
{
    if (!m_lido)
        leEsquema();
    return !m_gatilhos.value(tabela).isEmpty();
}

// The cache is kept per table. The result digests (version, count) pairs in version order: three
// rows written by transaction 500 and two by 712 give (500,3),(712,2), with a total of 5 kept for
// contagem.
QByteArray Selo::linhas(const QString& tabela)
{
    if (const auto i = m_linhas.constFind(tabela); i != m_linhas.cend())
        return *i;
    // The multiset of the versions, as each version and its count: a few rows to fetch,
    // since a calculation writes most rows in one transaction.
    const fb::Result r = daObra(tabela, QStringLiteral("RDB$RECORD_VERSION, count(*)"),
                                QStringLiteral(" group by 1 order by 1"));
    QCryptographicHash h(QCryptographicHash::Sha256);
    qint64 total = 0;
    for (const auto& linha : r.rows) {
        poe(h, linha.value(0).toLongLong());
        poe(h, linha.value(1).toLongLong());
        total += linha.value(1).toLongLong();
    }
    m_contagens[tabela] = total;
    return m_linhas[tabela] = h.result();
}

qint64 Selo::contagem(const QString& tabela)
{
    // linhas fills m_contagens on the first call; later calls return the cached count.
    linhas(tabela);
    return m_contagens.value(tabela);
}

// The digest order is schema, work, calculation name without ignored columns, then each reached
// table's name. Row digests follow only for ordinary tables: views and temporary tables add just
// their name. An external or virtual table makes the seal empty, which gravado rejects and guarda
// does not store. The hex form is the text stored in SELO.
QByteArray Selo::atual(const QStringList& procedimentos)
{
    if (!m_lido)
        leEsquema();
    QCryptographicHash h(QCryptographicHash::Sha256);
    poe(h, m_esquema);
    poe(h, m_id);
    poe(h, calculo(procedimentos).toUtf8());
    for (const QString& t : tabelasAlcancadas(procedimentos)) {
        const int tipo = m_tabelas.value(t).tipo;
        if (tipo == Externa || tipo == Virtual)
            return {};
        poe(h, t.toUtf8());
        if (tipo != TemporariaSessao && tipo != TemporariaTransacao && tipo != Visao)
            poe(h, linhas(t));
    }
    return h.result().toHex();
}

// An empty seal is never stored, so it is never found. One query matches the name with ignored
// columns or without them; with none both parameters are the same name. The stored text is trimmed
// before it is compared.
bool Selo::gravado(const QByteArray& selo, const QStringList& procedimentos, const QStringList& ignoradas)
{
    if (selo.isEmpty())
        return false;
    const auto r = fb::execute(m_tr,
                               QStringLiteral("select SELO from SELOS_CALCULO where ID_OBRA = :ID and CALCULO in "
                                              "(:CALCULO, :TODAS)"),
                               {{QStringLiteral("ID"), m_id},
                                {QStringLiteral("CALCULO"), calculo(procedimentos, ignoradas)},
                                {QStringLiteral("TODAS"), calculo(procedimentos)}});
    return std::any_of(r.rows.begin(), r.rows.end(),
                       [&selo](const auto& linha) { return linha.value(0).toString().trimmed().toLatin1() == selo; });
}

// There is one row per work and calculation name: an absent row is inserted, a different seal
// replaces the old, and an equal one is left alone.
void Selo::grava(fb::Transaction& tr, qint64 idObra, const QString& calculo, const QByteArray& selo)
{
    // The same seal is not written again: a calculation pressed again writes nothing.
    fb::execute(tr,
                QStringLiteral("merge into SELOS_CALCULO t using RDB$DATABASE "
                               "on t.ID_OBRA = :ID and t.CALCULO = :CALCULO "
                               "when matched and t.SELO <> :SELO then update set SELO = :SELO "
                               "when not matched then insert (ID_OBRA, CALCULO, SELO) values (:ID, :CALCULO, :SELO)"),
                {{QStringLiteral("ID"), idObra},
                 {QStringLiteral("CALCULO"), calculo},
                 {QStringLiteral("SELO"), QString::fromLatin1(selo)}});
}

void Selo::guarda(const QStringList& procedimentos)
{
    try {
        // A seal left empty by an external or virtual table is not stored.
        if (const QByteArray selo = atual(procedimentos); !selo.isEmpty())
            grava(m_tr, m_id, calculo(procedimentos), selo);
    } catch (const fb::Error&) {
        // A failed statement is undone alone: the calculation stays, and the check runs it.
    }
}

void Selo::sela(fb::Transaction& tr, qint64 idObra, const QStringList& procedimentos)
{
    // Seals are stored only when the file's Local entry names no server, the same test botao uses.
    if (fb::Local::de(tr.database().databaseName).servidor.isEmpty())
        Selo(tr, idObra).guarda(procedimentos);
}

void Selo::botao(fb::Transaction& tr, qint64 idObra, const QString& procedimento, const std::function<void()>& roda)
{
    // Only tables with column entries are searched, and the last table whose Calcula or Refaz is
    // the procedure wins.
    const InfoQuadro* quadro = nullptr;
    for (const Quadro q : Registro::comColunas())
        if (const InfoQuadro& i = Registro::info(q); i.calcula == procedimento || i.refaz == procedimento)
            quadro = &i;
    const bool local = fb::Local::de(tr.database().databaseName).servidor.isEmpty();
    bool refeito = false;
    // Refaz's seal must be checked on the data before roda changes it. That Selo is thrown away
    // because its cached row digests go stale once roda runs.
    if (local && quadro && quadro->calcula == procedimento && !quadro->refaz.isEmpty()) {
        try {
            Selo antes(tr, idObra);
            refeito = antes.gravado(antes.atual({quadro->refaz}), {quadro->refaz});
        } catch (const fb::Error&) {
            // not known: Refaz then Calcula is left to the check
        }
    }
    // roda runs whatever the seals say, and its exception leaves this method before any seal is
    // written.
    roda();
    // On a server, or for a procedure no table lists, roda's result is not sealed.
    if (!local || !quadro)
        return;
    // One reading of the schema and of the rows as roda left them for both seals: the first
    // writes only SELOS_CALCULO, which no seal digests.
    Selo depois(tr, idObra);
    depois.guarda({procedimento});
    if (refeito) {
        try {
            if (depois.temGatilhos(quadro->tabela))
                return;
        } catch (const fb::Error&) {
            return;
        }
        // The order Refaz then Calcula gives the name calculo builds for that pair, the one the
        // check looks up.
        depois.guarda({quadro->refaz, quadro->calcula});
    }
}
