// The registry's check on the sample work, and on copies of it with one fault planted by
// SQL: each fault fails exactly the checks it concerns, with its figures, and the check
// writes nothing.
#include "conferencia.h"
#include "fb.h"
#include "testdb.h"

#include <QFile>
#include <QtTest>

namespace {

QSet<QString> falhas(const QList<Conferencia::Item>& itens)
{
    QSet<QString> f;
    for (const auto& i : itens)
        if (!i.ok)
            f << i.chave;
    return f;
}

} // namespace

class TestConferencia : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};
    qint64 id = 0;

    qint64 idAmostra(fb::Database& banco)
    {
        fb::Transaction tr(banco);
        const qint64 v = fb::execute(tr, QStringLiteral("select ID from OBRAS where CODIGO = 'IPE-01'"), {})
                             .rows.value(0)
                             .value(0)
                             .toLongLong();
        tr.commit();
        return v;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(fb::prepareEnvironment().isEmpty());
    }

    // Every check holds on the sample work.
    void sampleWorkPasses()
    {
        QList<Conferencia::Item> itens;
        {
            fb::Database banco;
            banco.databaseName = db.path();
            banco.connect();
            id = idAmostra(banco);
            itens = Conferencia::confere(banco, id);
        }
        QVERIFY2(Conferencia::aprovada(itens), qPrintable(Conferencia::linhas(itens).join(u'\n')));
        QCOMPARE(itens.size(), 26);
        const QStringList l = Conferencia::linhas(itens);
        QVERIFY(l.contains(QStringLiteral("OK     Quadro II: Total da coluna 32 igual ao da coluna 12 do Quadro I — "
                                          "Quadro II 760,20; Quadro I 760,20")));
        QVERIFY(l.contains(QStringLiteral("OK     Quadro II: As unidades somam o número de unidades da página 1 — "
                                          "Quadro II 36; página 1 36")));
        QVERIFY(l.contains(
            QStringLiteral("OK     Quadro III: CUB e mês de referência informados — CUB 2.187,63; mês 03/2024")));
    }

    void plantedFaults_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("falhas");
        QTest::addColumn<QString>("figuras");
        QTest::newRow("coefficient changed") << "update QUADRO4B set COLUNAG = COLUNAG * 1.01 where ITEM = 1"
                                             << QStringList{"coeficientes-q4b", "recalculo-q4b"}
                                             << "FALHA  Quadro IV-B: Os coeficientes somam 1,000000 — soma 1,000";
        QTest::newRow("floor edited after the calculation")
            << "update QUADRO1 set COLUNA12 = COLUNA12 + 10 where ITEM = 2"
            << QStringList{"q2-q1-32", "q2-q1-37", "q2-q1-38", "q4b-f", "recalculo-q2", "total-q3"}
            << "FALHA  Quadro II: Total da coluna 32 igual ao da coluna 12 do Quadro I — Quadro II 760,20; Quadro I 770,20";
        QTest::newRow("sub-rogation above the count")
            << "update QUADRO4A set COLUNA51 = 17 where ITEM = 4" << QStringList{"subrogadas", "recalculo-q4a"}
            << "FALHA  Quadro IV-A: Unidades subrogadas (coluna 51) dentro das unidades da linha — Apto tipo B (finais 03 e 04) (17 de 16)";
        QTest::newRow("land area changed")
            << "update OBRAS set AREA_TERRENO = 1300"
            << QStringList{"q4b1-i", "recalculo-q4b1", "ra-area", "recalculo-ra"}
            << "FALHA  Resumo de Áreas: Parcelas do solo somam a área do terreno — Resumo 1.200,00; terreno 1.300,00";
        QTest::newRow("Quadro V left empty") << "update QUADRO5 set TEXTO = '  '" << QStringList{"quadro5"}
                                             << "FALHA  Quadro V: Informações gerais preenchidas — sem texto";
        QTest::newRow("units of page 1")
            << "update OBRAS set QUANTIDADE_UNIDADES = 35" << QStringList{"unidades"}
            << "FALHA  Quadro II: As unidades somam o número de unidades da página 1 — Quadro II 36; página 1 35";
    }
    void plantedFaults()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, falhas);
        QFETCH(QString, figuras);
        const QString copia = QDir(db.dir()).filePath(QStringLiteral("copia.fdb"));
        QFile::remove(copia);
        QVERIFY(QFile::copy(db.path(), copia));
        fb::Database banco;
        banco.databaseName = copia;
        banco.connect();
        {
            fb::Transaction tr(banco);
            fb::execute(tr, sql, {});
            tr.commit();
        }
        const QList<Conferencia::Item> itens = Conferencia::confere(banco, idAmostra(banco));
        const QStringList l = Conferencia::linhas(itens);
        QCOMPARE(::falhas(itens), QSet<QString>(falhas.begin(), falhas.end()));
        QVERIFY(!Conferencia::aprovada(itens));
        QVERIFY2(std::any_of(l.begin(), l.end(), [&](const QString& s) { return s.startsWith(figuras); }),
                 qPrintable(l.join(u'\n')));
        // each failure says what to do on the next line
        for (qsizetype k = 0; k < l.size(); ++k)
            if (l[k].startsWith(QStringLiteral("FALHA")))
                QVERIFY(k + 1 < l.size() && l[k + 1].startsWith(QStringLiteral("       "))
                        && l[k + 1].trimmed().size() > 10);
        // The recalculations were undone: a second check finds the same.
        QCOMPARE(::falhas(Conferencia::confere(banco, idAmostra(banco))), ::falhas(itens));
    }
};

QTEST_GUILESS_MAIN(TestConferencia)
#include "test_conferencia.moc"
