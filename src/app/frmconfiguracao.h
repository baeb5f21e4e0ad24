#pragma once
// Connection settings: server and database file, tested before they are saved.

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class TDM;

class TfrmConfiguracao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfiguracao(TDM& dm, QWidget* parent = nullptr);

    // Makes this window the one the data module shows when it cannot connect.
    static void instala(TDM& dm);

    // The database name from the two fields: drive, share letter, folder and file,
    // prefixed by "server:" when a server is given.
    static QString compoePath(const QString& servidor, const QString& arquivo);
    // A chosen file on a network path (\\host\share\file) becomes address:share\file.
    static QString reescreveCaminhoRede(const QString& candidato,
                                        const std::function<QString(const QString&)>& resolve);

    // The open-file dialog; tests may replace it. Returns "" when cancelled.
    std::function<QString()> escolheArquivo;

    QLineEdit* editServidor;
    QLineEdit* editArquivo;
    // Asked only when the server refused the login.
    QLineEdit* editUsuario;
    QLineEdit* editSenha;
    QPushButton* btnPesquisa;
    QPushButton* btnTestar;
    QPushButton* btnOK;
    QPushButton* btnSair;

protected:
    void showEvent(QShowEvent* e) override;

private slots:
    void btnPesquisaClick();
    void btnTestarClick();
    void btnOKClick();

private:
    void mostraCredenciais(bool sim);
    TDM& m_dm;
    QWidget* m_credenciais;
};

// IPv4 address of a host name in dotted form, "" when it cannot be resolved.
QString hostParaEndereco(const QString& host);
