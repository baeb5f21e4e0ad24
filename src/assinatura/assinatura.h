#pragma once
// Digital signatures on the PDFs the program writes, with a certificate file (A1, .pfx/.p12)
// or a token or smart card (A3) through its PKCS#11 module: PAdES baseline B (CMS detached, SHA-256, signing-certificate-v2, /SubFilter
// /ETSI.CAdES.detached), added as an incremental update so that earlier signatures stay
// valid, with a visible block on the last page. No widgets and no database.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <stdexcept>

namespace Assinatura {

// How far up from the paper's foot the visible blocks of the first two signatures reach (mm):
// the last sheet of what the program writes to be signed keeps it clear.
inline constexpr double RodapeDasAssinaturas = 25.0;

// A refusal, in words for the user (Portuguese); nothing was written.
class Erro : public std::runtime_error {
public:
    explicit Erro(const QString& texto) : std::runtime_error(texto.toStdString()), m_texto(texto) {}
    const QString& texto() const { return m_texto; }

private:
    QString m_texto;
};

// The signed file could not be written where it was asked.
class ErroGravacao : public Erro {
public:
    using Erro::Erro;
};

// The certificate's password from the environment variable variavel when it is set, else one
// line of standard input (without its line end). Never an argument: others would see it.
QByteArray senhaDeEntrada(const char* variavel);

// What is remembered in the program's INI (iniPath), under [Assinatura], never a password or
// a PIN: the certificate file last opened (Certificado=) and the token's PKCS#11 module as
// chosen once (ModuloPKCS11=); "" when none was chosen: a maker's library has no standard place.
QString certificadoA1(const QString& iniPath);
QString moduloPkcs11(const QString& iniPath);
// Keeps one of them there, the rest of the INI as it was; false when the INI cannot be written.
bool guardaCertificadoA1(const QString& iniPath, const QString& arquivo);
bool guardaModuloPkcs11(const QString& iniPath, const QString& modulo);

// A certificate file opened with its password, or a token logged in with its PIN: the key (on a
// token, one that asks the token to sign), the certificate and the chain the file or the token
// carries, held only for as long as the object lives.
class Certificado {
public:
    // Opens arquivo with senha, which is cleansed here whatever happens. Throws Erro on a
    // wrong password, a file that is no PKCS#12, a certificate outside its validity or one
    // whose key usage does not allow signing.
    Certificado(const QString& arquivo, QByteArray& senha, const QDateTime& agora = QDateTime::currentDateTime());
    // Logs in with pin to the first token the PKCS#11 module modulo (the path of the maker's
    // .so or .dll) finds, and takes its first certificate that has its private key on the token
    // and can sign now. pin is cleansed here whatever happens. Throws Erro when the module is
    // missing or cannot be loaded, no token is present, the PIN is wrong or locked, or no
    // certificate on the token can sign (with the same refusals as a file's).
    static std::unique_ptr<Certificado> doToken(const QString& modulo, QByteArray& pin,
                                                const QDateTime& agora = QDateTime::currentDateTime());
    ~Certificado();
    Certificado(const Certificado&) = delete;
    Certificado& operator=(const Certificado&) = delete;

    // The certificate's common name as it stands ("NOME:CPF" on ICP-Brasil's).
    QString nomeComum() const;
    // The holder's name and the CPF/CNPJ of an ICP-Brasil common name; all of it and "" otherwise.
    QString titular() const;
    QString documento() const;
    // "CPF: ..." or, fourteen digits, "CNPJ: ..."; "" when the common name carries none.
    QString documentoComTipo() const;
    // The common name of the authority that issued it.
    QString emissor() const;
    // Its validity, in local time.
    QDateTime validoDe() const;
    QDateTime validoAte() const;

    // The CMS detached signature (DER) of dados.
    QByteArray assinaCms(const QByteArray& dados) const;

private:
    Certificado();
    struct Dados;
    std::unique_ptr<Dados> m;
};

// The signed PDF: pdf with one more signature of certificado, laid out beside the ones
// already on the last page. Throws Erro when pdf is not a PDF PoDoFo can update.
QByteArray assina(const QByteArray& pdf, const Certificado& certificado,
                  const QDateTime& quando = QDateTime::currentDateTime());

// Signs the file entrada into saida (which may be the same file) through a temporary file
// in saida's folder, renamed at the end: a failure leaves no file. Throws Erro, or
// ErroGravacao when only the writing failed.
void assinaArquivo(const QString& entrada, const QString& saida, const Certificado& certificado);

} // namespace Assinatura
