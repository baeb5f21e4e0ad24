/*
 * Keeps one raw entry per table in page order and turns the entries, once, into the InfoQuadro
 * array that Registro serves. Each entry's strings become QStrings, its optional alias becomes a
 * list of zero or one, and two switches add whether the table rests on Quadro II and the select
 * that reads a work's rows. Modos maps each calculation mode to its stored code, its name and its
 * Quadro II procedure. The lookups by report name, field or summed column are linear scans.
 */
#include "registro.h"

namespace {

// For example, ("QUADRO1", true) gives "select * from QUADRO1 where ID_OBRA=:ID order by ITEM".
QString linhasDaObra(const QString& tabela, bool porItem)
{
    return QStringLiteral("select * from %1 where ID_OBRA=:ID%2")
        .arg(tabela, porItem ? QStringLiteral(" order by ITEM") : QString());
}

// Names, titles and report descriptions are UTF-8 because they carry accents; the other strings
// are read as Latin-1. An empty string means none: no alias, no calculation, no redo procedure, no
// column page.
struct Entrada {
    Quadro quadro;
    const char* tabela;
    const char* nome;
    const char* pagina;
    const char* titulo;
    int contextoAjuda;
    const char* paginaAjuda;
    const char* paginaColunas;
    const char* relatorio;
    const char* apelido;
    const char* descricaoRelatorio;
    const char* calcula;
    const char* refaz;
};

// Page order. Quadro II's calculation depends on the work's mode (Modos::procedimento).
const Entrada Entradas[NumQuadros] = {
    {Quadro::I, "QUADRO1", "Quadro I", "tsQuadro1", "  Quadro1  ", 0, "quadro1.html", "colunas-q1.html", "1", "",
     "Quadro I - áreas dos pavimentos", "", ""},
    {Quadro::II, "QUADRO2", "Quadro II", "tsQuadro2", "  Quadro 2  ", 5, "quadro2.html", "colunas-q2.html", "2", "",
     "Quadro II - áreas das unidades autônomas", "", ""},
    {Quadro::III, "QUADRO3", "Quadro III", "tsQuadro3", "  Quadro 3  ", 0, "quadro3.html", "", "3", "",
     "Quadro III - custo global e unitário", "", ""},
    {Quadro::IVA, "QUADRO4A", "Quadro IV-A", "tsQuadro4A", "  Quadro 4A  ", 6, "quadro4a.html", "colunas-q4a.html",
     "4A", "", "Quadro IV-A - custo de cada unidade e re-rateio", "QUADRO4_CALC", ""},
    {Quadro::IVB, "QUADRO4B", "Quadro IV-B", "tsQuadro4B", "  Quadro 4B  ", 7, "quadro4b.html", "colunas-q4b.html",
     "4B", "", "Quadro IV-B - áreas reais para registro", "QUADRO4B_CALC", "QUADRO4B_REFAZ"},
    {Quadro::IVB1, "QUADRO4B1", "Quadro IV-B-1", "tsQuadro4B1", "  Quadro 4B-1  ", 8, "quadro4b1.html",
     "colunas-q4b1.html", "4B1", "4B-1", "Quadro IV-B-1 - áreas reais e de terreno para registro", "QUADRO4B1_CALC",
     "QUADRO4B1_REFAZ"},
    {Quadro::V, "QUADRO5", "Quadro V", "tsQuadro5", "  Quadro 5  ", 0, "quadro5.html", "", "5", "",
     "Quadro V - informações gerais", "", ""},
    {Quadro::VI, "QUADRO6", "Quadro VI", "tsQuadro6", "  Quadro 6  ", 0, "quadro6.html", "", "6", "",
     "Quadro VI - memorial descritivo dos equipamentos", "", ""},
    {Quadro::VII, "QUADRO7", "Quadro VII", "tsQuadro7", "  Quadro 7  ", 0, "quadro7.html", "", "7", "",
     "Quadro VII - acabamentos das dependências de uso privativo", "", ""},
    {Quadro::VIII, "QUADRO8", "Quadro VIII", "tsQuadro8", "  Quadro 8  ", 0, "quadro8.html", "", "8", "",
     "Quadro VIII - acabamentos das dependências de uso comum", "", ""},
    {Quadro::ResumoAreas, "RESUMOAREA", "Resumo de Áreas", "tsResumoAreas", "Resumo de Áreas", 0, "resumo.html",
     "colunas-resumo.html", "RA", "", "Resumo de Áreas", "RESUMOAREA_CALC", "RESUMOAREA_REFAZ"},
};

QString select(Quadro q, const QString& tabela)
{
    // Every enumerator has a case, so a new table left out here can be caught by the compiler's
    // switch warning. The final return is reached only by a value outside the enumeration.
    switch (q) {
    // The work's single row.
    case Quadro::III:
    case Quadro::V:
    // The lists keep the order they were typed in.
    case Quadro::VI:
    case Quadro::VII:
    case Quadro::VIII: return linhasDaObra(tabela, false);
    case Quadro::I:
    case Quadro::II:
    case Quadro::IVA:
    case Quadro::IVB:
    case Quadro::IVB1:
    case Quadro::ResumoAreas: return linhasDaObra(tabela, true);
    }
    return QString();
}

// The tables made from Quadro II's rows: a Quadro II older than its data passes its error on.
bool sobreQuadro2(Quadro q)
{
    // Kept as a full switch for the same reason as select.
    switch (q) {
    case Quadro::IVA:
    case Quadro::IVB:
    case Quadro::IVB1:
    case Quadro::ResumoAreas: return true;
    case Quadro::I:
    case Quadro::II:
    case Quadro::III:
    case Quadro::V:
    case Quadro::VI:
    case Quadro::VII:
    case Quadro::VIII: return false;
    }
    return false;
}

const std::array<InfoQuadro, NumQuadros>& infos()
{
    // The lambda runs only on the first call. The assertion checks that each entry sits at its own
    // page, which info relies on when it indexes by pagina.
    static const std::array<InfoQuadro, NumQuadros> t = [] {
        std::array<InfoQuadro, NumQuadros> r;
        for (int i = 0; i < NumQuadros; ++i) {
            const Entrada& e = Entradas[i];
            Q_ASSERT(pagina(e.quadro) == i);
            const QString tabela = QString::fromLatin1(e.tabela);
            const QString apelido = QString::fromLatin1(e.apelido);
            r[i] = {e.quadro,
                    tabela,
                    QString::fromUtf8(e.nome),
                    QString::fromLatin1(e.pagina),
                    QString::fromUtf8(e.titulo),
                    e.contextoAjuda,
                    QString::fromLatin1(e.paginaAjuda),
                    QString::fromLatin1(e.paginaColunas),
                    QString::fromLatin1(e.relatorio),
                    apelido.isEmpty() ? QStringList() : QStringList{apelido},
                    QString::fromUtf8(e.descricaoRelatorio),
                    QString::fromLatin1(e.calcula),
                    QString::fromLatin1(e.refaz),
                    sobreQuadro2(e.quadro),
                    select(e.quadro, tabela)};
        }
        return r;
    }();
    return t;
}

} // namespace

namespace Modos {

// These strings must match what OBRAS.TIPO_CALCULO stores.
QString codigo(ModoCalculo m)
{
    switch (m) {
    case ModoCalculo::Seis: return QStringLiteral("6");
    case ModoCalculo::DuasCasas: return QStringLiteral("2");
    case ModoCalculo::Normal: return QStringLiteral("N");
    }
    return QString();
}

// The match is exact and case-sensitive: "n" or " N" gives none, so callers trim first.
std::optional<ModoCalculo> deCodigo(const QString& c)
{
    for (ModoCalculo m : TodosModos)
        if (codigo(m) == c)
            return m;
    return std::nullopt;
}

QString nome(ModoCalculo m)
{
    switch (m) {
    case ModoCalculo::Seis: return QStringLiteral("Sem Arredondamento");
    case ModoCalculo::DuasCasas: return QStringLiteral("Com Arredondamento (2 Casas)");
    case ModoCalculo::Normal: return QStringLiteral("Normal (Sem Arredondamento)");
    }
    return QString();
}

QString procedimento(ModoCalculo m)
{
    switch (m) {
    case ModoCalculo::Seis: return QStringLiteral("QUADRO2_31");
    case ModoCalculo::DuasCasas: return QStringLiteral("QUADRO2_31_2COL");
    case ModoCalculo::Normal: return QStringLiteral("QUADRO2_31_NORMAL");
    }
    return QString();
}

bool totaisDaObra(const QString& c)
{
    // An unknown or empty code counts as not "N", so reports print no work totals for it.
    return deCodigo(c) == ModoCalculo::Normal;
}

} // namespace Modos

namespace Registro {

const InfoQuadro& info(Quadro q)
{
    // Indexing by page is correct only because the entries are asserted to be in page order.
    return infos()[pagina(q)];
}

std::optional<Quadro> peloRelatorio(const QString& nome)
{
    // The name is trimmed and compared case-insensitively. " 4b1 " and the alias "4B-1" both find
    // Quadro IV-B-1.
    const QString n = nome.trimmed();
    for (const InfoQuadro& i : infos())
        if (i.relatorio.compare(n, Qt::CaseInsensitive) == 0 || i.apelidos.contains(n, Qt::CaseInsensitive))
            return i.quadro;
    return std::nullopt;
}

const DefinicaoColuna* coluna(Quadro q, const QString& campo)
{
    // Returns the first definition whose field matches in any case, or null when none does.
    for (const DefinicaoColuna& d : colunas())
        if (d.quadro == q && d.campo.compare(campo, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

QList<const DefinicaoColuna*> somadas(Quadro q)
{
    // The summed columns keep the order they have in colunas().
    QList<const DefinicaoColuna*> r;
    for (const DefinicaoColuna& d : colunas())
        if (d.quadro == q && d.soma)
            r << &d;
    return r;
}

const QList<ColunaDeLista>& colunasDaLista(Quadro q)
{
    // The lists are built on first call and live for the program, so the returned reference stays
    // valid. Tables that are not lists get the shared empty list.
    const auto c = [](const char* campo, const char* cabecalho, const char* rotulo, int tamanho) {
        return ColunaDeLista{QString::fromLatin1(campo), QString::fromUtf8(cabecalho), QString::fromUtf8(rotulo),
                             tamanho};
    };
    static const QList<ColunaDeLista> equipamentos{c("EQUIPAMENTO", "EQUIPAMENTO", "Equipamento", 40),
                                                   c("TIPO", "TIPO (OU MARCA)", "Tipo (ou Marca)", 45),
                                                   c("ACABAMENTO", "ACABAMENTO", "Acabamento", 45),
                                                   c("DETALHES", "DETALHES GERAIS", "Detalhes Gerais", 65)};
    // Quadros VII and VIII list rooms with the same columns.
    static const QList<ColunaDeLista> dependencias{c("DEPENDENCIAS", "DEPENDÊNCIAS", "Dependências", 30),
                                                   c("PISOS", "PISOS", "Pisos", 40),
                                                   c("PAREDES", "PAREDES", "Paredes", 40),
                                                   c("TETOS", "TETOS", "Tetos", 40),
                                                   c("OUTROS", "OUTROS", "Outros", 40)};
    static const QList<ColunaDeLista> nenhuma;
    switch (q) {
    case Quadro::VI: return equipamentos;
    case Quadro::VII:
    case Quadro::VIII: return dependencias;
    case Quadro::I:
    case Quadro::II:
    case Quadro::III:
    case Quadro::IVA:
    case Quadro::IVB:
    case Quadro::IVB1:
    case Quadro::V:
    case Quadro::ResumoAreas: break;
    }
    return nenhuma;
}

QList<Quadro> comColunas()
{
    QList<Quadro> r;
    // Only tables with a column help page are included: I, II, IV-A, IV-B, IV-B-1 and the summary
    // of areas, in page order.
    for (const InfoQuadro& i : infos())
        if (!i.paginaColunas.isEmpty())
            r << i.quadro;
    return r;
}

} // namespace Registro
