#pragma once
// The workbench's test bench: a data module on a test database, the works query that
// stands on one work (as the works window's qryObras does), and the workbench over it.

#include "datagrid.h"
#include "decimal.h"
#include "fb.h"
#include "formats.h"
#include "messages.h"
#include "quadros.h"
#include "tdm.h"
#include "testdb.h"

#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

struct Bancada {
    TDM& dm;
    fb::Query obras{dm.IBTQDX};
    std::unique_ptr<TfQuadros> w;

    // The workbench on the work, on the given tab (picked as the user picks it).
    Bancada(TDM& banco, qint64 idObra, Quadro indice = Quadro::I) : dm(banco)
    {
        obras.setSql(QStringLiteral("select * from OBRAS where ID=:id"));
        obras.setParam(QStringLiteral("id"), idObra);
        obras.open();
        w = std::make_unique<TfQuadros>(dm, obras, nullptr);
        w->show();
        if (indice != Quadro::I)
            aba(indice);
    }
    ~Bancada()
    {
        w.reset();
        obras.close();
    }

    template <typename T = QToolButton> T* achar(const char* nome) const
    {
        T* c = w->findChild<T*>(QString::fromLatin1(nome));
        if (!c)
            qWarning("no widget %s", nome);
        return c;
    }
    DataGrid* grade(const char* nome) const { return achar<DataGrid>(nome); }
    // A tab picked as the user picks it.
    void aba(Quadro indice) const { w->pcQuadros->setCurrentIndex(pagina(indice)); }
    fb::Query& q() const { return w->qryQ(); }
    // ITEM of every row of qryQ, in order.
    QList<int> itens() const
    {
        QList<int> r;
        for (int i = 0; i < q().rowCount(); ++i)
            r << q().value(i, QStringLiteral("ITEM")).toInt();
        return r;
    }
    int itemAtual() const { return q().field(QStringLiteral("ITEM")).toInt(); }
    void vaiPara(int item) const { QVERIFY(q().locate(QStringLiteral("ITEM"), item)); }
};

// Plain writes of the test's own set-ups (not the code under test).
inline void executa(TDM& dm, const QString& sql, const QHash<QString, QVariant>& params = {})
{
    dm.IBTQDXGeral.start();
    fb::execute(dm.IBTQDXGeral, sql, params);
    dm.IBTQDXGeral.commit();
}

inline QVariant le(TDM& dm, const QString& sql, const QHash<QString, QVariant>& params = {})
{
    dm.IBTQDXGeral.start();
    const fb::Result r = fb::execute(dm.IBTQDXGeral, sql, params);
    dm.IBTQDXGeral.commit();
    return r.rows.isEmpty() || r.rows[0].isEmpty() ? QVariant() : r.rows[0][0];
}

// The sample work's database connected, and the sample work's ID (for initTestCase; the
// caller stops when QTest::currentTestFailed()).
inline void conectaExemplo(const TestDb& db, std::unique_ptr<TDM>& dm, qint64& exemplo)
{
    Fmt::installProcessFormats();
    QVERIFY2(db.ok(), qPrintable(db.error()));
    dm = db.connect();
    QVERIFY(dm);
    exemplo = le(*dm, QStringLiteral("select ID from OBRAS where CODIGO='IPE-01'")).toLongLong();
    QVERIFY(exemplo > 0);
}

inline qint64 novaObra(TDM& dm, const QString& codigo, const QVariant& tipoCalculo = QVariant())
{
    executa(dm, QStringLiteral("insert into OBRAS (CODIGO, OBRA, TIPO_CALCULO) values (:c, :o, :t)"),
            {{QStringLiteral("C"), codigo}, {QStringLiteral("O"), QStringLiteral("Obra ") + codigo}, {QStringLiteral("T"), tipoCalculo}});
    return le(dm, QStringLiteral("select max(ID) from OBRAS")).toLongLong();
}

inline void pavimento(TDM& dm, qint64 obra, int item, const QString& nome, double c2, double c12, double quantidade)
{
    executa(dm, QStringLiteral("insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, COLUNA2, COLUNA12, QUANTIDADE) "
                               "values (:o, :i, :n, :c2, :c12, :q)"),
            {{QStringLiteral("O"), obra}, {QStringLiteral("I"), item}, {QStringLiteral("N"), nome},
             {QStringLiteral("C2"), QVariant::fromValue(Decimal::fromDouble(c2))},
             {QStringLiteral("C12"), QVariant::fromValue(Decimal::fromDouble(c12))},
             {QStringLiteral("Q"), QVariant::fromValue(Decimal::fromDouble(quantidade))}});
}

inline void unidade(TDM& dm, qint64 obra, int item, const QString& nome, double c20, double quantidade)
{
    executa(dm, QStringLiteral("insert into QUADRO2 (ID_OBRA, ITEM, UNIDADE, COLUNA20, QUANTIDADE) values (:o, :i, :n, :c, :q)"),
            {{QStringLiteral("O"), obra}, {QStringLiteral("I"), item}, {QStringLiteral("N"), nome},
             {QStringLiteral("C"), QVariant::fromValue(Decimal::fromDouble(c20))},
             {QStringLiteral("Q"), QVariant::fromValue(Decimal::fromDouble(quantidade))}});
}

#include "modal.h"
#include "numericedit.h"
#include "rowdialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// Drives the next row dialog with f, then closes it if f left it open (also after a failed check).
inline void dirige(const std::function<void(RowDialog*)>& f)
{
    onNextModal([f](QWidget* w) {
        auto* dlg = qobject_cast<RowDialog*>(w);
        QVERIFY2(dlg, "no row dialog");
        f(dlg);
        if (dlg->isVisible())
            dlg->btnCancela->click();
    });
}

inline void digita(QWidget* dlg, const char* campo, const QString& texto)
{
    dlg->findChild<QLineEdit*>(QString::fromLatin1(campo))->setText(texto);
}

inline void digita(QWidget* dlg, const char* campo, double valor)
{
    dlg->findChild<NumericEdit*>(QString::fromLatin1(campo))->setValue(Decimal::fromDouble(valor));
}

inline QString texto(QWidget* dlg, const char* campo)
{
    return dlg->findChild<QLineEdit*>(QString::fromLatin1(campo))->text();
}

inline double numero(QWidget* dlg, const char* campo)
{
    return dlg->findChild<NumericEdit*>(QString::fromLatin1(campo))->doubleValue();
}
