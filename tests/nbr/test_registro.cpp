// The registry of the Quadros, without widgets: every entry consistent with the others and
// with the database that sql/ creates, and the calculation modes' codes and procedures.
#include "fb.h"
#include "formats.h"
#include "registro.h"
#include "testdb.h"
#include "totais.h"

#include <QSet>
#include <QtTest>

// The database is created once for the class and shared by every slot; slots that insert data roll
// back so later slots see it unchanged.
class TestRegistro : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};

private slots:
    // An empty string from fb::prepareEnvironment is taken as success; if either check fails, no
    // other slot runs.
    void initTestCase()
    {
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(fb::prepareEnvironment().isEmpty());
    }

    // One entry per table, at its page; names that other code looks up are unique.
    void entriesAreConsistent()
    {
        QSet<QString> tabelas, paginas, relatorios, nomes;
        for (int i = 0; i < NumQuadros; ++i) {
            const Quadro q = TodosQuadros[i];
            QCOMPARE(pagina(q), i);
            QCOMPARE(quadroDaPagina(i), std::optional<Quadro>(q));
            const InfoQuadro& info = Registro::info(q);
            QVERIFY(info.quadro == q);
            QVERIFY(!info.tabela.isEmpty() && !info.nome.isEmpty() && !info.titulo.trimmed().isEmpty());
            // The select must read from the entry's own table; the match ignores case.
            QVERIFY2(info.select.contains(QStringLiteral("from ") + info.tabela, Qt::CaseInsensitive),
                     qPrintable(info.select));
            QVERIFY(info.paginaAjuda.endsWith(QStringLiteral(".html")));
            tabelas << info.tabela;
            paginas << info.pagina;
            relatorios << info.relatorio.toLower();
            nomes << info.nome;
            QCOMPARE(Registro::peloRelatorio(info.relatorio), std::optional<Quadro>(q));
            // Padding with spaces and lowercasing must still find the entry, so report lookup
            // trims and ignores case.
            QCOMPARE(Registro::peloRelatorio(QStringLiteral(" %1 ").arg(info.relatorio.toLower())),
                     std::optional<Quadro>(q));
            for (const QString& a : info.apelidos)
                QCOMPARE(Registro::peloRelatorio(a), std::optional<Quadro>(q));
        }
        // Each loop pass adds one name to each set, so a size of NumQuadros proves that no table,
        // page, report or name repeats.
        QCOMPARE(tabelas.size(), NumQuadros);
        QCOMPARE(paginas.size(), NumQuadros);
        QCOMPARE(relatorios.size(), NumQuadros);
        QCOMPARE(nomes.size(), NumQuadros);
        // Positions just outside the range have no Quadro.
        QVERIFY(!quadroDaPagina(-1) && !quadroDaPagina(NumQuadros));
        // Unknown report names and an empty name find nothing.
        QVERIFY(!Registro::peloRelatorio(QStringLiteral("P1")));
        QVERIFY(!Registro::peloRelatorio(QString()));
    }

    // The column entries: each table that has them has a page of the guide, and each column
    // is entered once.
    void columnsHaveOneEntryEach()
    {
        QSet<Quadro> comEntradas;
        QSet<QString> vistas;
        for (const DefinicaoColuna& d : Registro::colunas()) {
            comEntradas << d.quadro;
            // Columns are keyed by table and field, so the same field name may appear in different
            // tables but only once in each.
            const QString chave = Registro::info(d.quadro).tabela + u'.' + d.campo;
            QVERIFY2(!vistas.contains(chave), qPrintable(chave));
            vistas << chave;
            // A lowercased field must find this very entry, so column lookup ignores case and
            // points into the list Registro::colunas returns.
            QCOMPARE(Registro::coluna(d.quadro, d.campo.toLower()), &d);
            QVERIFY(!d.titulo.isEmpty() && !d.conteudo.isEmpty() && !d.calculo.isEmpty());
            // A figure that adds up shows its total and prints in a format of its own.
            if (d.soma)
                QVERIFY2(!d.formatoRodape.isEmpty() && !d.formatoImpressao.isEmpty(), qPrintable(chave));
        }
        const QList<Quadro> lista = Registro::comColunas();
        // comColunas must list exactly the Quadros that have column entries.
        QCOMPARE(QSet<Quadro>(lista.begin(), lista.end()), comEntradas);
        for (Quadro q : TodosQuadros)
            QCOMPARE(Registro::info(q).paginaColunas.isEmpty(), !comEntradas.contains(q));
        QVERIFY(!Registro::coluna(Quadro::II, QStringLiteral("COLUNA99")));
    }

    // Every SELECT runs on a new database, and every column entry names a column it returns;
    // every procedure named exists.
    void entriesMatchTheDatabase()
    {
        fb::Database banco;
        banco.databaseName = db.path();
        banco.connect();
        fb::Transaction tr(banco);
        for (Quadro q : TodosQuadros) {
            const InfoQuadro& info = Registro::info(q);
            fb::Query linhas(tr);
            linhas.setSql(info.select);
            // Work ID 0 is used only so the select can run; each column entry must name a column
            // the result has.
            linhas.setParam(QStringLiteral("ID"), 0);
            linhas.open();
            for (const DefinicaoColuna& d : Registro::colunas())
                if (d.quadro == q)
                    QVERIFY2(linhas.columnIndex(d.campo) >= 0, qPrintable(info.tabela + u'.' + d.campo));
            linhas.close();
        }
        QStringList procedimentos;
        for (Quadro q : TodosQuadros)
            procedimentos << Registro::info(q).calcula << Registro::info(q).refaz;
        // Each mode's procedure is checked along with each table's calculation and rebuild
        // procedures.
        for (ModoCalculo m : TodosModos)
            procedimentos << Modos::procedimento(m);
        for (const QString& p : procedimentos) {
            // An empty name means no procedure, so it is skipped.
            if (p.isEmpty())
                continue;
            const fb::Result r = fb::execute(tr,
                                             QStringLiteral(
                                                 "select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = :P"),
                                             {{QStringLiteral("P"), p}});
            // Firebird lists each stored procedure once in RDB$PROCEDURES, so a count of exactly 1
            // means the name exists.
            QVERIFY2(r.rows.value(0).value(0).toInt() == 1, qPrintable(p));
        }
        tr.commit();
    }

    // A table is made from Quadro II exactly when one of its procedures reads QUADRO2.
    void madeFromQuadro2()
    {
        fb::Database banco;
        banco.databaseName = db.path();
        banco.connect();
        fb::Transaction tr(banco, fb::Transaction::ReadOnly);
        for (Quadro q : TodosQuadros) {
            const InfoQuadro& info = Registro::info(q);
            // RDB$DEPENDENCIES records what each procedure reads; a count above zero means the
            // calculation or rebuild procedure reads QUADRO2.
            const fb::Result r = fb::execute(
                tr,
                QStringLiteral("select count(*) from RDB$DEPENDENCIES where RDB$DEPENDED_ON_NAME = 'QUADRO2' "
                               "and RDB$DEPENDENT_NAME in (:C, :R)"),
                {{QStringLiteral("C"), info.calcula}, {QStringLiteral("R"), info.refaz}});
            QVERIFY2((r.rows.value(0).value(0).toInt() > 0) == info.sobreQuadro2, qPrintable(info.nome));
        }
    }

    // Each summed column's weight is a column of its table, and every table's totals read on
    // an empty work as zero over no rows.
    void totalsRunOnEveryTable()
    {
        fb::Database banco;
        banco.databaseName = db.path();
        banco.connect();
        fb::Transaction tr(banco);
        for (Quadro q : TodosQuadros) {
            const QList<const DefinicaoColuna*> somadas = Registro::somadas(q);
            fb::Query consulta(tr);
            // Totals are read for work 0, which has no rows; each summed column must still be
            // present, with the value zero.
            const Totais t = Totais::le(consulta, q, 0);
            QCOMPARE(t.linhas(), 0);
            QCOMPARE(t.valores().size(), somadas.size());
            for (const DefinicaoColuna* d : somadas) {
                // A summed column with two places must have a weight column; other place counts
                // may have none.
                QVERIFY2(!d->soma->peso.isEmpty() || d->soma->casas != 2, qPrintable(d->campo));
                QVERIFY2(Registro::coluna(q, d->campo), qPrintable(d->campo));
                QVERIFY2(decimalOf(t.valor(d->campo)).isZero(), qPrintable(d->campo));
            }
        }
        // Every table with a grid of figures sums something.
        for (Quadro q : {Quadro::I, Quadro::II, Quadro::IVA, Quadro::IVB, Quadro::IVB1, Quadro::ResumoAreas})
            QVERIFY(!Registro::somadas(q).isEmpty());
        // Rolled back so nothing read or prepared here lasts.
        tr.rollback();
    }

    // The totals against figures worked out by hand: each row weighted by its own weight
    // column, the sum rounded once, halves away from zero, as the registry adds the sheet.
    void totals_data()
    {
        QTest::addColumn<Quadro>("quadro");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QStringList>("semPeso");
        QTest::addColumn<QString>("esperado");
        // 100×3 + 50.25×2 + 10.005×1 = 410.505; one rounding to two places, half away from zero,
        // gives 410,51, printed with a comma.
        QTest::newRow("I area: 100x3 + 50,25x2 + 10,005x1") << Quadro::I << "COLUNA2" << QStringList() << "410,51";
        QTest::newRow("I derived total 17") << Quadro::I << "COLUNA17" << QStringList() << "410,51";
        QTest::newRow("I quantity as typed") << Quadro::I << "QUANTIDADE" << QStringList() << "6,0000";
        QTest::newRow("II area: 80x4 + 20x1") << Quadro::II << "COLUNA20" << QStringList() << "340,00";
        // 0.05×4 + 0.1×1 = 0.3 weighted; listing COLUNA31 in semPeso sums it plain, 0.05 + 0.1 =
        // 0.15.
        QTest::newRow("II coefficient weighted") << Quadro::II << "COLUNA31" << QStringList() << "0,300000";
        QTest::newRow("II coefficient unweighted (Normal footer)")
            << Quadro::II << "COLUNA31" << QStringList{"COLUNA31"} << "0,150000";
        // 1000.005×4 + 0.004×1 = 4000.024, shown as 4.000,02.
        QTest::newRow("IV-A cost by all units: 1000,005x4 + 0,004x1")
            << Quadro::IVA << "COLUNA41" << QStringList() << "4.000,02";
        // Only row 1 has COLUNA51 set, so its 10 counts and row 2's 99 does not.
        QTest::newRow("IV-A sub-rogated area by 51 only") << Quadro::IVA << "COLUNA48" << QStringList() << "10,00";
        // 7×3 + 2×1 = 23.
        QTest::newRow("IV-A area by the units bearing the cost: 7x3 + 2x1")
            << Quadro::IVA << "COLUNA45" << QStringList() << "23,00";
        QTest::newRow("IV-A count of units") << Quadro::IVA << "COLUNA50" << QStringList() << "5";
        QTest::newRow("IV-A count of sub-rogated") << Quadro::IVA << "COLUNA51" << QStringList() << "1";
    }
    void totals()
    {
        QFETCH(Quadro, quadro);
        QFETCH(QString, campo);
        QFETCH(QStringList, semPeso);
        QFETCH(QString, esperado);
        fb::Database banco;
        banco.databaseName = db.path();
        banco.connect();
        fb::Transaction tr(banco);
        const auto executa = [&tr](const QString& sql) { fb::execute(tr, sql, {}); };
        executa(QStringLiteral("insert into OBRAS (CODIGO, OBRA) values ('SOMA', 'Somas')"));
        // The new work's id is taken as the highest ID in OBRAS.
        const qint64 id = fb::execute(tr, QStringLiteral("select max(ID) from OBRAS"), {}).rows[0][0].toLongLong();
        const QString obra = QString::number(id);
        executa(QStringLiteral("insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, QUANTIDADE) values "
                               "(%1, 1, 'Térreo', 100, 3)")
                    .arg(obra));
        executa(QStringLiteral("insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, QUANTIDADE) values "
                               "(%1, 2, 'Tipo', 50.25, 2)")
                    .arg(obra));
        executa(QStringLiteral("insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, QUANTIDADE) values "
                               "(%1, 3, 'Cobertura', 10.005, 1)")
                    .arg(obra));
        executa(QStringLiteral("insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values "
                               "(%1, 1, 'Apto', 80, 4)")
                    .arg(obra));
        executa(QStringLiteral("insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values "
                               "(%1, 2, 'Loja', 20, 1)")
                    .arg(obra));
        executa(
            QStringLiteral("update QUADRO2 set COLUNA31 = case ITEM when 1 then 0.05 else 0.1 end where ID_OBRA = %1")
                .arg(obra));
        // No QUADRO4A rows are inserted here; the expected IV-A figures rely on rows 1 and 2
        // already existing for the new work once QUADRO2 has its rows.
        executa(QStringLiteral("update QUADRO4A set COLUNA41 = 1000.005, COLUNA45 = 7, COLUNA48 = 10, COLUNA51 = 1, "
                               "COLUNA52 = 3 where ID_OBRA = %1 and ITEM = 1")
                    .arg(obra));
        executa(QStringLiteral("update QUADRO4A set COLUNA41 = 0.004, COLUNA45 = 2, COLUNA48 = 99 where ID_OBRA = %1 "
                               "and ITEM = 2")
                    .arg(obra));

        fb::Query consulta(tr);
        // semPeso names the columns to be summed without their weight.
        const Totais t = Totais::le(consulta, quadro, id, semPeso);
        QVERIFY(t.linhas() > 0);
        const DefinicaoColuna* d = Registro::coluna(quadro, campo);
        QVERIFY(d && d->soma);
        const QVariant v = t.valor(campo);
        // Six-place columns are formatted from a double and the rest from a Decimal, both in the
        // grouped, comma-decimal style the expected strings use.
        const QString texto = d->soma->casas == 6 ? Fmt::formatDouble(v.toDouble(), 6, true)
                                                  : Fmt::formatDecimal(decimalOf(v), d->soma->casas, true);
        QCOMPARE(texto, esperado);
        // The rollback removes the inserted work, so every data row starts from the same database.
        tr.rollback();
    }

    void modes_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("conhecido");
        QTest::addColumn<bool>("totaisDaObra");
        QTest::newRow("6") << "6" << true << false;
        QTest::newRow("2") << "2" << true << false;
        QTest::newRow("N") << "N" << true << true;
        // Codes are case-sensitive: lowercase "n" is not "N".
        QTest::newRow("n lower case is not a code") << "n" << false << false;
        QTest::newRow("empty: never calculated") << "" << false << false;
        // A code outside the known set, such as "4", gives no mode.
        QTest::newRow("old value") << "4" << false << false;
    }
    void modes()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, conhecido);
        QFETCH(bool, totaisDaObra);
        const std::optional<ModoCalculo> m = Modos::deCodigo(codigo);
        QCOMPARE(m.has_value(), conhecido);
        // A recognised code must map back to the same text.
        if (m)
            QCOMPARE(Modos::codigo(*m), codigo);
        // totaisDaObra takes the raw code; among these rows only "N" gives true, and unknown codes
        // give false.
        QCOMPARE(Modos::totaisDaObra(codigo), totaisDaObra);
    }
};

QTEST_GUILESS_MAIN(TestRegistro)
#include "test_registro.moc"
