#pragma once
// Runs an SQL script file on the program's database: loads it, shows it, runs the text
// shown after a confirmation, and logs each statement and the outcome. The script runs in
// slices between which the window handles its events: it shows the progress and can be
// cancelled, which rolls back what the script had not committed.

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class TDM;
namespace fb {
class ScriptSql;
}

class TfrmScripts_Execucao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmScripts_Execucao(TDM& dm, QWidget* parent = nullptr);

    // The open-file dialog; tests may replace it. Returns "" when cancelled.
    std::function<QString()> OpenDialog1;

    QLineEdit* editScript;
    QPushButton* btnLocaliza;
    QPlainTextEdit* memoScript;
    QLabel* lblCodificacao; // the encoding the file was read in
    QLabel* lblTrecho;      // shown when the memo holds only the start of a long file
    QGroupBox* gbResultado;
    QPlainTextEdit* memoResultado;
    QWidget* pBotoes;
    QProgressBar* pbExecucao; // while a script runs
    QPushButton* btnCancelar; // while a script runs
    QPushButton* btnExportar;
    QPushButton* btnSair;

    // A file longer than this many characters is shown up to the last line that fits.
    static constexpr qsizetype MostraAte = 1'000'000;
    // The log keeps this many last lines.
    static constexpr int LinhasRegistro = 10'000;
    // Time the script runs between two passes of the event loop.
    static constexpr int FatiaMs = 50;

public slots:
    void reject() override; // while a script runs: cancels it instead

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private slots:
    void btnLocalizaClick();
    void btnExportarClick();

private:
    void IBScriptParse(const QString& instrucao);
    void memoScriptEnter();
    void carrega(const QString& nome);
    void emExecucao(bool sim);
    void mostraAndamento(const fb::ScriptSql& script, bool fim);
    void descarregaRegistro();
    void mostraErro(const fb::ScriptSql& script, const QString& erro);

    TDM& m_dm;
    QString m_texto;        // the script as loaded: what runs
    QStringList m_registro; // log lines not yet in memoResultado
    qsizetype m_linhasRegistradas = 0;
    bool m_executando = false;
    bool m_cancelar = false;
};
