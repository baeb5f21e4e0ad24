/*
 * Seeds and reads a test database straight through fb, outside the code under test. Each write or
 * read runs in an fb::Transaction of its own, or in one shared by a list of statements. An
 * fb::Error becomes a QTest failure that names the statement, so callers check
 * QTest::currentTestFailed() and stop. Names are bound as parameters, and every other row value is
 * SQL text spliced into the statement.
 */
#include "dadosteste.h"

#include "fb.h"
#include "formats.h"
#include "registro.h"
#include "tdm.h"

#include <QTest>

namespace {

// Reports through QTest::qFail, so the failure's file and line are this helper's; the statement
// and Firebird's message in the text are what locate it.
void falhaSql(const QString& sql, const fb::Error& e)
{
    QTest::qFail(qPrintable(QStringLiteral("preparo do teste recusado: %1\n%2").arg(sql, QString::fromUtf8(e.what()))),
                 __FILE__, __LINE__);
}

// A number as an SQL literal.
QString literal(double v)
{
    // QString::number ignores the installed locale, so the decimal point is always '.', whatever
    // formats conecta installed. Four places are kept: 10.5 becomes "10.5000" and 1.23456 becomes
    // "1.2346".
    return QString::number(v, 'f', 4);
}

} // namespace

void conecta(const TestDb& db, std::unique_ptr<TDM>& dm)
{
    Fmt::installProcessFormats();
    // On failure QVERIFY2 returns from this function, not from the test; callers see the failure
    // through QTest::currentTestFailed().
    QVERIFY2(db.ok(), qPrintable(db.error()));
    dm = db.connect();
    QVERIFY2(dm, qPrintable(QStringLiteral("sem conexão com ") + db.path()));
}

void conectaExemplo(const TestDb& db, std::unique_ptr<TDM>& dm, qint64& exemplo)
{
    conecta(db, dm);
    // A failure inside conecta only returned from conecta, so it has to be checked here before dm
    // is used.
    if (QTest::currentTestFailed())
        return;
    // le gives a null QVariant when no row matches, and its toLongLong() is 0, so the check below
    // catches a database without the sample work.
    exemplo = le(*dm, QStringLiteral("select ID from OBRAS where CODIGO='IPE-01'")).toLongLong();
    QVERIFY2(exemplo > 0, "a obra de exemplo IPE-01 não está no banco");
}

// Each in a transaction of the test's own (rolled back with it on a failure), so that the
// program's transactions are neither ended nor joined.
void executa(TDM& dm, const QString& sql, const QHash<QString, QVariant>& params)
{
    try {
        fb::Transaction tr(dm.IBDQDX);
        fb::execute(tr, sql, params);
        tr.commit();
    } catch (const fb::Error& e) {
        falhaSql(sql, e);
    }
}

void executa(TDM& dm, const QStringList& sqls)
{
    executa(dm.IBDQDX, sqls);
}

void executa(fb::Database& db, const QStringList& sqls)
{
    // Holds the statement being run, so the failure names it rather than the whole list. Commit is
    // reached only after the last statement succeeds.
    QString atual;
    try {
        fb::Transaction tr(db);
        for (const QString& sql : sqls) {
            atual = sql;
            fb::execute(tr, sql, {});
        }
        tr.commit();
    } catch (const fb::Error& e) {
        falhaSql(atual, e);
    }
}

// Only builds the text; nothing runs until the list is passed to executa. For obra 7 it starts
// with the update of OBRAS row 7 and "execute procedure <the mode's procedure>(7)". Then, for each
// of the four sheets, it adds the sheet's Refaz procedure when it has one and its Calcula
// procedure, giving six to ten statements.
QStringList calculaTudo(qint64 obra, ModoCalculo modo)
{
    const auto procedimento = [obra](const QString& nome) {
        return QStringLiteral("execute procedure %1(%2)").arg(nome).arg(obra);
    };
    QStringList r{
        QStringLiteral("update OBRAS set TIPO_CALCULO = '%1' where ID = %2").arg(Modos::codigo(modo)).arg(obra),
        procedimento(Modos::procedimento(modo))};
    for (const Quadro q : {Quadro::IVA, Quadro::IVB, Quadro::IVB1, Quadro::ResumoAreas}) {
        const InfoQuadro& info = Registro::info(q);
        if (!info.refaz.isEmpty())
            r << procedimento(info.refaz);
        r << procedimento(info.calcula);
    }
    return r;
}

QVariant le(TDM& dm, const QString& sql, const QHash<QString, QVariant>& params)
{
    try {
        fb::Transaction tr(dm.IBDQDX);
        const fb::Result r = fb::execute(tr, sql, params);
        tr.commit();
        // An empty result and a row with no columns both give a null QVariant. A failed statement
        // gives one too, after failing the test.
        return r.rows.isEmpty() || r.rows[0].isEmpty() ? QVariant() : r.rows[0][0];
    } catch (const fb::Error& e) {
        falhaSql(sql, e);
        return QVariant();
    }
}

QVector<QVector<QVariant>> linhasDaTabela(TDM& dm, const QString& tabela, qint64 obra)
{
    const QString sql = QStringLiteral("select * from %1 where ID_OBRA=:o order by ITEM").arg(tabela);
    try {
        fb::Transaction tr(dm.IBDQDX, fb::Transaction::ReadOnly);
        tr.start();
        return fb::execute(tr, sql, {{QStringLiteral("O"), obra}}).rows;
    } catch (const fb::Error& e) {
        falhaSql(sql, e);
        return {};
    }
}

qint64 novaObra(TDM& dm, const QString& codigo, const QVariant& tipoCalculo, const QHash<QString, QVariant>& outras)
{
    QStringList colunas{QStringLiteral("CODIGO"), QStringLiteral("OBRA"), QStringLiteral("TIPO_CALCULO")};
    QHash<QString, QVariant> params{{QStringLiteral("CODIGO"), codigo},
                                    {QStringLiteral("OBRA"), QStringLiteral("Obra ") + codigo},
                                    {QStringLiteral("TIPO_CALCULO"), tipoCalculo}};
    // An entry in outras replaces the default value of the same column and adds its column only
    // once. For example, {OBRA: "X"} keeps three columns and names the work "X".
    for (auto it = outras.cbegin(); it != outras.cend(); ++it) {
        if (!colunas.contains(it.key()))
            colunas << it.key();
        params.insert(it.key(), it.value());
    }
    QStringList marcas;
    for (const QString& c : std::as_const(colunas))
        marcas << u':' + c;
    executa(dm, QStringLiteral("insert into OBRAS (%1) values (%2)").arg(colunas.join(u','), marcas.join(u',')),
            params);
    return le(dm, QStringLiteral("select max(ID) from OBRAS")).toLongLong();
}

void pavimento(TDM& dm, qint64 obra, int item, const QString& nome, const QMap<QString, QString>& colunas,
               const QString& quantidade)
{
    QStringList nomes{QStringLiteral("ID_OBRA"), QStringLiteral("ITEM"), QStringLiteral("COLUNA1"),
                      QStringLiteral("QUANTIDADE")};
    // Only the name is bound, as :NOME into COLUNA1. The other values, the quantity included, are
    // spliced in as SQL text, so they must already be literals.
    QStringList valores{QString::number(obra), QString::number(item), QStringLiteral(":NOME"), quantidade};
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        nomes << it.key();
        valores << it.value();
    }
    executa(dm, QStringLiteral("insert into QUADRO1 (%1) values (%2)").arg(nomes.join(u','), valores.join(u',')),
            {{QStringLiteral("NOME"), nome}});
}

void pavimento(TDM& dm, qint64 obra, int item, const QString& nome, double c2, double c12, double quantidade)
{
    pavimento(dm, obra, item, nome,
              {{QStringLiteral("COLUNA2"), literal(c2)}, {QStringLiteral("COLUNA12"), literal(c12)}},
              literal(quantidade));
}

void unidade(TDM& dm, qint64 obra, int item, const QString& nome, const QMap<QString, QString>& colunas,
             const QString& quantidade)
{
    QStringList nomes{QStringLiteral("ID_OBRA"), QStringLiteral("ITEM"), QStringLiteral("UNIDADE"),
                      QStringLiteral("QUANTIDADE")};
    QStringList valores{QString::number(obra), QString::number(item), QStringLiteral(":NOME"), quantidade};
    QStringList calculadas;
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
        // Columns numbered 31 or above are held back for the update: "COLUNA31".mid(6) is "31".
        // "COLUNA20" gives 20 and is inserted, and a key whose tail is not a number gives 0 and is
        // inserted too.
        if (it.key().mid(6).toInt() >= 31)
            calculadas << it.key() + u'=' + it.value();
        else {
            nomes << it.key();
            valores << it.value();
        }
    }
    executa(dm, QStringLiteral("insert into QUADRO2 (%1) values (%2)").arg(nomes.join(u','), valores.join(u',')),
            {{QStringLiteral("NOME"), nome}});
    // The update finds the row by obra and item, so it relies on the insert just committed in its
    // own transaction.
    if (!calculadas.isEmpty())
        executa(dm, QStringLiteral("update QUADRO2 set %1 where ID_OBRA=%2 and ITEM=%3")
                        .arg(calculadas.join(u','))
                        .arg(obra)
                        .arg(item));
}

void unidade(TDM& dm, qint64 obra, int item, const QString& nome, double c20, double quantidade)
{
    unidade(dm, obra, item, nome, {{QStringLiteral("COLUNA20"), literal(c20)}}, literal(quantidade));
}
