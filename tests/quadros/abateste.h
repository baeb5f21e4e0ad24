#pragma once
// An editable tab of the workbench (Quadro III or V) on its own, on a work of a test
// database: qryQ on the work's row of the tab's table, reloaded when the tab asks, as
// the workbench does.

#include "acha.h"
#include "fb.h"
#include "registro.h"
#include "tdm.h"
#include "testdb.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

template <typename Aba> struct AbaTeste {
    using TipoAba = Aba;
    std::unique_ptr<TDM> dm;
    std::unique_ptr<fb::Query> qryQ;
    std::unique_ptr<Aba> aba;
    qint64 id = 0;
    Quadro indice = Quadro::I;
    QString tabela;

    // The tab's query on the work id, as the workbench opens it.
    void abreQuery()
    {
        qryQ->close();
        qryQ->setSql(Registro::info(indice).select);
        qryQ->setParam(QStringLiteral("ID"), id);
        qryQ->open();
        qryQ->first();
    }
    qint64 idDe(const QString& codigo) const
    {
        fb::Query q(dm->IBTQDX);
        q.setSql(QStringLiteral("select ID from OBRAS where CODIGO=:c"));
        q.setParam(QStringLiteral("c"), codigo);
        q.open();
        return q.field(QStringLiteral("ID")).toLongLong();
    }
    // What the database holds in a column of the work's row.
    QVariant gravado(const QString& coluna) const
    {
        fb::Query q(dm->IBTQDX);
        q.setSql(QStringLiteral("select %1 from %2 where ID_OBRA=:id").arg(coluna, tabela));
        q.setParam(QStringLiteral("id"), id);
        q.open();
        return q.field(coluna);
    }
    template <typename T = QLineEdit> T* w(const char* nome) const
    {
        return acha<T>(aba.get(), QString::fromLatin1(nome));
    }
    QToolButton* botao(const char* nome) const { return w<QToolButton>(nome); }
    // Which of the named buttons are not hidden, in the given order.
    QStringList visiveis(const QStringList& nomes) const
    {
        QStringList r;
        for (const QString& n : nomes)
            if (!botao(qPrintable(n))->isHidden())
                r << n;
        return r;
    }
    // Shown and active, so that its fields can take the focus.
    bool mostra()
    {
        aba->show();
        return QTest::qWaitForWindowActive(aba.get());
    }
};

// The tab on the work with the given code, loaded; B is an AbaTeste, or a test's own
// extension of one.
template <typename B>
std::unique_ptr<B> abreAba(const TestDb& db, const QString& codigo, Quadro indice, const QString& tabela)
{
    using TipoAba = typename B::TipoAba;
    auto b = std::make_unique<B>();
    b->dm = db.connect();
    if (!b->dm)
        return nullptr;
    b->indice = indice;
    b->tabela = tabela;
    b->id = b->idDe(codigo);
    b->qryQ = std::make_unique<fb::Query>(b->dm->IBTQDX);
    b->abreQuery();
    b->aba = std::make_unique<TipoAba>(*b->dm, *b->qryQ, b->id);
    B* p = b.get();
    QObject::connect(p->aba.get(), &TipoAba::recarregar, [p] {
        p->abreQuery();
        p->aba->carrega();
    });
    b->aba->carrega();
    return b;
}
