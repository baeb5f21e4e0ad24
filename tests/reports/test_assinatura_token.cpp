// Signatures by qdx-pdf with a token (A3) instead of a certificate file: SoftHSM stands for the
// token, its tokens kept in the test's temporary folder; the test authority's keys go in with
// softhsm2-util, their certificates through libp11, and poppler's pdfsig judges the result.
// Also the module's place in the program's INI.
#include "assinatura.h"
#include "reportdata.h"
#include "testdb.h"
#include "tokenteste.h"

#include <QStandardPaths>

class TestAssinaturaToken : public QObject, BancadaToken {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};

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
        QString e = criaAutoridade();
        QVERIFY2(e.isEmpty(), qPrintable(e));
        e = chavesPkcs8({{"empresa", "outra"}, {"cifra", "x"}, {"vencido", "x"}});
        QVERIFY2(e.isEmpty(), qPrintable(e));

        // The token: a certificate for encryption only, stored first, the company's for signing,
        // and the authority's without a key.
        e = criaToken(QStringLiteral("tokens"), {{"cifra.p8", "02"}, {"empresa.p8", "01"}});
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
        const QString falta = faltaEmDuasAssinaturas(pdfsig(arquivo("ambos.pdf")), Fulano, Empresa);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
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
