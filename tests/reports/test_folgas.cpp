// Every report of the sample work keeps its texts off the rules: no text, as painted,
// touches or crosses a line or a frame of its page.
#include "dossie.h"
#include "fb.h"
#include "registro.h"
#include "relatorios.h"
#include "reportdata.h"
#include "tdm.h"
#include "testdb.h"

#include <QtTest>

// Runs once for each report that appears in the dossier's order and has a definition in
// Relatorios. It runs against the test database built with the sample work, and initTestCase stops
// the run early if that database failed to open.
class TestFolgas : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};

    // A rule as the area its stroke covers.
    static QRectF traco(const QPointF& de, const QPointF& ate, double largura)
    {
        // QRectF(de, ate) has zero height for a horizontal rule, so the rectangle is normalized
        // and grown by half the width on every side. A rule from (10, 20) to (50, 20) of width 0.4
        // covers x 9.8 to 50.2 and y 19.8 to 20.2.
        return QRectF(de, ate).normalized().adjusted(-largura / 2, -largura / 2, largura / 2, largura / 2);
    }

private slots:
    void initTestCase() { QVERIFY2(db.ok(), qPrintable(db.error())); }

    void textosLongeDasRegras_data()
    {
        QTest::addColumn<QString>("nome");
        for (const QString& n : Dossie::ordem())
            if (Relatorios::peloNome(n))
                QTest::newRow(qPrintable(n)) << n;
    }
    void textosLongeDasRegras()
    {
        QFETCH(QString, nome);
        auto dm = db.connect();
        fb::Query obras(dm->IBTQDX);
        // Every report is laid out for the sample work with code IPE-01, and that work's ID feeds
        // the report's own select.
        obras.setSql(QStringLiteral("select * from OBRAS where CODIGO = 'IPE-01'"));
        obras.open();
        obras.first();
        const QVariantMap obra = ReportSource::obraDe(obras);
        const Relatorios::Relatorio& r = *Relatorios::peloNome(nome);
        fb::Query linhas(dm->IBTQDX);
        linhas.setSql(r.select());
        linhas.setParam(QStringLiteral("ID"), obra.value(QStringLiteral("ID")));
        linhas.open();
        // A fixed date keeps any dated text the same from run to run.
        const rpt::Document d = r.cria(*dm, ReportSource{r.quadro, obra, linhas}, QDate(2024, 3, 15))->gera();
        QVERIFY(!d.pages.isEmpty());

        // Closer than this is touching (a rule's stroke already counted).
        constexpr double Toque = 0.05;
        QStringList tocam;
        int textos = 0;
        for (int p = 0; p < d.pages.size(); ++p) {
            const rpt::Page& pagina = d.pages[p];
            QVector<QRectF> regras;
            for (const rpt::Line& l : pagina.lines)
                regras << traco(l.from, l.to, l.width);
            // A frame counts as four rules of width 0.2 along its edges.
            for (const QRectF& b : pagina.boxes)
                regras << traco(b.topLeft(), b.topRight(), 0.2) << traco(b.bottomLeft(), b.bottomRight(), 0.2)
                       << traco(b.topLeft(), b.bottomLeft(), 0.2) << traco(b.topRight(), b.bottomRight(), 0.2);
            for (const rpt::Text& t : pagina.texts) {
                if (t.text.trimmed().isEmpty())
                    continue;
                ++textos;
                // Growing the text's extent by Toque on each side makes a gap under 0.05 count as
                // touching.
                const QRectF area = rpt::extent(t).adjusted(-Toque, -Toque, Toque, Toque);
                for (const QRectF& regra : regras)
                    if (area.intersects(regra)) {
                        tocam << QStringLiteral("página %1, %2 \"%3\" %4 pt em (%5, %6, %7 x %8)")
                                     .arg(p + 1)
                                     .arg(t.name, t.text.left(40))
                                     .arg(t.pt)
                                     .arg(area.x(), 0, 'f', 2)
                                     .arg(area.y(), 0, 'f', 2)
                                     .arg(area.width(), 0, 'f', 2)
                                     .arg(area.height(), 0, 'f', 2);
                        // One touch is enough, so each text is listed at most once however many
                        // rules it meets.
                        break;
                    }
            }
        }
        QVERIFY(textos > 0);
        // The textos > 0 check keeps the test from passing on pages without text. On failure the
        // message gives the count and the first 40 touches.
        QVERIFY2(tocam.isEmpty(), qPrintable(QString::number(tocam.size()) + u'\n' + tocam.mid(0, 40).join(u'\n')));
    }
};

QTEST_MAIN(TestFolgas)
#include "test_folgas.moc"
