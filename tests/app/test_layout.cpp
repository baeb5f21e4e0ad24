// Every window and dialog laid out offscreen on a 1024×768 and a 1920×1080 screen, at its own
// size (no larger than the screen) and maximized: no label, button or box title narrower than
// its text, and no control sticking out of the one that holds it.
#include "../quadros/bancada.h"
#include "dadosteste.h"
#include "dialogoassinatura.h"
#include "frmbackuprestore.h"
#include "frmconfiguracao.h"
#include "frmscripts_execucao.h"
#include "importaplanilha.h"
#include "memorial.h"
#include "obras.h"
#include "obras_conferencia.h"
#include "obras_copia.h"
#include "obras_listagens.h"
#include "planilhasauxiliares.h"
#include "principal.h"
#include "quadro1.h"
#include "quadro2.h"
#include "quadro2acerto.h"
#include "quadro3totais.h"
#include "quadro4a.h"
#include "quadro4b.h"
#include "resumoareas.h"
#include "scriptedmessages.h"
#include "sobre.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QtTest>

namespace {

// Returns true when w sits inside the viewport of a scroll area found between it and the window;
// such content may reach past its parent because the area scrolls it, so cortes skips it, while
// the area's own scroll bars lie outside the viewport and are still checked.
bool dentroDeRolagem(const QWidget* w, const QWidget* janela)
{
    for (const QWidget* p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (const auto* a = qobject_cast<const QAbstractScrollArea*>(p); a && a->viewport()->isAncestorOf(w))
            return true;
    return false;
}

// Messages name a widget by its object name, or by its class name when it has none.
QString nome(const QWidget* w)
{
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
}

// What the window shows cut, one line each.
QStringList cortes(QWidget* janela)
{
    QStringList r;
    // findChildren searches the whole tree, so widgets nested in group boxes and tabs are checked
    // too, each against its direct parent.
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        // Widgets hidden within the window are skipped, as are child windows, which have their own
        // geometry, and scrolled content.
        if (!w->isVisibleTo(janela) || w->isWindow() || dentroDeRolagem(w, janela))
            continue;
        const QWidget* p = w->parentWidget();
        // A child's geometry is in its parent's coordinates, so it must fit the parent's rect. In
        // achaCortes, for example, the 300-wide window holds a field at x 280 that is 100 wide; it
        // ends at 380 and is reported.
        if (p && !p->rect().contains(w->geometry()))
            r << QStringLiteral("%1 sai de %2").arg(nome(w), nome(p));
        const QFontMetrics fm = w->fontMetrics();
        // Only plain, unwrapped labels without a pixmap are measured: word wrap lets text fit by
        // breaking lines, and the advance of rich text would count its tags.
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty()
                                                && Qt::mightBeRichText(l->text()) == false && l->pixmap().isNull()) {
            // Mnemonic markers are not drawn, so they are removed before measuring.
            const QString texto = QString(l->text()).remove(u'&');
            int largura = 0;
            // In text with several lines, the widest line decides.
            for (const QString& linha : texto.split(u'\n'))
                largura = qMax(largura, fm.horizontalAdvance(linha));
            // The room for text is the contents width less the margin on both sides, and less the
            // indent only when it is positive (a negative indent counts as zero). A 40-pixel label
            // with no margin or indent is cut by any text wider than 40.
            if (largura > l->contentsRect().width() - 2 * l->margin() - l->indent() * (l->indent() > 0 ? 1 : 0))
                r << QStringLiteral("%1 corta \"%2\"").arg(nome(w), texto);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
            // A button's size hint already includes its text and its padding, so a button narrower
            // than its hint cuts the text.
            if (b->sizeHint().width() > b->width())
                r << QStringLiteral("%1 corta \"%2\"").arg(nome(w), b->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty()) {
            // A group box's minimum size hint includes the width of its title.
            if (g->minimumSizeHint().width() > g->width())
                r << QStringLiteral("%1 corta \"%2\"").arg(nome(w), g->title());
        }
    }
    return r;
}

} // namespace

// One database with the sample work and one data module serve every test function, and msgs gives
// the scripted answers to message boxes.
class TestLayout : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};
    std::unique_ptr<TDM> dm;
    ScriptedMessages msgs;
    qint64 obraVazia = 0; // fails its check and leaves most tables out of the set

    // The window at its own size, no larger than the screen, then maximized to it.
    void confere(QWidget* janela, const QSize& tela)
    {
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela));
        // The minimum is the larger of the layout's hint and any explicit minimum size. A window
        // needing more than the screen fails here, before any resize.
        const QSize minimo = janela->minimumSizeHint().expandedTo(janela->minimumSize());
        QVERIFY2(minimo.width() <= tela.width() && minimo.height() <= tela.height(),
                 qPrintable(
                     QStringLiteral("%1 precisa de %2×%3").arg(nome(janela)).arg(minimo.width()).arg(minimo.height())));
        // The first size is the window's own size clipped to the screen; 1100×700 on 1024×768, for
        // example, becomes 1024×700. The second size is the whole screen.
        for (const QSize tamanho : {janela->size().boundedTo(tela), tela}) {
            // A dialog whose minimum and maximum sizes match is only checked at the size it
            // already has.
            if (janela->minimumSize() == janela->maximumSize() && tamanho != janela->size())
                continue; // a fixed-size dialog keeps its size
            janela->resize(tamanho);
            // Pending events run so the layouts apply the new size before anything is measured.
            QCoreApplication::processEvents();
            const QStringList c = cortes(janela);
            QVERIFY2(c.isEmpty(), qPrintable(QStringLiteral("%1 em %2×%3: %4")
                                                 .arg(nome(janela))
                                                 .arg(tamanho.width())
                                                 .arg(tamanho.height())
                                                 .arg(c.join(QStringLiteral("; ")))));
        }
        janela->hide();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // The connection is kept in dm for every later test function. The empty work is created
        // once here and reused on both screen sizes.
        dm = db.connect();
        QVERIFY(dm);
        obraVazia = novaObra(*dm, QStringLiteral("VAZIA"));
    }

    // The check itself finds each kind of cut.
    void achaCortes()
    {
        QWidget janela;
        janela.resize(300, 200);
        auto* rotulo = new QLabel(QStringLiteral("Um rótulo longo demais para a sua largura"), &janela);
        rotulo->setObjectName(QStringLiteral("rotulo"));
        rotulo->setGeometry(0, 0, 40, 20);
        auto* botao = new QPushButton(QStringLiteral("&Botão com texto longo"), &janela);
        botao->setObjectName(QStringLiteral("botao"));
        botao->setGeometry(0, 30, 40, 25);
        auto* fora = new QLineEdit(&janela);
        fora->setObjectName(QStringLiteral("fora"));
        fora->setGeometry(280, 60, 100, 25);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        const QStringList c = cortes(&janela);
        // Each fault gives exactly one line: the long label, the long button and the field past
        // the right edge.
        QCOMPARE(c.size(), 3);
        QVERIFY(c.join(u' ').contains(QStringLiteral("rotulo corta")));
        QVERIFY(c.join(u' ').contains(QStringLiteral("botao corta")));
        QVERIFY(c.join(u' ').contains(QStringLiteral("fora sai de")));
        // adjustSize fits the label and the button to their hints; with the field moved inside the
        // window, nothing is reported.
        rotulo->adjustSize();
        botao->adjustSize();
        fora->setGeometry(10, 60, 100, 25);
        QVERIFY(cortes(&janela).isEmpty());
    }

    void janelas_data()
    {
        QTest::addColumn<QSize>("tela");
        QTest::newRow("1024x768") << QSize(1024, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void janelas()
    {
        QFETCH(QSize, tela);
        TfPrincipal principal(*dm);
        confere(&principal, tela);
        TfObras obras(*dm, nullptr);
        confere(&obras, tela);
        TfrmBackupRestore backup(*dm);
        // The answer is queued before the window is shown, and the check on the text below
        // confirms that it went to that reminder.
        msgs.answer(QMessageBox::Ok); // the reminder that a backup is made on the server's machine
        confere(&backup, tela);
        QVERIFY(msgs.texts().value(0).startsWith(
            QStringLiteral("Esta operação deve ser realizada apenas na máquina SERVIDORA.")));
        msgs.clear();
        TfrmScripts_Execucao scripts(*dm);
        confere(&scripts, tela);
        TfrmConfiguracao configuracao(*dm);
        confere(&configuracao, tela);
        TfSobre sobre;
        confere(&sobre, tela);
        // Several windows receive this open query over OBRAS as their list of works.
        fb::Query qryObras(dm->IBTQDX);
        qryObras.setSql(QStringLiteral("select * from OBRAS"));
        qryObras.open();
        TfPlanilhasAuxiliares planilhas(*dm, qryObras, nullptr);
        confere(&planilhas, tela);
        TfObras_Listagens listagens(*dm, qryObras, nullptr);
        confere(&listagens, tela);
        TfObras_Copia copia(*dm, qryObras, nullptr);
        confere(&copia, tela);
        TfObras_Conferencia conferencia(*dm, 1, QStringLiteral("IPE-01 - Residencial Ipê Amarelo"),
                                        TfObras_Conferencia::AntesDeImprimir, nullptr);
        // The check runs before the layout check, so the window is laid out with its results in
        // place.
        QVERIFY(conferencia.confere());
        confere(&conferencia, tela);
        TfObras_Conferencia rascunho(*dm, obraVazia, QStringLiteral("VAZIA - Obra VAZIA"),
                                     TfObras_Conferencia::AntesDeImprimir, nullptr);
        QVERIFY(rascunho.confere());
        // The failed check fills the out-of-set label, so its text is part of what is measured.
        QVERIFY(!rascunho.aprovada() && !rascunho.lblForaDoConjunto->text().isEmpty());
        confere(&rascunho, tela);
        // Signing: the rows of a certificate file, then of a token.
        TfAssinatura assinatura(QStringLiteral("conjunto.pdf"), {}, QString());
        confere(&assinatura, tela);
        // Choosing the token shows different rows, so the same dialog is checked a second time.
        assinatura.rbToken->click();
        confere(&assinatura, tela);
        TfImportaPlanilha importa(*dm, 1, Quadro::II);
        confere(&importa, tela);
    }

    // The workbench on every tab, and every row dialog on a row of the sample work.
    void bancada_data() { janelas_data(); }
    void bancada()
    {
        QFETCH(QSize, tela);
        // The workbench is opened on work 1 of the sample data.
        Bancada b(*dm, 1);
        for (Quadro q : TodosQuadros) {
            b.aba(q);
            confere(b.w.get(), tela);
            // confere hides the window at its end, so it is shown again; this leaves the workbench
            // visible as the parent of the dialogs below.
            b.w->show();
        }
        const qint64 id = 1;
        // Each dialog is created on the first row of its tab's query, checked, and destroyed by
        // the unique_ptr when the lambda returns.
        const auto dialogo = [&](Quadro q, auto cria) {
            b.aba(q);
            b.q().first();
            std::unique_ptr<QDialog> d = cria();
            confere(d.get(), tela);
        };
        fb::Query& qq = b.q();
        QWidget* pai = b.w.get();
        dialogo(Quadro::I, [&] { return std::make_unique<TfQuadro1_Manutencao>(*dm, qq, id, pai); });
        dialogo(Quadro::II, [&] { return std::make_unique<TfQuadro2_Manutencao>(*dm, qq, id, pai); });
        dialogo(Quadro::II, [&] { return std::make_unique<TfQuadro2_Acerto>(*dm, qq, id, pai); });
        dialogo(Quadro::III, [&] { return std::make_unique<TfQuadro3_Totais>(*dm, qq, id, pai); });
        dialogo(Quadro::IVA, [&] { return std::make_unique<TfQuadro4A_Manutencao>(*dm, qq, id, pai); });
        dialogo(Quadro::IVA, [&] { return std::make_unique<TfQuadro4A_Acerto>(*dm, qq, id, pai); });
        // This dialog is built from the work alone and takes no query.
        dialogo(Quadro::IVA, [&] { return std::make_unique<TfQuadro4A_Subrogadas>(*dm, id, pai); });
        dialogo(Quadro::IVB, [&] { return std::make_unique<TfQuadro4B_Manutencao>(*dm, qq, id, pai); });
        dialogo(Quadro::IVB1, [&] { return std::make_unique<TfQuadro4B1_Manutencao>(*dm, qq, id, pai); });
        dialogo(Quadro::VI, [&] { return std::make_unique<TfQuadro6_Manutencao>(*dm, qq, id, pai); });
        dialogo(Quadro::VII, [&] { return std::make_unique<TfQuadro7_Manutencao>(*dm, qq, id, pai); });
        dialogo(Quadro::VIII, [&] { return std::make_unique<TfQuadro8_Manutencao>(*dm, qq, id, pai); });
        dialogo(Quadro::ResumoAreas, [&] { return std::make_unique<TfResumoAreas_Manutencao>(*dm, qq, id, pai); });
        dialogo(Quadro::ResumoAreas, [&] { return std::make_unique<TfResumoAreas_Acerto>(*dm, qq, id, pai); });
    }
};

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
