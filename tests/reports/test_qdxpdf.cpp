// qdx-pdf, run as scripts run it: the reports, page 1 and the worksheets of the sample work
// to PDF files, the work chosen by code or ID, and its refusals, which leave no file behind.
#include "formats.h"
#include "reportdata.h"
#include "tdm.h"
#include "testdb.h"

#include <QTemporaryDir>

#include <sys/stat.h>

class TestQdxPdf : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};
    QTemporaryDir saida;

    struct Execucao {
        int codigo;
        QString erro;
        QString saida = {};
    };

    Execucao executa(const QStringList& args, bool pinturaSimples = false)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // it must choose offscreen itself
        env.remove(QStringLiteral("QDX_PDF_SIMPLES"));
        if (pinturaSimples)
            env.insert(QStringLiteral("QDX_PDF_SIMPLES"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QDX_PDF), args);
        if (!p.waitForFinished(120000))
            return {-1, QStringLiteral("não terminou")};
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromUtf8(p.readAllStandardError()),
                QString::fromUtf8(p.readAllStandardOutput())};
    }
    QStringList argumentos(const QString& quadro, const QString& arquivo,
                           const QString& data = QStringLiteral("15/03/2024"))
    {
        return {QStringLiteral("--banco"),  db.path(), QStringLiteral("--obra"), QStringLiteral("IPE-01"),
                QStringLiteral("--quadro"), quadro,    QStringLiteral("--data"), data,
                QStringLiteral("--saida"),  arquivo};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // Two works sharing a code: the one with the lower ID (inserted last) is printed.
        QVERIFY(db.isql(QStringLiteral(
            "insert into OBRAS (ID, CODIGO, OBRA, ENDERECO_OBRA) values (900, 'DUP', 'Segunda', 'Rua Segunda, 2');\n"
            "insert into OBRAS (ID, CODIGO, OBRA, ENDERECO_OBRA) values (800, 'DUP', 'Primeira', 'Rua Primeira, 1');\n"
            "commit;\n")));
    }

    void quadros_data()
    {
        QTest::addColumn<QStringList>("selecao");
        QTest::addColumn<QString>("quadro");
        QTest::addColumn<QStringList>("esperados");
        const QStringList ipe{QStringLiteral("--obra"), QStringLiteral("IPE-01")};
        QTest::newRow("Quadro I by code")
            << ipe << "1"
            << QStringList{"QUADRO I - CÁLCULO DAS ÁREAS NOS PAVIMENTOS", "LOCAL DO IMÓVEL: Rua das Araucárias, 1250",
                           "ÁREA REAL GLOBAL:"};
        QTest::newRow("Quadro II by code") << ipe << "2"
                                           << QStringList{"QUADRO II - CÁLCULO DAS ÁREAS DAS UNIDADES",
                                                          "Nome: Ipê Empreendimentos Imobiliários Ltda.", "TOTAIS"};
        QTest::newRow("Quadro III by ID")
            << QStringList{"--id", "1"} << "3"
            << QStringList{"QUADRO III - AVALIAÇÃO DO CUSTO GLOBAL", "REGISTRO CREA: PR-98765/D", "1º Subtotal"};
        QTest::newRow("Quadro IV-A, name in lower case")
            << ipe << "4a"
            << QStringList{"QUADRO IV A - Avaliação do custo de construção", "(44xITEM 13 QIII)", "Observações:"};
        QTest::newRow("Quadro IV-B") << ipe << "4B"
                                     << QStringList{"QUADRO IV B - Resumo das áreas reais", "Proporcionalidade",
                                                    "TOTAIS"};
        QTest::newRow("Quadro IV-B-1 named 4B-1")
            << ipe << "4B-1" << QStringList{"QUADRO IV B1 - Resumo das áreas raeis", "ÁREA DE TERRENO", "TOTAIS"};
        QTest::newRow("Quadro V") << ipe << "5"
                                  << QStringList{"QUADRO V - INFORMAÇÕES GERAIS", "Edifício residencial multifamiliar",
                                                 "vagas de uso comum (visitantes)."};
        QTest::newRow("Quadro VI") << ipe << "6"
                                   << QStringList{"QUADRO VI - MEMORIAL DESCRITIVO DOS EQUIPAMENTOS", "TIPO(OU MARCA)",
                                                  "Bombas de recalque"};
        QTest::newRow("Quadro VII") << ipe << "7"
                                    << QStringList{"QUADRO VII - MEMORIAL DESCRITIVO DOS ACABAMENTOS", "DEPENDÊNCIA",
                                                   "Cozinha e área de serviço"};
        QTest::newRow("Quadro VIII") << ipe << "8"
                                     << QStringList{"QUADRO VIII - MEMORIAL DESCRITIVO DOS ACABAMENTOS",
                                                    "Salão de festas"};
        QTest::newRow("area summary") << ipe << "ra" << QStringList{"RESUMO DE ÁREAS", "P. SOLO(m2)", "TOTAIS"};
        QTest::newRow("lowest ID of a shared code")
            << QStringList{"--obra", "DUP"} << "3" << QStringList{"LOCAL DO IMÓVEL: Rua Primeira, 1"};
    }
    void quadros()
    {
        QFETCH(QStringList, selecao);
        QFETCH(QString, quadro);
        QFETCH(QStringList, esperados);
        const QString arquivo = saida.filePath(
            QStringLiteral("%1.pdf").arg(QTest::currentDataTag()).replace(u' ', u'_'));
        const Execucao e = executa(QStringList{"--banco", db.path()} + selecao
                                   + QStringList{"--quadro", quadro, "--data", "05/06/2024", "--saida", arquivo});
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        const QString texto = pdfText(arquivo);
        QVERIFY(texto.contains(QStringLiteral("05/06/2024")));
        for (const QString& s : esperados)
            QVERIFY2(texto.contains(s), qPrintable(s));
        QVERIFY(!texto.contains(QStringLiteral("Rua Segunda")));
    }

    // Page 1 takes a work and no date; a worksheet a work and a date. Neither needs rows.
    void paginaEPlanilhas_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("page 1") << QStringList{"--obra", "IPE-01", "--pagina1"}
                                << QStringList{"ABNT NBR 12721 - INFORMAÇÕES PRELIMINARES",
                                               "1.2 CNPJ/CPF: 12.345.678/0001-90", "3.3 Cidade/UF: Curitiba / PR"};
        QTest::newRow("worksheet of Quadro I")
            << QStringList{"--obra", "IPE-01", "--planilha", "1", "--data", "05/06/2024"}
            << QStringList{"QDX - 12721 - Planilha Auxiliar Quadro 1", "05/06/2024", "Obra: Residencial Ipê Amarelo",
                           "Coluna 14"};
        QTest::newRow("worksheet IV-B-1 named 4b-1")
            << QStringList{"--id", "1", "--planilha", "4b-1", "--data", "05/06/2024"}
            << QStringList{"QDX - 12721 - Planilha Auxiliar Quadro 4B-1", "Coluna G"};
        QTest::newRow("worksheet of a work without rows")
            << QStringList{"--obra", "DUP", "--planilha", "RA", "--data", "05/06/2024"}
            << QStringList{"QDX - 12721 - Planilha Auxiliar Resumo de Áreas", "Local: Rua Primeira, 1", "Equivalente"};
    }
    void paginaEPlanilhas()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, esperados);
        const QString arquivo = saida.filePath(
            QStringLiteral("%1.pdf").arg(QTest::currentDataTag()).replace(u' ', u'_'));
        const Execucao e = executa(QStringList{"--banco", db.path()} + args + QStringList{"--saida", arquivo});
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        const QString texto = pdfText(arquivo);
        for (const QString& s : esperados)
            QVERIFY2(texto.contains(s), qPrintable(s));
    }

    // The listings: every work of the register, no work or date asked.
    void listagens()
    {
        const QString arquivo = saida.filePath(QStringLiteral("resumida.pdf"));
        const Execucao e = executa(
            {"--banco", db.path(), "--listagem", "Resumida", "--ordem", "alfabetica", "--saida", arquivo});
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        const QString texto = pdfText(arquivo);
        for (const char* s :
             {"Listagem de Obras - Resumida", "IPE-01 - Residencial Ipê Amarelo", "Página 1 de 1", "Rua Segunda"})
            QVERIFY2(texto.contains(QString::fromUtf8(s)), s);
        QVERIFY(texto.contains(Fmt::date(QDate::currentDate())));
    }

    // The check: its lines on the standard output, exit 0 when every check holds and 1
    // when one falls short (a work with nothing typed, whose sheets would print blank); the dossier prints the same check,
    // then every sheet of the set in order; a failing set only as a draft, with --rascunho,
    // marked on every sheet.
    void conferenciaEDossie()
    {
        Execucao e = executa({"--banco", db.path(), "--obra", "IPE-01", "--conferencia"});
        QVERIFY2(e.codigo == 0, qPrintable(e.erro + e.saida));
        QVERIFY(e.saida.startsWith(QStringLiteral("Conferência da obra IPE-01 - Residencial Ipê Amarelo\n")));
        QVERIFY(e.saida.contains(
            QStringLiteral("OK     Quadro IV-A: Total da coluna 46 igual ao custo global do Quadro III")));
        QVERIFY(e.saida.endsWith(QStringLiteral("Todas as conferências estão corretas.\n")));

        e = executa({"--banco", db.path(), "--obra", "DUP", "--conferencia"});
        QCOMPARE(e.codigo, 1);
        QVERIFY2(e.saida.contains(QStringLiteral(
                     "FALHA  Quadro II: Os coeficientes somam 1,000000 — sem linhas: a folha sairia em branco")),
                 qPrintable(e.saida));
        QVERIFY(e.saida.endsWith(
            QStringLiteral("Há conferências que falharam: corrija os quadros antes de protocolar.\n")));

        const QString arquivo = saida.filePath(QStringLiteral("dossie.pdf"));
        e = executa({"--banco", db.path(), "--obra", "IPE-01", "--dossie", "--data", "05/06/2024", "--saida", arquivo});
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        QVERIFY(e.saida.contains(QStringLiteral("Todas as conferências estão corretas.")));
        const QStringList paginas = pdfText(arquivo).split(u'\f', Qt::SkipEmptyParts);
        QVERIFY2(e.saida.contains(QStringLiteral("%1 folhas gravadas em %2.").arg(paginas.size()).arg(arquivo)),
                 qPrintable(e.saida));
        const QStringList titulos{"ABNT NBR 12721 - INFORMAÇÕES PRELIMINARES",
                                  "QUADRO I - ",
                                  "QUADRO II - ",
                                  "QUADRO III - ",
                                  "QUADRO IV A - ",
                                  "QUADRO IV B - ",
                                  "QUADRO IV B1 - ",
                                  "QUADRO V - ",
                                  "QUADRO VI - ",
                                  "QUADRO VII - ",
                                  "QUADRO VIII - "};
        qsizetype k = 0;
        for (const QString& t : titulos) {
            while (k < paginas.size() && !paginas[k].contains(t))
                ++k;
            QVERIFY2(k < paginas.size(), qPrintable(t));
        }
        QCOMPARE(textoDiagonal(arquivo), QStringList(paginas.size(), QString()));

        // A failing set: the check, then the refusal, and no file (see recusas); a draft on request.
        const QString rascunho = saida.filePath(QStringLiteral("rascunho.pdf"));
        const QStringList dup{"--banco", db.path(), "--obra", "DUP", "--dossie", "--data", "05/06/2024"};
        e = executa(dup + QStringList{"--saida", rascunho});
        QCOMPARE(e.codigo, 1);
        QVERIFY(e.saida.endsWith(
            QStringLiteral("Há conferências que falharam: corrija os quadros antes de protocolar.\n")));
        QCOMPARE(e.erro, QStringLiteral("qdx-pdf: o conjunto não foi gravado, porque a conferência falhou; --rascunho "
                                        "grava um rascunho, marcado em todas as folhas.\n"));
        QVERIFY(!QFile::exists(rascunho));
        e = executa(dup + QStringList{"--rascunho", "--saida", rascunho});
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        const QStringList marcas = textoDiagonal(rascunho);
        QVERIFY(!marcas.isEmpty());
        QCOMPARE(marcas, QStringList(marcas.size(), caracteres(QStringLiteral("RASCUNHO — NÃO CONFERIDO"))));
        QVERIFY2(e.saida.contains(
                     QStringLiteral("%1 folhas gravadas em %2, como rascunho.").arg(marcas.size()).arg(rascunho)),
                 qPrintable(e.saida));
    }

    // --pdfa: PDF/A-1b, the archival form a registry may ask for. A report and the set carry
    // every font, the XMP mark, their title and the work's responsible professional as author;
    // the sheets look as they do in an ordinary file. A draft's watermark is then opaque (PDF/A
    // has no transparency) and still on every sheet.
    void pdfa()
    {
        const QStringList obra{"--banco", db.path(), "--obra", "IPE-01"};
        const QString autor = QStringLiteral("Eng. Mariana Kowalski Ferreira");
        const QString quadro = saida.filePath(QStringLiteral("pdfa-quadro2.pdf"));
        Execucao e = executa(obra + QStringList{"--quadro", "2", "--data", "05/06/2024", "--pdfa", "--saida", quadro});
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        QString falta = faltaParaPdfA(quadro, QStringLiteral("Quadro II"), autor);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));

        const QString comum = saida.filePath(QStringLiteral("pdfa-comum.pdf"));
        const QString arquivado = saida.filePath(QStringLiteral("pdfa-dossie.pdf"));
        const QStringList dossie = obra + QStringList{"--dossie", "--data", "05/06/2024", "--saida"};
        e = executa(dossie + QStringList{comum});
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        e = executa(dossie + QStringList{arquivado, "--pdfa"});
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        falta = faltaParaPdfA(arquivado, QStringLiteral("Quadros NBR 12721 – IPE-01"), autor);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
        QVERIFY(!poppler(QStringLiteral("pdfinfo"), {QStringLiteral("-meta")}, comum).contains(u"pdfaid"));
        // Sheet by sheet, the same picture.
        QTemporaryDir imagens;
        for (const auto& [pdf, prefixo] : {std::pair{comum, QStringLiteral("c")}, {arquivado, QStringLiteral("a")}}) {
            QProcess p;
            p.start(QStringLiteral("pdftoppm"), {"-r", "50", pdf, imagens.filePath(prefixo)});
            QVERIFY(p.waitForFinished(120000) && p.exitCode() == 0);
        }
        const QStringList folhas = QDir(imagens.path()).entryList({QStringLiteral("c-*.ppm")}, QDir::Files, QDir::Name);
        QVERIFY(folhas.size() > 10);
        for (const QString& folha : folhas) {
            QFile c(imagens.filePath(folha)), a(imagens.filePath(QString(folha).replace(0, 1, u'a')));
            QVERIFY(c.open(QIODevice::ReadOnly) && a.open(QIODevice::ReadOnly));
            QVERIFY2(c.readAll() == a.readAll(), qPrintable(folha));
        }

        const QString rascunho = saida.filePath(QStringLiteral("pdfa-rascunho.pdf"));
        e = executa({"--banco", db.path(), "--obra", "DUP", "--dossie", "--rascunho", "--data", "05/06/2024", "--pdfa",
                     "--saida", rascunho});
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        // A work without a professional or developer: no author.
        falta = faltaParaPdfA(rascunho, QStringLiteral("Quadros NBR 12721 – DUP – RASCUNHO"), QString());
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
        // Painted before the sheet's text, the mark leads poppler's -nodiag to drop the word
        // that follows it too: what is diagonal holds the mark's characters, and maybe more.
        const QStringList marcas = textoDiagonal(rascunho);
        QVERIFY(!marcas.isEmpty());
        for (const QString& diagonal : marcas) {
            QString resto = diagonal;
            for (const QChar c : caracteres(QStringLiteral("RASCUNHO — NÃO CONFERIDO"))) {
                QVERIFY2(resto.contains(c), qPrintable(diagonal));
                resto.remove(resto.indexOf(c), 1);
            }
        }
        QFile f(rascunho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!QString::fromLatin1(f.readAll()).contains(QRegularExpression(QStringLiteral("/(ca|CA) 0"))));
    }

    // QDX_PDF_SIMPLES=1 writes through plain QPdfWriter and QPainter: a valid PDF with the
    // pages and the text, as laid out, of the fast one; a report laid out while written and the
    // whole set (a document of both orientations).
    void pinturaSimples_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("Quadro II") << QStringList{"--quadro", "2", "--data", "05/06/2024"};
        QTest::newRow("whole set") << QStringList{"--dossie", "--data", "05/06/2024"};
    }
    void pinturaSimples()
    {
        QFETCH(QStringList, args);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        const QString rapida = saida.filePath(tag + QStringLiteral("-rapida.pdf"));
        const QString simples = saida.filePath(tag + QStringLiteral("-simples.pdf"));
        const QStringList obra{"--banco", db.path(), "--obra", "IPE-01"};
        Execucao e = executa(obra + args + QStringList{"--saida", rapida});
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        e = executa(obra + args + QStringList{"--saida", simples}, true);
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        const auto texto = [](const QString& pdf) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            p.waitForFinished(60000);
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        const QString esperado = texto(rapida);
        QVERIFY(esperado.contains(QStringLiteral("QUADRO II - CÁLCULO DAS ÁREAS DAS UNIDADES")));
        QCOMPARE(texto(simples), esperado);
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {simples});
        info.waitForFinished(60000);
        QCOMPARE(info.exitCode(), 0);
        QVERIFY(info.readAllStandardError().isEmpty());
        QVERIFY(QFile(simples).size() != QFile(rapida).size());
    }

    void recusas_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("arquivo");
        const QString alvo = QStringLiteral("recusa.pdf");
        auto base = [&](const QString& obra, const QString& quadro, const QString& data, const QString& arq) {
            return QStringList{"--obra", obra, "--quadro", quadro, "--data", data, "--saida", arq};
        };
        QTest::newRow("unknown work") << base("NAOEXISTE", "2", "15/03/2024", alvo) << 3 << "obra não encontrada"
                                      << alvo;
        QTest::newRow("unknown ID") << QStringList{"--id",   "4242",       "--quadro", "1",
                                                   "--data", "15/03/2024", "--saida",  alvo}
                                    << 3 << "obra não encontrada" << alvo;
        QTest::newRow("code longer than the column")
            << base("CODIGO-LONGO-DEMAIS", "2", "15/03/2024", alvo) << 3 << "obra não encontrada" << alvo;
        QTest::newRow("ID beyond an integer")
            << QStringList{"--id", "99999999999", "--quadro", "1", "--data", "15/03/2024", "--saida", alvo} << 2
            << "identificador de obra inválido" << alvo;
        QTest::newRow("ID zero") << QStringList{"--id", "0", "--quadro", "1", "--data", "15/03/2024", "--saida", alvo}
                                 << 2 << "identificador de obra inválido" << alvo;
        QTest::newRow("work without rows") << base("DUP", "2", "15/03/2024", alvo) << 3 << "nada a imprimir" << alvo;
        QTest::newRow("impossible date") << base("IPE-01", "2", "31/02/2024", alvo) << 2 << "data inválida" << alvo;
        QTest::newRow("not a date") << base("IPE-01", "2", "ontem", alvo) << 2 << "data inválida" << alvo;
        QTest::newRow("report not available")
            << base("IPE-01", "9", "15/03/2024", alvo) << 2 << "quadro inválido" << alvo;
        QTest::newRow("no work given") << QStringList{"--quadro", "1", "--data", "15/03/2024", "--saida", alvo} << 2
                                       << "informe a obra" << alvo;
        QTest::newRow("a listing is not a quadro")
            << base("IPE-01", "completa", "15/03/2024", alvo) << 2 << "quadro inválido" << alvo;
        QTest::newRow("listing and quadro together")
            << QStringList{"--listagem", "completa", "--quadro", "1", "--saida", alvo} << 2 << "não aceita --quadro"
            << alvo;
        QTest::newRow("dossier without a date")
            << QStringList{"--obra", "IPE-01", "--dossie", "--saida", alvo} << 2 << "falta a opção --data" << alvo;
        QTest::newRow("check with a quadro") << QStringList{"--obra", "IPE-01", "--conferencia", "--quadro", "1"} << 2
                                             << "--conferencia não aceita --quadro" << alvo;
        QTest::newRow("dossier and check")
            << QStringList{"--obra", "IPE-01", "--conferencia", "--dossie"} << 2 << "uma das duas" << alvo;
        QTest::newRow("dossier of a failing work")
            << QStringList{"--obra", "DUP", "--dossie", "--data", "15/03/2024", "--saida", alvo} << 1
            << "o conjunto não foi gravado" << alvo;
        QTest::newRow("check as a draft") << QStringList{"--obra", "IPE-01", "--conferencia", "--rascunho"} << 2
                                          << "--conferencia não aceita --rascunho" << alvo;
        QTest::newRow("a quadro as a draft") << base("IPE-01", "1", "15/03/2024", alvo) + QStringList{"--rascunho"} << 2
                                             << "--rascunho vale só para --dossie" << alvo;
        QTest::newRow("check as PDF/A") << QStringList{"--obra", "IPE-01", "--conferencia", "--pdfa"} << 2
                                        << "--conferencia não aceita --pdfa" << alvo;
        QTest::newRow("listing as PDF/A") << QStringList{"--listagem", "completa", "--pdfa", "--saida", alvo} << 2
                                          << "--listagem não aceita --pdfa" << alvo;
        QTest::newRow("unknown listing") << QStringList{"--listagem", "parcial", "--saida", alvo} << 2
                                         << "listagem inválida" << alvo;
        QTest::newRow("unknown order") << QStringList{"--listagem", "resumida", "--ordem", "data", "--saida", alvo} << 2
                                       << "ordem inválida" << alvo;
        QTest::newRow("nothing chosen to print")
            << QStringList{"--obra", "IPE-01", "--data", "15/03/2024", "--saida", alvo} << 2 << "informe o que imprimir"
            << alvo;
        QTest::newRow("a quadro and a worksheet")
            << QStringList{"--obra", "IPE-01", "--quadro",   "1",       "--planilha",
                           "1",      "--data", "15/03/2024", "--saida", alvo}
            << 2 << "informe o que imprimir" << alvo;
        QTest::newRow("unknown worksheet")
            << QStringList{"--obra", "IPE-01", "--planilha", "4A", "--data", "15/03/2024", "--saida", alvo} << 2
            << "planilha inválida" << alvo;
        QTest::newRow("worksheet without a date") << QStringList{"--obra", "IPE-01", "--planilha", "2", "--saida", alvo}
                                                  << 2 << "falta a opção --data" << alvo;
        QTest::newRow("page 1 with a date")
            << QStringList{"--obra", "IPE-01", "--pagina1", "--data", "15/03/2024", "--saida", alvo} << 2
            << "--pagina1 não aceita --data" << alvo;
        QTest::newRow("listing and page 1 together")
            << QStringList{"--listagem", "completa", "--pagina1", "--saida", alvo} << 2 << "não aceita --pagina1"
            << alvo;
        QTest::newRow("page 1 of an unknown work")
            << QStringList{"--obra", "NAOEXISTE", "--pagina1", "--saida", alvo} << 3 << "obra não encontrada" << alvo;
        QTest::newRow("folder missing") << base("IPE-01", "1", "15/03/2024", "nao/existe/r.pdf") << 4
                                        << "não foi possível gravar"
                                        << "nao/existe/r.pdf";
        QTest::newRow("output is a folder")
            << base("IPE-01", "1", "15/03/2024", "pasta") << 4 << "não foi possível gravar"
            << "pasta/";
    }
    void recusas()
    {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        QFETCH(QString, arquivo);
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("pasta"));
        for (QString& a : args)
            if (a == arquivo || (arquivo.endsWith(u'/') && a + u'/' == arquivo))
                a = dir.filePath(a);
        const Execucao e = executa(QStringList{"--banco", db.path()} + args);
        QCOMPARE(e.codigo, codigo);
        QVERIFY2(e.erro.startsWith(QStringLiteral("qdx-pdf: ")) && e.erro.contains(mensagem), qPrintable(e.erro));
        // Nothing left behind: no report, no temporary file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("pasta")});
        QVERIFY(QDir(dir.filePath(QStringLiteral("pasta"))).isEmpty());
    }

    void bancoInvalido_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::newRow("missing file") << "/nao/existe/QDX.FDB";
        QTest::newRow("not a database") << QString::fromLatin1(QDX_PDF);
    }
    void bancoInvalido()
    {
        QFETCH(QString, banco);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("r.pdf"));
        const Execucao e = executa(
            {"--banco", banco, "--obra", "IPE-01", "--quadro", "1", "--data", "15/03/2024", "--saida", arquivo});
        QCOMPARE(e.codigo, 5);
        QVERIFY2(e.erro.contains(QStringLiteral("não foi possível abrir o banco de dados")), qPrintable(e.erro));
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // A database of another schema version is not printed from: the program upgrades an older one.
    void outraVersao_data()
    {
        QTest::addColumn<QString>("prepara");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("older") << "drop table QDX_VERSAO;"
                               << "é da versão 1 e este programa usa a versão";
        QTest::newRow("newer") << "update QDX_VERSAO set VERSAO = 99;"
                               << "é da versão 99, mais nova que a deste programa";
    }
    void outraVersao()
    {
        QFETCH(QString, prepara);
        QFETCH(QString, mensagem);
        TestDb outro(TestDb::ComExemplo);
        QVERIFY2(outro.ok(), qPrintable(outro.error()));
        QVERIFY(outro.isql(prepara + QStringLiteral("\ncommit;\n")));
        QTemporaryDir dir;
        const Execucao e = executa({"--banco", outro.path(), "--obra", "IPE-01", "--quadro", "1", "--data",
                                    "15/03/2024", "--saida", dir.filePath(QStringLiteral("r.pdf"))});
        QCOMPARE(e.codigo, 5);
        QVERIFY2(e.erro.contains(mensagem), qPrintable(e.erro));
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // The file held by another process (the program, here this test): said in Portuguese
    // as the program says it, not in Firebird's English.
    void bancoEmUso()
    {
        const auto programa = db.connect();
        QVERIFY(programa);
        QTemporaryDir dir;
        const Execucao e = executa(argumentos(QStringLiteral("1"), dir.filePath(QStringLiteral("r.pdf"))));
        QCOMPARE(e.codigo, 5);
        QVERIFY2(e.erro.contains(QStringLiteral("está aberto por outro programa")), qPrintable(e.erro));
        QVERIFY2(!e.erro.contains(QStringLiteral("already opened")), qPrintable(e.erro));
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // A target that is not a regular file is refused and left as it was: no device, pipe or
    // link is ever replaced by a report.
    void alvoEspecial_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("symbolic link") << "link";
    }
    void alvoEspecial()
    {
        QFETCH(QString, tipo);
        QTemporaryDir dir;
        const QString alvo = dir.filePath(QStringLiteral("alvo.pdf")),
                      outro = dir.filePath(QStringLiteral("outro.txt"));
        if (tipo == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(alvo).constData(), 0600), 0);
        } else {
            QFile f(outro);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("intacto");
            f.close();
            QVERIFY(QFile::link(outro, alvo));
        }
        const Execucao e = executa(argumentos(QStringLiteral("1"), alvo));
        QCOMPARE(e.codigo, 4);
        QVERIFY2(e.erro.contains(QStringLiteral("não um arquivo comum")), qPrintable(e.erro));
        const QFileInfo depois(alvo);
        if (tipo == u"fifo") {
            struct stat st;
            QCOMPARE(::lstat(QFile::encodeName(alvo).constData(), &st), 0);
            QVERIFY(S_ISFIFO(st.st_mode));
        } else {
            QVERIFY(depois.isSymLink());
            QFile f(outro);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("intacto"));
        }
        QCOMPARE(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size(),
            tipo == u"fifo" ? 1 : 2);
    }

    // A new report takes the user's umask.
    void permissoesDoUsuario()
    {
        const QString arquivo = saida.filePath(QStringLiteral("privado.pdf"));
        const mode_t antes = ::umask(077);
        const Execucao e = executa(argumentos(QStringLiteral("1"), arquivo));
        ::umask(antes);
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        QCOMPARE(QFile::permissions(arquivo) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    }

    // A report written over an existing file replaces it whole.
    void substituiArquivo()
    {
        const QString arquivo = saida.filePath(QStringLiteral("existente.pdf"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("velho");
        f.close();
        const Execucao e = executa(argumentos(QStringLiteral("2"), arquivo));
        QVERIFY2(e.codigo == 0, qPrintable(e.erro));
        QVERIFY(pdfText(arquivo).contains(QStringLiteral("QUADRO II")));
    }
};

QTEST_GUILESS_MAIN(TestQdxPdf)
#include "test_qdxpdf.moc"
