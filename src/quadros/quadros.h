#pragma once
// The Quadros workbench: one tab per table of NBR 12721 for the current work, all over the
// one shared query qryQ, re-pointed at the active tab's table on every tab change.
// It reads the work only from the works window's qryObras current row (ID, CODIGO, OBRA,
// TIPO_CALCULO), which stays put while the workbench is open. What differs from tab to tab
// (SELECT, buttons, dialogs, the caption's end, the edit guard) is the tab's own
// (AbaQuadro); the workbench dispatches through the base and never by a tab's name.

#include "abaquadro.h"
#include "bancadaquadros.h"
#include "exportaplanilha.h"
#include "fb.h"
#include "registro.h"

#include <QDialog>

class DataGrid;
class QTabWidget;
class TDM;

class TfQuadros : public QDialog, public BancadaQuadros {
    Q_OBJECT
public:
    TfQuadros(TDM& dm, fb::Query& qryObras, QWidget* parent = nullptr);
    ~TfQuadros() override;

    TDM& dm() const override { return m_dm; }
    fb::Query& qryQ() override { return m_qryQ; }
    qint64 idObra() const override;
    Quadro abaAtiva() const override;
    QString tipoCalculo() const { return m_tipoCalculo; }
    QString& tipoCalculo() override { return m_tipoCalculo; }
    void leTipoCalculoGravado() override;
    void abreDialogo(QDialog& dlg, bool lembraLinha, DataGrid* grade) override;
    QWidget* janela() override { return this; }

    QTabWidget* pcQuadros;
    // Where "Exporta" writes; tests replace the dialog.
    ExportaPlanilha::Escolha escolheArquivo = ExportaPlanilha::dialogo;

public slots:
    // Closes and reopens qryQ with its SQL and parameter; the first row becomes current.
    // False (after showing the error) when the query cannot be opened.
    bool recarrega() override;
    // Every "&Imprime": the print-date dialog, for the report of the active tab.
    void btnImprimeQ1Click();
    // Every "Exporta": the active tab as it shows, or its table as it prints, as a workbook
    // of one sheet in the file the user chooses.
    void exporta(AbaQuadro::Exportacao como);
    // Every "Importa": the import window for the active tab's table; the tab reads its
    // rows again when some were stored.
    void importa();

protected:
    void showEvent(QShowEvent* e) override;
    // Esc does nothing here: the workbench closes by "&Sair", Alt+F4 or the close box.
    void keyPressEvent(QKeyEvent* e) override;
    // Every way of closing passes here.
    void reject() override;
    void done(int r) override;

private:
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void pcQuadrosChange(int indice);
    // Ctrl+Tab and the like, from anywhere in the workbench: the next (passo 1) or the
    // previous (-1) tab, through the same guard as a click on it.
    void mudaAbaPeloTeclado(int passo);
    void carregaAba(Quadro indice);
    void qryQAfterScroll();
    void mudaAbaPorCodigo(Quadro indice);
    // The tab being edited, if any.
    AbaQuadro* abaEmEdicao() const;

    TDM& m_dm;
    fb::Query& m_qryObras;
    fb::Query m_qryQ;
    AbaQuadro* m_abas[NumQuadros] = {};
    QString m_tipoCalculo;
    int m_linhaLembrada = 0;
    bool m_mostrado = false;
    bool m_porCodigo = false;
};
