/*
 * Shows the Quadro II grid: hidden keys, UNIDADE, COLUNA20 to COLUNA38 and QUANTIDADE, with
 * include, alter, adjust, delete, calculate and print buttons. A radio group of the calculation
 * modes sits before Imprime. The selected mode drives two things: the COLUNA31 footer and the
 * procedure Calcula runs. obraAberta brings the selection back to the workbench's recorded mode.
 * acertoPeloModo ties the Acerto button to that recorded mode. It is applied after a load, a grid
 * click or a calculation.
 */
#include "quadro2aba.h"

#include "bancadaquadros.h"
#include "painel.h"
#include "quadro2.h"
#include "quadro2acerto.h"

#include <algorithm>

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

AbaGrade::Descricao descricao()
{
    const QString g = QStringLiteral("gridQ2");
    const QString quantidade = QStringLiteral("QUANTIDADE");
    QList<GridColumn> c{GridColumn::oculta(g, QStringLiteral("ID_OBRA")), GridColumn::oculta(g, QStringLiteral("ITEM")),
                        GridColumn::texto(g, QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE"))};
    // Nineteen numbered columns, 20 through 38 inclusive. Each takes Quadro II's column format,
    // like QUANTIDADE after them.
    for (int n = 20; n <= 38; ++n)
        c << AbaGrade::coluna(Quadro::II, g, QStringLiteral("COLUNA%1").arg(n), QStringLiteral("COLUNA %1").arg(n));
    c << AbaGrade::coluna(Quadro::II, g, quantidade, quantidade)
      << GridColumn::oculta(g, QStringLiteral("PARTE_AREA_COMUM"))
      << GridColumn::oculta(g, QStringLiteral("OBSERVACOES"));
    return {Quadro::II,
            "Panel9",
            {{AbaGrade::Inclui, "btnIncluiQ2", "&Inclui"},
             {AbaGrade::Altera, "btnAlteraQ2", "&Altera"},
             {AbaGrade::Exclui, "btnExcluiQ2", "E&xclui"},
             {AbaGrade::Acerto, "btnAcertaQ2", "Ac&erto"},
             {AbaGrade::Calcula, "btnCalculaQ2", "&Calcula"},
             {AbaGrade::Imprime, "btnImprimeQ2", "I&mprime"}},
            "btnSairQ2",
            "gridQ2",
            c,
            true,
            QStringLiteral(" - UNIDADE: "),
            QStringLiteral("UNIDADE")};
}

} // namespace

Quadro2Aba::Quadro2Aba(BancadaQuadros& bancada) : AbaGrade(bancada, descricao())
{
    // The calculation modes stand between "&Calcula" and "&Imprime".
    rgCalculoQ2 = new QGroupBox(painel());
    rgCalculoQ2->setObjectName(QStringLiteral("rgCalculoQ2"));
    m_itensCalculo = new QButtonGroup(rgCalculoQ2);
    auto* v = new QVBoxLayout(rgCalculoQ2);
    v->setContentsMargins(4, 0, 4, 0);
    v->setSpacing(0);
    for (int i = 0; i < int(TodosModos.size()); ++i) {
        auto* r = new QRadioButton(Modos::nome(TodosModos[i]), rgCalculoQ2);
        r->setObjectName(QStringLiteral("rgCalculoQ2Item%1").arg(i));
        m_itensCalculo->addButton(r, i);
        v->addWidget(r);
    }
    // Item 1 is checked until obraAberta finds a recorded mode it knows.
    m_itensCalculo->button(1)->setChecked(true);
    painel()->adicionaAntes(rgCalculoQ2, botao(Imprime));
    // idToggled fires for the button losing the check and for the one gaining it. Acting only on
    // the gain recomputes the footers once per switch.
    connect(m_itensCalculo, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
        if (marcado)
            grade()->recomputeFooters();
    });

    const auto unidade = [this] {
        return std::make_unique<TfQuadro2_Manutencao>(m_dm, m_qryQ, m_idObra, m_bancada.janela());
    };
    dialogo(Inclui, unidade);
    dialogo(Altera, unidade);
    dialogo(Acerto, [this] { return std::make_unique<TfQuadro2_Acerto>(m_dm, m_qryQ, m_idObra, m_bancada.janela()); });
    // The unit's rows in IV-A, IV-B, IV-B-1 and the area summary go with it, or nothing goes.
    exclusao({[this] {
                  return QStringLiteral("Confirma Exclusão da Unidade ") + campo(QStringLiteral("UNIDADE")).toString()
                         + u'?';
              },
              QStringLiteral("Erro ao Excluir Unidade."),
              {QStringLiteral("RESUMOAREA"), QStringLiteral("QUADRO4B1"), QStringLiteral("QUADRO4B"),
               QStringLiteral("QUADRO4A"), QStringLiteral("QUADRO2")}});
    connect(botao(Calcula), &QToolButton::clicked, this, &Quadro2Aba::btnCalculaQ2Click);
    connect(grade(), &DataGrid::clicked, this, &Quadro2Aba::gridQ2Click);
}

ModoCalculo Quadro2Aba::modoEscolhido() const
{
    // The checked id is clamped to the list's range. With nothing checked, checkedId is -1 and the
    // first mode is used.
    return TodosModos[qBound(0, m_itensCalculo->checkedId(), int(TodosModos.size()) - 1)];
}

QStringList Quadro2Aba::somasSemPeso() const
{
    // "Normal" adds the coefficients as they are; the footer follows the selection, not the recorded mode.
    if (modoEscolhido() == ModoCalculo::Normal)
        return {QStringLiteral("COLUNA31")};
    return {};
}

void Quadro2Aba::obraAberta()
{
    if (const auto modo = Modos::deCodigo(m_bancada.tipoCalculo()))
        m_itensCalculo->button(int(std::find(TodosModos.begin(), TodosModos.end(), *modo) - TodosModos.begin()))
            ->setChecked(true);
}

void Quadro2Aba::acertoPeloModo()
{
    // Only a recorded "Seis" hides Acerto. An unknown code yields no mode, which differs from
    // Seis, so the button stays visible.
    botao(Acerto)->setVisible(Modos::deCodigo(m_bancada.tipoCalculo()) != ModoCalculo::Seis);
}

void Quadro2Aba::carregada()
{
    AbaGrade::carregada();
    // The base load may change the row and the buttons; the Acerto rule is applied after it.
    acertoPeloModo();
}

void Quadro2Aba::gridQ2Click()
{
    acertoPeloModo();
}

void Quadro2Aba::btnCalculaQ2Click()
{
    if (!Procedimento::confirma(this, Procedimento::aviso()))
        return;
    // The workbench's mode string is passed by reference and is replaced only when the calculation
    // commits.
    if (!TfQuadro2_Manutencao::Coluna31(m_dm, this, m_idObra, modoEscolhido(), m_bancada.tipoCalculo())) {
        // Not calculated: the mode shown goes back to the one the database holds.
        m_bancada.leTipoCalculoGravado();
        obraAberta();
    }
    // The grid is reloaded whether or not the calculation succeeded. The Acerto rule then sees the
    // mode that now stands.
    m_bancada.recarrega();
    acertoPeloModo();
}
