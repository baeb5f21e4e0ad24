// The whole numbered set of a work: the reports' own pages in the standard's order, each
// sheet numbered, the number of sheets on page 1, the portrait and landscape sheets kept;
// a table without rows left out of the set and of the numbering, by the rule the check
// window shows; a draft marked across every sheet; the PDF written while it is laid out
// the same as the set kept in memory.
#include "assinatura.h"
#include "dossie.h"
#include "escritorpdf.h"
#include "fb.h"
#include "previa.h"
#include "registro.h"
#include "relatorios.h"
#include "reportdata.h"
#include "tdm.h"
#include "testdb.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

class TestDossie : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};

    static QVariantMap obra(TDM& dm)
    {
        fb::Query q(dm.IBTQDX);
        q.setSql(QStringLiteral("select * from OBRAS where CODIGO = 'IPE-01'"));
        q.open();
        q.first();
        return ReportSource::obraDe(q);
    }
    // A report printed on its own.
    static rpt::Document sozinho(TDM& dm, const Relatorios::Relatorio& r, const QVariantMap& o, const QDate& data)
    {
        fb::Query linhas(dm.IBTQDX);
        linhas.setSql(r.select());
        linhas.setParam(QStringLiteral("ID"), o.value(QStringLiteral("ID")));
        linhas.open();
        return r.cria(dm, ReportSource{r.quadro, o, linhas}, data)->gera();
    }
    static QStringList semNumeros(const rpt::Page& p)
    {
        QStringList t;
        for (const rpt::Text& x : p.texts)
            if (x.name != u"ppLblFolha" && x.name != u"ppLblTotalFolhas")
                t << x.text;
        return t;
    }
    // Each page is the same report page, in order; the numbers run from 1.
    static void confere(TDM& dm, const Dossie::Conjunto& c, const QVariantMap& o, const QDate& data)
    {
        int pagina = 0;
        for (const QString& nome : c.incluidos) {
            const rpt::Document d = sozinho(dm, *Relatorios::peloNome(nome), o, data);
            for (const rpt::Page& p : d.pages) {
                QVERIFY(pagina < c.documento.pages.size());
                const rpt::Page& q = c.documento.pages[pagina];
                QCOMPARE(semNumeros(q), semNumeros(p));
                QCOMPARE(q.orientation, p.orientation);
                QCOMPARE(c.documento.named(QStringLiteral("ppLblFolha")).value(pagina), QString::number(pagina + 1));
                ++pagina;
            }
            // printed on its own, the boxes stay blank for numbering by hand
            QVERIFY(d.named(QStringLiteral("ppLblFolha")).join(QString()).isEmpty());
        }
        QCOMPARE(pagina, c.documento.pages.size());
        QCOMPARE(c.documento.find(QStringLiteral("ppLblTotalFolhas"), 0)->text, QString::number(pagina));
    }

    // Written while it is laid out, the PDF is the set kept in memory: the same sheets, the
    // same numbers. *g: how the writing went; *texto: the file's text.
    static void gravadoComoGuardado(TDM& dm, const Dossie::Conjunto& c, const QVariantMap& o, const QDate& data,
                                    Dossie::Gravacao* g, QString* texto)
    {
        QTemporaryDir dir;
        const QString guardado = dir.filePath(QStringLiteral("guardado.pdf")),
                      gravado = dir.filePath(QStringLiteral("gravado.pdf"));
        QVERIFY(rpt::writePdf(c.documento, guardado));
        *g = Dossie::gravaPdf(dm, o, data, false, gravado);
        QVERIFY2(g->ok, qPrintable(g->erro));
        QCOMPARE(qsizetype(g->folhas), c.documento.pages.size());
        *texto = pdfText(gravado);
        QCOMPARE(*texto, pdfText(guardado));
    }

private slots:
    void initTestCase() { QVERIFY2(db.ok(), qPrintable(db.error())); }

    void sampleWork()
    {
        auto dm = db.connect();
        const QVariantMap o = obra(*dm);
        const QDate data(2024, 3, 15);
        const Dossie::Conjunto c = Dossie::monta(*dm, o, data);
        QStringList todos;
        for (const QString& n : Dossie::ordem())
            if (Relatorios::peloNome(n))
                todos << n;
        QCOMPARE(c.incluidos, todos);
        QCOMPARE(c.incluidos.first(), QStringLiteral("P1"));
        QVERIFY(c.omitidos.isEmpty());
        QVERIFY(Dossie::compoe(*dm, o.value(QStringLiteral("ID"))).omitidos.isEmpty());
        QCOMPARE(Dossie::foraDoConjunto(c.omitidos), QString());
        QCOMPARE(c.documento.title, QStringLiteral("Quadros NBR 12721 – IPE-01"));
        QVERIFY(c.documento.watermark.isEmpty());
        QVERIFY(c.documento.pdfa);
        QCOMPARE(c.documento.author, QStringLiteral("Eng. Mariana Kowalski Ferreira"));
        confere(*dm, c, o, data);
        // both orientations in one set
        QCOMPARE(c.documento.pages[0].orientation, QPageLayout::Portrait);
        QCOMPARE(c.documento.pages[1].orientation, QPageLayout::Landscape);
    }

    // As a PDF each sheet keeps its orientation; on a printer's paper the landscape sheets
    // are turned onto the portrait paper, whole.
    void pdfAndPaper()
    {
        auto dm = db.connect();
        const Dossie::Conjunto c = Dossie::monta(*dm, obra(*dm), QDate(2024, 3, 15));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("conjunto.pdf")),
                      papel = dir.filePath(QStringLiteral("papel.pdf"));
        QVERIFY(rpt::writePdf(c.documento, pdf));
        const QString falta = faltaParaPdfA(pdf, c.documento.title, c.documento.author); // as the preview saves it
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(papel);
        rpt::print(c.documento, &printer);
        const auto tamanhos = [&](const QString& arquivo) {
            QProcess p;
            p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                QString::number(c.documento.pages.size()), arquivo});
            p.waitForFinished(60000);
            QStringList t;
            for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
                if (l.startsWith(QStringLiteral("Page")) && l.contains(QStringLiteral("size:")))
                    t << (l.contains(QStringLiteral("842 x 595")) ? QStringLiteral("L") : QStringLiteral("P"));
            return t;
        };
        QStringList esperado;
        for (const rpt::Page& p : c.documento.pages)
            esperado << (p.orientation == QPageLayout::Landscape ? QStringLiteral("L") : QStringLiteral("P"));
        QCOMPARE(tamanhos(pdf), esperado);
        QCOMPARE(tamanhos(papel), QStringList(esperado.size(), QStringLiteral("P")));
        // the turned sheet is whole: its title, its address and its last column heading are there
        // (the text of a turned page comes out a word to a line)
        const QString folha2 = pdfText(papel).split(u'\f').value(1).simplified().remove(u' ');
        for (const char* t : {"QUADRO I - CÁLCULO DAS ÁREAS NOS PAVIMENTOS", "Rua das Araucárias, 1250", "15/03/2024",
                              "ÁREA REAL GLOBAL"})
            QVERIFY2(folha2.contains(QString::fromUtf8(t).remove(u' ')), t);
    }

    void tableWithoutRowsLeftOut()
    {
        auto dm = db.connect();
        QVERIFY(dm->escreve(nullptr, QString(), [](fb::Command& cmd) {
            cmd.setSql(QStringLiteral("delete from QUADRO7"));
            cmd.execQuery();
        }));
        const QVariantMap o = obra(*dm);
        const QDate data(2024, 3, 15);
        const Dossie::Conjunto c = Dossie::monta(*dm, o, data);
        QVERIFY(!c.incluidos.contains(QStringLiteral("7")));
        QVERIFY(c.incluidos.contains(QStringLiteral("8")));
        QCOMPARE(c.omitidos, QStringList{Relatorios::peloNome(QStringLiteral("7"))->descricao});
        // The rule the check window shows before printing, from one query.
        const Dossie::Composicao composicao = Dossie::compoe(*dm, o.value(QStringLiteral("ID")));
        QCOMPARE(composicao.omitidos, c.omitidos);
        QStringList incluidos;
        for (const Relatorios::Relatorio* r : composicao.incluidos)
            incluidos << r->nome;
        QCOMPARE(incluidos, c.incluidos);
        QCOMPARE(Dossie::foraDoConjunto(c.omitidos),
                 QStringLiteral("Fora do conjunto (sem linhas): Quadro VII - acabamentos das dependências de uso "
                                "privativo"));
        confere(*dm, c, o, data);
        Dossie::Gravacao g;
        QString texto;
        gravadoComoGuardado(*dm, c, o, data, &g, &texto);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(g.omitidos, c.omitidos);
        QVERIFY(texto.contains(QStringLiteral("TOTAL DE FLS.: %1").arg(g.folhas)));
    }

    // A draft: the mark across every sheet (and nothing else turned), in the PDF kept and in
    // the one written while laid out, and in the title; the set itself unchanged.
    void draft()
    {
        auto dm = db.connect();
        const QVariantMap o = obra(*dm);
        const QDate data(2024, 3, 15);
        const Dossie::Conjunto c = Dossie::monta(*dm, o, data, true);
        QCOMPARE(c.documento.watermark, QStringLiteral("RASCUNHO — NÃO CONFERIDO"));
        QCOMPARE(c.documento.title, QStringLiteral("Quadros NBR 12721 – IPE-01 – RASCUNHO"));
        QVERIFY(!c.documento.pdfa); // not for filing
        QCOMPARE(Previa(c.documento).nomeDeArquivo(), QStringLiteral("Quadros_NBR_12721_-_IPE-01_-_RASCUNHO.pdf"));
        confere(*dm, c, o, data);
        QTemporaryDir dir;
        const QString guardado = dir.filePath(QStringLiteral("guardado.pdf")),
                      gravado = dir.filePath(QStringLiteral("gravado.pdf")),
                      final = dir.filePath(QStringLiteral("final.pdf"));
        QVERIFY(rpt::writePdf(c.documento, guardado));
        QVERIFY(Dossie::gravaPdf(*dm, o, data, true, gravado).ok);
        const QStringList marcado(c.documento.pages.size(), caracteres(c.documento.watermark));
        QCOMPARE(textoDiagonal(guardado), marcado);
        QCOMPARE(textoDiagonal(gravado), marcado);
        // on the printer's paper too, the landscape sheets turned
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("papel.pdf")));
        rpt::print(c.documento, &printer);
        QCOMPARE(textoDiagonal(printer.outputFileName()), marcado);
        // not a draft: nothing across the sheets
        QVERIFY(Dossie::gravaPdf(*dm, o, data, false, final).ok);
        QCOMPARE(textoDiagonal(final), QStringList(c.documento.pages.size(), QString()));
    }

    // The set's last sheet keeps its foot clear for the signatures' blocks: a summary of 76
    // units, one sheet on its own, ends the set on two, its last lines and totals on the
    // second; in memory and in the file written while laid out alike.
    void rodapeParaAssinaturas()
    {
        auto dm = db.connect();
        const int id = obraComCabecalho(*dm, QStringLiteral("RODAPE"), QStringLiteral("2"));
        unidadesNoQuadroII(*dm, id, 76);
        // Quadro II's rows bring the summary's with them.
        QCOMPARE(fb::execute(dm->IBTQDXGeral, QStringLiteral("select count(*) from RESUMOAREA where ID_OBRA = :id"),
                             {{QStringLiteral("id"), id}})
                     .rows.value(0)
                     .value(0)
                     .toInt(),
                 76);
        const QVariantMap o = linhaObra(*dm, id);
        const QDate data(2024, 3, 15);

        const Dossie::Conjunto c = Dossie::monta(*dm, o, data);
        QCOMPARE(c.incluidos.last(), QStringLiteral("RA"));
        const rpt::Document resumo = sozinho(*dm, *Relatorios::peloNome(QStringLiteral("RA")), o, data);
        QCOMPARE(resumo.pages.size(), 1);
        const rpt::Page& ultima = c.documento.pages.last();
        const rpt::Page& penultima = c.documento.pages[c.documento.pages.size() - 2];
        QCOMPARE(semNumeros(penultima).count(QStringLiteral("Unidade 73")), 1);
        QVERIFY(!semNumeros(penultima).contains(QStringLiteral("Unidade 74")));
        QVERIFY(semNumeros(ultima).contains(QStringLiteral("Unidade 76")));
        QVERIFY(semNumeros(ultima).contains(QStringLiteral("TOTAIS")));
        nadaAbaixoDe(ultima, 297 - Assinatura::RodapeDasAssinaturas);
        // The reports before it keep their sheets.
        int antes = 0;
        for (const QString& nome : c.incluidos.mid(0, c.incluidos.size() - 1))
            antes += int(sozinho(*dm, *Relatorios::peloNome(nome), o, data).pages.size());
        QCOMPARE(c.documento.pages.size(), antes + 2);
        Dossie::Gravacao g;
        QString texto;
        gravadoComoGuardado(*dm, c, o, data, &g, &texto);
    }
};

QTEST_MAIN(TestDossie)
#include "test_dossie.moc"
