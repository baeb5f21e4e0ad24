#pragma once
// The print-date dialog: asks the date printed in the page header and previews the report
// of the workbench's active tab, as often as the user likes, until " &Cancela".
//
// The workbench opens it from every "&Imprime" button (the report follows the active tab):
//
//     CursorEspera espera;
//     TfDataImpressao dlg(dm, ReportSource{abaAtiva(), ReportSource::obraDe(qryObras), qryQ}, this);
//     dlg.exec();                      // releases the hourglass when it shows
//
// qryQ must stay open on the tab's rows while the dialog is up; the dialog reads it
// without moving its current row. Tabs without a report in the table of reports do nothing
// on " &Visualiza".

#include "report.h"
#include "reportsource.h"

#include <QDate>
#include <QDialog>
#include <functional>

class DateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TDM;

class TfDataImpressao : public QDialog {
    Q_OBJECT
public:
    // Makes the pages for the typed date; throws fb::Error.
    using Gerador = std::function<rpt::Document(const QDate&)>;

    TfDataImpressao(TDM& dm, const ReportSource& source, QWidget* parent = nullptr);
    // Any set of pages that is printed with one date (the whole numbered set of a work).
    TfDataImpressao(TDM& dm, Gerador gera, QWidget* parent = nullptr);

    // The typed date; invalid when the field is empty (the report then prints today's date).
    QDate data() const;

    QWidget* pData;
    QLabel* lblDataImpressao;
    DateEdit* editData;
    QWidget* pBotoes;
    QPushButton* btnVisualiza;
    QPushButton* btnCancela;

    // Shows a finished report; the maximized preview unless replaced (tests).
    std::function<void(const rpt::Document&, QWidget*)> mostraPrevia;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void btnVisualizaClick();
    void btnCancelaClick();
    void editDataExit();

    TDM& m_dm;
    Gerador m_gera; // null for a tab without a report
};
