#pragma once
// Signing a PDF from the program: the kind of certificate, a file (A1) and its password or a
// token or smart card (A3) through its maker's PKCS#11 module and its PIN; the certificate opened and its holder, CPF/CNPJ, issuer and validity shown before anything is
// signed; a refusal (wrong password, expired, not for signing...) shown in the dialog, which
// stays open for another try. The first signature writes the document and signs it into
// the chosen file; "Assinar novamente" then adds another certificate's signature to that
// same file (the developer's after the professional's), each an incremental update that
// keeps the earlier ones valid.
//
// The password goes from its field into bytes handed to the certificate, which cleanses
// them, and the field is emptied at once. The settings remember the certificate's file and
// the token's module, never the password or the PIN.

#include <QDialog>
#include <functional>
#include <memory>

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;
namespace Assinatura {
class Certificado;
}

class TfAssinatura : public QDialog {
    Q_OBJECT
public:
    // Writes the document to be signed into a new file; false with the reason in erro.
    using Escritor = std::function<bool(const QString& caminho, QString* erro)>;

    // destino: the signed PDF; configuracao: the program's INI ("" remembers nothing).
    TfAssinatura(const QString& destino, Escritor escreve, const QString& configuracao, QWidget* parent = nullptr);
    ~TfAssinatura() override;

    QWidget* pEscolha; // the certificate's kind, file and password; disabled once signed
    QRadioButton* rbArquivo;
    QRadioButton* rbToken;
    QLineEdit* editArquivo; // the certificate's file, shown for a file
    QPushButton* btnProcura;
    QLineEdit* editModulo; // the token's PKCS#11 module, shown for a token
    QPushButton* btnProcuraModulo;
    QLabel* lblSenha; // Senha for a file, PIN for a token
    QLineEdit* editSenha;
    QPushButton* btnAbre;
    QGroupBox* gbCertificado; // the opened certificate's facts; hidden until one is open
    QLabel* lblTitular;
    QLabel* lblDocumento;
    QLabel* lblEmissor;
    QLabel* lblValidade;
    QLabel* lblMensagem; // a refusal, in red; after signing, where the file went
    QPushButton* btnAssinaPdf;
    QPushButton* btnNovamente;
    QPushButton* btnSair;

    // The signatures added to the file so far.
    int assinaturas() const { return m_assinaturas; }

    // The open-file dialog for the certificate, given the current path; tests may replace it.
    // "" when cancelled.
    std::function<QString(QWidget* parent, const QString& atual)> escolheCertificado;
    // The same for the token's module.
    std::function<QString(QWidget* parent, const QString& atual)> escolheModulo;

private:
    // Shows the rows of the kind chosen.
    void mostraTipo();
    void abreCertificado();
    void assina();
    void novamente();
    // Drops the opened certificate (its key leaves memory) and its facts.
    void esquece();
    void esvaziaSenha();
    void mostraErro(const QString& texto);
    void mostraAviso(const QString& texto);

    QString m_destino;
    Escritor m_escreve;
    QString m_configuracao;
    QFormLayout* m_form;
    std::unique_ptr<Assinatura::Certificado> m_certificado;
    int m_assinaturas = 0;
};
