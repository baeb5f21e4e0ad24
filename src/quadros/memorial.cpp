/*
 * Keeps the data of Quadros VI, VII and VIII in one table and builds the row dialog from one entry
 * of it: a bold line edit in its own group for each registry column. Memorial::de finds the entry
 * for a tab, and each of the three dialog classes passes its own entry to TfMemorial_Manutencao.
 */
#include "memorial.h"

#include <QLineEdit>

namespace {

// Matches Memorial::Criador, so each entry holds a plain function pointer that makes its own
// dialog class.
template <typename D> std::unique_ptr<RowDialog> cria(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
{
    return std::make_unique<D>(dm, qryQ, idObra, parent);
}

// Quadros VII and VIII list rooms with the same columns.
const QStringList Dependencias{QStringLiteral("editDependencias"), QStringLiteral("editPiso"),
                               QStringLiteral("editParedes"), QStringLiteral("editTetos"),
                               QStringLiteral("editOutros")};

// One entry per tab. VII and VIII share the field names and messages and differ only in the number
// and the name of the Sair button.
const Memorial Quadros[] = {
    {Quadro::VI,
     cria<TfQuadro6_Manutencao>,
     QStringLiteral("6"),
     {QStringLiteral("editEquipamento"), QStringLiteral("editTipo"), QStringLiteral("editAcabamento"),
      QStringLiteral("editDetalhes")},
     QStringLiteral("Informe a Descrição do Equipamento."),
     QStringLiteral("Confirma Exclusão do Equipamento "),
     QStringLiteral("Erro ao Excluir Equipamento."),
     QStringLiteral("btnSairQ6")},
    {Quadro::VII, cria<TfQuadro7_Manutencao>, QStringLiteral("7"), Dependencias,
     QStringLiteral("Informe a Descrição da Dependência."), QStringLiteral("Confirma Exclusão da Dependência "),
     QStringLiteral("Erro ao Excluir Dependência."), QStringLiteral("btnSairQ7")},
    {Quadro::VIII, cria<TfQuadro8_Manutencao>, QStringLiteral("8"), Dependencias,
     QStringLiteral("Informe a Descrição da Dependência."), QStringLiteral("Confirma Exclusão da Dependência "),
     QStringLiteral("Erro ao Excluir Dependência."), QStringLiteral("btnSair")},
};

} // namespace

// Linear search of the three entries; any other tab throws std::logic_error.
const Memorial& Memorial::de(Quadro aba)
{
    for (const Memorial& m : Quadros)
        if (m.aba == aba)
            return m;
    throw std::logic_error("not a descriptive list tab");
}

TfMemorial_Manutencao::TfMemorial_Manutencao(const Memorial& m, TDM& dm, fb::Query& qryQ, qint64 idObra,
                                             QWidget* parent)
    : RowDialog(dm, qryQ, idObra, m.tabela(), parent)
{
    setObjectName(QStringLiteral("fQuadro%1_Manutencao").arg(m.numero));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Manutenção Quadro ") + m.numero);
    QList<QGroupBox*> grupos;
    const QList<ColunaDeLista>& colunas = m.colunas();
    for (int i = 0; i < colunas.size(); ++i) {
        const ColunaDeLista& c = colunas[i];
        Campo campo;
        // value(i) gives an empty name when campos has fewer names than the registry has columns.
        campo.nome = m.campos.value(i);
        campo.coluna = c.campo;
        campo.tamanho = c.tamanho;
        grupos << campos.grupo(u' ' + c.rotulo + u' ', {campo}, this);
        // The edit made for the column is found by the column's name, then made bold and wide
        // enough. For example, tamanho 30 with an average character width of 7 pixels gives 7 × 32
        // = 224.
        auto* e = campos.edit<QLineEdit>(c.campo);
        QFont negrito = e->font();
        negrito.setBold(true);
        e->setFont(negrito);
        // Room for the longest text the column takes.
        e->setMinimumWidth(e->fontMetrics().averageCharWidth() * (c.tamanho + 2));
    }
    monta(grupos);
    // The first registry column is the required one, with the entry's message, and it is also
    // passed to nomeia.
    exige(colunas.first().campo, m.exigido);
    nomeia(colunas.first().campo);
}

// Each of the three classes only hands its own entry to the shared constructor.
TfQuadro6_Manutencao::TfQuadro6_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : TfMemorial_Manutencao(Memorial::de(Quadro::VI), dm, qryQ, idObra, parent)
{}

TfQuadro7_Manutencao::TfQuadro7_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : TfMemorial_Manutencao(Memorial::de(Quadro::VII), dm, qryQ, idObra, parent)
{}

TfQuadro8_Manutencao::TfQuadro8_Manutencao(TDM& dm, fb::Query& qryQ, qint64 idObra, QWidget* parent)
    : TfMemorial_Manutencao(Memorial::de(Quadro::VIII), dm, qryQ, idObra, parent)
{}
