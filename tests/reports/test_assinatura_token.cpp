// Signatures by qdx-pdf with a token (A3) instead of a certificate file: SoftHSM stands for the
// token, its tokens kept in the test's temporary folder; the test authority's keys go in with
// softhsm2-util, their certificates through libp11, and poppler's pdfsig judges the result.
// Also the module's place in the program's INI.
#include "assinatura.h"
#include "assinaturateste.h"
#include "reportdata.h"
#include "testdb.h"

#include <QStandardPaths>

#include <libp11.h>
#include <openssl/pem.h>

namespace {

const QString Modulo = QStringLiteral("/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so");

} // namespace

class TestAssinaturaToken : public QObject, BancadaAssinatura {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};

    // Each folder of tokens gets its own SoftHSM configuration; "" when done, else why not.
    QString configura(const QString& nome)
    {
        if (!QDir(pasta.path()).mkpath(nome))
            return QStringLiteral("não foi possível criar %1").arg(nome);
        QFile conf(arquivo(nome + QStringLiteral(".conf")));
        if (!conf.open(QIODevice::WriteOnly))
            return conf.errorString();
        conf.write(QStringLiteral("directories.tokendir = %1\nobjectstore.backend = file\nlog.level = ERROR\n")
                       .arg(arquivo(nome))
                       .toUtf8());
        return {};
    }
    void usa(const QString& nome)
    {
        ambiente.insert(QStringLiteral("SOFTHSM2_CONF"), arquivo(nome + QStringLiteral(".conf")));
        qputenv("SOFTHSM2_CONF", arquivo(nome + QStringLiteral(".conf")).toUtf8());
    }

    // A token labelled qdx, PIN 1234, in the folder nome, with the keys (PKCS#8 files) under
    // their ids; "" when done.
    QString criaToken(const QString& nome, const QList<std::pair<QString, QString>>& chaves)
    {
        if (const QString erro = configura(nome); !erro.isEmpty())
            return erro;
        usa(nome);
        QString script = QStringLiteral("set -e\nexec >softhsm.log 2>&1\n"
                                        "softhsm2-util --init-token --free --label qdx --pin 1234 --so-pin 5678\n");
        for (const auto& [chave, id] : chaves)
            script += QStringLiteral("softhsm2-util --import %1 --token qdx --label %1 --id %2 --pin 1234\n")
                          .arg(chave, id);
        if (roda(QStringLiteral("bash"), {QStringLiteral("-c"), script}).codigo == 0)
            return {};
        QFile f(arquivo("softhsm.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("softhsm2-util falhou");
    }

    // Stores the certificates (PEM files) under their ids in the token of the folder in use, as
    // a maker's tool would: softhsm2-util imports keys only. "" when done.
    static QString guardaCertificados(const QList<std::pair<QString, QByteArray>>& certificados)
    {
        PKCS11_CTX* ctx = PKCS11_CTX_new();
        PKCS11_SLOT* leitores = nullptr;
        unsigned n = 0;
        QString erro;
        if (PKCS11_CTX_load(ctx, Modulo.toUtf8().constData()) != 0)
            erro = QStringLiteral("não foi possível carregar o SoftHSM");
        else if (PKCS11_enumerate_slots(ctx, &leitores, &n) != 0)
            erro = QStringLiteral("não foi possível listar os leitores");
        PKCS11_SLOT* slot = erro.isEmpty() ? PKCS11_find_token(ctx, leitores, n) : nullptr;
        // Objects are written through a read-write session.
        if (erro.isEmpty() && (!slot || PKCS11_open_session(slot, 1) != 0 || PKCS11_login(slot, 0, "1234") != 0))
            erro = QStringLiteral("não foi possível entrar no token");
        for (const auto& [pem, id] : certificados) {
            if (!erro.isEmpty())
                break;
            FILE* f = std::fopen(pem.toLocal8Bit().constData(), "r");
            X509* x = f ? PEM_read_X509(f, nullptr, nullptr, nullptr) : nullptr;
            if (f)
                std::fclose(f);
            QByteArray rotulo = QFileInfo(pem).baseName().toUtf8(), ident = id;
            if (!x
                || PKCS11_store_certificate(slot->token, x, rotulo.data(),
                                            reinterpret_cast<unsigned char*>(ident.data()), size_t(ident.size()),
                                            nullptr)
                       != 0)
                erro = QStringLiteral("não foi possível guardar %1").arg(pem);
            X509_free(x);
        }
        if (slot)
            PKCS11_logout(slot);
        if (leitores)
            PKCS11_release_all_slots(ctx, leitores, n);
        PKCS11_CTX_unload(ctx);
        PKCS11_CTX_free(ctx);
        return erro;
    }

    QStringList quadro(const QString& saida)
    {
        return {"--banco", db.path(), "--obra", "IPE-01", "--quadro", "2", "--data", "05/06/2024", "--saida", saida};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(pasta.isValid());
        // scripts/deps.sh installs SoftHSM: without it this test fails rather than pass unseen.
        QVERIFY2(QFile::exists(Modulo), "SoftHSM (softhsm2) não está instalado: rode scripts/deps.sh");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("softhsm2-util")).isEmpty(),
                 "softhsm2-util não encontrado: rode scripts/deps.sh");
        const QString erro = criaAutoridade();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));

        // The keys as PKCS#8, which softhsm2-util imports.
        const Execucao chaves = roda(
            QStringLiteral("bash"),
            {QStringLiteral("-c"),
             QStringLiteral("set -e\n"
                            "openssl pkcs12 -in empresa.pfx -nocerts -nodes -passin pass:outra | openssl pkcs8 "
                            "-topk8 -nocrypt -out empresa.p8\n"
                            "openssl pkcs12 -in cifra.pfx -nocerts -nodes -passin pass:x | openssl pkcs8 -topk8 "
                            "-nocrypt -out cifra.p8\n"
                            "openssl pkcs12 -in vencido.pfx -nocerts -nodes -passin pass:x | openssl pkcs8 -topk8 "
                            "-nocrypt -out vencido.p8\n")});
        QVERIFY2(chaves.codigo == 0, qPrintable(chaves.erro));

        // The token: a certificate for encryption only, stored first, the company's for signing,
        // and the authority's without a key.
        QString e = criaToken(QStringLiteral("tokens"), {{"cifra.p8", "02"}, {"empresa.p8", "01"}});
        QVERIFY2(e.isEmpty(), qPrintable(e));
        e = guardaCertificados(
            {{arquivo("cifra.crt"), "\x02"}, {arquivo("empresa.crt"), "\x01"}, {arquivo("ca.crt"), "\x03"}});
        QVERIFY2(e.isEmpty(), qPrintable(e));
        // Tokens that cannot sign: one with an expired certificate and one for encryption, one
        // with no certificate at all, and a folder with no token (only SoftHSM's blank slot).
        e = criaToken(QStringLiteral("tokens-invalidos"), {{"cifra.p8", "02"}, {"vencido.p8", "04"}});
        QVERIFY2(e.isEmpty(), qPrintable(e));
        e = guardaCertificados({{arquivo("cifra.crt"), "\x02"}, {arquivo("vencido.crt"), "\x04"}});
        QVERIFY2(e.isEmpty(), qPrintable(e));
        e = criaToken(QStringLiteral("tokens-vazios"), {});
        QVERIFY2(e.isEmpty(), qPrintable(e));
        e = configura(QStringLiteral("sem-token"));
        QVERIFY2(e.isEmpty(), qPrintable(e));
        usa(QStringLiteral("tokens"));
    }

    void init() { usa(QStringLiteral("tokens")); }

    // A Quadro signed on the token as it is written, the PIN on stdin: the company's certificate
    // is taken (the one for encryption beside it cannot sign), the authority's on the token goes
    // with it, and pdfsig finds the signature valid, the certificate trusted, the whole file signed.
    void quadroAssinadoNoToken()
    {
        const Execucao e = qdxPdf(quadro(arquivo("token.pdf")) + QStringList{"--assinar-token", Modulo}, QByteArray(),
                                  "1234\n");
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        const QString sig = pdfsig(arquivo("token.pdf"));
        QVERIFY2(sig.contains(QStringLiteral("Signature Validation: Signature is Valid.")), qPrintable(sig));
        QVERIFY2(sig.contains(QStringLiteral("Certificate Validation: Certificate is Trusted.")), qPrintable(sig));
        QVERIFY(sig.contains(QStringLiteral("Total document signed")));
        QVERIFY(sig.contains(QStringLiteral("Signature Type: ETSI.CAdES.detached")));
        QVERIFY(
            sig.contains(QStringLiteral("Signer Certificate Common Name: CONSTRUTORA EXEMPLO LTDA:12345678000190")));
        bool ateOFim = false;
        const Execucao impressa = cmsImpresso(arquivo("token.pdf"), &ateOFim);
        QVERIFY2(impressa.codigo == 0, qPrintable(impressa.erro));
        QVERIFY(ateOFim);
        QVERIFY(impressa.erro.contains(QStringLiteral("id-smime-aa-signingCertificateV2")));
        QCOMPARE(conta(impressa.erro, QStringLiteral("cert_info:")), 2);
        QVERIFY(impressa.erro.contains(QStringLiteral("subject: C=BR, O=Teste, CN=AC TESTE QDX")));
        QVERIFY(!impressa.erro.contains(QStringLiteral("CIFRA APENAS")));
        const QStringList paginas = pdfText(arquivo("token.pdf")).split(u'\f', Qt::SkipEmptyParts);
        QVERIFY(!paginas.isEmpty());
        for (const QString& s : {QStringLiteral("Assinado digitalmente por"), QStringLiteral("CONSTRUTORA EXEMPLO"),
                                 QStringLiteral("CNPJ: 12345678000190"), QStringLiteral("Emitido por: AC TESTE QDX")})
            QVERIFY2(paginas.last().contains(s), qPrintable(s));
    }

    // A file signed with a .pfx, then on the token, the PIN from the variable: both signatures
    // valid, the first one's bytes untouched.
    void tokenDepoisDoPfx()
    {
        Execucao e = qdxPdf(quadro(arquivo("pfx.pdf")) + QStringList{"--assinar", arquivo("fulano.pfx")}, "segredo");
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        e = qdxPdf({"--assinar-pdf", arquivo("pfx.pdf"), "--assinar-token", Modulo, "--saida", arquivo("ambos.pdf")},
                   "1234");
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        QFile um(arquivo("pfx.pdf")), dois(arquivo("ambos.pdf"));
        QVERIFY(um.open(QIODevice::ReadOnly) && dois.open(QIODevice::ReadOnly));
        QVERIFY(dois.readAll().startsWith(um.readAll()));
        const QString sig = pdfsig(arquivo("ambos.pdf"));
        QCOMPARE(conta(sig, QStringLiteral("Signature Validation: Signature is Valid.")), 2);
        QCOMPARE(conta(sig, QStringLiteral("Certificate Validation: Certificate is Trusted.")), 2);
        const qsizetype segunda = sig.indexOf(QStringLiteral("Signature #2:"));
        QVERIFY(segunda > 0);
        QVERIFY(sig.left(segunda).contains(QStringLiteral("FULANO DE TAL:12345678900")));
        QVERIFY(sig.left(segunda).contains(QStringLiteral("Not total document signed")));
        QVERIFY(sig.mid(segunda).contains(QStringLiteral("CONSTRUTORA EXEMPLO LTDA:12345678000190")));
        QVERIFY(sig.mid(segunda).contains(QStringLiteral("Total document signed")));
    }

    // The module chosen once is kept in the program's INI beside what was there, and read back.
    void moduloNaConfiguracao()
    {
        const QString ini = arquivo("qdx.ini");
        QCOMPARE(Assinatura::moduloPkcs11(ini), QString());
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Dados]\npath=servidor:/dados/qdx.fdb\n");
        f.close();
        QCOMPARE(Assinatura::moduloPkcs11(ini), QString());
        QVERIFY(Assinatura::guardaModuloPkcs11(ini, Modulo));
        QCOMPARE(Assinatura::moduloPkcs11(ini), Modulo);
        QVERIFY(Assinatura::guardaModuloPkcs11(ini, QStringLiteral("/opt/outro/libpkcs11.so")));
        QCOMPARE(Assinatura::moduloPkcs11(ini), QStringLiteral("/opt/outro/libpkcs11.so"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("[Dados]\npath=servidor:/dados/qdx.fdb\n\n[Assinatura]\n"
                                         "ModuloPKCS11=/opt/outro/libpkcs11.so\n"));
    }

    // What cannot be signed on a token is refused with its reason, and no file is left.
    void recusas_data()
    {
        QTest::addColumn<QString>("tokens");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("pin");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        const QString recusado = arquivo("recusado.pdf");
        const auto assinaPdf = [&](const QString& modulo) {
            return QStringList{"--assinar-pdf", arquivo("token.pdf"), "--assinar-token", modulo, "--saida", recusado};
        };
        QTest::newRow("wrong PIN") << "tokens" << assinaPdf(Modulo) << QByteArray("98765") << 6
                                   << "PIN incorreto para o token qdx";
        QTest::newRow("wrong PIN while printing a Quadro")
            << "tokens" << quadro(recusado) + QStringList{"--assinar-token", Modulo} << QByteArray("") << 6
            << "PIN incorreto para o token qdx";
        QTest::newRow("missing module") << "tokens" << assinaPdf(arquivo("nao-existe.so")) << QByteArray("1234") << 6
                                        << "não foi encontrado";
        QTest::newRow("missing module while printing the set") << "tokens"
                                                               << QStringList{"--banco",
                                                                              db.path(),
                                                                              "--obra",
                                                                              "IPE-01",
                                                                              "--dossie",
                                                                              "--data",
                                                                              "05/06/2024",
                                                                              "--saida",
                                                                              recusado,
                                                                              "--assinar-token",
                                                                              arquivo("nao-existe.so")}
                                                               << QByteArray("1234") << 6 << "não foi encontrado";
        QTest::newRow("not a module") << "tokens" << assinaPdf(arquivo("ca.crt")) << QByteArray("1234") << 6
                                      << "como módulo PKCS#11";
        QTest::newRow("no token") << "sem-token" << assinaPdf(Modulo) << QByteArray("1234") << 6
                                  << "Nenhum token ou cartão encontrado";
        QTest::newRow("no certificate") << "tokens-vazios" << assinaPdf(Modulo) << QByteArray("1234") << 6
                                        << "não tem um certificado com a sua chave privada";
        // Both certificates are refused; the reason told is the first one's, in the token's order.
        QTest::newRow("no certificate that can sign")
            << "tokens-invalidos" << assinaPdf(Modulo) << QByteArray("1234") << 6 << "não é possível assinar com ele";
        QTest::newRow("--assinar-token with a worksheet")
            << "tokens" << QStringList{"--banco", db.path(),    "--obra",  "IPE-01", "--planilha",      "1",
                                       "--data",  "05/06/2024", "--saida", recusado, "--assinar-token", Modulo}
            << QByteArray("1234") << 2 << "--assinar-token vale só com --quadro, --dossie ou --assinar-pdf";
        QTest::newRow("both --assinar and --assinar-token")
            << "tokens" << assinaPdf(Modulo) + QStringList{"--assinar", arquivo("fulano.pfx")} << QByteArray("1234")
            << 2 << "use --assinar ou --assinar-token, não os dois";
    }
    void recusas()
    {
        QFETCH(QString, tokens);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, pin);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        QVERIFY(QFile::exists(arquivo("token.pdf")));
        usa(tokens);
        const QStringList antes = pdfsNaPasta();
        const Execucao e = qdxPdf(args, pin);
        QCOMPARE(e.codigo, codigo);
        QVERIFY2(e.erro.contains(mensagem), qPrintable(e.erro));
        QVERIFY2(!e.erro.contains(QStringLiteral("98765")), qPrintable(e.erro)); // the wrong PIN is never said
        QVERIFY(!QFile::exists(arquivo("recusado.pdf")));
        QCOMPARE(pdfsNaPasta(), antes);
    }
};

QTEST_GUILESS_MAIN(TestAssinaturaToken)
#include "test_assinatura_token.moc"
