// The guide: F1 on every place that carries a help context opens an existing page, every
// link leads somewhere, the column entries match the workbench's grids (and show as their
// headings' tooltips), and the search finds a column by number and by name.
#include "../quadros/bancada.h"
#include "abaquadro.h"
#include "acha.h"
#include "ajuda.h"
#include "dialogoassinatura.h"
#include "frmbackuprestore.h"
#include "frmscripts_execucao.h"
#include "importaplanilha.h"
#include "inputaids.h"
#include "obras.h"
#include "obras_conferencia.h"
#include "planilhasauxiliares.h"
#include "principal.h"
#include "registro.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

namespace {

// The page part and the anchor of a link or topic.
std::pair<QString, QString> partes(const QString& link)
{
    // For example, "quadro2.html#COLUNA31" gives {"quadro2.html", "COLUNA31"}, "#sair" gives {"",
    // "sair"}, and a link without '#' gives an empty anchor.
    const qsizetype h = link.indexOf(u'#');
    return h < 0 ? std::pair{link, QString()} : std::pair{link.left(h), link.mid(h + 1)};
}

bool temAncora(const QString& html, const QString& ancora)
{
    // An anchor counts with either quote style around the name attribute.
    return html.contains(QStringLiteral("name='%1'").arg(ancora))
           || html.contains(QStringLiteral("name=\"%1\"").arg(ancora));
}

QStringList links(const QString& html)
{
    // Captures an href value between single or double quotes. The capture stops at the first quote
    // of either kind. The expression is static so it is compiled once.
    static const QRegularExpression href(QStringLiteral("href=['\"]([^'\"]*)['\"]"));
    QStringList r;
    for (auto it = href.globalMatch(html); it.hasNext();)
        r << it.next().captured(1);
    return r;
}

// The workbench tabs whose grids colunasCobremAsGrades checks against the column entries.
const QList<Quadro> Grades{Quadro::I, Quadro::II, Quadro::IVA, Quadro::IVB, Quadro::IVB1, Quadro::ResumoAreas};

} // namespace

class TestAjuda : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};
    std::unique_ptr<TDM> dm;
    qint64 exemplo = 0;

    // F1's page for a widget that carries a help context (or inherits one).
    static QString f1(const QWidget* w) { return Ajuda::pagina(InputAids::contextoDeAjuda(w), w); }

    void confereContextos(QWidget* janela)
    {
        QList<QWidget*> ws = janela->findChildren<QWidget*>();
        // The window itself is checked too, since it may carry its own context.
        ws.prepend(janela);
        int vistos = 0;
        for (QWidget* w : std::as_const(ws)) {
            // A value of zero or below means the widget has no context of its own, so inherited
            // contexts are not checked here.
            const int n = w->property("helpContext").toInt();
            if (n <= 0)
                continue;
            ++vistos;
            const auto [pagina, ancora] = partes(Ajuda::pagina(n, w));
            const QString html = Ajuda::texto(pagina);
            QVERIFY2(!html.isEmpty(), qPrintable(w->objectName()));
            // A context that resolves to the index page is treated as a context with no page.
            QVERIFY2(pagina != u"indice.html",
                     qPrintable(QStringLiteral("%1 (%2) has no page").arg(w->objectName()).arg(n)));
            QVERIFY2(ancora.isEmpty() || temAncora(html, ancora), qPrintable(pagina + u'#' + ancora));
        }
        // Every window listed must carry at least one context; otherwise the loop would check
        // nothing and the test would pass empty.
        QVERIFY2(vistos > 0, qPrintable(janela->objectName()));
    }

private slots:
    void initTestCase() { conectaExemplo(db, dm, exemplo); }

    void cadaContextoAbreUmaPagina()
    {
        TfPrincipal principal(*dm);
        TfObras obras(*dm, nullptr);
        TfrmBackupRestore backup(*dm);
        TfrmBackupRestore restaura(*dm);
        // A second instance with Tag 2 is checked on its own; its editArquivo is expected to open
        // restaura.html.
        restaura.Tag = 2;
        TfrmScripts_Execucao scripts(*dm);
        Bancada bancada(*dm, exemplo);
        fb::Query qryObras(dm->IBTQDX);
        qryObras.setSql(QStringLiteral("select * from OBRAS"));
        qryObras.open();
        TfPlanilhasAuxiliares planilhas(*dm, qryObras, nullptr);
        TfObras_Conferencia conferencia(*dm, 1, QStringLiteral("IPE-01"), TfObras_Conferencia::Consulta, nullptr);
        TfAssinatura assinatura(QStringLiteral("conjunto.pdf"), {}, QString());
        TfImportaPlanilha importa(*dm, 1, Quadro::II);
        for (QWidget* j :
             std::initializer_list<QWidget*>{&principal, &obras, &backup, &restaura, &scripts, bancada.w.get()})
            confereContextos(j);

        // The numbers several places share lead to each place's own page; windows without a
        // number lead to theirs by name; a place with no page of its own to its window's (the
        // main window's buttons open other windows).
        const struct {
            QWidget* janela;
            const char* widget;
            const char* pagina;
        } casos[] = {
            {&principal, "btnObras", "principal.html"},      {&principal, "btnScripts", "principal.html"},
            {&principal, "btnFazBackup", "principal.html"},  {&principal, "btnRestaura", "principal.html"},
            {&principal, "Bevel1", "principal.html"},        {&obras, "btnSair", "obras.html"},
            {&principal, "btnSair", "principal.html#sair"},  {&backup, "btnSair", "backup.html"},
            {&restaura, "editArquivo", "restaura.html"},     {&scripts, "btnSair", "scripts.html"},
            {bancada.w.get(), "gridQ2", "quadro2.html"},     {bancada.w.get(), "gridQ4B", "quadro4b.html"},
            {bancada.w.get(), "gridQ4B1", "quadro4b1.html"}, {bancada.w.get(), "btnCalculaQ4A", "quadro4a.html"},
            {bancada.w.get(), "gridQ1", "quadro1.html"},     {bancada.w.get(), "tsQuadro3", "quadro3.html"},
            {&planilhas, "btnImprime", "planilhas.html"},    {&conferencia, "lvConferencia", "conferencia.html"},
        };
        for (const auto& c : casos) {
            const QWidget* w = ACHA(QWidget, c.janela, c.widget);
            QCOMPARE(f1(w), QString::fromLatin1(c.pagina));
        }
        // These dialogs are checked apart because their expected pages carry anchors.
        QCOMPARE(f1(ACHA(QWidget, &assinatura, "editSenha")), QStringLiteral("impressao.html#assinatura"));
        QCOMPARE(f1(ACHA(QWidget, &importa, "cbFolha")), QStringLiteral("bancada.html#importar"));
    }

    void f1AbreAPaginaDaAba()
    {
        InputAids aids;
        aids.mostraAjuda = Ajuda::mostra;
        // The filter is installed on the whole application, so F1 is seen whichever widget has
        // focus. It is set to the real help viewer.
        qApp->installEventFilter(&aids);
        Bancada bancada(*dm, exemplo, Quadro::IVA);
        DataGrid* g = bancada.grade("gridQ4A");
        QVERIFY(QTest::qWaitForWindowActive(bancada.w.get()));
        g->view()->setFocus();
        QTRY_VERIFY(g->view()->hasFocus());
        QString fonte;
        // The help window opens modally. The handler records its page and closes it, so keyClick
        // can return.
        onNextModal([&fonte](QWidget* w) {
            fonte = ACHA(QTextBrowser, w, "tbAjuda")->source().toString();
            w->close();
        });
        QTest::keyClick(g->view(), Qt::Key_F1);
        // The filter is removed before the comparison, so a failing QCOMPARE, which returns at
        // once, cannot leave it installed.
        qApp->removeEventFilter(&aids);
        QCOMPARE(fonte, QStringLiteral("quadro4a.html"));
    }

    void todoLinkLevaAUmaPagina()
    {
        const QStringList paginas = Ajuda::paginas();
        QVERIFY(paginas.contains(QStringLiteral("indice.html")));
        for (const QString& p : paginas) {
            const QString html = Ajuda::texto(p);
            QVERIFY2(!html.isEmpty(), qPrintable(p));
            for (const QString& l : links(html)) {
                const auto [alvo, ancora] = partes(l);
                // A link with an empty page part points into the same page.
                const QString destino = Ajuda::texto(alvo.isEmpty() ? p : alvo);
                QVERIFY2(!destino.isEmpty(), qPrintable(p + QStringLiteral(" -> ") + l));
                QVERIFY2(ancora.isEmpty() || temAncora(destino, ancora), qPrintable(p + QStringLiteral(" -> ") + l));
            }
        }
        // From the index every page can be reached.
        QStringList vistas{QStringLiteral("indice.html")};
        // Breadth-first walk from the index. vistas grows while it is read by index, and each page
        // is added once, so the loop ends when no new page turns up.
        for (qsizetype i = 0; i < vistas.size(); ++i)
            for (const QString& l : links(Ajuda::texto(vistas[i])))
                if (const QString alvo = partes(l).first; !alvo.isEmpty() && !vistas.contains(alvo))
                    vistas << alvo;
        // Any page the walk never reached is one that no chain of links from the index leads to.
        for (const QString& p : paginas)
            QVERIFY2(vistas.contains(p), qPrintable(p));
    }

    // Every visible column of the grids has its entry and every entry its column; the
    // heading's tooltip is the entry's text.
    void colunasCobremAsGrades()
    {
        Bancada bancada(*dm, exemplo);
        for (Quadro aba : Grades) {
            const auto* a = qobject_cast<AbaQuadro*>(bancada.w->pcQuadros->widget(pagina(aba)));
            QVERIFY(a && a->grade());
            const GridModel* m = a->grade()->model();
            QStringList campos;
            for (int c = 0; c < m->columns().size(); ++c) {
                const GridColumn& col = m->columns()[c];
                // Hidden columns need no entry, and they are left out of campos.
                if (col.hidden)
                    continue;
                campos << col.field;
                const DefinicaoColuna* d = Registro::coluna(aba, col.field);
                QVERIFY2(d, qPrintable(col.name));
                QCOMPARE(m->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString(), d->dica());
            }
            // The reverse direction: every entry registered for this tab must match a visible
            // column.
            for (const DefinicaoColuna& d : Registro::colunas())
                if (d.quadro == aba)
                    QVERIFY2(campos.contains(d.campo), qPrintable(d.campo + u' ' + Registro::info(aba).nome));
        }
    }

    void dicaNoCabecalho()
    {
        Bancada bancada(*dm, exemplo, Quadro::II);
        DataGrid* g = bancada.grade("gridQ2");
        QTableView* v = g->view();
        QHeaderView* h = v->horizontalHeader();
        const int c = g->columnIndex(QStringLiteral("gridQ2COLUNA31"));
        QVERIFY(v->model()->rowCount() > 0);
        // Scrolling brings column 31 into view, so its heading is on screen before the point is
        // computed.
        v->scrollTo(v->model()->index(0, c));
        // Four pixels inside the section's left edge, at half the header's height, so the point
        // falls on the wanted heading and not on its border.
        const QPoint ponto(h->sectionViewportPosition(c) + 4, h->height() / 2);
        QVERIFY(ponto.x() >= 0 && ponto.x() < h->viewport()->width());
        QHelpEvent e(QEvent::ToolTip, ponto, h->viewport()->mapToGlobal(ponto));
        QApplication::sendEvent(h->viewport(), &e);
        // QTRY_VERIFY keeps waiting because the tooltip may not appear at once after the event.
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY(
            QToolTip::text().contains(QStringLiteral("<b>Coluna 31: Coeficiente de Proporcionalidade (30/T30)</b>")));
        QVERIFY(QToolTip::text().contains(QStringLiteral("31 = 30 / T30")));
        // Hiding the tooltip keeps it from carrying into later tests.
        QToolTip::hideText();
    }

    void busca_data()
    {
        QTest::addColumn<QString>("termo");
        QTest::addColumn<QString>("achado");
        // Each row pairs a search term with a page it must find; the other results may come in any
        // order.
        QTest::newRow("number") << "31"
                                << "colunas-q2.html#COLUNA31";
        QTest::newRow("coluna + number") << "coluna 23"
                                         << "colunas-q2.html#COLUNA23";
        QTest::newRow("coluna + letter") << "Coluna J"
                                         << "colunas-q4b1.html#COLUNAJ";
        QTest::newRow("word of the name") << "coeficiente"
                                          << "colunas-q2.html#COLUNA31";
        QTest::newRow("accents ignored") << "subrogacao"
                                         << "colunas-q4a.html#COLUNA47";
        QTest::newRow("page text") << "arredondamento"
                                   << "modos.html";
    }
    void busca()
    {
        QFETCH(QString, termo);
        QFETCH(QString, achado);
        QStringList paginas;
        for (const Ajuda::Achado& a : Ajuda::busca(termo))
            paginas << a.pagina;
        QVERIFY2(paginas.contains(achado), qPrintable(paginas.join(u' ')));
    }

    // A term that matches nothing must give an empty list, not a fallback page.
    void buscaSemResultado() { QVERIFY(Ajuda::busca(QStringLiteral("xyzzy")).isEmpty()); }

    // The window's search field: Enter shows the results, a link opens the column.
    void janelaPesquisa()
    {
        TfAjuda w;
        w.show();
        w.abre(QStringLiteral("indice.html"));
        QVERIFY(w.tbAjuda->toPlainText().contains(QStringLiteral("Passo a passo")));
        w.editBusca->setText(QStringLiteral("38"));
        QTest::keyClick(w.editBusca, Qt::Key_Return);
        QVERIFY(w.isVisible());
        QVERIFY(w.tbAjuda->toPlainText().contains(QStringLiteral("Coluna 38: Área da Unidade")));
        w.tbAjuda->setSource(QUrl(QStringLiteral("colunas-q2.html#COLUNA38")));
        QVERIFY(w.tbAjuda->toPlainText().contains(QStringLiteral("38 = 30 + 36")));
        // Back returns from the column page to the results page of the search for 38.
        w.btnVoltar->click();
        QVERIFY(w.tbAjuda->toPlainText().contains(QStringLiteral("Pesquisa: 38")));
    }
};

QTEST_MAIN(TestAjuda)
#include "test_ajuda.moc"
