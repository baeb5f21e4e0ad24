/*
 * Asks for a print date and shows a preview of a report generated for it. The dialog holds a
 * Gerador, a function from a date to a generated document. daAba builds one from a ReportSource's
 * quadro, and the second constructor takes any Gerador. Visualiza first checks the date field,
 * then passes Relatorios::visualiza a lambda that calls the generator with the current date,
 * together with mostraPrevia, which opens Previa with the ini path. Every non-spontaneous show
 * resets the date to today.
 */
#include "dataimpressao.h"

#include "cursorespera.h"
#include "dateedit.h"
#include "fb.h"
#include "formats.h"
#include "previa.h"
#include "relatorios.h"
#include "tdm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
TfDataImpressao::Gerador daAba(TDM& dm, const ReportSource& source)
{
    // A source without a quadro gets an empty Gerador, and Visualiza then does nothing.
    if (!source.quadro)
        return {};
    const Relatorios::Relatorio* r = &Relatorios::doQuadro(*source.quadro);
    // The lambda copies source but holds dm by reference, so dm must outlive the dialog's use of
    // it.
    return [&dm, source, r](const QDate& data) { return r->cria(dm, source, data)->gera(); };
}
} // namespace

TfDataImpressao::TfDataImpressao(TDM& dm, const ReportSource& source, QWidget* parent)
    : TfDataImpressao(dm, daAba(dm, source), parent)
{}

TfDataImpressao::TfDataImpressao(TDM& dm, Gerador gera, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_gera(std::move(gera))
{
    setObjectName(QStringLiteral("fDataImpressao"));
    setWindowTitle(QStringLiteral("Dorvalis - QDX 12721 - Data Impressão"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    pData = new QWidget(this);
    pData->setObjectName(QStringLiteral("pData"));
    lblDataImpressao = new QLabel(QStringLiteral("Data Impressão"), pData);
    lblDataImpressao->setObjectName(QStringLiteral("lblDataImpressao"));
    editData = new DateEdit(pData);
    editData->setObjectName(QStringLiteral("editData"));
    editData->setFixedWidth(100);
    lblDataImpressao->setBuddy(editData);
    auto* l1 = new QVBoxLayout(pData);
    l1->addWidget(lblDataImpressao);
    l1->addWidget(editData);

    pBotoes = new QWidget(this);
    pBotoes->setObjectName(QStringLiteral("pBotoes"));
    btnVisualiza = new QPushButton(QStringLiteral(" &Visualiza"), pBotoes);
    btnVisualiza->setObjectName(QStringLiteral("btnVisualiza"));
    // With autoDefault off, Enter in the date field does not press either button.
    btnVisualiza->setAutoDefault(false);
    btnCancela = new QPushButton(QStringLiteral(" &Cancela"), pBotoes);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    btnCancela->setAutoDefault(false);
    auto* l2 = new QHBoxLayout(pBotoes);
    l2->addWidget(btnVisualiza);
    l2->addWidget(btnCancela);

    // Wide enough for the whole caption in the title bar, beside its buttons.
    pData->setMinimumWidth(QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(windowTitle())
                           + 120);

    auto* l = new QVBoxLayout(this);
    l->addWidget(pData);
    l->addWidget(pBotoes);
    l->setSizeConstraint(QLayout::SetFixedSize);

    // mostraPrevia is a member, so it can be replaced before Visualiza is pressed.
    mostraPrevia = [this](const rpt::Document& doc, QWidget* dono) {
        Previa previa(doc);
        previa.configuracao = m_dm.iniPath;
        previa.mostra(dono);
    };

    connect(btnVisualiza, &QPushButton::clicked, this, &TfDataImpressao::btnVisualizaClick);
    connect(btnCancela, &QPushButton::clicked, this, &TfDataImpressao::btnCancelaClick);
    connect(editData, &QLineEdit::editingFinished, this, &TfDataImpressao::editDataExit);
}

QDate TfDataImpressao::data() const
{
    return editData->date();
}

void TfDataImpressao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, such as a restore, and leave the typed date
    // as it was.
    if (!e->spontaneous())
        FormShow();
}

void TfDataImpressao::FormShow()
{
    editData->setDate(QDate::currentDate());
    editData->setFocus();
    // The text is selected so that typing replaces today's date.
    editData->selectAll();
    CursorEspera::libera();
}

// A typed text that is not a date becomes today's date; an empty field stays empty.
void TfDataImpressao::editDataExit()
{
    // A text such as "31/02" that does not parse becomes today's date.
    if (!editData->isBlank() && !Fmt::parseDate(editData->text()))
        editData->setDate(QDate::currentDate());
}

void TfDataImpressao::btnVisualizaClick()
{
    // This check runs again here because editingFinished may not have fired before the click.
    editDataExit();
    if (!m_gera)
        return;
    Relatorios::visualiza(
        this, m_dm, [&] { return m_gera(data()); }, mostraPrevia);
}

void TfDataImpressao::btnCancelaClick()
{
    close();
}
