/*
 * Lets the user choose a listing type and an order, then prints the listing through Relatorios.
 * radios builds each group with ids equal to the buttons' positions, so the anonymous enum matches
 * the Tipo buttons and Ordenação id 0 means by code. Each show resets both choices.
 * btnImprimeClick looks the report up by name and rebuilds qryObras1 on IBTQDX: every work in the
 * chosen order, or only the current work for page 1. It hands Relatorios::visualiza a generator
 * that opens that query and builds the report, with mostraPrevia to display it. done closes
 * qryObras1.
 */
#include "obras_listagens.h"

#include "cursorespera.h"
#include "fb.h"
#include "previa.h"
#include "relatorios.h"
#include "tdm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Ids of the Tipo radios, in the order radios() creates them.
enum { Completa, Resumida, Pagina1 };

QButtonGroup* radios(QGroupBox* caixa, const QString& nome, const QStringList& itens)
{
    auto* grupo = new QButtonGroup(caixa);
    auto* v = new QVBoxLayout(caixa);
    for (int i = 0; i < itens.size(); ++i) {
        auto* r = new QRadioButton(itens[i], caixa);
        r->setObjectName(nome + QStringLiteral("Item%1").arg(i));
        // The id is the button's position, which is what checkedId() returns to btnImprimeClick.
        grupo->addButton(r, i);
        v->addWidget(r);
    }
    return grupo;
}

} // namespace

TfObras_Listagens::TfObras_Listagens(TDM& dm, const fb::Query& qryObras, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_qryObras(qryObras), qryObras1(new fb::Query(dm.IBTQDX, this))
{
    setObjectName(QStringLiteral("fObras_Listagens"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Listagens de Obras"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    qryObras1->setObjectName(QStringLiteral("qryObras1"));

    rgTipo = new QGroupBox(QStringLiteral(" Tipo "), this);
    rgTipo->setObjectName(QStringLiteral("rgTipo"));
    m_tipo = radios(rgTipo, QStringLiteral("rgTipo"),
                    {QStringLiteral("Completa"), QStringLiteral("Resumida"), QStringLiteral("Página 1 da NBR")});
    rgOrdenacao = new QGroupBox(QStringLiteral(" Ordenação "), this);
    rgOrdenacao->setObjectName(QStringLiteral("rgOrdenacao"));
    m_ordem = radios(rgOrdenacao, QStringLiteral("rgOrdenacao"),
                     {QStringLiteral("Por Código"), QStringLiteral("Alfabética")});

    btnImprime = new QPushButton(QStringLiteral("  &Imprime"), this);
    btnImprime->setObjectName(QStringLiteral("btnImprime"));
    btnSair = new QPushButton(QStringLiteral("  &Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    // Without auto-default a focused push button does not become the default, so Return does not
    // fire Imprime or Sair by itself.
    for (QPushButton* b : {btnImprime, btnSair})
        b->setAutoDefault(false);

    auto* grupos = new QHBoxLayout;
    grupos->addWidget(rgTipo);
    grupos->addWidget(rgOrdenacao);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImprime);
    botoes->addWidget(btnSair);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grupos);
    layout->addLayout(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The default display. Tests assign their own function to capture the finished document
    // instead.
    mostraPrevia = [](const rpt::Document& doc, QWidget* dono) { Previa(doc).mostra(dono); };
    connect(btnImprime, &QPushButton::clicked, this, &TfObras_Listagens::btnImprimeClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
}

TfObras_Listagens::~TfObras_Listagens() = default;

void TfObras_Listagens::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TfObras_Listagens::FormShow()
{
    // Every show starts from Completa and by code, whatever was chosen last time.
    m_tipo->button(Completa)->setChecked(true);
    m_ordem->button(0)->setChecked(true);
    CursorEspera::libera();
}

void TfObras_Listagens::done(int r)
{
    qryObras1->close(); // FormClose
    QDialog::done(r);
}

void TfObras_Listagens::btnImprimeClick()
{
    const int tipo = m_tipo->checkedId();
    // Page 1 prints through its own report, once the table of reports has it.
    const Relatorios::Relatorio* relatorio = Relatorios::peloNome(tipo == Completa   ? QStringLiteral("completa")
                                                                  : tipo == Resumida ? QStringLiteral("resumida")
                                                                                     : QStringLiteral("P1"));
    // A name missing from the report table prints nothing and says nothing.
    if (!relatorio)
        return;

    // The SQL is built with addSql, which appends, so the query is closed and cleared before each
    // rebuild.
    qryObras1->close();
    qryObras1->clearSql();
    qryObras1->addSql(QStringLiteral("select * from OBRAS"));
    if (tipo == Pagina1) {
        qryObras1->addSql(QStringLiteral("where id=:id"));
        // Page 1 takes the ID of the works window's current row, read at the moment Imprime is
        // pressed.
        qryObras1->setParam(QStringLiteral("id"), m_qryObras.field(QStringLiteral("ID")));
    } else {
        // Every work, whatever the works window's search shows.
        qryObras1->addSql(m_ordem->checkedId() == 0 ? QStringLiteral("order by CODIGO")
                                                    : QStringLiteral("order by OBRA"));
    }
    Relatorios::visualiza(
        this, m_dm,
        [&] {
            // The query is opened inside the generator, so it is read only when visualiza runs the
            // generator.
            qryObras1->open();
            return relatorio
                ->cria(m_dm, ReportSource{std::nullopt, ReportSource::obraDe(m_qryObras), *qryObras1},
                       QDate::currentDate())
                ->gera();
        },
        mostraPrevia);
}
