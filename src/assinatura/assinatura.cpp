#include "assinatura.h"

#include "arquivodestino.h"
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <QTimeZone>

#include <cstdio>
#include <cstring>

#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <libp11.h>

#include <podofo/podofo.h>

namespace Assinatura {

namespace {

// Room kept in the file for the CMS: the certificate, a chain of ICP-Brasil's length
// (three or four certificates) and later a timestamp fit with margin. Written as hex digits,
// it stays within the longest string PDF/A-1 allows (65,535).
constexpr size_t EspacoAssinatura = 32767;

// Each OpenSSL object freed on every way out.
template <typename T, void (*Libera)(T*)> struct Libera_ {
    void operator()(T* p) const { Libera(p); }
};
using Bio = std::unique_ptr<BIO, Libera_<BIO, BIO_free_all>>;
using Pkcs12 = std::unique_ptr<PKCS12, Libera_<PKCS12, PKCS12_free>>;
using Cms = std::unique_ptr<CMS_ContentInfo, Libera_<CMS_ContentInfo, CMS_ContentInfo_free>>;

void liberaCadeia(STACK_OF(X509) * s)
{
    sk_X509_pop_free(s, X509_free);
}

// OpenSSL's own words for the last failure, for what only a developer would read.
QString erroOpenSsl()
{
    const unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (e == 0)
        return QStringLiteral("erro desconhecido");
    char texto[256];
    ERR_error_string_n(e, texto, sizeof texto);
    return QString::fromUtf8(texto);
}

// The .pfx files of ICP-Brasil's authorities are often protected with RC2 or 3DES, which
// OpenSSL 3 keeps in its legacy provider; loading it beside the default changes nothing else.
void carregaProvedores()
{
    static const bool carregados = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        ERR_clear_error();
        return true;
    }();
    (void)carregados;
}

QDateTime data(const ASN1_TIME* t)
{
    struct tm tm {};
    if (!ASN1_TIME_to_tm(t, &tm))
        return {};
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec),
                     QTimeZone::utc())
        .toLocalTime();
}

QString texto(const ASN1_STRING* s)
{
    unsigned char* utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, s);
    if (n < 0)
        return {};
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
    OPENSSL_free(utf8);
    return r;
}

QString nomeComumDe(const X509_NAME* nome)
{
    const int i = X509_NAME_get_index_by_NID(nome, NID_commonName, -1);
    return i < 0 ? QString() : texto(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nome, i)));
}

void limpa(QByteArray& b)
{
    if (!b.isEmpty())
        OPENSSL_cleanse(b.data(), size_t(b.size()));
    b.clear();
}

// Cleanses a secret when it goes out of scope, whatever the way out.
struct Limpa {
    QByteArray& segredo;
    ~Limpa() { limpa(segredo); }
};

// Why the certificate cannot sign at agora, in the user's words; "" when it can. The same for a
// file's certificate and a token's.
QString recusa(X509* certificado, const QDateTime& agora)
{
    const QString nome = nomeComumDe(X509_get_subject_name(certificado));
    const time_t instante = time_t(agora.toSecsSinceEpoch());
    time_t t = instante;
    if (X509_cmp_time(X509_get0_notBefore(certificado), &t) > 0)
        return QStringLiteral("O certificado de %1 só vale a partir de %2; não é possível assinar com ele.")
            .arg(nome, data(X509_get0_notBefore(certificado)).toString(u"dd/MM/yyyy HH:mm"));
    t = instante;
    if (X509_cmp_time(X509_get0_notAfter(certificado), &t) < 0)
        return QStringLiteral("O certificado de %1 venceu em %2; não é possível assinar com ele.")
            .arg(nome, data(X509_get0_notAfter(certificado)).toString(u"dd/MM/yyyy HH:mm"));
    // A signing certificate says so in its key usage; ICP-Brasil's always carry one.
    const bool temUso = (X509_get_extension_flags(certificado) & EXFLAG_KUSAGE) != 0;
    if (!temUso || (X509_get_key_usage(certificado) & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)) == 0)
        return QStringLiteral("O certificado de %1 não é de assinatura digital (o uso da chave não inclui "
                              "assinatura digital nem não repúdio); não é possível assinar com ele.")
            .arg(nome);
    return {};
}

const QString Secao = QStringLiteral("Assinatura");

QString lembrado(const QString& iniPath, const QString& chave)
{
    IniFile ini(iniPath);
    ini.load();
    return ini.value(Secao, chave);
}

bool lembra(const QString& iniPath, const QString& chave, const QString& valor)
{
    IniFile ini(iniPath);
    ini.load();
    ini.setValue(Secao, chave, valor);
    // An INI holding the server's password stays readable by its owner only.
    return ini.save(!ini.value(QStringLiteral("Dados"), QStringLiteral("Password")).isEmpty());
}

} // namespace

QString certificadoA1(const QString& iniPath)
{
    return lembrado(iniPath, QStringLiteral("Certificado"));
}

QString moduloPkcs11(const QString& iniPath)
{
    return lembrado(iniPath, QStringLiteral("ModuloPKCS11"));
}

bool guardaCertificadoA1(const QString& iniPath, const QString& arquivo)
{
    return lembra(iniPath, QStringLiteral("Certificado"), arquivo);
}

bool guardaModuloPkcs11(const QString& iniPath, const QString& modulo)
{
    return lembra(iniPath, QStringLiteral("ModuloPKCS11"), modulo);
}

QByteArray senhaDeEntrada(const char* variavel)
{
    if (qEnvironmentVariableIsSet(variavel))
        return qgetenv(variavel);
    // Read unbuffered: no copy of the line stays in stdio's buffer.
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    char linha[1024];
    QByteArray senha;
    if (std::fgets(linha, sizeof linha, stdin)) {
        size_t n = std::strlen(linha);
        while (n > 0 && (linha[n - 1] == '\n' || linha[n - 1] == '\r'))
            --n;
        senha = QByteArray(linha, qsizetype(n));
    }
    OPENSSL_cleanse(linha, sizeof linha);
    return senha;
}

struct Certificado::Dados {
    EVP_PKEY* chave = nullptr;
    X509* certificado = nullptr;
    STACK_OF(X509) * cadeia = nullptr;
    // A token's: the module, its slots and the one logged in. The key and the certificate refer
    // to them, so they go first; the session closes before the module is unloaded.
    PKCS11_CTX* contexto = nullptr;
    bool carregado = false;
    PKCS11_SLOT* leitores = nullptr;
    unsigned nLeitores = 0;
    PKCS11_SLOT* logado = nullptr;

    ~Dados()
    {
        EVP_PKEY_free(chave); // a file's numbers are cleansed as they are freed; a token's is a handle
        X509_free(certificado);
        liberaCadeia(cadeia);
        if (logado)
            PKCS11_logout(logado);
        if (leitores)
            PKCS11_release_all_slots(contexto, leitores, nLeitores);
        if (carregado)
            PKCS11_CTX_unload(contexto);
        if (contexto)
            PKCS11_CTX_free(contexto);
        ERR_clear_error();
    }
};

Certificado::Certificado() : m(new Dados) {}

Certificado::Certificado(const QString& arquivo, QByteArray& senha, const QDateTime& agora) : m(new Dados)
{
    // The password and the file's bytes live only until the file is opened, whatever happens.
    const Limpa limpaSenha{senha};
    QByteArray conteudo;
    const Limpa limpaConteudo{conteudo};
    carregaProvedores();
    const QString nome = QDir::toNativeSeparators(arquivo);
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Não foi possível ler o certificado %1: %2.").arg(nome, f.errorString()));
    conteudo = f.readAll();
    const Bio bio(BIO_new_mem_buf(conteudo.constData(), int(conteudo.size())));
    const Pkcs12 p12(bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr);
    if (!p12) {
        ERR_clear_error();
        throw Erro(QStringLiteral("%1 não é um arquivo de certificado A1 (PKCS#12, .pfx ou .p12).").arg(nome));
    }
    const char* s = senha.constData();
    if (PKCS12_mac_present(p12.get()) && !PKCS12_verify_mac(p12.get(), s, int(senha.size()))) {
        ERR_clear_error();
        throw Erro(QStringLiteral("Senha incorreta para o certificado %1. Nada foi assinado.").arg(nome));
    }
    if (!PKCS12_parse(p12.get(), s, &m->chave, &m->certificado, &m->cadeia))
        throw Erro(QStringLiteral("Não foi possível abrir o certificado %1: %2.").arg(nome, erroOpenSsl()));
    if (!m->chave || !m->certificado)
        throw Erro(QStringLiteral("O arquivo %1 não traz a chave privada e o certificado do signatário.").arg(nome));

    if (const QString r = recusa(m->certificado, agora); !r.isEmpty())
        throw Erro(r);
}

namespace {

// PKCS#11's answers to a PIN the token refuses.
constexpr unsigned long PinIncorreto = 0xA0, PinInvalido = 0xA1, PinForaDoTamanho = 0xA2, PinExpirado = 0xA3,
                        PinBloqueado = 0xA4;

// The PKCS#11 return value that libp11 left on OpenSSL's error queue for the last failure, 0
// when there is none; the queue is emptied.
unsigned long retornoPkcs11()
{
    const int biblioteca = ERR_get_CKR_code();
    unsigned long r = 0;
    for (unsigned long e; (e = ERR_get_error()) != 0;)
        if (ERR_GET_LIB(e) == biblioteca)
            r = static_cast<unsigned long>(ERR_GET_REASON(e));
    return r;
}

} // namespace

std::unique_ptr<Certificado> Certificado::doToken(const QString& modulo, QByteArray& pin, const QDateTime& agora)
{
    // The PIN lives only until the login, whatever happens.
    const Limpa limpaPin{pin};
    carregaProvedores();
    const QString nome = QDir::toNativeSeparators(modulo);
    if (modulo.trimmed().isEmpty())
        throw Erro(QStringLiteral("Informe o módulo PKCS#11 do token ou cartão (a biblioteca do fabricante, .so ou "
                                  ".dll). Nada foi assinado."));
    if (!QFileInfo(modulo).isFile())
        throw Erro(QStringLiteral("O módulo PKCS#11 %1 não foi encontrado. Nada foi assinado.").arg(nome));

    std::unique_ptr<Certificado> c(new Certificado);
    Dados& d = *c->m;
    d.contexto = PKCS11_CTX_new();
    if (!d.contexto)
        throw Erro(QStringLiteral("Não foi possível preparar o acesso ao token: %1.").arg(erroOpenSsl()));
    if (PKCS11_CTX_load(d.contexto, QFile::encodeName(modulo).constData()) != 0) {
        ERR_clear_error();
        throw Erro(QStringLiteral("Não foi possível carregar %1 como módulo PKCS#11 (a biblioteca do fabricante do "
                                  "token ou cartão). Nada foi assinado.")
                       .arg(nome));
    }
    d.carregado = true;
    if (PKCS11_enumerate_slots(d.contexto, &d.leitores, &d.nLeitores) != 0)
        throw Erro(QStringLiteral("Não foi possível consultar os leitores do módulo PKCS#11 %1: %2.")
                       .arg(nome, erroOpenSsl()));
    // The first slot with a token in it that was initialised (a blank card has nothing to sign
    // with): one USB token, or one card in one reader, is the usual case.
    PKCS11_SLOT* slot = nullptr;
    for (unsigned i = 0; i < d.nLeitores && !slot; ++i)
        if (d.leitores[i].token && d.leitores[i].token->initialized)
            slot = &d.leitores[i];
    if (!slot)
        throw Erro(QStringLiteral("Nenhum token ou cartão encontrado pelo módulo %1. Conecte o token ou insira o "
                                  "cartão no leitor e tente de novo. Nada foi assinado.")
                       .arg(nome));
    PKCS11_TOKEN* token = slot->token;
    const QString rotulo = QString::fromUtf8(token->label).trimmed();
    const QString bloqueado = QStringLiteral("O PIN do token %1 está bloqueado; desbloqueie-o com o PUK no programa "
                                             "do fabricante. Nada foi assinado.")
                                  .arg(rotulo);
    if (token->userPinLocked)
        throw Erro(bloqueado);
    // A token that asks for no login signs without a PIN.
    if (token->loginRequired) {
        if (PKCS11_login(slot, 0, pin.constData()) != 0) {
            switch (retornoPkcs11()) {
            case PinIncorreto:
            case PinInvalido:
            case PinForaDoTamanho:
                throw Erro(QStringLiteral("PIN incorreto para o token %1. Nada foi assinado. Atenção: o PIN se "
                                          "bloqueia depois de poucas tentativas erradas.")
                               .arg(rotulo));
            case PinBloqueado: throw Erro(bloqueado);
            case PinExpirado:
                throw Erro(QStringLiteral("O PIN do token %1 expirou; troque-o no programa do fabricante. Nada foi "
                                          "assinado.")
                               .arg(rotulo));
            default: throw Erro(QStringLiteral("Não foi possível entrar no token %1. Nada foi assinado.").arg(rotulo));
            }
        }
        d.logado = slot;
    }
    limpa(pin);

    PKCS11_CERT* certs = nullptr;
    unsigned nCerts = 0;
    if (PKCS11_enumerate_certs(token, &certs, &nCerts) != 0)
        throw Erro(QStringLiteral("Não foi possível ler os certificados do token %1: %2.").arg(rotulo, erroOpenSsl()));
    // The first certificate, in the token's order, whose private key is on the token and that
    // can sign now (valid today, with digitalSignature or nonRepudiation): an ICP-Brasil token
    // usually holds one; the authorities' certificates beside it have no key there. When none
    // can sign, the first one's reason is told.
    PKCS11_CERT* escolhido = nullptr;
    PKCS11_KEY* chave = nullptr;
    QString primeiraRecusa;
    for (unsigned i = 0; i < nCerts && !escolhido; ++i) {
        PKCS11_KEY* k = certs[i].x509 ? PKCS11_find_key(&certs[i]) : nullptr;
        if (!k || !k->isPrivate)
            continue;
        if (const QString r = recusa(certs[i].x509, agora); !r.isEmpty()) {
            if (primeiraRecusa.isEmpty())
                primeiraRecusa = r;
            continue;
        }
        escolhido = &certs[i];
        chave = k;
    }
    ERR_clear_error();
    if (!escolhido)
        throw Erro(!primeiraRecusa.isEmpty()
                       ? primeiraRecusa
                       : QStringLiteral("O token %1 não tem um certificado com a sua chave privada. Nada foi assinado.")
                             .arg(rotulo));
    d.chave = PKCS11_get_private_key(chave);
    if (!d.chave)
        throw Erro(QStringLiteral("Não foi possível usar a chave privada do token %1: %2.").arg(rotulo, erroOpenSsl()));
    X509_up_ref(escolhido->x509);
    d.certificado = escolhido->x509;
    // The authorities' certificates on the token go with the signature, as a file's chain does.
    d.cadeia = sk_X509_new_null();
    for (unsigned i = 0; i < nCerts && d.cadeia; ++i)
        if (&certs[i] != escolhido && certs[i].x509 && X509_check_ca(certs[i].x509) > 0
            && sk_X509_push(d.cadeia, certs[i].x509) > 0)
            X509_up_ref(certs[i].x509);
    return c;
}

Certificado::~Certificado() = default;

QString Certificado::nomeComum() const
{
    return nomeComumDe(X509_get_subject_name(m->certificado));
}

QString Certificado::emissor() const
{
    return nomeComumDe(X509_get_issuer_name(m->certificado));
}

QDateTime Certificado::validoDe() const
{
    return data(X509_get0_notBefore(m->certificado));
}

QDateTime Certificado::validoAte() const
{
    return data(X509_get0_notAfter(m->certificado));
}

QString Certificado::titular() const
{
    const QString cn = nomeComum();
    const qsizetype dois = cn.lastIndexOf(u':');
    return dois < 0 ? cn : cn.left(dois).trimmed();
}

QString Certificado::documento() const
{
    const QString cn = nomeComum();
    const qsizetype dois = cn.lastIndexOf(u':');
    return dois < 0 ? QString() : cn.mid(dois + 1).trimmed();
}

QString Certificado::documentoComTipo() const
{
    const QString d = documento();
    if (d.isEmpty())
        return {};
    return (d.size() == 14 ? QStringLiteral("CNPJ: %1") : QStringLiteral("CPF: %1")).arg(d);
}

QByteArray Certificado::assinaCms(const QByteArray& dados) const
{
    const Bio entrada(BIO_new_mem_buf(dados.constData(), int(dados.size())));
    // The chain as the file gives it; the signer's certificate is added with the signer.
    const unsigned flags = CMS_DETACHED | CMS_BINARY | CMS_NOSMIMECAP | CMS_PARTIAL;
    const Cms cms(entrada ? CMS_sign(nullptr, nullptr, m->cadeia, nullptr, flags) : nullptr);
    // CAdES: the signing-certificate-v2 attribute binds the certificate to the signature.
    if (!cms || !CMS_add1_signer(cms.get(), m->certificado, m->chave, EVP_sha256(), flags | CMS_CADES)
        || !CMS_final(cms.get(), entrada.get(), nullptr, flags & ~unsigned(CMS_PARTIAL)))
        throw Erro(QStringLiteral("Não foi possível assinar: %1.").arg(erroOpenSsl()));
    unsigned char* der = nullptr;
    const int n = i2d_CMS_ContentInfo(cms.get(), &der);
    if (n <= 0)
        throw Erro(QStringLiteral("Não foi possível assinar: %1.").arg(erroOpenSsl()));
    const QByteArray r(reinterpret_cast<const char*>(der), n);
    OPENSSL_free(der);
    return r;
}

namespace {

using namespace PoDoFo;

QString textoDe(const PdfError& e)
{
    const char* nome = PdfError::ErrorName(e.GetError());
    return nome ? QString::fromLatin1(nome) : QStringLiteral("erro %1").arg(int(e.GetError()));
}

PdfString utf8(const QString& s)
{
    const QByteArray b = s.toUtf8();
    return PdfString(reinterpret_cast<const pdf_utf8*>(b.constData()), pdf_long(b.size()));
}

bool ehAssinatura(PdfObject* o)
{
    while (o && o->IsDictionary()) {
        const PdfObject* ft = o->GetDictionary().GetKey(PdfName("FT"));
        if (ft && ft->IsName())
            return ft->GetName() == PdfName("Sig");
        o = o->GetIndirectKey(PdfName("Parent"));
    }
    return false;
}

// The names of the form's fields, so that the new one gets its own.
QSet<QString> nomesDosCampos(PdfAcroForm& formulario)
{
    QSet<QString> nomes;
    PdfObject* campos = formulario.GetObject()->GetIndirectKey(PdfName("Fields"));
    if (campos && campos->IsArray())
        for (PdfObject& c : campos->GetArray()) {
            PdfObject* o = c.IsReference() ? formulario.GetObject()->GetOwner()->GetObject(c.GetReference()) : &c;
            if (o && o->IsDictionary())
                if (const PdfObject* t = o->GetDictionary().GetKey(PdfName("T")); t && t->IsString())
                    nomes.insert(QString::fromStdString(t->GetString().GetStringUtf8()));
        }
    return nomes;
}

// Whether the PDF says it is PDF/A: the mark of its XMP metadata.
bool ehPdfA(PdfMemDocument& doc)
{
    // Read through a const object: a stream asked for otherwise is written again in the update.
    const PdfObject* metadados = doc.GetCatalog()->GetIndirectKey(PdfName("Metadata"));
    if (!metadados || !metadados->HasStream())
        return false;
    char* xmp = nullptr;
    pdf_long tamanho = 0;
    metadados->GetStream()->GetFilteredCopy(&xmp, &tamanho);
    const bool marcado = QByteArray::fromRawData(xmp, qsizetype(tamanho)).contains("http://www.aiim.org/pdfa/ns/id/");
    podofo_free(xmp);
    return marcado;
}

// A font of the visible block. The standard Helvetica, which readers have and the file does
// not carry; in a PDF/A file every font must be embedded: Liberation Sans (Arial's metrics),
// or Arial itself on Windows, embedded whole (some 90 KB each).
PdfFont* fonteDoBloco(PdfMemDocument& doc, bool negrito, bool embutida)
{
    const PdfEncoding* winAnsi = PdfEncodingFactory::GlobalWinAnsiEncodingInstance();
    if (!embutida)
        return doc.CreateFont(negrito ? "Helvetica-Bold" : "Helvetica", false, winAnsi,
                              PdfFontCache::eFontCreationFlags_AutoSelectBase14, false);
    const QStringList arquivos =
        negrito ? QStringList{QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"),
                              QStringLiteral("C:/Windows/Fonts/arialbd.ttf")}
                : QStringList{QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"),
                              QStringLiteral("C:/Windows/Fonts/arial.ttf")};
    for (const QString& arquivo : arquivos)
        if (QFileInfo::exists(arquivo))
            return doc.CreateFont(negrito ? "QDX-Assinatura-Negrito" : "QDX-Assinatura", negrito, false, false, winAnsi,
                                  PdfFontCache::eFontCreationFlags_None, true, QFile::encodeName(arquivo).constData());
    throw Erro(QStringLiteral("Não foi encontrada a fonte Liberation Sans (pacote fonts-liberation), que a "
                              "assinatura visível de um PDF/A leva embutida. Nada foi assinado."));
}

// The visible block: who signed, the CPF/CNPJ as the certificate gives it, when; its fonts
// embedded in a PDF/A file.
void desenhaBloco(PdfMemDocument& doc, PdfXObject& aparencia, double largura, double altura,
                  const Certificado& certificado, const QDateTime& quando, bool pdfa)
{
    PdfFont* normal = fonteDoBloco(doc, false, pdfa);
    PdfFont* negrito = fonteDoBloco(doc, true, pdfa);
    if (!normal || !negrito)
        throw Erro(QStringLiteral("Não foi possível preparar o texto da assinatura visível."));
    const QList<std::pair<PdfFont*, QString>> linhas{
        {negrito, QStringLiteral("Assinado digitalmente por")},
        {negrito, certificado.titular()},
        {normal, certificado.documentoComTipo()},
        {normal, QStringLiteral("Data: %1").arg(quando.toString(u"dd/MM/yyyy HH:mm:ss t"))},
        {normal, QStringLiteral("Emitido por: %1").arg(certificado.emissor())},
    };
    constexpr double margem = 4, corpo = 7.5, entrelinha = 9.5;
    PdfPainter p;
    p.SetPage(&aparencia);
    p.SetStrokeWidth(0.6);
    p.SetStrokingColor(PdfColor(0.2, 0.2, 0.2));
    p.Rectangle(0.5, 0.5, largura - 1, altura - 1);
    p.Stroke();
    p.SetColor(PdfColor(0.0, 0.0, 0.0));
    double y = altura - margem - corpo;
    for (const auto& [fonte, linha] : linhas) {
        if (linha.isEmpty())
            continue;
        const PdfString s = utf8(linha);
        // A long name shrinks to fit the block's width.
        double tamanho = corpo;
        fonte->SetFontSize(float(tamanho));
        while (tamanho > 4 && fonte->GetFontMetrics()->StringWidth(s) > largura - 2 * margem) {
            tamanho -= 0.25;
            fonte->SetFontSize(float(tamanho));
        }
        p.SetFont(fonte);
        p.DrawText(margem, y, s);
        y -= entrelinha;
    }
    p.FinishPage();
}

} // namespace

QByteArray assina(const QByteArray& pdf, const Certificado& certificado, const QDateTime& quando)
{
    if (!pdf.left(1024).contains("%PDF-"))
        throw Erro(QStringLiteral("O arquivo não é um PDF. Nada foi assinado."));
    // PoDoFo's debug and log lines (the trailer it reads, for one) would reach stderr.
    PdfError::EnableDebug(false);
    PdfError::EnableLogging(false);
    try {
        PdfMemDocument doc;
        doc.LoadFromBuffer(pdf.constData(), long(pdf.size()), true);
        if (doc.GetPageCount() <= 0)
            throw Erro(QStringLiteral("O PDF não tem páginas. Nada foi assinado."));
        PdfPage* pagina = doc.GetPage(doc.GetPageCount() - 1);
        PdfAcroForm* formulario = doc.GetAcroForm(true, ePdfAcroFormDefaultAppearance_None);

        // Two blocks side by side at the foot of the last page, which the program keeps clear
        // on what it writes to be signed (RodapeDasAssinaturas); a third starts a row above.
        int anteriores = 0;
        for (int i = 0; i < pagina->GetNumAnnots(); ++i)
            if (ehAssinatura(pagina->GetAnnotation(i)->GetObject()))
                ++anteriores;
        const PdfRect folha = pagina->GetMediaBox();
        constexpr double margem = 28, vao = 14, altura = 54, base = 14;
        static_assert((base + altura) * 25.4 / 72 <= RodapeDasAssinaturas);
        const double largura = (folha.GetWidth() - 2 * margem - vao) / 2;
        const PdfRect lugar(folha.GetLeft() + margem + (anteriores % 2) * (largura + vao),
                            folha.GetBottom() + base + (anteriores / 2) * (altura + vao), largura, altura);

        PdfAnnotation* widget = pagina->CreateAnnotation(ePdfAnnotation_Widget, lugar);
        widget->SetFlags(ePdfAnnotationFlags_Print | ePdfAnnotationFlags_Locked);
        PdfSignatureField campo(widget, formulario, &doc);
        const QSet<QString> nomes = nomesDosCampos(*formulario);
        int n = anteriores + 1;
        while (nomes.contains(QStringLiteral("Assinatura%1").arg(n)))
            ++n;
        campo.SetFieldName(utf8(QStringLiteral("Assinatura%1").arg(n)));

        const bool pdfa = ehPdfA(doc);
        // PDF/A wants /Info to say what the XMP says, and PoDoFo dates /Info's change:
        // the XMP tells when the file was made, /Info no longer tells when it was changed.
        if (pdfa)
            doc.GetInfo()->GetObject()->GetDictionary().RemoveKey(PdfName("ModDate"));
        PdfXObject aparencia(PdfRect(0, 0, largura, altura), &doc);
        desenhaBloco(doc, aparencia, largura, altura, certificado, quando, pdfa);
        campo.SetAppearanceStream(&aparencia);

        PdfRefCountedBuffer memoria;
        PdfOutputDevice saida(&memoria);
        PdfSignOutputDevice assinador(&saida);
        assinador.SetSignatureSize(EspacoAssinatura);
        campo.SetSignatureDate(PdfDate(time_t(quando.toSecsSinceEpoch())));
        campo.SetSignatureReason(utf8(QStringLiteral("Assinado digitalmente")));
        campo.SetSignature(*assinador.GetSignatureBeacon());
        PdfDictionary& v = campo.GetSignatureObject()->GetDictionary();
        v.AddKey(PdfName("SubFilter"), PdfName("ETSI.CAdES.detached"));
        v.AddKey(PdfName("Name"), utf8(certificado.nomeComum()));
        doc.WriteUpdate(&assinador, true);
        if (!assinador.HasSignaturePosition())
            throw Erro(QStringLiteral("Não foi possível reservar o lugar da assinatura no PDF."));

        // What is signed: the whole file but the signature's own place.
        assinador.AdjustByteRange();
        assinador.Seek(0);
        QByteArray coberto;
        char bloco[65536];
        for (size_t lidos; (lidos = assinador.ReadForSignature(bloco, sizeof bloco)) > 0;)
            coberto.append(bloco, qsizetype(lidos));
        const QByteArray cms = certificado.assinaCms(coberto);
        if (size_t(cms.size()) > EspacoAssinatura)
            throw Erro(QStringLiteral("A assinatura (%1 bytes) não cabe no espaço reservado.").arg(cms.size()));
        assinador.SetSignature(PdfData(cms.constData(), size_t(cms.size())));
        assinador.Flush();
        return QByteArray(memoria.GetBuffer(), qsizetype(saida.GetLength()));
    } catch (const PdfError& e) {
        throw Erro(QStringLiteral("Não foi possível ler ou assinar o PDF (%1). Nada foi assinado.").arg(textoDe(e)));
    }
}

void assinaArquivo(const QString& entrada, const QString& saida, const Certificado& certificado)
{
    QFile f(entrada);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(
            QStringLiteral("Não foi possível ler %1: %2.").arg(QDir::toNativeSeparators(entrada), f.errorString()));
    const QByteArray pdf = f.readAll();
    f.close();
    if (!pdf.left(1024).contains("%PDF-"))
        throw Erro(QStringLiteral("%1 não é um PDF. Nada foi assinado.").arg(QDir::toNativeSeparators(entrada)));
    const QByteArray assinado = assina(pdf, certificado);

    const QString erro = ArquivoDestino::gravaPorTemporario(saida, [&](QTemporaryFile& tmp) {
        return tmp.write(assinado) == assinado.size() && tmp.flush()
                   ? QString()
                   : QStringLiteral("erro ao gravar %1: %2").arg(QDir::toNativeSeparators(saida), tmp.errorString());
    });
    // The writer's reasons are phrases; the signing's messages are sentences.
    if (!erro.isEmpty())
        throw ErroGravacao(erro.left(1).toUpper() + erro.mid(1) + u'.');
}

} // namespace Assinatura
