// Fails on purpose, one way per test function, for test_suporte to read what the test
// support made of each failure.
#include "acha.h"
#include "messages.h"
#include "modal.h"
#include "scriptedmessages.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class FalhasSuporte : public QObject {
    Q_OBJECT
private slots:
    // No presenter of the test's own: the one every test program has.
    void caixaSemRoteiro()
    {
        Messages::alerta(nullptr, QStringLiteral("Texto sem roteiro"), QStringLiteral("Aviso"));
        qInfo("seguiu depois da caixa");
    }
    void caixaAlemDoRoteiro()
    {
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes);
        QVERIFY(Messages::confirma(nullptr, QStringLiteral("Primeira?")));
        QVERIFY(!Messages::confirma(nullptr, QStringLiteral("Segunda?")));
    }
    void respostaSemCaixa()
    {
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Yes, 2);
        QVERIFY(Messages::confirma(nullptr, QStringLiteral("Só uma")));
    }
    // A box shown from a modal dialog's event loop: the test fails and nothing waits.
    void caixaNoDialogo()
    {
        QDialog dlg;
        onNextModal([](QWidget* w) {
            Messages::informa(w, QStringLiteral("Dentro do diálogo"));
            static_cast<QDialog*>(w)->accept();
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    }
    void widgetQueFalta()
    {
        QWidget janela;
        janela.setObjectName(QStringLiteral("janela"));
        ACHA(QPushButton, &janela, "btnNenhum")->click();
        qInfo("não devia chegar aqui");
    }
    void substituto()
    {
        QWidget janela;
        QCOMPARE(acha<QLineEdit>(&janela, QStringLiteral("editNenhum"))->text(), QString());
        QVERIFY(!clica(&janela, QStringLiteral("btnNenhum")));
    }
    // A widget missing in a modal dialog's driver: the dialog closes at once.
    void widgetQueFaltaNoDialogo()
    {
        QDialog dlg;
        QElapsedTimer t;
        t.start();
        onNextModal([](QWidget* w) { ACHA(QPushButton, w, "btnGrava")->click(); });
        dlg.exec();
        qInfo("dialogo fechado em %s", t.elapsed() < 5000 ? "menos de 5 s" : "5 s ou mais");
    }
    void passa()
    {
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::No);
        QVERIFY(!Messages::confirma(nullptr, QStringLiteral("Pergunta?")));
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Pergunta?")});
        QWidget janela;
        auto* b = new QPushButton(&janela);
        b->setObjectName(QStringLiteral("btnSim"));
        QVERIFY(clica(&janela, QStringLiteral("btnSim")));
        QCOMPARE(ACHA(QPushButton, &janela, "btnSim"), b);
    }
};

QTEST_MAIN(FalhasSuporte)
#include "falhas_suporte.moc"
