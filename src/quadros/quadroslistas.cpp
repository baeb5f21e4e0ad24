/*
 * Builds the workbench grid tabs that are made from a description alone, which is now only the
 * area summary. cria turns a tab index into a new AbaGrade built from resumoAreas, and returns
 * nullptr for any other index. resumoAreas lists the hidden key columns, the UNIDADE text column,
 * six value columns whose footers are weighted by QUANTIDADE, and a plain sum of QUANTIDADE. It
 * also lists the five action buttons and the exit button.
 */
#include "quadroslistas.h"

#include "quadros.h"

namespace QuadrosListas {

namespace {

const QString Quantidade = QStringLiteral("QUANTIDADE");
const QString Area = QStringLiteral(",0.00");
// FRACAO_SOLO shows its cells with Coef and its footer with Coef6, while PERCENTUAL_SOLO uses Coef
// for both.
const QString Coef = QStringLiteral(",0.000000");
const QString Coef6 = QStringLiteral("0.000000");
const QString SemMilhar = QStringLiteral("0.00");
const QString Inteiro = QStringLiteral("0");

// The titles carry accented letters, so they are read as UTF-8; the field names are plain ASCII
// and go through fromLatin1.
QString t(const char* s) { return QString::fromUtf8(s); }

QList<GridColumn> chave(const QString& g)
{
    // Every grid in this file starts with these two hidden key columns.
    return {GridColumn::oculta(g, QStringLiteral("ID_OBRA")), GridColumn::oculta(g, QStringLiteral("ITEM"))};
}

AbaGrade::Descricao resumoAreas(TfQuadros& b)
{
    const QString g = QStringLiteral("dxDBGrid1");
    // Each value column goes through AbaGrade::ponderada with Quantidade as the weight, so its
    // footer is a total weighted by QUANTIDADE.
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
    case AbaResumoAreas:
        return new AbaGrade(b, resumoAreas(b));
    default:
        // Any index not listed here gets no tab.
        return nullptr;
    }
}

} // namespace QuadrosListas
