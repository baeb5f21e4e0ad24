/*
 * Builds the worksheet window: one radio button per entry of Planilhas::todas, a date field, and
 * the print and close buttons. When the application shows it, the date is set to today and the
 * wait cursor released. Printing maps the checked button back to its list entry, builds a report
 * source from the works query's current work, and previews the generated sheet through
 * mostraPrevia, then clears the choice. The dialog holds references to TDM and the works query, so
 * both must outlive it.
 */
#include "planilhasauxiliares.h"

#include "cursorespera.h"
#include "dateedit.h"
#include "fb.h"
#include "formats.h"
#include "messages.h"
#include "planilhas.h"
#include "previa.h"
#include "relatorios.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfPlanilhasAuxiliares::TfPlanilhasAuxiliares(TDM& dm, fb::Query& qryObras, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_qryObras(qryObras)
{
    setObjectName(QStringLiteral("fPlanilhasAuxiliares"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Planilhas"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    pDados = new QWidget(this);
    pDados->setObjectName(QStringLiteral("pDados"));
    pDados->setFocusPolicy(Qt::StrongFocus);
    rgPlanilhas = new QGroupBox(QStringLiteral(" Planilhas "), pDados);
    rgPlanilhas->setObjectName(QStringLiteral("rgPlanilhas"));
    m_planilhas = new QButtonGroup(rgPlanilhas);
    auto* itens = new QVBoxLayout(rgPlanilhas);
    const QList<Planilhas::Planilha>& todas = Planilhas::todas();
    for (int i = 0; i < todas.size(); ++i) {
        auto* r = new QRadioButton(todas[i].item, rgPlanilhas);
        r->setObjectName(QStringLiteral("rgPlanilhasItem%1").arg(i));
        // The button's id is its index in todas, so checkedId maps straight back to the list.
        m_planilhas->addButton(r, i);
        itens->addWidget(r);
    }
    lblData = new QLabel(QStringLiteral("Data"), pDados);
    lblData->setObjectName(QStringLiteral("lblData"));
    editData = new DateEdit(pDados);
    editData->setObjectName(QStringLiteral("editData"));
    editData->setFixedWidth(100);
    lblData->setBuddy(editData);
    auto* colunaData = new QVBoxLayout;
    colunaData->addWidget(lblData);
    colunaData->addWidget(editData);
    colunaData->addStretch();
    auto* dados = new QHBoxLayout(pDados);
    dados->addWidget(rgPlanilhas);
    dados->addLayout(colunaData);

    pBotoes = new QWidget(this);
    pBotoes->setObjectName(QStringLiteral("pBotoes"));
    btnImprime = new QPushButton(QStringLiteral("  &Imprime"), pBotoes);
    btnImprime->setObjectName(QStringLiteral("btnImprime"));
    btnSair = new QPushButton(QStringLiteral("  &Sair"), pBotoes);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    auto* botoes = new QHBoxLayout(pBotoes);
    botoes->addStretch();
    for (QPushButton* b : {btnImprime, btnSair}) {
        // With autoDefault off, Enter does not press the focused button.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pDados);
    layout->addWidget(pBotoes);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The default; tests replace it to catch the document instead.
    mostraPrevia = [](const rpt::Document& doc, QWidget* dono) { Previa(doc).mostra(dono); };
    connect(btnImprime, &QPushButton::clicked, this, &TfPlanilhasAuxiliares::btnImprimeClick);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::close);
}

int TfPlanilhasAuxiliares::escolha() const
{
    return m_planilhas->checkedId();
}

void TfPlanilhasAuxiliares::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, such as a restore; FormShow runs only
    // on the application's own show, so a restore keeps the typed date.
    if (!e->spontaneous())
        FormShow();
}

void TfPlanilhasAuxiliares::FormShow()
{
    editData->setDate(QDate::currentDate());
    pDados->setFocus();
    CursorEspera::libera();
}

void TfPlanilhasAuxiliares::btnImprimeClick()
{
    const int i = escolha();
    // checkedId is -1 when no button is checked.
    if (i < 0) {
        Messages::show(this,
                       {QStringLiteral("ERRO"), QStringLiteral("Você deve Informar qual Planilha deseja Imprimir !"),
                        QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
        rgPlanilhas->setFocus();
        return;
    }
    // A text that is not a date counts as today's date, as when the field is left.
    if (!editData->isBlank() && !Fmt::parseDate(editData->text()))
        editData->setDate(QDate::currentDate());
    const Planilhas::Planilha& planilha = Planilhas::todas()[i];
    // The source carries the works query and its current work.
    const ReportSource fonte{std::nullopt, ReportSource::obraDe(m_qryObras), m_qryObras};
    Relatorios::visualiza(
        this, m_dm, [&] { return Tfrm_ImprimePLAux(m_dm, fonte, editData->date(), planilha).gera(); }, mostraPrevia);
    // Each print needs a new choice.
    m_planilhas->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, hence the exclusivity is
    // turned off around this line.
    m_planilhas->checkedButton()->setChecked(false);
    m_planilhas->setExclusive(true);
    rgPlanilhas->setFocus();
}
