#pragma once
// Backup (Tag 1) and restore (Tag 2) of the database through Firebird's services, with
// the service's lines shown as they arrive.

#include "cursorespera.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TDM;

class TfrmBackupRestore : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackupRestore(TDM& dm, QWidget* parent = nullptr);

    int Tag = 1; // 1 backup, 2 restore

    // The file dialogs; tests may replace them. They return "" when cancelled.
    std::function<QString()> OpenDialog1;
    std::function<QString()> SaveDialog1;

    QLabel* lblTitulo;
    QWidget* pLocalizacao;
    QLineEdit* editArquivo;
    QPushButton* btnLocaliza;
    QLineEdit* editDestino;
    QPushButton* btnDestino;
    QPlainTextEdit* editDados;
    QPushButton* btnBackup;
    QPushButton* btnSair;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private slots:
    void btnLocalizaClick();
    void btnDestinoClick();
    void btnBackupClick();

private:
    void preenche();
    bool valida();
    void executa(bool backup);
    void acrescenta(const QString& linha);
    void ocupado(bool sim);

    TDM& m_dm;
    QString m_ultimoBanco, m_ultimoBackup;
    bool m_ocupado = false;
    std::optional<CursorEspera> m_espera; // while a service runs
};
