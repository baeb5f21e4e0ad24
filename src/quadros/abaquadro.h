#pragma once
// The tabs of the workbench. Every tab is a page of pcQuadros over the one shared query
// qryQ; the workbench opens qryQ on the tab's SELECT and then asks the tab to follow up
// (carregada), to name the current row in the caption (sufixoTitulo) and whether it is
// being edited (emEdicao). Two kinds of tab share this base:
// - AbaGrade: a grid of the table's rows with a panel of buttons by role (include, alter,
//   delete, adjust, remarks, procedures, print), each role wired to a row dialog, a delete
//   or a procedure that the tab declares;
// - AbaEditavel: the work's single row edited in place (Quadros III and V).

#include "datagrid.h"
#include "planilha.h"
#include "registro.h"

#include <QDialog>
#include <QHash>
#include <QKeySequence>
#include <QMessageBox>
#include <QWidget>
#include <functional>
#include <memory>

class PainelBotoes;
class QToolButton;
class TDM;
class BancadaQuadros;
namespace fb {
class Query;
}

class AbaQuadro : public QWidget {
    Q_OBJECT
public:
    Quadro indice() const { return m_indice; }
    // Whether the tab holds typing not yet saved (the workbench then keeps the user on it).
    virtual bool emEdicao() const { return false; }
    // The caption's end for the current row (" - UNIDADE: 101"); empty for none.
    virtual QString sufixoTitulo() const { return QString(); }
    // The workbench has read the work (its calculation mode) on opening.
    virtual void obraAberta() {}
    // qryQ has just been opened on the tab's rows: fill, focus, show the buttons.
    virtual void carregada() = 0;
    // qryQ's current row moved while the tab is active.
    virtual void linhaMudou() {}
    // The grid that shows qryQ while the tab is active; none on the editable tabs.
    virtual DataGrid* grade() const { return nullptr; }
    // The tab as it shows, as a sheet: its grid (visible columns, rows, footer), or on the
    // editable tabs what their fields hold.
    virtual Intercambio::Folha comoMostrada() const;

    // What "Exporta" writes: the tab as it shows, or the table as it prints.
    enum class Exportacao { ComoMostrada, ComoImpressa };
    // The keys of the tab as it shows, from anywhere in the workbench.
    static QKeySequence teclaExporta();

signals:
    // A write was committed: the workbench reopens qryQ and calls carregada() again.
    void recarregar();
    // "&Imprime": the print-date dialog for the active tab.
    void imprimir();
    // "Exporta": a workbook of the active tab.
    void exportar(AbaQuadro::Exportacao como);
    // "Importa": rows of the active tab's table from a spreadsheet.
    void importar();

protected:
    AbaQuadro(TDM& dm, fb::Query& qryQ, qint64 idObra, Quadro indice, QWidget* parent);
    // "&Imprime": the print-date dialog for the active tab.
    void ligaImprime(QToolButton* btn);
    // Just before the panel's "&Sair": on the tables rows are imported into, "Importa"
    // (btnImportaPlanilha); "Exporta" (btnExporta), a menu of the two workbooks
    // (actExportaAba, actTabelaImpressa). No Alt letters: the panels' are taken.
    void ligaPlanilhas(PainelBotoes* painel, QToolButton* sair);
    // The current row's value of a column; null without a row or such a column.
    QVariant campo(const QString& coluna) const;

    TDM& m_dm;
    fb::Query& m_qryQ;
    qint64 m_idObra;

private:
    Quadro m_indice;
};

// "&Calcula" and "&Refaz": a question, one procedure in one write, the reload.
struct Procedimento {
    enum Depois {
        RecarregaSempre, // reload whatever the outcome, nothing said on success
        AvisaSucesso,    // on success reload and say "Operação concluída com exito."
    };
    QString pergunta;
    QMessageBox::Icon icone = QMessageBox::Question;
    QString procedimento; // "QUADRO4_CALC": run as "execute procedure X(:idobra)"
    QString sentencaErro;
    Depois depois = RecarregaSempre;

    // The warning every recalculation asks before it overwrites manual changes.
    static QString aviso();
    // A question followed by that warning on two lines ("...?\nATENÇÃO!\nTodos as ...").
    static QString comAviso(const QString& pergunta);
    // The question of a recalculation ("ALERTA", Yes and No); true for Yes.
    static bool confirma(QWidget* parent, const QString& pergunta, QMessageBox::Icon icone = QMessageBox::Question);
    // Asks, runs and reloads; true when the procedure ran and committed.
    bool executa(QWidget* parent, TDM& dm, qint64 idObra, const std::function<void()>& recarrega) const;
};

class AbaGrade : public AbaQuadro {
    Q_OBJECT
public:
    enum Papel { Inclui, Altera, Exclui, Acerto, Subrogadas, Calcula, Refaz, Imprime };
    struct Botao {
        Papel papel;
        QString nome;
        QString texto;
    };
    struct Descricao {
        Quadro indice;
        QString painel;      // the button panel's name
        QList<Botao> botoes; // left to right; all but "&Inclui" need rows
        QString sair;        // "&Sair" at the right edge
        QString grade;
        QList<GridColumn> colunas;
        bool focoNaGrade = true; // else the panel gets the focus after loading
        QString rotuloTitulo;    // " - UNIDADE: " before the current row's campoTitulo
        QString campoTitulo;
    };

    AbaGrade(BancadaQuadros& bancada, const Descricao& d, QWidget* parent = nullptr);
    ~AbaGrade() override;

    // A figure of the table as the registry shows it: its cell format and, when the table
    // adds it up, its footer.
    static GridColumn coluna(Quadro q, const QString& grade, const QString& campo, const QString& titulo);

    QToolButton* botao(Papel papel) const { return m_botoes.value(papel); }
    DataGrid* grade() const override { return m_grade; }
    void carregada() override;
    QString sufixoTitulo() const override;

protected:
    // The summed columns the footers add without their weight (none but Quadro II's
    // coefficient in its "Normal" mode).
    virtual QStringList somasSemPeso() const { return {}; }

    // A dialog the role's button opens, through the remembered-row sequence; "&Inclui" and
    // "&Altera" set a row dialog's mode. A double-click on the grid opens "&Altera"'s, or on
    // an empty grid "&Inclui"'s (nothing when the tab has none).
    using Fabrica = std::function<std::unique_ptr<QDialog>()>;
    void dialogo(Papel papel, const Fabrica& cria);
    // "E&xclui": the question for the current row, then the row's ITEM deleted from the
    // tables in their order in one transaction; the grid is read again whatever happens.
    struct Exclusao {
        std::function<QString()> pergunta;
        QString sentencaErro;
        QStringList tabelas;
    };
    void exclusao(const Exclusao& e);
    // The role's button runs the procedure; on a table made from Quadro II (the registry's
    // sobreQuadro2) a Quadro II older than its data is named first.
    void procedimento(Papel papel, const Procedimento& p);
    // The buttons that need rows follow whether qryQ has any.
    void mostraComLinhas();
    PainelBotoes* painel() const { return m_painel; }

    BancadaQuadros& m_bancada;

private:
    void excluiLinha();
    // Before a procedure of a table made from Quadro II: when Quadro II is older than its
    // data, the user hears why and chooses; true to go on.
    bool sobreQuadro2EmDia(Papel papel);
    // The footers: the table's totals as printed, read from the database; nothing when they
    // cannot be read (the rows stay on screen).
    std::optional<QHash<QString, QVariant>> totais() const;

    Descricao m_descricao;
    PainelBotoes* m_painel;
    DataGrid* m_grade;
    QHash<Papel, QToolButton*> m_botoes;
    QHash<Papel, std::function<void()>> m_abre; // the dialogs' openers by role
    Exclusao m_exclusao;
};
