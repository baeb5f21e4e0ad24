// Signatures by qdx-pdf on the sample work's PDFs, judged by someone else's verifier: a test
// authority, its certificates and .pfx files are made with openssl here, and poppler's pdfsig
// checks the signatures against an NSS database that trusts that authority.
#include "assinaturateste.h"
#include "fb.h"
#include "reportdata.h"
#include "testdb.h"

#include <QRegularExpression>
#include <QTemporaryDir>

class TestAssinatura : public QObject, BancadaAssinatura {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};

    QStringList dossie(const QString& saida)
    {
        return {"--banco", db.path(), "--obra", "IPE-01", "--dossie", "--data", "05/06/2024", "--saida", saida};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(pasta.isValid());
        const QString erro = criaAutoridade();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
    }

    // The set written and signed in one run: pdfsig finds the signature valid, of PAdES's
    // kind, covering the whole file; the CMS carries signing-certificate-v2 and SHA-256; the
    // last page shows who signed, the CPF and when.
    void dossieAssinado()
    {
        const Execucao e = qdxPdf(dossie(arquivo("assinado.pdf")) + QStringList{"--assinar", arquivo("fulano.pfx")},
                                  "segredo");
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        QVERIFY2(e.erro.contains(QStringLiteral("assinadas por FULANO DE TAL:12345678900")), qPrintable(e.erro));
        const QString sig = pdfsig(arquivo("assinado.pdf"));
        QVERIFY2(sig.contains(QStringLiteral("Signature Validation: Signature is Valid.")), qPrintable(sig));
        QVERIFY2(sig.contains(QStringLiteral("Certificate Validation: Certificate is Trusted.")), qPrintable(sig));
        QVERIFY(sig.contains(QStringLiteral("Total document signed")));
        QVERIFY(sig.contains(QStringLiteral("Signature Type: ETSI.CAdES.detached")));
        QVERIFY(sig.contains(QStringLiteral("Signing Hash Algorithm: SHA-256")));
        QVERIFY(sig.contains(QStringLiteral("Signer Certificate Common Name: FULANO DE TAL:12345678900")));

        // The CMS itself, read by openssl from the place the byte range leaves out.
        bool ateOFim = false;
        const Execucao impressa = cmsImpresso(arquivo("assinado.pdf"), &ateOFim);
        QVERIFY2(impressa.codigo == 0, qPrintable(impressa.erro));
        QVERIFY(ateOFim);
        QVERIFY(impressa.erro.contains(QStringLiteral("id-smime-aa-signingCertificateV2")));
        QVERIFY(impressa.erro.contains(QStringLiteral("sha256")));
        // The signer's certificate and the chain the .pfx gives: the authority's own.
        QCOMPARE(conta(impressa.erro, QStringLiteral("cert_info:")), 2);
        QVERIFY(impressa.erro.contains(QStringLiteral("subject: C=BR, O=Teste, CN=AC TESTE QDX")));

        const QStringList paginas = pdfText(arquivo("assinado.pdf")).split(u'\f', Qt::SkipEmptyParts);
        QVERIFY(paginas.size() > 1);
        for (const QString& s : {QStringLiteral("Assinado digitalmente por"), QStringLiteral("FULANO DE TAL"),
                                 QStringLiteral("CPF: 12345678900"), QStringLiteral("Emitido por: AC TESTE QDX")})
            QVERIFY2(paginas.last().contains(s), qPrintable(s));
        QVERIFY(!paginas.first().contains(QStringLiteral("Assinado digitalmente")));
    }

    // A second signature, of another certificate, added to the signed file with the password on
    // stdin: the first stays valid (its bytes untouched), the second covers the whole file, and
    // the two blocks stand side by side at the foot of the last page.
    void segundaAssinatura()
    {
        QVERIFY(QFile::exists(arquivo("assinado.pdf")));
        const Execucao e = qdxPdf({"--assinar-pdf", arquivo("assinado.pdf"), "--assinar", arquivo("empresa.pfx"),
                                   "--saida", arquivo("dois.pdf")},
                                  QByteArray(), "outra\n");
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        QVERIFY2(e.erro.isEmpty(), qPrintable(e.erro)); // nothing of PoDoFo's on stderr
        QFile um(arquivo("assinado.pdf")), dois(arquivo("dois.pdf"));
        QVERIFY(um.open(QIODevice::ReadOnly) && dois.open(QIODevice::ReadOnly));
        const QByteArray antes = um.readAll();
        QVERIFY(dois.readAll().startsWith(antes)); // an incremental update

        const QString falta = faltaEmDuasAssinaturas(pdfsig(arquivo("dois.pdf")), Fulano, Empresa);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));

        const Execucao texto = roda(QStringLiteral("pdftotext"), {"-layout", arquivo("dois.pdf"), "-"});
        QVERIFY2(texto.codigo == 0, qPrintable(texto.erro));
        const QString ultima = texto.erro.split(u'\f', Qt::SkipEmptyParts).last();
        const QRegularExpression lado(QStringLiteral("FULANO DE TAL\\s+CONSTRUTORA EXEMPLO LTDA"));
        QVERIFY2(lado.match(ultima).hasMatch(), qPrintable(ultima));
        QVERIFY(
            QRegularExpression(QStringLiteral("CPF: 12345678900\\s+CNPJ: 12345678000190")).match(ultima).hasMatch());
    }

    // A Quadro whose lines would reach the foot of its last sheet, written to be signed: its
    // last lines and totals go to a sheet of their own, and the two signatures' blocks at the
    // foot cover nothing of it.
    void blocosNaoCobremOQuadro()
    {
        auto dm = db.connect();
        QVERIFY(dm);
        const int obra = obraComCabecalho(*dm, QStringLiteral("CHEIA"), QStringLiteral("2"));
        unidadesNoQuadroII(*dm, obra, 35);
        dm.reset(); // embedded: qdx-pdf needs the file to itself
        Execucao e = qdxPdf({"--banco", db.path(), "--obra", "CHEIA", "--quadro", "2", "--data", "05/06/2024",
                             "--saida", arquivo("cheia.pdf"), "--assinar", arquivo("fulano.pfx")},
                            "segredo");
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        e = qdxPdf({"--assinar-pdf", arquivo("cheia.pdf"), "--assinar", arquivo("empresa.pfx"), "--saida",
                    arquivo("cheia-dois.pdf")},
                   "outra");
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));

        // The words of the last sheet with their boxes (points from the top of a landscape A4).
        const Execucao caixas = roda(QStringLiteral("pdftotext"),
                                     {"-f", "2", "-l", "2", "-bbox", arquivo("cheia-dois.pdf"), arquivo("cheia.html")});
        QVERIFY2(caixas.codigo == 0, qPrintable(caixas.erro));
        QFile html(arquivo("cheia.html"));
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QRegularExpression palavra(QStringLiteral("<word xMin=\"[^\"]+\" yMin=\"[^\"]+\" xMax=\"[^\"]+\" "
                                                        "yMax=\"([^\"]+)\">([^<]*)</word>"));
        constexpr double pe = 595.0 - 25.0 * 72 / 25.4; // the foot kept clear
        QStringList noPe, acima;
        for (auto m = palavra.globalMatch(QString::fromUtf8(html.readAll())); m.hasNext();) {
            const QRegularExpressionMatch w = m.next();
            (w.captured(1).toDouble() > pe ? noPe : acima) << w.captured(2);
        }
        QVERIFY2(acima.contains(QStringLiteral("TOTAIS")), qPrintable(acima.join(u' ')));
        QVERIFY(acima.contains(QStringLiteral("35"))); // "Unidade 35"
        QVERIFY2(noPe.contains(QStringLiteral("FULANO")) && noPe.contains(QStringLiteral("CONSTRUTORA")),
                 qPrintable(noPe.join(u' ')));
        const QRegularExpression doQuadro(QStringLiteral("^(Unidade|TOTAIS|ÁREA|\\d[\\d.]*,\\d+)$"));
        for (const QString& w : noPe)
            QVERIFY2(!doQuadro.match(w).hasMatch(), qPrintable(noPe.join(u' ')));
        const QString falta = faltaEmDuasAssinaturas(pdfsig(arquivo("cheia-dois.pdf")), Fulano, Empresa);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
    }

    // A set written as PDF/A and signed stays PDF/A, and so after a second signature: the
    // blocks' fonts embedded (an ordinary file's block has the standard Helvetica, which the file
    // does not carry), the XMP mark, /Info saying what the XMP says; both signatures valid.
    void pdfaAssinado()
    {
        Execucao e = qdxPdf(dossie(arquivo("pdfa.pdf")) + QStringList{"--pdfa", "--assinar", arquivo("fulano.pfx")},
                            "segredo");
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        e = qdxPdf({"--assinar-pdf", arquivo("pdfa.pdf"), "--assinar", arquivo("empresa.pfx"), "--saida",
                    arquivo("pdfa-dois.pdf")},
                   "outra");
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        for (const QString& pdf : {arquivo("pdfa.pdf"), arquivo("pdfa-dois.pdf")}) {
            const QString falta = faltaParaPdfA(pdf, QStringLiteral("Quadros NBR 12721 – IPE-01"),
                                                QStringLiteral("Eng. Mariana Kowalski Ferreira"));
            QVERIFY2(falta.isEmpty(), qPrintable(pdf + u'\n' + falta));
        }
        const QString falta = faltaEmDuasAssinaturas(pdfsig(arquivo("pdfa-dois.pdf")), Fulano, Empresa);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
        QVERIFY(pdfText(arquivo("pdfa-dois.pdf")).contains(QStringLiteral("CONSTRUTORA EXEMPLO LTDA")));

        QVERIFY(QFile::exists(arquivo("assinado.pdf")));
        QVERIFY(fontesDoPdf(arquivo("assinado.pdf")).contains(std::pair{QStringLiteral("Helvetica"), false}));
    }

    // One Quadro, signed as it is written, the password on stdin, with a .pfx in RC2.
    void quadroAssinado()
    {
        const Execucao e = qdxPdf({"--banco", db.path(), "--obra", "IPE-01", "--quadro", "3", "--data", "05/06/2024",
                                   "--saida", arquivo("quadro3.pdf"), "--assinar", arquivo("legado.pfx")},
                                  QByteArray(), "segredo\n");
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        const QString sig = pdfsig(arquivo("quadro3.pdf"));
        QVERIFY2(sig.contains(QStringLiteral("Signature Validation: Signature is Valid.")), qPrintable(sig));
        QVERIFY(sig.contains(QStringLiteral("Total document signed")));
        QVERIFY(pdfText(arquivo("quadro3.pdf")).contains(QStringLiteral("QUADRO III - AVALIAÇÃO DO CUSTO GLOBAL")));
    }

    // One byte changed inside what was signed, and pdfsig no longer finds it valid.
    void umByteAlterado()
    {
        QFile f(arquivo("assinado.pdf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray pdf = f.readAll();
        const qsizetype i = pdf.indexOf("stream\n", pdf.size() / 4);
        QVERIFY(i > 0);
        pdf[i + 20] = char(pdf[i + 20] ^ 0x01);
        QFile alterado(arquivo("alterado.pdf"));
        QVERIFY(alterado.open(QIODevice::WriteOnly) && alterado.write(pdf) == pdf.size());
        alterado.close();
        const QString sig = pdfsig(arquivo("alterado.pdf"));
        QVERIFY2(sig.contains(QStringLiteral("Signature #1:")), qPrintable(sig));
        QVERIFY2(!sig.contains(QStringLiteral("Signature is Valid.")), qPrintable(sig));
        QVERIFY2(sig.contains(QStringLiteral("Digest Mismatch")) || sig.contains(QStringLiteral("Invalid")),
                 qPrintable(sig));
    }

    // What cannot be signed is refused with its reason, and no file (not even a partial one) is left.
    void recusas_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("senha");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        const auto assinaPdf = [this](const QString& pfx, const QString& entrada = QStringLiteral("assinado.pdf")) {
            return QStringList{"--assinar-pdf", arquivo(entrada), "--assinar",
                               arquivo(pfx),    "--saida",        arquivo("recusado.pdf")};
        };
        QTest::newRow("wrong password") << assinaPdf("fulano.pfx") << QByteArray("errada") << 6
                                        << "Senha incorreta para o certificado";
        QTest::newRow("wrong password while printing the set")
            << dossie(arquivo("recusado.pdf")) + QStringList{"--assinar", arquivo("fulano.pfx")} << QByteArray("") << 6
            << "Senha incorreta para o certificado";
        QTest::newRow("wrong password while printing a Quadro")
            << QStringList{"--banco",   db.path(),
                           "--obra",    "IPE-01",
                           "--quadro",  "1",
                           "--data",    "05/06/2024",
                           "--saida",   arquivo("recusado.pdf"),
                           "--assinar", arquivo("fulano.pfx")}
            << QByteArray("segred") << 6 << "Senha incorreta para o certificado";
        QTest::newRow("expired") << assinaPdf("vencido.pfx") << QByteArray("x") << 6
                                 << "O certificado de CICLANO VENCIDO:11122233344 venceu em 01/01/2021";
        QTest::newRow("not yet valid") << assinaPdf("futuro.pfx") << QByteArray("x") << 6
                                       << "só vale a partir de 01/01/2040";
        QTest::newRow("no signing key usage")
            << assinaPdf("cifra.pfx") << QByteArray("x") << 6 << "não é de assinatura digital";
        QTest::newRow("not a PDF") << assinaPdf("fulano.pfx", "ca.crt") << QByteArray("segredo") << 6 << "não é um PDF";
        QTest::newRow("not a certificate")
            << assinaPdf("ca.crt") << QByteArray("x") << 6 << "não é um arquivo de certificado A1";
        QTest::newRow("--assinar with a worksheet")
            << QStringList{"--banco",    db.path(),
                           "--obra",     "IPE-01",
                           "--planilha", "1",
                           "--data",     "05/06/2024",
                           "--saida",    arquivo("recusado.pdf"),
                           "--assinar",  arquivo("fulano.pfx")}
            << QByteArray("segredo") << 2 << "--assinar vale só com --quadro, --dossie ou --assinar-pdf";
    }
    void recusas()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, senha);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        const QStringList antes = pdfsNaPasta();
        const Execucao e = qdxPdf(args, senha);
        QCOMPARE(e.codigo, codigo);
        QVERIFY2(e.erro.contains(mensagem), qPrintable(e.erro));
        QVERIFY(!QFile::exists(arquivo("recusado.pdf")));
        QCOMPARE(pdfsNaPasta(), antes);
    }
};

QTEST_GUILESS_MAIN(TestAssinatura)
#include "test_assinatura.moc"
