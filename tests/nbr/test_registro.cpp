// The registry of the Quadros, without widgets: every entry consistent with the others and
// with the database that sql/ creates, and the calculation modes' codes and procedures.
#include "fb.h"
#include "registro.h"
#include "testdb.h"

#include <QSet>
#include <QtTest>

class TestRegistro : public QObject {
    Q_OBJECT
    TestDb db{TestDb::ComExemplo};

private slots:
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
            QVERIFY2(info.select.contains(QStringLiteral("from ") + info.tabela, Qt::CaseInsensitive), qPrintable(info.select));
            QVERIFY(info.paginaAjuda.endsWith(QStringLiteral(".html")));
            tabelas << info.tabela;
            paginas << info.pagina;
            relatorios << info.relatorio.toLower();
            nomes << info.nome;
            QCOMPARE(Registro::peloRelatorio(info.relatorio), std::optional<Quadro>(q));
            QCOMPARE(Registro::peloRelatorio(QStringLiteral(" %1 ").arg(info.relatorio.toLower())), std::optional<Quadro>(q));
            for (const QString& a : info.apelidos)
                QCOMPARE(Registro::peloRelatorio(a), std::optional<Quadro>(q));
        }
        QCOMPARE(tabelas.size(), NumQuadros);
        QCOMPARE(paginas.size(), NumQuadros);
        QCOMPARE(relatorios.size(), NumQuadros);
        QCOMPARE(nomes.size(), NumQuadros);
        QVERIFY(!quadroDaPagina(-1) && !quadroDaPagina(NumQuadros));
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
            const QString chave = Registro::info(d.quadro).tabela + u'.' + d.campo;
            QVERIFY2(!vistas.contains(chave), qPrintable(chave));
            vistas << chave;
            QCOMPARE(Registro::coluna(d.quadro, d.campo.toLower()), &d);
            QVERIFY(!d.titulo.isEmpty() && !d.conteudo.isEmpty() && !d.calculo.isEmpty());
        }
        const QList<Quadro> lista = Registro::comColunas();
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
        for (ModoCalculo m : TodosModos)
            procedimentos << Modos::procedimento(m);
        for (const QString& p : procedimentos) {
            if (p.isEmpty())
                continue;
            const fb::Result r = fb::execute(
                tr, QStringLiteral("select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = :P"), {{QStringLiteral("P"), p}});
            QVERIFY2(r.rows.value(0).value(0).toInt() == 1, qPrintable(p));
        }
        tr.commit();
    }

    void modes_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("conhecido");
        QTest::addColumn<bool>("totaisDaObra");
        QTest::newRow("6") << "6" << true << false;
        QTest::newRow("2") << "2" << true << false;
        QTest::newRow("N") << "N" << true << true;
        QTest::newRow("n lower case is not a code") << "n" << false << false;
        QTest::newRow("empty: never calculated") << "" << false << false;
        QTest::newRow("old value") << "4" << false << false;
    }
    void modes()
    {
        QFETCH(QString, codigo);
        QFETCH(bool, conhecido);
        QFETCH(bool, totaisDaObra);
        const std::optional<ModoCalculo> m = Modos::deCodigo(codigo);
        QCOMPARE(m.has_value(), conhecido);
        if (m)
            QCOMPARE(Modos::codigo(*m), codigo);
        QCOMPARE(Modos::totaisDaObra(codigo), totaisDaObra);
    }
};

QTEST_GUILESS_MAIN(TestRegistro)
#include "test_registro.moc"
