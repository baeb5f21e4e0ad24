// The test support's failures: falhas_suporte fails on purpose in each function, and each
// failure must be of that function only, say what happened and never hang the program.
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// Runs falhas_suporte once in initTestCase and keeps its output. Each of that program's functions
// has a slot here that checks only its own lines.
class TestSuporte : public QObject {
    Q_OBJECT
    QString saida;

    // The lines of the output that belong to the function.
    QString de(const QString& funcao) const
    {
        QStringList r;
        // The opening parenthesis keeps names that prefix others apart: the mark
        // 'FalhasSuporte::widgetQueFalta(' does not occur in a widgetQueFaltaNoDialogo line.
        const QString marca = QStringLiteral("FalhasSuporte::") + funcao + u'(';
        // Besides the lines naming the function, indented lines are kept when they follow a
        // collected line that is not a PASS line; this is how a FAIL line's location line comes
        // along.
        for (const QString& l : saida.split(u'\n'))
            if (l.contains(marca)
                || (!r.isEmpty() && l.startsWith(u' ') && !r.last().startsWith(QStringLiteral("PASS"))))
                r << l;
        return r.join(u'\n');
    }

private slots:
    void initTestCase()
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(FALHAS_SUPORTE), {});
        // The two-minute bound turns a hang in the child into a failure here instead of a stalled
        // run.
        QVERIFY(p.waitForFinished(120000));
        saida = QString::fromUtf8(p.readAll());
        // A normal exit with failures is expected; a crash of the child would show here as a crash
        // exit.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // Ten results in all: passa plus initTestCase and cleanupTestCase, which QtTest counts,
        // make 3 passes, and the other seven functions each fail once.
        QVERIFY2(saida.contains(QStringLiteral("Totals: 3 passed, 7 failed")), qPrintable(saida));
    }
    void caixaSemRoteiro()
    {
        const QString s = de(QStringLiteral("caixaSemRoteiro"));
        QVERIFY2(
            s.contains(QStringLiteral(
                "FAIL!  : FalhasSuporte::caixaSemRoteiro() caixa de mensagem inesperada: [Aviso] Texto sem roteiro")),
            qPrintable(s));
        // An unscripted box fails the function without stopping it: the qInfo after the box still
        // appears.
        QVERIFY2(s.contains(QStringLiteral("seguiu depois da caixa")), qPrintable(s));
    }
    void caixaAlemDoRoteiro()
    {
        const QString s = de(QStringLiteral("caixaAlemDoRoteiro"));
        QVERIFY2(s.contains(QStringLiteral("caixa de mensagem inesperada: [Confirma] Segunda?")), qPrintable(s));
        QVERIFY2(!s.contains(QStringLiteral("Primeira?")), qPrintable(s));
    }
    void respostaSemCaixa()
    {
        const QString s = de(QStringLiteral("respostaSemCaixa"));
        QVERIFY2(s.contains(
                     QStringLiteral("1 resposta(s) preparada(s) sem caixa de mensagem que as usasse; caixas vistas:")),
                 qPrintable(s));
        QVERIFY2(s.contains(QStringLiteral("[Confirma] Só uma")), qPrintable(s));
    }
    void caixaNoDialogo()
    {
        const QString s = de(QStringLiteral("caixaNoDialogo"));
        QVERIFY2(s.contains(QStringLiteral("caixa de mensagem inesperada: [Mensagem] Dentro do diálogo")),
                 qPrintable(s));
    }
    void widgetQueFalta()
    {
        const QString s = de(QStringLiteral("widgetQueFalta"));
        QVERIFY2(s.contains(QStringLiteral("QPushButton \"btnNenhum\" não encontrado em QWidget \"janela\"")),
                 qPrintable(s));
        QVERIFY2(s.contains(QStringLiteral("falhas_suporte.cpp")), qPrintable(s));
        // A missing widget ends the function at once: the qInfo after ACHA never prints.
        QVERIFY2(!s.contains(QStringLiteral("não devia chegar aqui")), qPrintable(s));
    }
    void substituto()
    {
        const QString s = de(QStringLiteral("substituto"));
        QVERIFY2(s.contains(QStringLiteral("QLineEdit \"editNenhum\" não encontrado")), qPrintable(s));
        QVERIFY2(s.contains(QStringLiteral("botão ou ação \"btnNenhum\" não encontrado")), qPrintable(s));
    }
    void widgetQueFaltaNoDialogo()
    {
        const QString s = de(QStringLiteral("widgetQueFaltaNoDialogo"));
        QVERIFY2(s.contains(QStringLiteral("QPushButton \"btnGrava\" não encontrado em QDialog")), qPrintable(s));
        QVERIFY2(s.contains(QStringLiteral("dialogo fechado em menos de 5 s")), qPrintable(s));
    }
    void passa() { QVERIFY2(saida.contains(QStringLiteral("PASS   : FalhasSuporte::passa()")), qPrintable(saida)); }
};

QTEST_GUILESS_MAIN(TestSuporte)
#include "test_suporte.moc"
