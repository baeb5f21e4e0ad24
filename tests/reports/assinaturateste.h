#pragma once
// What the signature tests share: a temporary folder where programs run, qdx-pdf run with the
// password or PIN as the variable or as stdin, poppler's pdfsig against an NSS database, and a
// test authority with its certificates and .pfx files made with openssl at run time.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

class BancadaAssinatura {
protected:
    QTemporaryDir pasta;
    // Variables added to every program's environment.
    QHash<QString, QString> ambiente;

    struct Execucao {
        int codigo;
        QString erro;
    };

    // Runs a program in the temporary folder; the password, when given, as the variable or as stdin.
    Execucao roda(const QString& programa, const QStringList& args, const QByteArray& senhaAmbiente = {},
                  const QByteArray& entrada = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QDX_SENHA_CERTIFICADO"));
        if (!senhaAmbiente.isNull())
            env.insert(QStringLiteral("QDX_SENHA_CERTIFICADO"), QString::fromUtf8(senhaAmbiente));
        for (auto i = ambiente.cbegin(); i != ambiente.cend(); ++i)
            env.insert(i.key(), i.value());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(pasta.path());
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(programa, args);
        p.write(entrada);
        p.closeWriteChannel();
        if (!p.waitForFinished(180000))
            return {-1, QStringLiteral("não terminou")};
        const QString saida = QString::fromUtf8(p.readAllStandardOutput());
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
                QString::fromUtf8(p.readAllStandardError()) + saida};
    }
    Execucao qdxPdf(const QStringList& args, const QByteArray& senhaAmbiente = {}, const QByteArray& entrada = {})
    {
        return roda(QStringLiteral(QDX_PDF), args, senhaAmbiente, entrada);
    }
    QString arquivo(const QString& nome) const { return pasta.filePath(nome); }
    QString pdfsig(const QString& pdf)
    {
        return roda(QStringLiteral("pdfsig"), {QStringLiteral("-nssdir"), QStringLiteral("sql:") + arquivo("nss"), pdf})
            .erro;
    }
    // The CMS of the PDF's first signature as openssl prints it, read from the place its byte
    // range leaves out; *ateOFim says whether that range runs to the end of the file.
    Execucao cmsImpresso(const QString& pdf, bool* ateOFim)
    {
        *ateOFim = false;
        QFile f(pdf);
        if (!f.open(QIODevice::ReadOnly))
            return {-3, f.errorString()};
        const QByteArray conteudo = f.readAll();
        const QRegularExpression faixa(QStringLiteral("/ByteRange\\s*\\[\\s*0\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s*\\]"));
        const QRegularExpressionMatch m = faixa.match(QString::fromLatin1(conteudo));
        if (!m.hasMatch())
            return {-3, QStringLiteral("sem /ByteRange")};
        const qsizetype fim1 = m.captured(1).toLongLong(), inicio2 = m.captured(2).toLongLong(),
                        tamanho2 = m.captured(3).toLongLong();
        *ateOFim = inicio2 + tamanho2 == conteudo.size();
        const QByteArray der = QByteArray::fromHex(conteudo.mid(fim1 + 1, inicio2 - fim1 - 2));
        QFile cms(arquivo("assinatura.der"));
        if (!cms.open(QIODevice::WriteOnly) || cms.write(der) != der.size())
            return {-3, cms.errorString()};
        cms.close();
        return roda(QStringLiteral("openssl"),
                    {"cms", "-cmsout", "-print", "-inform", "DER", "-in", arquivo("assinatura.der")});
    }
    // Nothing but the files named is in the folder: no partial file left behind.
    QStringList pdfsNaPasta() const
    {
        return QDir(pasta.path())
            .entryList({QStringLiteral("*.pdf*"), QStringLiteral(".*.pdf*")}, QDir::Files, QDir::Name);
    }
    static int conta(const QString& texto, const QString& trecho) { return int(texto.count(trecho)); }
    // What pdfsig's report sig on a file signed twice lacks ("" when nothing): both signatures
    // valid and their certificates trusted, the first, of primeiro, covering only the file it
    // signed (the second is an incremental update), the second, of segundo, the whole file.
    static QString faltaEmDuasAssinaturas(const QString& sig, const QString& primeiro, const QString& segundo)
    {
        const auto falta = [&](const QString& o) { return o + u'\n' + sig; };
        if (conta(sig, QStringLiteral("Signature Validation: Signature is Valid.")) != 2)
            return falta(QStringLiteral("não são duas assinaturas válidas"));
        if (conta(sig, QStringLiteral("Certificate Validation: Certificate is Trusted.")) != 2)
            return falta(QStringLiteral("não são dois certificados confiáveis"));
        const qsizetype segunda = sig.indexOf(QStringLiteral("Signature #2:"));
        if (segunda <= 0)
            return falta(QStringLiteral("sem a segunda assinatura"));
        const QString antes = sig.left(segunda), depois = sig.mid(segunda);
        if (!antes.contains(primeiro))
            return falta(QStringLiteral("a primeira não é de ") + primeiro);
        if (!antes.contains(QStringLiteral("Not total document signed")))
            return falta(QStringLiteral("a primeira cobre o arquivo todo"));
        if (!depois.contains(segundo))
            return falta(QStringLiteral("a segunda não é de ") + segundo);
        if (!depois.contains(QStringLiteral("Total document signed")))
            return falta(QStringLiteral("a segunda não cobre o arquivo todo"));
        return {};
    }

    // The common names of Fulano's certificate and the company's.
    const QString Fulano = QStringLiteral("FULANO DE TAL:12345678900");
    const QString Empresa = QStringLiteral("CONSTRUTORA EXEMPLO LTDA:12345678000190");

    // A test authority (ca.crt, its key removed); Fulano's certificate for signing (CPF in the
    // CN, as ICP-Brasil writes it); a company's; one expired, one not yet valid, one for
    // encryption only: each NAME.crt and NAME.pfx, Fulano's also as legado.pfx in RC2. An NSS
    // database nss/ trusts the authority. "" when done, else openssl's words.
    QString criaAutoridade()
    {
        const QString script = QStringLiteral(R"(set -e
exec 2>openssl.log
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 30 -subj "/C=BR/O=Teste/CN=AC TESTE QDX" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,nonRepudiation\n' > assina.ext
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,keyEncipherment\n' > cifra.ext
printf '[ca]\ndefault_ca=t\n[t]\ndatabase=index.txt\nnew_certs_dir=.\nserial=serial\ndefault_md=sha256\npolicy=p\nunique_subject=no\n[p]\ncommonName=supplied\n' > ca.cnf
: > index.txt; echo 01 > serial
emite() { # name, CN, extensions, start, end, password
  openssl req -newkey rsa:2048 -nodes -keyout $1.key -out $1.csr -subj "/C=BR/O=ICP-Brasil/CN=$2"
  openssl ca -batch -config ca.cnf -cert ca.crt -keyfile ca.key -in $1.csr -out $1.crt -extfile $3 -startdate $4 -enddate $5 -notext
  openssl pkcs12 -export -inkey $1.key -in $1.crt -certfile ca.crt -passout pass:$6 -out $1.pfx
  # Fulano's also protected with RC2, as older ICP-Brasil files are.
  if [ $1 = fulano ]; then
    openssl pkcs12 -export -legacy -inkey $1.key -in $1.crt -certfile ca.crt -passout pass:$6 -out legado.pfx
  fi
  rm $1.key
}
agora=$(date -u -d '-1 day' +%Y%m%d%H%M%SZ); depois=$(date -u -d '+10 days' +%Y%m%d%H%M%SZ)
emite fulano "FULANO DE TAL:12345678900" assina.ext $agora $depois segredo
emite empresa "CONSTRUTORA EXEMPLO LTDA:12345678000190" assina.ext $agora $depois outra
emite vencido "CICLANO VENCIDO:11122233344" assina.ext 20200101000000Z 20210101000000Z x
emite futuro "BELTRANO FUTURO:55566677788" assina.ext 20400101000000Z 20410101000000Z x
emite cifra "CIFRA APENAS:99988877766" cifra.ext $agora $depois x
rm ca.key
mkdir nss
certutil -N -d sql:nss --empty-password
certutil -A -d sql:nss -n ac-teste -t CT,C,C -i ca.crt
)");
        if (roda(QStringLiteral("bash"), {QStringLiteral("-c"), script}).codigo == 0)
            return {};
        QFile f(arquivo("openssl.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("openssl falhou");
    }
};
