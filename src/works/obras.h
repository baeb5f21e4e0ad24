#pragma once
// The works window: the register of works (OBRAS). The row on which qryObras stands is
// the current work of every window opened from here.

#include "campos.h"
#include "exportaplanilha.h"
#include "fb.h"
#include "instrucoes.h"

#include <QDialog>

class DataGrid;
class Navegador;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDM;

// Text as an SQL string literal: in single quotes, embedded quotes doubled.
QString literalSql(const QString& texto);

class TfObras : public QDialog {
    Q_OBJECT
public:
    TfObras(TDM& dm, QWidget* parent);

    // The delete of a work and all its rows, one transaction; false (the error shown)
    // when it failed.
    static bool excluiObra(TDM& dm, QWidget* parent, qint64 id);

    // The current work for the windows opened from here.
    fb::Query& qryObras() { return m_qryObras; }

    void Limpa_Campos();

    // Where "Exporta" writes; tests replace the dialog.
    ExportaPlanilha::Escolha escolheArquivo = ExportaPlanilha::dialogo;

protected:
    void showEvent(QShowEvent* e) override; // FormShow
    void done(int r) override;              // FormClose
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void criaBotoes();
    void criaDados();
    void criaGrid();
    void criaPesquisa();

    void btnPesquisaClick();
    void qryObrasAfterOpen();
    void qryObrasAfterClose();
    void qryObrasAfterScroll();
    void btnIncluiClick(QObject* sender);
    void btnGravaClick(QObject* sender);
    void btnExcluiClick();
    void btnQuadrosClick();
    void btnCopiaObraClick();
    void btnListagensClick();
    void btnConferenciaClick();
    void btnDossieClick();
    QList<QToolButton*> botoesDaObra() const;
    static QString nomeDaObra(const QVariantMap& obra);
    void btnPlanilhasClick();
    // "Obra inteira em planilha": the register and every table with rows, one sheet each.
    void exportaObra();
    // "Importa": the import window, the table chosen there.
    void btnImportaPlanilhaClick();

    void somenteLeitura(bool sim);
    bool grava();
    void saiEdicao();
    bool abreObras();
    // Reopens qryObras with the last search and moves to the work; the first row when
    // the work is no longer listed.
    void retornaObra(qint64 id);
    bool temLinhas() const { return m_qryObras.isOpen() && !m_qryObras.isEmpty(); }
    QString padraoSelecionado() const;
    void selecionaPadrao(const QString& padrao);

    TDM& m_dm;
    fb::Query m_qryObras;
    Campos m_campos;
    qint64 m_idEdicao = 0; // btnGrava's Tag: the work being altered, 0 while including
    // The work as it was when "&Altera" was pressed: the save finds it unchanged or says so.
    LinhaCarregada m_linha{QStringLiteral("OBRAS"), {QStringLiteral(" where ID=:ID")}};

    QWidget* pBotoes;
    QToolButton* btnInclui;
    QToolButton* btnAltera;
    QToolButton* btnExclui;
    QToolButton* btnGrava;
    QToolButton* btnCancela;
    QToolButton* btnListagens;
    QToolButton* btnConferencia;
    QToolButton* btnDossie;
    QToolButton* btnQuadros;
    QToolButton* btnPlanilhas;
    QToolButton* btnCopiaObra;
    QToolButton* btnExporta;
    QToolButton* btnImportaPlanilha;
    QToolButton* btnSair;
    QWidget* pDados;
    QGroupBox* rgPadrao;
    QButtonGroup* m_padroes;
    QWidget* pGrid;
    DataGrid* gridObras;
    QWidget* pPesquisa;
    QLineEdit* editPesquisa;
    QPushButton* btnPesquisa;
    QRadioButton* rbCodigo;
    QRadioButton* rbAlfabetica;
    Navegador* dbnObras;
};
