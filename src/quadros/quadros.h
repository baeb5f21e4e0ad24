#pragma once
// The Quadros workbench: one tab per table of NBR 12721 for the current work, all over the
// one shared query qryQ, re-pointed at the active tab's table on every tab change.
// It reads the work only from the works window's qryObras current row (ID, CODIGO, OBRA,
// TIPO_CALCULO), which stays put while the workbench is open.

#include "fb.h"

#include <QDialog>
#include <QList>
#include <functional>
#include <utility>

class AbaEditavel;
class DataGrid;
class PainelBotoes;
class QButtonGroup;
class QGroupBox;
class QTabWidget;
class Quadro3Aba;
class Quadro5Aba;
class QToolButton;
class RowDialog;
class TDM;
struct GridColumn;

class TfQuadros : public QDialog {
    Q_OBJECT
public:
    enum { AbaQ1, AbaQ2, AbaQ3, AbaQ4A, AbaQ4B, AbaQ4B1, AbaQ5, AbaQ6, AbaQ7, AbaQ8, AbaResumoAreas };

    TfQuadros(TDM& dm, fb::Query& qryObras, QWidget* parent = nullptr);
    ~TfQuadros() override;

    fb::Query& qryQ() { return m_qryQ; }
    qint64 idObra() const;
    // The work's calculation mode: "6", "2", "N", or anything else (treated unlike "6").
    QString tipoCalculo() const { return m_tipoCalculo; }
    // The ITEM remembered while a row dialog is open (0 when none).
    int linhaLembrada() const { return m_linhaLembrada; }
    // The selected item of rgCalculoQ2 (0, 1, 2).
    int itemCalculo() const;

    // Closes and reopens qryQ with its SQL and parameter; the first row becomes current.
    // False (after showing the error) when the query cannot be opened.
    bool recarrega();

    QTabWidget* pcQuadros;
    QWidget* tsQuadro1;
    QWidget* tsQuadro2;
    QWidget* tsQuadro3;
    QWidget* tsQuadro4A;
    QWidget* tsQuadro4B;
    QWidget* tsQuadro4B1;
    QWidget* tsQuadro5;
    QWidget* tsQuadro6;
    QWidget* tsQuadro7;
    QWidget* tsQuadro8;
    QWidget* tsResumoAreas;

    DataGrid* gridQ1;
    DataGrid* gridQ2;
    DataGrid* gridQ4A;
    DataGrid* gridQ4B;
    DataGrid* gridQ4B1;
    DataGrid* gridQ6;
    DataGrid* gridQ7;
    DataGrid* gridQ8;
    DataGrid* dxDBGrid1;

    QToolButton* btnIncluiQ1;
    QToolButton* btnAlteraQ1;
    QToolButton* btnExcluiQ1;
    QToolButton* btnImprimeQ1;
    QToolButton* btSairQ1;

    QToolButton* btnIncluiQ2;
    QToolButton* btnAlteraQ2;
    QToolButton* btnExcluiQ2;
    QToolButton* btnAcertaQ2;
    QToolButton* btnCalculaQ2;
    QGroupBox* rgCalculoQ2;
    QToolButton* btnImprimeQ2;
    QToolButton* btnSairQ2;

public slots:
    void btnIncluiQ1Click();
    void btnExcluiQ1Click();
    void btnIncluiQ2Click();
    void btnExcluiQ2Click();
    void btnCalculaQ2Click();
    void btnAcertaQ2Click();
    void btnImprimeQ1Click();

protected:
    void showEvent(QShowEvent* e) override;
    // Every way of closing (Sair, the close box, Esc) passes here.
    void reject() override;
    void done(int r) override;

private:
    // One tab: its page, grid (if any), the buttons shown only while it has rows and the
    // widget that gets the focus after loading.
    struct Aba {
        QWidget* ts = nullptr;
        DataGrid* grid = nullptr;
        QList<QToolButton*> comLinhas;
        QWidget* foco = nullptr;
        // The tab's own filling from qryQ once loaded (Quadros III and V).
        std::function<void()> preenche;
    };

    // A button of a tab's panel: shown only while the tab has rows, or always.
    struct Botao {
        const char* nome;
        const char* texto;
        bool comLinhas;
    };

    void criaAbas();
    void criaQuadro1();
    void criaQuadro2();
    void criaQuadro3();
    void criaQuadros4();
    void criaQuadro5();
    void criaQuadros6a8();
    void criaResumoAreas();
    std::pair<QWidget*, DataGrid*> abaDeLeitura(int indice, const char* ts, const QString& titulo, int ajuda,
                                                const char* nomePainel, const QList<Botao>& lista, const char* nomeSair,
                                                const char* nomeGrade, const QList<GridColumn>& colunas, bool focoNaGrade);
    QWidget* criaAba(int indice, const char* nome, const QString& titulo, int ajuda);
    // The panel's next buttons, left to right; "&Imprime" opens the print-date dialog.
    QList<QToolButton*> botoes(PainelBotoes* painel, int indice, const QList<Botao>& lista);
    void ligaImprime(QToolButton* btn, int indice);
    // Quadros III and V: filled on loading and again after their own saves.
    void ligaEditavel(int indice, AbaEditavel* aba, QToolButton* imprime);
    DataGrid* grade(QWidget* ts, QWidget* painel, const char* nome, const QList<GridColumn>& colunas);
    // A value column whose footer adds value × weight, only while its tab is active.
    GridColumn ponderada(const QString& grade, const QString& campo, const QString& titulo, const QString& formato,
                         const QString& formatoRodape, const QString& peso, int indice);

    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void pcQuadrosChange(int indice);
    void carregaAba(int indice);
    void qryQAfterScroll();
    void gridQ2Click();
    void mostraComLinhas(int indice);
    void mudaAbaPorCodigo(int indice);
    void abreLinha(RowDialog& dlg, DataGrid* grid);
    // Deletes the current row from the tables, in their order, in one transaction.
    void excluiLinha(const QString& pergunta, const QString& sentencaErro, const QStringList& tabelas, DataGrid* grid);
    QVariant itemAtual() const;

    TDM& m_dm;
    fb::Query& m_qryObras;
    fb::Query m_qryQ;
    QButtonGroup* m_itensCalculo;
    Quadro3Aba* m_quadro3;
    Quadro5Aba* m_quadro5;
    QList<Aba> m_abas;
    QString m_tipoCalculo;
    int m_linhaLembrada = 0;
    bool m_mostrado = false;
    bool m_porCodigo = false;
};
