#pragma once
// Runs an SQL script file on the program's database: loads it, shows it, runs the text
// shown after a confirmation, and logs each statement and the outcome.

#include <QDialog>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TDM;

class TfrmScripts_Execucao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmScripts_Execucao(TDM& dm, QWidget* parent = nullptr);

    // The open-file dialog; tests may replace it. Returns "" when cancelled.
    std::function<QString()> OpenDialog1;

    QLineEdit* editScript;
    QPushButton* btnLocaliza;
    QPlainTextEdit* memoScript;
    QGroupBox* gbResultado;
    QPlainTextEdit* memoResultado;
    QWidget* pBotoes;
    QPushButton* btnExportar;
    QPushButton* btnSair;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private slots:
    void btnLocalizaClick();
    void btnExportarClick();

private:
    void IBScriptParse(const QString& instrucao);
    void memoScriptEnter();

    TDM& m_dm;
};
