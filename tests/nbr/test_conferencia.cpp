// The registry's check on the sample work, and on copies of it with one fault planted by
// SQL: each fault fails exactly the checks it concerns, with its figures, and the check
// writes nothing. An empty work fails instead of passing as "nothing to check", and the
// modes that leave rounding on paper are warned alike.
#include "conferencia.h"
#include "dadosteste.h"
#include "fb.h"
#include "selo.h"
#include "testdb.h"

#include <QFile>
#include <QtTest>

namespace {

QSet<QString> falhas(const QList<Conferencia::Item>& itens, bool avisos = false)
{
    QSet<QString> f;
    for (const auto& i : itens)
        if (avisos ? i.aviso : !i.ok)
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

    // A copy of the sample's database to plant a fault in.
    QString copia(const QString& nome)
    {
        const QString caminho = QDir(db.dir()).filePath(nome);
        QFile::remove(caminho);
        if (!QFile::copy(db.path(), caminho))
            qFatal("não foi possível copiar o banco de teste");
        return caminho;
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
        // Mode "2": every printed column adds up, so nothing is even warned of.
        QCOMPARE(::falhas(itens, true), QSet<QString>());
        QCOMPARE(itens.size(), 37);
        const QStringList l = Conferencia::linhas(itens);
        QVERIFY(l.contains(QStringLiteral("OK     Quadro II: Total da coluna 32 igual ao da coluna 12 do Quadro I — "
                                          "Quadro II 760,20; Quadro I 760,20")));
        QVERIFY(l.contains(QStringLiteral("OK     Quadro II: As unidades somam o número de unidades da página 1 — "
                                          "Quadro II 36; página 1 36")));
        QVERIFY(l.contains(
            QStringLiteral("OK     Quadro III: CUB e mês de referência informados — CUB 2.187,63; mês 03/2024")));
        QVERIFY(l.contains(QStringLiteral("OK     Quadro IV-B-1: As linhas impressas somam os totais impressos — 9 "
                                          "coluna(s) somada(s); todas fecham")));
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
            << QStringList{"q2-q1-32", "q2-q1-37", "q2-q1-38",     "q4a-40",  "q4b-f",
                           "q4b1-f",   "ra-total", "recalculo-q2", "total-q3"}
            << "FALHA  Quadro II: Total da coluna 32 igual ao da coluna 12 do Quadro I — Quadro II 760,20; Quadro I 770,20";
        QTest::newRow("sub-rogation above the count")
            << "update QUADRO4A set COLUNA51 = 17 where ITEM = 4" << QStringList{"subrogadas", "recalculo-q4a"}
            << "FALHA  Quadro IV-A: Unidades subrogadas (coluna 51) dentro das unidades da linha — Apto tipo B (finais 03 e 04) (17 de 16)";
        QTest::newRow("land area changed")
            << "update OBRAS set AREA_TERRENO = 1300"
            << QStringList{"q4b1-i", "recalculo-q4b1", "ra-area", "recalculo-ra"}
            << "FALHA  Resumo de Áreas: Parcelas do solo somam a área do terreno — Resumo de Áreas 1.200,00; terreno "
               "1.300,00";
        // Two units' areas swapped in Quadro II, which is calculated again with IV-A, but IV-B,
        // IV-B-1 and the summary are not refilled: they still print the old figures.
        QTest::newRow("sheets not refilled from Quadro II")
            << "update QUADRO2 set COLUNA20 = 72.6 where ITEM = 1;\n"
               "update QUADRO2 set COLUNA20 = 85.4 where ITEM = 2;\n"
               "execute procedure QUADRO2_31_2COL(1);\nexecute procedure QUADRO4_CALC(1)"
            << QStringList{"recalculo-q4b", "refaz-q4b1", "recalculo-ra"}
            << "FALHA  Quadro IV-B-1: Igual ao Quadro II, unidade por unidade, e recalculado — 2 de 6 linha(s) diferem "
               "do Quadro II ou do cálculo: Loja 01, Loja 02";
        // A figure typed over past the printed places in mode "2": sixteen units add up a cent
        // more than the rows show.
        QTest::newRow("printed column does not add up")
            << "update QUADRO2 set COLUNA32 = COLUNA32 + 0.004 where ITEM = 3"
            << QStringList{"papel-2", "recalculo-q2", "q2-q1-32"}
            << "FALHA  Quadro II: As linhas impressas somam os totais impressos — Coluna 32: linhas 760,20, total 760,26 "
               "(diferença -0,06)";
        // Without a mode, IV-A and IV-B-1 no longer round as mode "2" did either.
        QTest::newRow("Quadro II never calculated")
            << "update OBRAS set TIPO_CALCULO = null" << QStringList{"recalculo-q2", "recalculo-q4a", "recalculo-q4b1"}
            << "FALHA  Quadro II: Recalculado depois da última alteração — o Quadro II nunca foi calculado";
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
        fb::Database banco;
        banco.databaseName = copia(QStringLiteral("copia.fdb"));
        banco.connect();
        executa(banco, sql.split(QStringLiteral(";\n"), Qt::SkipEmptyParts));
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

    // A work with nothing typed fails on every sheet that would print blank, instead of
    // passing them as having nothing to check.
    void emptyWorkFails()
    {
        fb::Database banco;
        banco.databaseName = copia(QStringLiteral("vazia.fdb"));
        banco.connect();
        executa(banco, {QStringLiteral("insert into OBRAS (CODIGO, OBRA) values ('VAZIA', 'Obra vazia')")});
        fb::Transaction tr(banco);
        const qint64 vazia =
            fb::execute(tr, QStringLiteral("select ID from OBRAS where CODIGO = 'VAZIA'"), {}).rows[0][0].toLongLong();
        tr.rollback();
        const QList<Conferencia::Item> itens = Conferencia::confere(banco, vazia);
        QCOMPARE(::falhas(itens),
                 (QSet<QString>{"pavimentos", "coeficientes-q2", "cub", "total-q3", "quadro5", "coeficientes-q4a",
                                "coeficientes-q4b", "coeficientes-q4b1", "coeficientes-ra"}));
        QVERIFY(Conferencia::linhas(itens).contains(QStringLiteral(
            "FALHA  Quadro IV-B: Os coeficientes somam 1,000000 — sem linhas: a folha sairia em branco")));
        // a cost that adds up but is zero says so, rather than to save Quadro III again
        QVERIFY(Conferencia::linhas(itens).contains(
            QStringLiteral("       O custo global é zero: preencha o Quadro III (CUB, Quadro I) e grave-o.")));
    }

    // Modes "6" and "N" print rows that need not add up to the totals under them: the same
    // set passes in both, each difference a warning naming its column, while mode "N"'s
    // printed 1,000000 is judged as printed.
    void modesWarnAlike_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("6") << "6"
                           << "AVISO  Quadro IV-A: As linhas impressas somam os totais impressos — Coluna 40: linhas "
                              "4.183,35, total 4.183,42 (diferença -0,07); Coluna 41: linhas 10.280.475,12, total "
                              "10.280.475,09 (diferença 0,03)";
        QTest::newRow("N") << "N"
                           << "AVISO  Quadro IV-A: As linhas impressas somam os totais impressos — Coluna 40: linhas "
                              "4.183,35, total 4.183,42 (diferença -0,07); Coluna 41: linhas 10.280.505,96, total "
                              "10.280.475,09 (diferença 30,87)";
    }
    void modesWarnAlike()
    {
        QFETCH(QString, modo);
        QFETCH(QString, aviso);
        fb::Database banco;
        banco.databaseName = copia(QStringLiteral("modo.fdb"));
        banco.connect();
        executa(banco, calculaTudo(idAmostra(banco), *Modos::deCodigo(modo)));
        const QList<Conferencia::Item> itens = Conferencia::confere(banco, idAmostra(banco));
        const QStringList l = Conferencia::linhas(itens);
        QVERIFY2(Conferencia::aprovada(itens), qPrintable(l.join(u'\n')));
        QVERIFY(l.contains(QStringLiteral("OK     Quadro II: Os coeficientes somam 1,000000 — soma 1,000000")));
        QCOMPARE(::falhas(itens, true).contains(QStringLiteral("papel-2")), true);
        QVERIFY2(std::any_of(l.begin(), l.end(),
                             [](const QString& s) {
                                 return s.startsWith(QStringLiteral(
                                     "AVISO  Quadro II: As linhas impressas somam os totais impressos — Coluna 31: "
                                     "linhas 1,000003, total 1,000000 (diferença 0,000003)"));
                             }),
                 qPrintable(l.join(u'\n')));
        QVERIFY2(std::any_of(l.begin(), l.end(), [&](const QString& s) { return s.startsWith(aviso); }),
                 qPrintable(l.join(u'\n')));
        // each warning says that mode "2" closes the sheet
        const qsizetype k = l.indexOf(QRegularExpression(QStringLiteral("^AVISO  Quadro II: As linhas.*")));
        QVERIFY(l.value(k + 1).contains(QStringLiteral("No modo \"2\" (Com Arredondamento)")));
    }

    // A total set against a figure of the work: mode "2" makes them meet to the cent; mode "6"
    // takes a miss of up to half a cent a unit (36 units here) for each row's rounding and
    // only warns of it, and fails a larger one; mode "N" prints the work's figure as the
    // total, so that is what is judged.
    void totalAgainstTheWork_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("acrescimo");
        QTest::addColumn<QString>("situacao");
        QTest::newRow("6, within the rows' rounding") << "6"
                                                      << "0.05"
                                                      << "AVISO";
        QTest::newRow("6, beyond it") << "6"
                                      << "0.50"
                                      << "FALHA";
        QTest::newRow("2, to the cent") << "2"
                                        << "0.05"
                                        << "FALHA";
        QTest::newRow("N, as printed") << "N"
                                       << "0.50"
                                       << "OK   ";
    }
    void totalAgainstTheWork()
    {
        QFETCH(QString, modo);
        QFETCH(QString, acrescimo);
        QFETCH(QString, situacao);
        fb::Database banco;
        banco.databaseName = copia(QStringLiteral("terreno.fdb"));
        banco.connect();
        const qint64 obra = idAmostra(banco);
        executa(banco, calculaTudo(obra, *Modos::deCodigo(modo)));
        // the land's value moved after the area summary was calculated on it
        executa(banco, {QStringLiteral("update OBRAS set VALOR_TERRENO = VALOR_TERRENO + %1").arg(acrescimo)});
        const QStringList l = Conferencia::linhas(Conferencia::confere(banco, obra));
        QVERIFY2(std::any_of(l.begin(), l.end(),
                             [&](const QString& s) {
                                 return s.startsWith(
                                     situacao
                                     + QStringLiteral("  Resumo de Áreas: Valores das frações somam o valor do "
                                                      "terreno"));
                             }),
                 qPrintable(l.join(u'\n')));
        // and the summary itself is found older than the land
        QVERIFY2(std::any_of(l.begin(), l.end(),
                             [](const QString& s) {
                                 return s.startsWith(QStringLiteral("FALHA  Resumo de Áreas: Igual ao Quadro II, "
                                                                    "unidade por unidade, e recalculado — "));
                             }),
                 qPrintable(l.join(u'\n')));
    }

    // A check that ran a calculation and found it current seals it, and the next check
    // skips it; a change by SQL under the seal, to an input or to a result, is still found
    // and its units named.
    void sealedCalculations()
    {
        fb::Database banco;
        banco.databaseName = copia(QStringLiteral("selada.fdb"));
        banco.connect();
        const qint64 obra = idAmostra(banco);
        executa(banco, {QStringLiteral("delete from SELOS_CALCULO")});
        QVERIFY(Conferencia::aprovada(Conferencia::confere(banco, obra)));
        const QStringList selados{"recalculo-q2", "recalculo-q4a",  "recalculo-q4b",
                                  "refaz-q4b1",   "recalculo-q4b1", "recalculo-ra"};
        for (const auto& i : Conferencia::confere(banco, obra))
            QCOMPARE(i.figuras.endsWith(QStringLiteral("(selo do último cálculo)")), selados.contains(i.chave));
        // A copy takes no seal (its rows are new versions): it is calculated again.
        fb::Transaction tr(banco);
        tr.start();
        const qint64 copia = fb::execute(tr, QStringLiteral("select ID_NOVO from COPIA_OBRA(:ID, 'Cópia', 'COPIA')"),
                                         {{QStringLiteral("ID"), obra}})
                                 .rows.value(0)
                                 .value(0)
                                 .toLongLong();
        tr.commit();
        for (const auto& i : Conferencia::confere(banco, copia))
            QVERIFY2(i.ok && !i.figuras.contains(QStringLiteral("selo")), qPrintable(i.figuras));

        executa(banco, {QStringLiteral("update QUADRO4A set COLUNA41 = COLUNA41 + 1 where ITEM = 2")});
        QList<Conferencia::Item> itens = Conferencia::confere(banco, obra);
        QCOMPARE(::falhas(itens), (QSet<QString>{"recalculo-q4a", "q4a-41"}));
        QVERIFY2(Conferencia::linhas(itens).contains(
                     QStringLiteral("FALHA  Quadro IV-A: Recalculado depois da última alteração — 1 de 6 linha(s) "
                                    "diferem do cálculo: Loja 02")),
                 qPrintable(Conferencia::linhas(itens).join(u'\n')));

        executa(banco, {QStringLiteral("update QUADRO4A set COLUNA41 = COLUNA41 - 1 where ITEM = 2"),
                        QStringLiteral("update OBRAS set VALOR_TERRENO = VALOR_TERRENO + 1000")});
        itens = Conferencia::confere(banco, obra);
        QVERIFY(::falhas(itens).contains(QStringLiteral("recalculo-ra")));
        const QStringList l = Conferencia::linhas(itens);
        QVERIFY2(std::any_of(l.begin(), l.end(),
                             [](const QString& s) {
                                 return s.startsWith(QStringLiteral(
                                     "FALHA  Resumo de Áreas: Igual ao Quadro II, unidade por unidade, e recalculado — "
                                     "6 de 6 linha(s) diferem do Quadro II ou do cálculo: Loja 01, Loja 02"));
                             }),
                 qPrintable(l.join(u'\n')));
    }

    // The program's buttons seal what they calculated in their own transaction: the next
    // check skips those calculations and runs the others. Refaz then Calcula is sealed when
    // Calcula ran on Refaz's result, not when a figure was typed in between.
    void buttonsSeal()
    {
        fb::Database banco;
        banco.databaseName = copia(QStringLiteral("calcula.fdb"));
        banco.connect();
        const qint64 obra = idAmostra(banco);
        executa(banco, {QStringLiteral("delete from SELOS_CALCULO"),
                        QStringLiteral("update QUADRO4A set COLUNA41 = COLUNA41 + 1 where ITEM = 2")});
        const auto botao = [&](const QString& procedimento, const QString& depois = {}) {
            fb::Transaction tr(banco);
            tr.start();
            Selo::botao(tr, obra, procedimento, [&] {
                fb::execute(tr, QStringLiteral("execute procedure %1(:ID)").arg(procedimento),
                            {{QStringLiteral("ID"), obra}});
            });
            tr.commit();
            if (!depois.isEmpty())
                executa(banco, {depois});
        };
        botao(QStringLiteral("QUADRO4_CALC"));
        botao(QStringLiteral("QUADRO4B_REFAZ"));
        botao(QStringLiteral("QUADRO4B_CALC"));
        // the land of exclusive use typed after Refaz, as the user does
        botao(QStringLiteral("QUADRO4B1_REFAZ"), QStringLiteral("update QUADRO4B1 set COLUNAG = 10 where ITEM = 1"));
        botao(QStringLiteral("QUADRO4B1_CALC"));
        const QList<Conferencia::Item> itens = Conferencia::confere(banco, obra);
        QVERIFY2(Conferencia::aprovada(itens), qPrintable(Conferencia::linhas(itens).join(u'\n')));
        QSet<QString> selados;
        for (const auto& i : itens)
            if (i.figuras.endsWith(QStringLiteral("(selo do último cálculo)")))
                selados << i.chave;
        QCOMPARE(selados, (QSet<QString>{"recalculo-q4a", "recalculo-q4b", "recalculo-q4b1"}));
    }
};

QTEST_GUILESS_MAIN(TestConferencia)
#include "test_conferencia.moc"
