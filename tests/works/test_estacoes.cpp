// Two stations on one work through a private Firebird server (started by the test on a
// loopback port, stopped at the end). Station A has a form open on a row; station B
// commits a change to another column of that row, or deletes it; A saves. A's save must
// not overwrite B's change: A is told, the row is read again (B's value shows where A
// typed nothing) and A's typing stays; a second save writes both.
#include "acha.h"
#include "numericedit.h"
#include "obras.h"
#include "quadro1.h"
#include "quadro3aba.h"
#include "quadro5aba.h"
#include "registro.h"
#include "scriptedmessages.h"
#include "servidorfb.h"
#include "tdm.h"

#include <QFile>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

const QString Alterou = QStringLiteral("Erro ao Gravar Dados.\nOutra estação alterou estes dados");
const QString Excluiu = QStringLiteral("Erro ao Gravar Dados.\nOutra estação excluiu estes dados");

// A form of station A, open on the sample work's row: it types, saves, and tells what
// its fields show.
struct Formulario {
    std::function<void()> digita;
    std::function<void(bool erro)> grava; // answers its confirmation, if any, and the error box
    std::function<bool()> aberto;         // still editing (dialog open, tab or window in edit)
    std::function<QString(const char* campo)> mostra;
    std::vector<std::shared_ptr<void>> vivos; // what the form needs alive
};

} // namespace

class TestEstacoes : public QObject {
    Q_OBJECT
    ServidorFb servidor;
    QTemporaryDir pasta;
    std::unique_ptr<TDM> a, b;
    qint64 obra = 0;
    ScriptedMessages* msgs = nullptr; // the current test's

    std::unique_ptr<TDM> estacao(const QString& nome)
    {
        const QString ini = pasta.filePath(nome + QStringLiteral(".INI"));
        QFile f(ini);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QStringLiteral("[Dados]\npath=%1\nuser=QDXEST\npassword=estacao\n")
                    .arg(servidor.banco(QStringLiteral("QDX.FDB")))
                    .toUtf8());
        f.close();
        auto dm = std::make_unique<TDM>(ini);
        return dm->DataModuleCreate() ? std::move(dm) : nullptr;
    }
    QString valor(const QString& sql) const
    {
        const fb::Result r = fb::execute(b->IBTQDX, sql, {{QStringLiteral("ID"), obra}});
        QStringList v;
        for (const QVariant& x : r.rows.value(0))
            v << (x.metaType() == QMetaType::fromType<Decimal>() ? x.value<Decimal>().toPlainText() : x.toString());
        return v.join(u'|');
    }
    bool outraEstacao(const QString& sql)
    {
        return b->escreve(nullptr, QStringLiteral("Erro"), [&](fb::Command& c) {
            c.setSql(sql);
            c.setParam(QStringLiteral("ID"), obra);
            c.execQuery();
        });
    }

    // The forms, by name: Quadro I's row dialog, Quadro III's tab, Quadro V's tab, the works window.
    Formulario abre(const QString& nome)
    {
        Formulario f;
        if (nome == u"quadro1") {
            auto q = std::make_shared<fb::Query>(a->IBTQDX);
            q->setSql(Registro::info(Quadro::I).select);
            q->setParam(QStringLiteral("ID"), obra);
            q->open();
            q->locate(QStringLiteral("ITEM"), 1);
            auto dlg = std::make_shared<TfQuadro1_Manutencao>(*a, *q, obra, nullptr);
            dlg->modo = RowDialog::Modo::Alteracao;
            dlg->show();
            auto* d = dlg.get();
            f.digita = [d] { acha<NumericEdit>(d, "editColuna2")->setValue(Decimal::fromInt(123)); };
            f.grava = [this, d](bool erro) {
                if (erro)
                    msgs->answer(QMessageBox::Ok);
                d->btnGrava->click();
            };
            f.aberto = [d] { return d->isVisible(); };
            f.mostra = [d](const char* c) { return acha<NumericEdit>(d, c)->text(); };
            f.vivos = {q, dlg};
        } else if (nome == u"quadro3" || nome == u"quadro5") {
            const bool q3 = nome == u"quadro3";
            auto q = std::make_shared<fb::Query>(a->IBTQDX);
            q->setSql(Registro::info(q3 ? Quadro::III : Quadro::V).select);
            q->setParam(QStringLiteral("ID"), obra);
            q->open();
            std::shared_ptr<AbaEditavel> aba;
            if (q3)
                aba = std::make_shared<Quadro3Aba>(*a, *q, obra);
            else
                aba = std::make_shared<Quadro5Aba>(*a, *q, obra);
            auto* t = aba.get();
            QObject::connect(t, &AbaEditavel::recarregar, [q, t] {
                q->open();
                t->carrega();
            });
            t->carrega();
            t->show();
            acha<QToolButton>(t, q3 ? QStringLiteral("btnAlteraQ3") : QStringLiteral("btnAlteraQ5"))->click();
            const QString grava = q3 ? QStringLiteral("btnGravaQ3") : QStringLiteral("btnGravaQ5");
            if (q3)
                f.digita = [t] { acha<NumericEdit>(t, "editFundacoes")->setValue(Decimal::fromInt(4321)); };
            else
                f.digita = [t] { acha<QTextEdit>(t, "reQ5")->setPlainText(QStringLiteral("Texto da estação A")); };
            f.grava = [this, t, grava](bool erro) {
                msgs->answer(QMessageBox::Yes);
                if (erro)
                    msgs->answer(QMessageBox::Ok);
                acha<QToolButton>(t, grava)->click();
            };
            f.aberto = [t] { return t->emEdicao(); };
            f.mostra = [t](const char* c) {
                if (auto* n = t->findChild<NumericEdit*>(QString::fromLatin1(c)))
                    return n->text();
                return acha<QTextEdit>(t, c)->toPlainText();
            };
            f.vivos = {q, aba};
        } else {
            auto w = std::make_shared<TfObras>(*a, nullptr);
            auto* o = w.get();
            o->show();
            acha<QPushButton>(o, "btnPesquisa")->click();
            o->qryObras().locate(QStringLiteral("ID"), obra);
            acha<QToolButton>(o, "btnAltera")->click();
            f.digita = [o] { acha<QLineEdit>(o, "editObra")->setText(QStringLiteral("Nome da estação A")); };
            f.grava = [this, o](bool erro) {
                msgs->answer(QMessageBox::Yes);
                if (erro)
                    msgs->answer(QMessageBox::Ok);
                acha<QToolButton>(o, "btnGrava")->click();
            };
            f.aberto = [o] { return !acha<QToolButton>(o, "btnGrava")->isHidden(); };
            f.mostra = [o](const char* c) { return acha<QLineEdit>(o, c)->text(); };
            f.vivos = {w};
        }
        return f;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(servidor.ok(), qPrintable(servidor.erro()));
        QVERIFY2(servidor.inicia(), qPrintable(servidor.erro()));
        QVERIFY2(servidor.preparaBanco(QStringLiteral("QDX.FDB"),
                                       {QStringLiteral("--sample"), QStringLiteral("--usuario"),
                                        QStringLiteral("QDXEST"), QStringLiteral("--senha"),
                                        QStringLiteral("estacao")}),
                 qPrintable(servidor.erro()));
        a = estacao(QStringLiteral("a"));
        b = estacao(QStringLiteral("b"));
        QVERIFY(a && b);
        obra = fb::execute(b->IBTQDX, QStringLiteral("select min(ID) from OBRAS"), {}).rows[0][0].toLongLong();
    }

    void cleanupTestCase()
    {
        a.reset();
        b.reset();
        servidor.para();
        QVERIFY(servidor.portaLivre());
    }

    // form | B's change | the field where A sees it | what it shows | the columns of B's
    // and A's changes | what they hold after A's second save
    void lostUpdate_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("mudancaB");
        QTest::addColumn<QString>("campoB");
        QTest::addColumn<QString>("mostradoB");
        QTest::addColumn<QString>("confere");
        QTest::addColumn<QString>("final");
        QTest::newRow("Quadro I floor") << "quadro1"
                                        << "update QUADRO1 set COLUNA3=77 where ID_OBRA=:ID and ITEM=1"
                                        << "editColuna3"
                                        << "77,00"
                                        << "select COLUNA3, COLUNA2 from QUADRO1 where ID_OBRA=:ID and ITEM=1"
                                        << "77.0000|123.0000";
        QTest::newRow("Quadro III") << "quadro3"
                                    << "update QUADRO3 set ELEVADORES=55555 where ID_OBRA=:ID"
                                    << "editElevadores"
                                    << "55.555,00"
                                    << "select ELEVADORES, FUNDACOES from QUADRO3 where ID_OBRA=:ID"
                                    << "55555.0000|4321.0000";
        QTest::newRow("works window") << "obras"
                                      << "update OBRAS set ENDERECO_OBRA='Rua da estação B' where ID=:ID"
                                      << "editEndereco"
                                      << "Rua da estação B"
                                      << "select ENDERECO_OBRA, OBRA from OBRAS where ID=:ID"
                                      << "Rua da estação B|Nome da estação A";
        // One field: what A typed replaces B's text only on the second save.
        QTest::newRow("Quadro V") << "quadro5"
                                  << "update QUADRO5 set TEXTO='Texto da estação B' where ID_OBRA=:ID"
                                  << "reQ5"
                                  << "Texto da estação A"
                                  << "select cast(TEXTO as varchar(200)) from QUADRO5 where ID_OBRA=:ID"
                                  << "Texto da estação A";
    }
    void lostUpdate()
    {
        QFETCH(QString, forma);
        QFETCH(QString, mudancaB);
        QFETCH(QString, campoB);
        QFETCH(QString, mostradoB);
        QFETCH(QString, confere);
        QFETCH(QString, final);
        ScriptedMessages mensagens;
        msgs = &mensagens;
        Formulario f = abre(forma);
        QVERIFY(f.aberto());
        f.digita();
        QVERIFY(outraEstacao(mudancaB));
        const QString depoisDeB = valor(confere);

        f.grava(true);
        // Nothing written; A is told; the form stays with A's typing and B's value.
        QCOMPARE(valor(confere), depoisDeB);
        const QList<Message> erros = [&] {
            QList<Message> r;
            for (const Message& m : mensagens.shown())
                if (m.caption == u"Erro")
                    r << m;
            return r;
        }();
        QCOMPARE(erros.size(), 1);
        QVERIFY2(erros[0].text.startsWith(Alterou), qPrintable(erros[0].text));
        QVERIFY(f.aberto());
        QCOMPARE(f.mostra(qPrintable(campoB)), mostradoB);

        f.grava(false);
        QVERIFY(!f.aberto());
        QCOMPARE(valor(confere), final);
        QVERIFY(mensagens.unexpected().isEmpty());
        msgs = nullptr;
    }

    // B's change still uncommitted: A's save meets the lock and fails; once B commits, A's
    // next save does not overwrite it but says so; the one after writes both.
    void conflictWhileOtherTransactionOpen()
    {
        ScriptedMessages mensagens;
        msgs = &mensagens;
        Formulario f = abre(QStringLiteral("quadro1"));
        f.digita();
        fb::execute(b->IBTQDXGeral, QStringLiteral("update QUADRO1 set COLUNA8=8 where ID_OBRA=:ID and ITEM=1"),
                    {{QStringLiteral("ID"), obra}});
        f.grava(true);
        QCOMPARE(mensagens.shown().size(), 1);
        QVERIFY(mensagens.texts()[0].startsWith(QStringLiteral("Erro ao Gravar Dados.\n")));
        QVERIFY(!mensagens.texts()[0].startsWith(Alterou));
        b->IBTQDXGeral.commit();
        f.grava(true);
        QCOMPARE(mensagens.shown().size(), 2);
        QVERIFY2(mensagens.texts()[1].startsWith(Alterou), qPrintable(mensagens.texts()[1]));
        f.grava(false);
        QVERIFY(!f.aberto());
        QCOMPARE(valor(QStringLiteral("select COLUNA8, COLUNA2 from QUADRO1 where ID_OBRA=:ID and ITEM=1")),
                 QStringLiteral("8.0000|123.0000"));
        QVERIFY(mensagens.unexpected().isEmpty());
        msgs = nullptr;
    }

    // B deleted the floor A is altering: A is told, nothing comes back, the dialog keeps
    // what was typed.
    void savingDeletedRow()
    {
        ScriptedMessages mensagens;
        QVERIFY(outraEstacao(
            QStringLiteral("insert into QUADRO1 (ID_OBRA, ITEM, COLUNA1, QUANTIDADE) values (:ID, 900, 'Some', 1)")));
        fb::Query q(a->IBTQDX);
        q.setSql(Registro::info(Quadro::I).select);
        q.setParam(QStringLiteral("ID"), obra);
        q.open();
        QVERIFY(q.locate(QStringLiteral("ITEM"), 900));
        TfQuadro1_Manutencao dlg(*a, q, obra, nullptr);
        dlg.modo = RowDialog::Modo::Alteracao;
        dlg.show();
        acha<NumericEdit>(&dlg, "editColuna2")->setValue(Decimal::fromInt(9));
        QVERIFY(outraEstacao(QStringLiteral("delete from QUADRO1 where ID_OBRA=:ID and ITEM=900")));
        for (int i = 0; i < 2; ++i) {
            mensagens.answer(QMessageBox::Ok);
            dlg.btnGrava->click();
            QVERIFY(dlg.isVisible());
            QCOMPARE(mensagens.shown().size(), i + 1);
            QVERIFY2(mensagens.texts()[i].startsWith(Excluiu), qPrintable(mensagens.texts()[i]));
        }
        QCOMPARE(acha<NumericEdit>(&dlg, "editColuna2")->text(), QStringLiteral("9,00"));
        QCOMPARE(valor(QStringLiteral("select count(*) from QUADRO1 where ID_OBRA=:ID and ITEM=900")),
                 QStringLiteral("0"));
        QVERIFY(mensagens.unexpected().isEmpty());
    }
};

QTEST_MAIN(TestEstacoes)
#include "test_estacoes.moc"
