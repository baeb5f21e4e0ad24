// The worksheets window over a work: the refusal without a choice, each worksheet's title and
// headings, the choice cleared after every preview, the work's texts trimmed and the date as
// typed.
#include "acha.h"
#include "dateedit.h"
#include "formats.h"
#include "planilhas.h"
#include "planilhasauxiliares.h"
#include "reportdata.h"
#include "scriptedmessages.h"
#include "testdb.h"

#include <QPushButton>
#include <QRadioButton>

// Each test opens its own window over the one work set up in initTestCase, and dm is the
// connection they all share.
class TestPlanilhas : public QObject {
    Q_OBJECT
    TestDb db;
    std::unique_ptr<TDM> dm;
    int obra = 0;

    // obras is declared before w because w is built from it and members are constructed in
    // declaration order. previas collects every document the window would have previewed.
    struct Janela {
        fb::Query obras;
        TfPlanilhasAuxiliares w;
        QList<rpt::Document> previas;

        Janela(TDM& dm, int id) : obras(dm.IBTQDX), w(dm, obras, nullptr)
        {
            obras.setSql(QStringLiteral("select * from OBRAS where ID=:id"));
            obras.setParam(QStringLiteral("id"), id);
            obras.open();
            // The preview hook captures this, so a Janela must stay where it was built; each test
            // makes one on its stack.
            w.mostraPrevia = [this](const rpt::Document& d, QWidget*) { previas << d; };
            w.show();
        }
        // The choices are the radio buttons named rgPlanilhasItem0 onwards, indexed as in the data
        // rows.
        void escolhe(int i) { ACHA(QRadioButton, &w, QStringLiteral("rgPlanilhasItem%1").arg(i))->click(); }
    };

private slots:
    void initTestCase()
    {
        conecta(db, dm);
        // If connecting failed, the test has already failed, and setting up the work would only
        // add errors.
        if (QTest::currentTestFailed())
            return;
        obra = obraComCabecalho(*dm, QStringLiteral("PL"));
        // The work's texts get blanks before and after, so the printed labels show whether they
        // are trimmed.
        executa(*dm,
                QStringLiteral(
                    "update OBRAS set OBRA='  Edifício Aurora  ', ENDERECO_OBRA=' Rua A, 1 ', INCORPORADOR='Alfa ', "
                    "PROFISSIONAL=' Eng. Beta' where ID=%1")
                    .arg(obra));
    }

    // The window as it opens: its caption, the six choices, none chosen, today's date.
    void abertura()
    {
        Janela j(*dm, obra);
        QCOMPARE(j.w.windowTitle(), QStringLiteral("Dorvalis - QDX 12721 - Planilhas"));
        QStringList itens;
        // The captions are compared in the order findChildren returns the buttons.
        for (QRadioButton* r : j.w.findChildren<QRadioButton*>())
            itens << r->text();
        QCOMPARE(itens, (QStringList{"Planilha Quadro I", "Planilha Quadro II", "Planilha Quadro III",
                                     "Planilha Quadro IV B", "Planilha Quadro IV B-1", "Planilha Resumo de Áreas"}));
        // escolha is -1 while nothing has been clicked.
        QCOMPARE(j.w.escolha(), -1);
        QCOMPARE(j.w.editData->date(), QDate::currentDate());
    }

    // "  &Imprime" without a choice: the message, nothing printed.
    void semEscolha()
    {
        Janela j(*dm, obra);
        ScriptedMessages msgs;
        // One Ok is scripted for the single error message expected.
        msgs.answer(QMessageBox::Ok);
        j.w.btnImprime->click();
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Você deve Informar qual Planilha deseja Imprimir !")});
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("ERRO"));
        QCOMPARE(msgs.shown()[0].icon, QMessageBox::Critical);
        QCOMPARE(msgs.shown()[0].buttons, QMessageBox::Ok);
        QVERIFY(j.previas.isEmpty());
    }

    // Each choice prints its own worksheet: title, headings, the work's texts trimmed, the
    // date as typed; afterwards the choice is cleared, so pressing again is refused.
    void planilhas_data()
    {
        QTest::addColumn<int>("escolha");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("cabecalhos");
        QTest::newRow("Quadro I") << 0 << "QDX - 12721 - Planilha Auxiliar Quadro 1"
                                  << QStringList{"Coluna 1",  "Coluna 2",  "Coluna 3",   "Coluna 4",
                                                 "Coluna 7",  "Coluna 8",  "Coluna 9",   "Coluna 12",
                                                 "Coluna 13", "Coluna 14", "Observações"};
        QTest::newRow("Quadro II") << 1 << "QDX - 12721 - Planilha Auxiliar Quadro 2"
                                   << QStringList{"Coluna 19", "Coluna 20", "Coluna 21", "Coluna 22",
                                                  "Coluna 25", "Coluna 26", "Coluna 27", "Observações"};
        QTest::newRow("Quadro III") << 2 << "QDX - 12721 - Planilha Auxiliar Quadro 3"
                                    << QStringList{
                                           "Designação", "Padrão Acabamento", "Nº Pavimentos",      "Quartos",
                                           "Salas",      "Banheiros e WCs",   "Quartos Empregados", "Área da Unidade"};
        QTest::newRow("Quadro IV-B") << 3 << "QDX - 12721 - Planilha Auxiliar Quadro 4B"
                                     << QStringList{"Coluna A", "Coluna B", "Coluna C", "Quantidades", "Observações"};
        QTest::newRow("Quadro IV-B-1") << 4 << "QDX - 12721 - Planilha Auxiliar Quadro 4B-1"
                                       << QStringList{"Coluna A", "Coluna B", "Coluna C",   "Coluna G",
                                                      "Coluna H", "Coluna I", "Quantidade", "Observações"};
        QTest::newRow("area summary") << 5 << "QDX - 12721 - Planilha Auxiliar Resumo de Áreas"
                                      << QStringList{"Pavimento",      "Medições", "%",
                                                     "Coberta Padrão", "Real",     "Equivalente"};
    }
    void planilhas()
    {
        QFETCH(int, escolha);
        QFETCH(QString, titulo);
        QFETCH(QStringList, cabecalhos);
        Janela j(*dm, obra);
        j.w.editData->setText(QStringLiteral("07/09/2022"));
        j.escolhe(escolha);
        // No answer is scripted here, since a valid choice must show no message at all.
        ScriptedMessages msgs;
        j.w.btnImprime->click();
        QVERIFY(msgs.shown().isEmpty());
        QCOMPARE(j.previas.size(), 1);
        const rpt::Document& d = j.previas[0];
        QCOMPARE(d.pages.size(), 1);
        QCOMPARE(d.orientation, QPageLayout::Landscape);
        QCOMPARE(d.find(QStringLiteral("ppLblTitulo"))->text, titulo);
        QCOMPARE(d.find(QStringLiteral("ppLblData"))->text, QStringLiteral("07/09/2022"));
        QCOMPARE(d.find(QStringLiteral("ppLblObra"))->text, QStringLiteral("Obra: Edifício Aurora"));
        QCOMPARE(d.find(QStringLiteral("ppLblLocal"))->text, QStringLiteral("Local: Rua A, 1"));
        QCOMPARE(d.find(QStringLiteral("ppLblIncorporador"))->text, QStringLiteral("Incorporador: Alfa"));
        QCOMPARE(d.find(QStringLiteral("ppLblProfissional"))->text, QStringLiteral("Profissional: Eng. Beta"));
        const QStringList textos = d.texts(0);
        // The headings must be the last texts of the page, in the order given in the data.
        QCOMPARE(textos.mid(textos.size() - cabecalhos.size()), cabecalhos);
        // The sheet stays within the page's margins: 23 lines and the heading's rules.
        int horizontais = 0;
        for (const rpt::Line& l : d.pages[0].lines) {
            // Every line must end at least 8 above the paper's bottom edge, and 1e-6 absorbs
            // floating-point error.
            QVERIFY(l.to.y() <= d.paper().height() - 8 + 1e-6);
            // A line whose two ends share a y counts as horizontal, and there must be two more of
            // these than the blank lines.
            horizontais += l.from.y() == l.to.y();
        }
        QCOMPARE(horizontais, 2 + Tfrm_ImprimePLAux::LinhasEmBranco);
        // The shared qryGeral must be left closed after printing.
        QVERIFY(!dm->qryGeral.isOpen());

        // The choice is cleared after the preview, so a second press shows the error and adds no
        // preview.
        QCOMPARE(j.w.escolha(), -1);
        msgs.answer(QMessageBox::Ok);
        j.w.btnImprime->click();
        QCOMPARE(msgs.shown().size(), 1);
        QCOMPARE(j.previas.size(), 1);
    }

    // An empty date prints today's; a text that is not a date becomes today's.
    void dataVazia_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::newRow("empty") << "";
        // 31/02/2024 has the form of a date, but no such day exists.
        QTest::newRow("not a date") << "31/02/2024";
    }
    void dataVazia()
    {
        QFETCH(QString, digitado);
        Janela j(*dm, obra);
        j.w.editData->setText(digitado);
        j.escolhe(0);
        j.w.btnImprime->click();
        QCOMPARE(j.previas.size(), 1);
        // The expected text is today's date as formatted by Fmt::date.
        QCOMPARE(j.previas[0].find(QStringLiteral("ppLblData"))->text, Fmt::date(QDate::currentDate()));
    }
};

QTEST_MAIN(TestPlanilhas)
#include "test_planilhas.moc"
