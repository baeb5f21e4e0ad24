/*
 * Builds both IV-B tabs from one description. Variante holds what differs between them; descricao
 * lays out the grid and the buttons from it; the constructor binds the row dialog and two stored
 * procedures. Component names take the suffix so the two tabs' widgets stay distinct, and
 * procedure names and messages come from the quadro text, for example QUADRO4B1_CALC and
 * QUADRO4B1_REFAZ.
 */
#include "quadro4baba.h"

#include "bancadaquadros.h"
#include "quadro4b.h"

namespace {

// What tells the two tabs apart.
struct Variante {
    QString sufixo;      // of the component names: "" (IV-B) or "1" (IV-B-1)
    QString quadro;      // in the texts: "4B" or "4B1"
    QStringList areas;   // the area columns' letters
    QString coeficiente; // the coefficient column's letter
    bool avisoNoCalculo; // whether "&Calcula" warns that hand corrections are lost
};

// The two statics are built on the first call and returned by reference. Any indice other than
// Quadro::IVB1 yields the IV-B data.
const Variante& variante(Quadro indice)
{
    static const Variante q4b{QString(), QStringLiteral("4B"), {"B", "C", "D", "E", "F"}, QStringLiteral("G"), false};
    static const Variante q4b1{QStringLiteral("1"),
                               QStringLiteral("4B1"),
                               {"B", "C", "D", "E", "F", "G", "H", "I"},
                               QStringLiteral("J"),
                               true};
    return indice == Quadro::IVB1 ? q4b1 : q4b;
}

AbaGrade::Descricao descricao(Quadro indice)
{
    const Variante& v = variante(indice);
    const QString g = QStringLiteral("gridQ4B") + v.sufixo;
    const QString quantidade = QStringLiteral("QUANTIDADE");
    const auto coluna = [&](const QString& letra) {
        return AbaGrade::coluna(indice, g, QStringLiteral("COLUNA") + letra, QStringLiteral("COLUNA ") + letra);
    };
    // The grid order is the two hidden keys, the unit, the area letters in Variante order, the
    // coefficient, QUANTIDADE, then the observations. For IV-B this gives B, C, D, E, F, G,
    // QUANTIDADE; for IV-B-1 it gives B to I, then J, then QUANTIDADE.
    QList<GridColumn> c{GridColumn::oculta(g, QStringLiteral("ID_OBRA")), GridColumn::oculta(g, QStringLiteral("ITEM")),
                        GridColumn::texto(g, QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE (COL. A)"))};
    for (const QString& letra : v.areas)
        c << coluna(letra);
    c << coluna(v.coeficiente) << AbaGrade::coluna(indice, g, quantidade, quantidade)
      << GridColumn::texto(g, QStringLiteral("OBSERVACOES"), QStringLiteral("OBSERVAÇÕES"));
    // nome("btnAlteraQ4B") gives "btnAlteraQ4B" for IV-B and "btnAlteraQ4B1" for IV-B-1. The grid
    // name g gets the same suffix.
    const auto nome = [&](const char* n) { return QString::fromLatin1(n) + v.sufixo; };
    return {indice,
            nome("pBotoesQ4B"),
            {{AbaGrade::Altera, nome("btnAlteraQ4B"), QStringLiteral("&Altera")},
             {AbaGrade::Calcula, nome("btnCalculaQ4B"), QStringLiteral("&Calcula")},
             {AbaGrade::Refaz, nome("btnRefazQ4B"), QStringLiteral("&Refaz")},
             {AbaGrade::Imprime, nome("btnImprimeQ4B"), QStringLiteral("&Imprime")}},
            nome("btnSairQ4B"),
            g,
            c,
            true,
            QStringLiteral(" - UNIDADE: "),
            QStringLiteral("UNIDADE")};
}

} // namespace

Quadro4BAba::Quadro4BAba(BancadaQuadros& bancada, Quadro indice) : AbaGrade(bancada, descricao(indice))
{
    const Variante& v = variante(indice);
    // Each tab opens its own dialog class, because the two dialogs lay out different fields.
    if (indice == Quadro::IVB1)
        dialogo(Altera, [this] {
            return std::make_unique<TfQuadro4B1_Manutencao>(m_dm, m_qryQ, m_idObra, m_bancada.janela());
        });
    else
        dialogo(Altera,
                [this] { return std::make_unique<TfQuadro4B_Manutencao>(m_dm, m_qryQ, m_idObra, m_bancada.janela()); });

    // For IV-B-1 the question reads "Confirma Calculo do Quadro4B1?".
    const QString calcula = QStringLiteral("Confirma Calculo do Quadro%1?").arg(v.quadro);
    // avisoNoCalculo decides whether the question is wrapped by Procedimento::comAviso. Only
    // IV-B-1 is wrapped; both variants use the warning icon and the AvisaSucesso option.
    procedimento(Calcula,
                 {v.avisoNoCalculo ? Procedimento::comAviso(calcula) : calcula, QMessageBox::Warning,
                  QStringLiteral("QUADRO%1_CALC").arg(v.quadro),
                  QStringLiteral("Erro ao Calcular Dados do Quadro %1.").arg(v.quadro), Procedimento::AvisaSucesso});
    // "&Refaz" always goes through comAviso, whichever the variant, because it brings the rows
    // back from Quadro 2.
    procedimento(Refaz, {Procedimento::comAviso(
                             QStringLiteral("Confirma Retorno dos Dados do Quadro 2 para o Quadro %1?").arg(v.quadro)),
                         QMessageBox::Warning, QStringLiteral("QUADRO%1_REFAZ").arg(v.quadro),
                         QStringLiteral("Erro ao Retornar Dados do Quadro 2 para o Quadro %1.").arg(v.quadro),
                         Procedimento::AvisaSucesso});
}
