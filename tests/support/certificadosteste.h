#pragma once
// Certificates for the signature tests, made with openssl in a folder when the object is
// built, and poppler's pdfsig to judge a signed PDF against an NSS database that trusts
// their authority ("AC TESTE QDX"). The .pfx files and their passwords:
//   fulano.pfx   FULANO DE TAL:12345678900, for signing               "segredo"
//   legado.pfx   the same, protected with RC2 as older files are      "segredo"
//   empresa.pfx  CONSTRUTORA EXEMPLO LTDA:12345678000190, for signing  "outra"
//   vencido.pfx  CICLANO VENCIDO:11122233344, expired on 01/01/2021    "x"
//   futuro.pfx   BELTRANO FUTURO:55566677788, valid from 01/01/2040    "x"
//   cifra.pfx    CIFRA APENAS:99988877766, for encryption only         "x"
// The current ones are valid from yesterday to ten days from now; the authority's key is
// deleted once they are made.

#include <QByteArray>
#include <QString>
#include <QStringList>

class CertificadosTeste {
public:
    // Makes the authority, the .pfx files and the NSS database in pasta (which must exist).
    explicit CertificadosTeste(const QString& pasta);
    bool ok() const { return m_ok; }
    // openssl's or certutil's complaint when they could not be made.
    QString erro() const { return m_erro; }

    // A file of the folder by its name ("fulano.pfx").
    QString arquivo(const QString& nome) const;

    // What a program run in the folder exited with and wrote.
    struct Execucao {
        int codigo;   // -1 when it did not finish in three minutes, -2 when it crashed
        QString erro; // what it wrote: standard error, then standard output
    };
    // Runs a program in the folder with QDX_SENHA_CERTIFICADO set to senhaAmbiente (unset
    // when null) and entrada on its standard input.
    Execucao roda(const QString& programa, const QStringList& args, const QByteArray& senhaAmbiente = {},
                  const QByteArray& entrada = {}) const;
    // pdfsig's report on the PDF, checked against the test authority.
    QString pdfsig(const QString& pdf) const;

private:
    QString m_pasta;
    QString m_erro;
    bool m_ok = false;
};
