// The set of the sample work signed from its preview: the works window's Dossiê, the check,
// the print date, the preview's "Assinar…", the file's place, then the signing dialog with
// test certificates made by openssl, one in a .pfx file and one on a SoftHSM token. The
// certificate's facts show before anything is signed; a refusal shows in the dialog and
// writes nothing; a second certificate signs the same file again; poppler's pdfsig judges
// the result. A draft cannot be signed.
#include "../reports/reportdata.h"
#include "../reports/tokenteste.h"
#include "assinatura.h"
#include "dadosteste.h"
#include "dataimpressao.h"
#include "dateedit.h"
#include "dialogoassinatura.h"
#include "dossie.h"
#include "inifile.h"
#include "modal.h"
#include "obras.h"
#include "previa.h"
#include "scriptedmessages.h"
#include "tdm.h"
#include "teclas.h"
#include "testdb.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class TestDossieAssinado : public QObject, BancadaToken {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};

    // The works window on the sample work; its Dossiê goes through the check (Imprime, or
    // Imprimir rascunho when it fails) and the print date to the preview, where emPrevia
    // drives it. The file dialog of the preview answers destino, the suggestion kept.
    void abreDossie(TDM& dm, bool rascunho, const QString& destino, QString* sugestao,
                    const std::function<void(QWidget*)>& emPrevia)
    {
        TfObras obras(dm, nullptr);
        obras.show();
        ACHA(QRadioButton, &obras, "rbCodigo")->setChecked(true);
        ACHA(QLineEdit, &obras, "editPesquisa")->setText(QStringLiteral("IPE-01"));
        ACHA(QPushButton, &obras, "btnPesquisa")->click();
        bool mostrada = false;
        onNextModal([&](QWidget* w) {
            onNextModal([&](QWidget* d) {
                auto* data = qobject_cast<TfDataImpressao*>(d);
                QVERIFY(data);
                data->mostraPrevia = [&](const rpt::Document& doc, QWidget* dono) {
                    Previa previa(doc);
                    previa.configuracao = dm.iniPath;
                    previa.escolheArquivo = [&](QWidget*, const QString& s) {
                        *sugestao = s;
                        return destino;
                    };
                    onNextModal([&](QWidget* p) {
                        mostrada = true;
                        emPrevia(p);
                        p->close();
                    });
                    previa.mostra(dono);
                };
                data->editData->setText(QStringLiteral("05/06/2024"));
                data->btnVisualiza->click();
                data->btnCancela->click();
            });
            ACHA(QPushButton, w, rascunho ? "btnRascunho" : "btnImprime")->click();
        });
        ACHA(QToolButton, &obras, "btnDossie")->click();
        QVERIFY(mostrada);
    }

    // Types the certificate's file and password and opens it.
    static void abre(TfAssinatura* a, const QString& pfx, const QString& senha)
    {
        a->editArquivo->setText(pfx);
        QTest::keyClicks(a->editSenha, senha);
        a->btnAbre->click();
    }
    // What the password field still holds, in its text or in its undo history.
    static QString restoDaSenha(QLineEdit* senha)
    {
        senha->setEchoMode(QLineEdit::Normal); // a password field has no undo
        senha->undo();
        const QString resto = senha->text();
        senha->setText(QString());
        senha->setEchoMode(QLineEdit::Password);
        return resto;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(pasta.isValid());
        QString e = criaAutoridade();
        QVERIFY2(e.isEmpty(), qPrintable(e));
        // The company's token: its key and certificate, and the authority's certificate.
        e = chavesPkcs8({{"empresa", "outra"}});
        QVERIFY2(e.isEmpty(), qPrintable(e));
        e = criaToken(QStringLiteral("tokens"), {{"empresa.p8", "01"}});
        QVERIFY2(e.isEmpty(), qPrintable(e));
        e = guardaCertificados({{arquivo("empresa.crt"), "\x01"}, {arquivo("ca.crt"), "\x03"}});
        QVERIFY2(e.isEmpty(), qPrintable(e));
        e = configura(QStringLiteral("vazio"));
        QVERIFY2(e.isEmpty(), qPrintable(e));
    }

    void init() { usa(QStringLiteral("tokens")); }

    // Assinar… from the dossier's preview: where to save, then the dialog. A wrong password
    // and an expired certificate are refused in the dialog, which stays open, and nothing is
    // written; Fulano's shows its holder, CPF, issuer and validity, and only then signs; a
    // second signature, the company's from its token, goes on the same file and the first
    // stays valid.
    void assinaDaPrevia()
    {
        auto dm = db.connect();
        QVERIFY(dm);
        ScriptedMessages msgs;
        const QString destino = arquivo(QStringLiteral("dossie-assinado.pdf"));
        QString sugestao;
        QStringList refusas, fatos, fatosEmpresa;
        QString depoisDaSenhaErrada, aviso, sig1, sig2;
        bool assinaAntes = true, novamenteVisivel = false;
        int assinaturas = 0;
        abreDossie(*dm, false, destino, &sugestao, [&](QWidget* p) {
            auto* botao = ACHA(QToolButton, p, "btnAssina");
            // On a screen as narrow as the test's (800 pixels) the toolbar's last buttons go
            // to its overflow menu; a desktop's screen shows them all.
            p->setWindowState(Qt::WindowNoState);
            p->resize(1600, 900);
            QTRY_VERIFY(botao->isVisible());
            QVERIFY(botao->isEnabled());
            QCOMPARE(botao->text(), QStringLiteral("&Assinar…"));
            onNextModal([&](QWidget* w) {
                auto* a = qobject_cast<TfAssinatura*>(w);
                QVERIFY(a);
                QVERIFY(a->rbArquivo->isChecked());
                QCOMPARE(a->rbArquivo->text(), QStringLiteral("A&rquivo (A1: .pfx/.p12)"));
                QCOMPARE(a->rbToken->text(), QStringLiteral("&Token ou cartão (A3)"));
                QCOMPARE(a->editSenha->echoMode(), QLineEdit::Password);
                assinaAntes = a->btnAssinaPdf->isEnabled();

                abre(a, arquivo(QStringLiteral("fulano.pfx")), QStringLiteral("errada"));
                depoisDaSenhaErrada = a->editSenha->text() + restoDaSenha(a->editSenha);
                refusas << a->lblMensagem->text();
                QVERIFY(!a->btnAssinaPdf->isEnabled());
                QVERIFY(!a->gbCertificado->isVisible());
                abre(a, arquivo(QStringLiteral("vencido.pfx")), QStringLiteral("x"));
                refusas << a->lblMensagem->text();
                QVERIFY(!a->btnAssinaPdf->isEnabled());
                QVERIFY(a->isVisible());
                QVERIFY(!QFile::exists(destino));

                abre(a, arquivo(QStringLiteral("fulano.pfx")), QStringLiteral("segredo"));
                QCOMPARE(a->editSenha->text() + restoDaSenha(a->editSenha), QString());
                QVERIFY(a->gbCertificado->isVisible());
                QVERIFY(!a->lblMensagem->isVisible());
                fatos = QStringList{a->lblTitular->text(), a->lblDocumento->text(), a->lblEmissor->text(),
                                    a->lblValidade->text()};
                QVERIFY(a->btnAssinaPdf->isEnabled());
                QVERIFY(!QFile::exists(destino)); // shown, not yet signed
                a->btnAssinaPdf->click();
                QVERIFY2(QFile::exists(destino), qPrintable(a->lblMensagem->text()));
                aviso = a->lblMensagem->text();
                sig1 = pdfsig(destino);
                novamenteVisivel = a->btnNovamente->isVisible() && !a->btnAssinaPdf->isVisible()
                                   && !a->pEscolha->isEnabled();

                a->btnNovamente->click();
                QVERIFY(a->pEscolha->isEnabled());
                QVERIFY(a->btnAssinaPdf->isVisible() && !a->btnAssinaPdf->isEnabled());
                a->rbToken->click();
                a->editModulo->setText(Modulo);
                QTest::keyClicks(a->editSenha, QStringLiteral("9999"));
                a->btnAbre->click();
                refusas << a->lblMensagem->text();
                QVERIFY(!a->btnAssinaPdf->isEnabled());
                QTest::keyClicks(a->editSenha, QStringLiteral("1234"));
                a->btnAbre->click();
                QCOMPARE(a->editSenha->text() + restoDaSenha(a->editSenha), QString());
                fatosEmpresa = QStringList{a->lblTitular->text(), a->lblDocumento->text(), a->lblEmissor->text()};
                a->btnAssinaPdf->click();
                sig2 = pdfsig(destino);
                assinaturas = a->assinaturas();
                a->btnSair->click();
            });
            botao->click();
        });
        QCOMPARE(sugestao, QDir::home().filePath(QStringLiteral("Quadros_NBR_12721_-_IPE-01_assinado.pdf")));
        QVERIFY(!assinaAntes);
        QCOMPARE(refusas.size(), 3);
        QVERIFY2(refusas[0].startsWith(QStringLiteral("Senha incorreta para o certificado")), qPrintable(refusas[0]));
        QVERIFY2(refusas[1].contains(
                     QStringLiteral("O certificado de CICLANO VENCIDO:11122233344 venceu em 01/01/2021")),
                 qPrintable(refusas[1]));
        QVERIFY2(refusas[2].startsWith(QStringLiteral("PIN incorreto para o token qdx")), qPrintable(refusas[2]));
        QVERIFY(depoisDaSenhaErrada.isEmpty());
        const QString formato = QStringLiteral("dd/MM/yyyy");
        const QDateTime agora = QDateTime::currentDateTimeUtc();
        QCOMPARE(fatos, (QStringList{QStringLiteral("Titular: FULANO DE TAL"), QStringLiteral("CPF: 12345678900"),
                                     QStringLiteral("Emitido por: AC TESTE QDX"),
                                     QStringLiteral("Válido de %1 a %2")
                                         .arg(agora.addDays(-1).toLocalTime().date().toString(formato),
                                              agora.addDays(10).toLocalTime().date().toString(formato))}));
        QCOMPARE(aviso, QStringLiteral("PDF assinado por FULANO DE TAL e gravado em\n%1").arg(destino));
        QVERIFY2(sig1.contains(QStringLiteral("Signature Validation: Signature is Valid.")), qPrintable(sig1));
        QVERIFY2(sig1.contains(QStringLiteral("Certificate Validation: Certificate is Trusted.")), qPrintable(sig1));
        QVERIFY(sig1.contains(QStringLiteral("Total document signed")));
        QVERIFY(sig1.contains(QStringLiteral("Signer Certificate Common Name: FULANO DE TAL:12345678900")));
        QVERIFY(novamenteVisivel);
        QCOMPARE(fatosEmpresa,
                 (QStringList{QStringLiteral("Titular: CONSTRUTORA EXEMPLO LTDA"),
                              QStringLiteral("CNPJ: 12345678000190"), QStringLiteral("Emitido por: AC TESTE QDX")}));
        QCOMPARE(assinaturas, 2);
        // Both valid: the second an incremental update over the first.
        const QString falta = faltaEmDuasAssinaturas(sig2, Fulano, Empresa);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));

        // The whole set went in, and the last sheet shows both signatures.
        const QStringList paginas = pdfText(destino).split(u'\f', Qt::SkipEmptyParts);
        QVERIFY(paginas.size() > 10);
        QVERIFY(paginas.first().contains(QStringLiteral("de um total de %1 folhas").arg(paginas.size())));
        QVERIFY(paginas.last().contains(QStringLiteral("CPF: 12345678900")));
        QVERIFY(paginas.last().contains(QStringLiteral("CNPJ: 12345678000190")));
        // Nothing else was left beside it (the unsigned copy was written elsewhere and removed).
        QCOMPARE(pdfsNaPasta(), QStringList{QStringLiteral("dossie-assinado.pdf")});

        // The settings remember the certificate's file and the token's module, never a
        // password or a PIN.
        IniFile ini(dm->iniPath);
        QVERIFY(ini.load());
        QCOMPARE(ini.value(QStringLiteral("Assinatura"), QStringLiteral("Certificado")),
                 arquivo(QStringLiteral("fulano.pfx")));
        QCOMPARE(Assinatura::moduloPkcs11(dm->iniPath), Modulo);
        QFile texto(dm->iniPath);
        QVERIFY(texto.open(QIODevice::ReadOnly));
        const QByteArray conteudo = texto.readAll();
        QVERIFY(!conteudo.contains("segredo") && !conteudo.contains("errada") && !conteudo.contains("=1234")
                && !conteudo.contains("=9999"));
        QVERIFY(msgs.shown().isEmpty());
    }

    // The next dialog starts at the file it remembers; a cancelled file choice opens nothing.
    void lembraOCertificado()
    {
        auto dm = db.connect();
        QVERIFY(dm);
        IniFile ini(dm->iniPath);
        ini.load();
        ini.setValue(QStringLiteral("Assinatura"), QStringLiteral("Certificado"),
                     arquivo(QStringLiteral("fulano.pfx")));
        QVERIFY(ini.save());
        TfAssinatura a(
            arquivo(QStringLiteral("nada.pdf")), [](const QString&, QString*) { return false; }, dm->iniPath);
        QCOMPARE(a.editArquivo->text(), arquivo(QStringLiteral("fulano.pfx")));

        rpt::Document doc;
        doc.title = QStringLiteral("Quadros NBR 12721 – IPE-01");
        doc.assinavel = true;
        Previa previa(doc);
        QString sugestao;
        previa.escolheArquivo = [&](QWidget*, const QString& s) {
            sugestao = s;
            return QString();
        };
        QVERIFY(!previa.assina(nullptr)); // a dialog opened would wait here for ever
        QCOMPARE(sugestao, QDir::home().filePath(QStringLiteral("Quadros_NBR_12721_-_IPE-01_assinado.pdf")));
    }

    // No certificate file named: said so, the password typed emptied, nothing opened.
    void semArquivo()
    {
        TfAssinatura a(
            arquivo(QStringLiteral("nada.pdf")), [](const QString&, QString*) { return false; }, QString());
        abre(&a, QStringLiteral("  "), QStringLiteral("segredo"));
        QCOMPARE(a.lblMensagem->text(), QStringLiteral("Informe o arquivo do certificado (.pfx ou .p12)."));
        QCOMPARE(a.editSenha->text() + restoDaSenha(a.editSenha), QString());
        QVERIFY(!a.gbCertificado->isVisibleTo(&a));
        QVERIFY(!a.btnAssinaPdf->isEnabled());
    }

    // A file that cannot be written where it was asked: the reason in the dialog, nothing
    // signed, the certificate still open for another try.
    void destinoRecusado()
    {
        rpt::Document doc;
        doc.title = QStringLiteral("Quadros NBR 12721 – IPE-01");
        doc.pages.resize(1);
        int escritas = 0;
        TfAssinatura a(
            arquivo(QStringLiteral("nao/existe/assinado.pdf")),
            [&](const QString& c, QString* erro) {
                ++escritas;
                return rpt::writePdf(doc, c, erro);
            },
            QString());
        abre(&a, arquivo(QStringLiteral("fulano.pfx")), QStringLiteral("segredo"));
        QVERIFY(a.btnAssinaPdf->isEnabled());
        a.btnAssinaPdf->click();
        QCOMPARE(escritas, 1);
        QCOMPARE(a.lblMensagem->text(),
                 QStringLiteral("A pasta %1 não existe.").arg(arquivo(QStringLiteral("nao/existe"))));
        QCOMPARE(a.assinaturas(), 0);
        QVERIFY(a.btnAssinaPdf->isEnabled());
        QVERIFY(!a.btnNovamente->isVisibleTo(&a));

        // The document itself could not be written: said so, nothing signed.
        TfAssinatura b(
            arquivo(QStringLiteral("assinado.pdf")),
            [](const QString&, QString* erro) {
                *erro = QStringLiteral("disco cheio");
                return false;
            },
            QString());
        abre(&b, arquivo(QStringLiteral("fulano.pfx")), QStringLiteral("segredo"));
        b.btnAssinaPdf->click();
        QCOMPARE(b.lblMensagem->text(), QStringLiteral("Não foi possível gravar o PDF: disco cheio"));
        QVERIFY(!QFile::exists(arquivo(QStringLiteral("assinado.pdf"))));
    }

    // A token or smart card: its module, remembered in the INI, in place of the file, the PIN
    // in place of the password; the library's refusals (no module there, no token in it) in
    // the dialog, the PIN emptied, nothing signed.
    void token()
    {
        auto dm = db.connect();
        QVERIFY(dm);
        QVERIFY(Assinatura::guardaModuloPkcs11(dm->iniPath, arquivo(QStringLiteral("nao-ha.so"))));
        TfAssinatura a(
            arquivo(QStringLiteral("token.pdf")), [](const QString&, QString*) { return true; }, dm->iniPath);
        a.show();
        QVERIFY(a.rbToken->isEnabled());
        QVERIFY(a.editArquivo->isVisible() && !a.editModulo->isVisible());
        QCOMPARE(a.lblSenha->text(), QStringLiteral("S&enha"));
        a.rbToken->click();
        QVERIFY(!a.editArquivo->isVisible() && a.editModulo->isVisible());
        QCOMPARE(a.lblSenha->text(), QStringLiteral("PIN (s&enha)"));
        QCOMPARE(a.editModulo->text(), arquivo(QStringLiteral("nao-ha.so")));

        QTest::keyClicks(a.editSenha, QStringLiteral("1234"));
        a.btnAbre->click();
        QVERIFY2(a.lblMensagem->text().contains(QStringLiteral("não foi encontrado")),
                 qPrintable(a.lblMensagem->text()));
        QCOMPARE(a.editSenha->text() + restoDaSenha(a.editSenha), QString());

        // SoftHSM with no token made: the module loads and finds none.
        usa(QStringLiteral("vazio"));
        a.editModulo->setText(Modulo);
        QTest::keyClicks(a.editSenha, QStringLiteral("1234"));
        a.btnAbre->click();
        QVERIFY2(a.lblMensagem->text().startsWith(QStringLiteral("Nenhum token ou cartão encontrado")),
                 qPrintable(a.lblMensagem->text()));
        QVERIFY(!a.btnAssinaPdf->isEnabled());
        QVERIFY(!QFile::exists(arquivo(QStringLiteral("token.pdf"))));
        a.rbArquivo->click();
        QVERIFY(a.editArquivo->isVisible() && !a.editModulo->isVisible());
    }

    // The Alt letters of the preview and of the dialog: none shared.
    void letras()
    {
        auto dm = db.connect();
        QVERIFY(dm);
        rpt::Document doc;
        doc.title = QStringLiteral("Quadros NBR 12721 – IPE-01");
        doc.assinavel = true;
        doc.pages.resize(1);
        Previa previa(doc);
        bool conferida = false;
        onNextModal([&](QWidget* p) {
            p->setWindowState(Qt::WindowNoState);
            p->resize(1600, 900);
            QTRY_VERIFY(ACHA(QToolButton, p, "btnAssina")->isVisible());
            confereLetrasAlt(p);
            conferida = true;
            p->close();
        });
        previa.mostra(nullptr);
        QVERIFY(conferida);

        TfAssinatura a(
            arquivo(QStringLiteral("nada.pdf")), [](const QString&, QString*) { return false; }, QString());
        // Every button, also "Assinar novamente", shown only after a signature, and the labels' letters.
        QSet<QChar> vistas;
        for (QObject* o : a.findChildren<QObject*>()) {
            auto* b = qobject_cast<QAbstractButton*>(o);
            auto* l = qobject_cast<QLabel*>(o);
            const QString texto = b ? b->text() : l && l->buddy() ? l->text() : QString();
            const QKeySequence tecla = QKeySequence::mnemonic(texto);
            if (tecla.isEmpty())
                continue;
            const QChar letra(int(tecla[0].key()));
            QVERIFY2(!vistas.contains(letra), qPrintable(texto));
            vistas << letra;
        }
        QCOMPARE(vistas.size(), 11);
    }

    // A set whose check fails prints only as a draft, and a draft is not signed: Assinar… is
    // there, disabled, and says why.
    void rascunhoNaoSeAssina()
    {
        auto dm = db.connect();
        QVERIFY(dm);
        ScriptedMessages msgs;
        executa(*dm, {QStringLiteral("update QUADRO5 set TEXTO = ''")});
        QString sugestao, dica;
        bool habilitado = true;
        abreDossie(*dm, true, arquivo(QStringLiteral("rascunho.pdf")), &sugestao, [&](QWidget* p) {
            auto* botao = ACHA(QToolButton, p, "btnAssina");
            habilitado = botao->isEnabled();
            dica = botao->toolTip();
            botao->click(); // disabled: nothing opens (a dialog left open would fail the test)
        });
        QVERIFY(!habilitado);
        QVERIFY2(dica.startsWith(QStringLiteral("Um rascunho (\"RASCUNHO — NÃO CONFERIDO\") não pode ser assinado")),
                 qPrintable(dica));
        QVERIFY(sugestao.isEmpty()); // no file asked
        QVERIFY(!QFile::exists(arquivo(QStringLiteral("rascunho.pdf"))));
        QVERIFY(msgs.shown().isEmpty());
    }
};

QTEST_MAIN(TestDossieAssinado)
#include "test_dossie_assinado.moc"
