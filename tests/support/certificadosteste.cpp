/*
 * Builds in one folder a test certification authority and the certificates the signature tests
 * use, then runs command-line tools in that folder. The constructor runs a bash script; its
 * success sets m_ok, and its failure puts the text of openssl.log in m_erro. Later calls to roda
 * and pdfsig rely on what the script left there: the .pfx files, ca.crt and an NSS database
 * holding the authority as trusted.
 */
#include "certificadosteste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

CertificadosTeste::CertificadosTeste(const QString& pasta) : m_pasta(pasta)
{
    // Fulano's certificate carries the CPF in the CN, as ICP-Brasil writes it.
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
    // set -e stops the script at the first failing command, and exec 2>openssl.log sends only
    // stderr to the log, so on failure the log ends with that command's error. The certificates
    // cover the cases under test: valid from a day ago to ten days ahead, expired, not yet valid,
    // and one for encryption only.
    if (roda(QStringLiteral("bash"), {QStringLiteral("-c"), script}).codigo == 0) {
        m_ok = true;
        return;
    }
    QFile log(arquivo(QStringLiteral("openssl.log")));
    m_erro = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QStringLiteral("openssl falhou");
}

QString CertificadosTeste::arquivo(const QString& nome) const
{
    return QDir(m_pasta).filePath(nome);
}

CertificadosTeste::Execucao CertificadosTeste::roda(const QString& programa, const QStringList& args,
                                                    const QByteArray& senhaAmbiente, const QByteArray& entrada) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password variable is always removed from the inherited environment first. A null
    // senhaAmbiente leaves it unset, while an empty but non-null one sets it to the empty string.
    env.remove(QStringLiteral("QDX_SENHA_CERTIFICADO"));
    if (!senhaAmbiente.isNull())
        env.insert(QStringLiteral("QDX_SENHA_CERTIFICADO"), QString::fromUtf8(senhaAmbiente));
    p.setProcessEnvironment(env);
    // Relative names in the arguments, such as NAME.pfx, resolve against the folder.
    p.setWorkingDirectory(m_pasta);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(programa, args);
    p.write(entrada);
    p.closeWriteChannel();
    // Three minutes at most. A run that does not end gives code -1, and one that crashes gives -2
    // below.
    if (!p.waitForFinished(180000))
        return {-1, QStringLiteral("não terminou")};
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    // The text is stderr followed by stdout in one string, so callers reading erro also see the
    // normal output.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2,
            QString::fromUtf8(p.readAllStandardError()) + saida};
}

QString CertificadosTeste::pdfsig(const QString& pdf) const
{
    // Verifies against the folder's NSS database, whose one added certificate is the test
    // authority. The exit code is dropped and only the combined output is returned.
    return roda(QStringLiteral("pdfsig"),
                {QStringLiteral("-nssdir"), QStringLiteral("sql:") + arquivo(QStringLiteral("nss")), pdf})
        .erro;
}
