#pragma once
// The one base of the workbench's row dialogs. A dialog edits one row of a per-work table
// keyed by (ID_OBRA, ITEM), its fields declared as Campos groups:
// - include (Modo::Inclusao) numbers the row from the work's highest ITEM, saves, and stays open
//   cleared for the next row with ITEM + 1;
// - alter (Modo::Alteracao) fills the fields from the workbench's current row and closes after one save;
//   the save writes only while the row is still as loaded: when another station changed or
//   deleted it, the user is told, the row is read again and what was typed stays;
// - a failed save keeps what was typed and puts the focus back on the first field.
// After every committed save the dialog emits gravado(): the workbench reloads its query.
// Esc cancels as "&Cancela" does, asking first when something was typed. The caption ends
// with what the dialog edits: " - Inclusão", or the row (" - Alteração: Térreo").

#include "campos.h"
#include "instrucoes.h"

#include <QDialog>
#include <functional>

class QPushButton;
class TDM;
namespace fb {
class Command;
class Query;
} // namespace fb

class RowDialog : public QDialog {
    Q_OBJECT
public:
    enum class Modo { Inclusao, Alteracao };
    // Set by the workbench before exec().
    Modo modo = Modo::Inclusao;
    // The ITEM the next include will take.
    int proximoItem() const { return m_proximoItem; }

    QWidget* pBotoes;
    QPushButton* btnGrava;
    QPushButton* btnCancela;

    // Texts empty, numbers zero, QUANTIDADE one.
    void Limpa_Campos();

signals:
    void gravado();

protected:
    RowDialog(TDM& dm, fb::Query& qryQ, qint64 idObra, const QString& tabela, QWidget* parent);

    // Lays the groups out top to bottom above the button panel; the first field of the
    // first group is the one that gets the focus.
    void monta(const QList<QGroupBox*>& grupos);
    // The number fields stand out in bold.
    void valoresEmNegrito();
    // A text column that must not be empty, and the message when it is.
    void exige(const QString& coluna, const QString& mensagem);
    // A rule the typed values must keep before anything is written: it gives the message when
    // they break it (nothing when they keep it); the column's field then takes the focus.
    void regra(const QString& coluna, std::function<QString()> mensagem);
    // The column of qryQ that names the row in the caption, after rotulo when altering
    // (" - UNIDADE: " for the dialogs that only alter a unit's row).
    void nomeia(const QString& coluna, const QString& rotulo = QStringLiteral(" - Alteração: "));

    void showEvent(QShowEvent* e) override;

    // The groups of the Quadro I and II dialogs: the row's designation (a text of at most
    // 30 characters), three areas "Coberta Padrão", "Real" and "Equivalente" of the
    // columns from the first one on, and the number of identical rows.
    QGroupBox* grupoDesignacao(const QString& titulo, const char* nome, const char* coluna);
    QGroupBox* grupoAreas(const QString& titulo, int primeiraColuna);
    QGroupBox* grupoQuantidade();

    Campos campos;

private:
    void FormShow();
    void leProximoItem();
    void btnGravaClick();
    void btnCancelaClick();
    void instrucao(fb::Command& c) const;
    QWidget* primeiroCampo() const;
    QVariantList valoresDosCampos() const;
    void nomeiaTitulo();

    TDM& m_dm;
    fb::Query& m_qryQ;
    qint64 m_idObra;
    QString m_tabela;
    LinhaCarregada m_linha;
    QVariant m_item; // the row being altered
    QString m_obrigatorio;
    QString m_mensagemObrigatorio;
    QString m_colunaRegra;
    std::function<QString()> m_regra;
    QString m_colunaTitulo;
    QString m_rotuloTitulo;
    QVariantList m_mostrados; // the fields as shown before any typing
    int m_proximoItem = 1;
    bool m_mostrado = false;
};
