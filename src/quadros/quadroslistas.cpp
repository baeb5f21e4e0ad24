#include "quadroslistas.h"

#include "quadros.h"

namespace QuadrosListas {

namespace {

const QString Quantidade = QStringLiteral("QUANTIDADE");
const QString Area = QStringLiteral(",0.00");
const QString Coef = QStringLiteral(",0.000000");
const QString Coef6 = QStringLiteral("0.000000");
const QString SemMilhar = QStringLiteral("0.00");
const QString Inteiro = QStringLiteral("0");

QString t(const char* s) { return QString::fromUtf8(s); }

QList<GridColumn> chave(const QString& g)
{
    return {GridColumn::oculta(g, QStringLiteral("ID_OBRA")), GridColumn::oculta(g, QStringLiteral("ITEM"))};
}

// VI to VIII: descriptive lists, edited row by row.
AbaGrade::Descricao lista(Aba indice, const char* painel, const QList<AbaGrade::Botao>& botoes, const char* sair,
                          const char* grade, const QList<GridColumn>& colunas)
{
    return {indice, painel, botoes, sair, grade, colunas, false, QString(), QString(), false};
}

QList<AbaGrade::Botao> botoesLista(const char* inclui, const char* altera, const char* exclui, const char* imprime)
{
    return {{AbaGrade::Inclui, inclui, "&Inclui"},
            {AbaGrade::Altera, altera, "&Altera"},
            {AbaGrade::Exclui, exclui, "E&xclui"},
            {AbaGrade::Imprime, imprime, "&Imprime"}};
}

QList<GridColumn> dependencias(const QString& g)
{
    return chave(g) << GridColumn::texto(g, QStringLiteral("DEPENDENCIAS"), t("DEPENDÊNCIAS"))
                    << GridColumn::texto(g, QStringLiteral("PISOS"), QStringLiteral("PISOS"))
                    << GridColumn::texto(g, QStringLiteral("PAREDES"), QStringLiteral("PAREDES"))
                    << GridColumn::texto(g, QStringLiteral("TETOS"), QStringLiteral("TETOS"))
                    << GridColumn::texto(g, QStringLiteral("OUTROS"), QStringLiteral("OUTROS"));
}

AbaGrade::Descricao resumoAreas(TfQuadros& b)
{
    const QString g = QStringLiteral("dxDBGrid1");
    const auto col = [&](const char* campo, const char* titulo, const QString& formato, const QString& rodape) {
        return AbaGrade::ponderada(b, AbaResumoAreas, g, QString::fromLatin1(campo), t(titulo), formato, rodape, Quantidade);
    };
    QList<GridColumn> c = chave(g);
    c << GridColumn::texto(g, QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE"))
      << col("AREA_PRIVATIVA", "ÁREA PRIVATIVA", Area, Area) << col("AREA_COMUM", "ÁREA COMUM", Area, Area)
      << col("AREA_TOTAL", "ÁREA TOTAL", Area, Area) << col("FRACAO_SOLO", "FRAÇÃO SOLO", Coef, Coef6)
      << col("VALOR_FRACAO", "VALOR FRAÇÃO", Area, Area) << col("PERCENTUAL_SOLO", "PERCENTUAL SOLO", Coef, Coef)
      << GridColumn::soma(g, Quantidade, Quantidade, Inteiro, SemMilhar);
    return {AbaResumoAreas,
            "pBotoesRA",
            {{AbaGrade::Altera, "btnAlteraRA", "&Altera"},
             {AbaGrade::Acerto, "btnAcertoRA", "&Acerto"},
             {AbaGrade::Calcula, "btnCalculaRA", "&Calcula"},
             {AbaGrade::Refaz, "btnRefazRA", "&Refaz"},
             {AbaGrade::Imprime, "btnImprimeRA", "&Imprime"}},
            "btnSairRA",
            "dxDBGrid1",
            c,
            false,
            QStringLiteral(" - UNIDADE: "),
            QStringLiteral("UNIDADE"),
            false};
}

} // namespace

AbaGrade* cria(TfQuadros& b, Aba indice)
{
    switch (indice) {
    case AbaQ6: {
        const QString g = QStringLiteral("gridQ6");
        return new AbaGrade(b, lista(AbaQ6, "pBotoesQ6", botoesLista("btnIncluiQ6", "btnAlteraQ6", "btnExcluiQ6", "btnImprimeQ6"),
                                     "btnSairQ6", "gridQ6",
                                     chave(g) << GridColumn::texto(g, QStringLiteral("EQUIPAMENTO"), QStringLiteral("EQUIPAMENTO"))
                                              << GridColumn::texto(g, QStringLiteral("TIPO"), QStringLiteral("TIPO (OU MARCA)"))
                                              << GridColumn::texto(g, QStringLiteral("ACABAMENTO"), QStringLiteral("ACABAMENTO"))
                                              << GridColumn::texto(g, QStringLiteral("DETALHES"), QStringLiteral("DETALHES GERAIS"))));
    }
    case AbaQ7:
        return new AbaGrade(b, lista(AbaQ7, "pBotoesQ7", botoesLista("btnIncluiQ7", "btnAlteraQ7", "btnExcluiQ7", "btnImprimeQ7"),
                                     "btnSairQ7", "gridQ7", dependencias(QStringLiteral("gridQ7"))));
    case AbaQ8:
        return new AbaGrade(b, lista(AbaQ8, "pBotoesQ8", botoesLista("btnIncluiQ8", "btnAlteraQ8", "btnExcluiQ8", "btnImprimeQ8"),
                                     "btnSair", "gridQ8", dependencias(QStringLiteral("gridQ8"))));
    case AbaResumoAreas:
        return new AbaGrade(b, resumoAreas(b));
    default:
        return nullptr;
    }
}

} // namespace QuadrosListas
