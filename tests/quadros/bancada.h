#pragma once
// The workbench's test bench: a data module on a test database, the works query that
// stands on one work (as the works window's qryObras does), and the workbench over it.

#include "acha.h"
#include "dadosteste.h"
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
        return acha<T>(w.get(), QString::fromLatin1(nome));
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
    acha<QLineEdit>(dlg, QString::fromLatin1(campo))->setText(texto);
}

inline void digita(QWidget* dlg, const char* campo, double valor)
{
    acha<NumericEdit>(dlg, QString::fromLatin1(campo))->setValue(Decimal::fromDouble(valor));
}

inline QString texto(QWidget* dlg, const char* campo)
{
    return acha<QLineEdit>(dlg, QString::fromLatin1(campo))->text();
}

inline double numero(QWidget* dlg, const char* campo)
{
    return acha<NumericEdit>(dlg, QString::fromLatin1(campo))->doubleValue();
}
