#pragma once
// What a tab asks of the workbench that holds it. TfQuadros implements it; the tabs know the
// workbench only through here, so that the workbench can include them and not the reverse.

#include "quadro.h"

#include <QString>

class DataGrid;
class QDialog;
class QWidget;
class TDM;
namespace fb {
class Query;
}

class BancadaQuadros {
public:
    virtual TDM& dm() const = 0;
    // The one query every tab shows, on the active tab's rows.
    virtual fb::Query& qryQ() = 0;
    virtual qint64 idObra() const = 0;
    virtual Quadro abaAtiva() const = 0;
    // The work's calculation mode: "6", "2", "N", or anything else (treated unlike "6").
    virtual QString& tipoCalculo() = 0;
    // Reads the mode back from the work's row (kept as it is when the database cannot answer).
    virtual void leTipoCalculoGravado() = 0;
    // Shows a dialog of the active tab: remembers the current row's ITEM when asked, and
    // after the dialog has closed (and the query was reloaded) puts qryQ back on that row.
    virtual void abreDialogo(QDialog& dlg, bool lembraLinha, DataGrid* grade) = 0;
    // Closes and reopens qryQ; false (after showing the error) when it cannot be opened.
    virtual bool recarrega() = 0;
    // The window the tabs' dialogs belong to.
    virtual QWidget* janela() = 0;

protected:
    ~BancadaQuadros() = default;
};
