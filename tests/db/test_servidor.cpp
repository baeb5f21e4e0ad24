// Stations on a private Firebird server (started by the test on a loopback port,
// stopped at the end): a login refused then accepted with the INI's credentials, the
// program's own account made by scripts/setup-server, the read transaction seen in the
// monitoring tables, and the server restarted under a connected program.
#include "copiaseguranca.h"
#include "frmconfiguracao.h"
#include "modal.h"
#include "obras.h"
#include "quadros.h"
#include "scriptedmessages.h"
#include "servidorfb.h"
#include "tdm.h"
#include "versaobanco.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <sys/stat.h>

class TestServidor : public QObject {
    Q_OBJECT
    ServidorFb servidor;
    QTemporaryDir pasta;
    QString usuario = QStringLiteral("QDXTESTE"), senha = QStringLiteral("s3nh@ 'do' programa");

    QString ini(const QString& nome, const QString& conteudo) const
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(conteudo.toUtf8());
        return caminho;
    }
    QString iniCompleto(const QString& nome) const
    {
        return ini(nome, QStringLiteral("[Dados]\npath=%1\nuser=%2\npassword=%3\n")
                             .arg(servidor.banco(QStringLiteral("QDX.FDB")), usuario, senha));
    }
    static QString le(const QString& caminho)
    {
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    static QVariant valor(TDM& dm, const QString& sql)
    {
        dm.qryGeral.close();
        dm.qryGeral.setSql(sql);
        dm.qryGeral.open();
        const QVariant v = dm.qryGeral.value(0, 0);
        dm.qryGeral.close();
        return v;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(servidor.ok(), qPrintable(servidor.erro()));
        QVERIFY2(servidor.inicia(), qPrintable(servidor.erro()));
        const auto linhas = servidor.preparaBanco(QStringLiteral("QDX.FDB"), {QStringLiteral("--sample"), QStringLiteral("--usuario"),
                                                                              usuario, QStringLiteral("--senha"), senha});
        QVERIFY2(linhas, qPrintable(servidor.erro()));
        // The INI lines the stations need.
        QCOMPARE(*linhas, QStringLiteral("[Dados]\npath=%1\nuser=%2\npassword=%3\n")
                              .arg(servidor.banco(QStringLiteral("QDX.FDB")), usuario, senha));
    }

    void cleanupTestCase()
    {
        servidor.para();
        QVERIFY(servidor.portaLivre());
    }

    // The program's default login is refused by a server with another SYSDBA password;
    // the settings window then asks for user and password and saves them privately.
    void loginRefusedThenAcceptedFromIni()
    {
        ScriptedMessages msgs;
        msgs.answer(QMessageBox::Ok);   // connection error
        msgs.answer(QMessageBox::Ok);   // test succeeded
        const QString arquivo = ini(QStringLiteral("recusa.INI"),
                                    QStringLiteral("[Dados]\nPath=%1\n").arg(servidor.banco(QStringLiteral("QDX.FDB"))));
        TDM dm(arquivo);
        bool pediuCredenciais = false;
        onNextModal([&](QWidget* w) {
            auto* dlg = qobject_cast<TfrmConfiguracao*>(w);
            QVERIFY(dlg);
            pediuCredenciais = dlg->editUsuario->isVisible() && dlg->editSenha->isVisible();
            QCOMPARE(dlg->editSenha->echoMode(), QLineEdit::Password);
            dlg->editServidor->setText(servidor.servidor());
            dlg->editArquivo->setText(servidor.caminho(QStringLiteral("QDX.FDB")));
            dlg->editUsuario->setText(usuario);
            dlg->editSenha->setText(senha);
            dlg->btnTestar->click();
        });
        QVERIFY(dm.DataModuleCreate());
        QVERIFY(pediuCredenciais);
        QCOMPARE(msgs.shown().size(), 2);
        QVERIFY2(msgs.texts()[0].contains(QStringLiteral("user name and password are not defined")), qPrintable(msgs.texts()[0]));
        QCOMPARE(msgs.texts()[1], QStringLiteral("Conexão Efetuada com Sucesso !"));
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(valor(dm, QStringLiteral("select CURRENT_USER from RDB$DATABASE")).toString(), usuario);

        QCOMPARE(le(arquivo), QStringLiteral("[Dados]\npath=%1\nUser=%2\nPassword=%3\n")
                                  .arg(servidor.banco(QStringLiteral("QDX.FDB")), usuario, senha));
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(arquivo).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 0777), 0600);

        // The next start connects with them at once.
        TDM outro(arquivo);
        QVERIFY(outro.DataModuleCreate());
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(msgs.shown().size(), 2);
    }

    // Without credentials in the INI, ISC_USER and ISC_PASSWORD are honoured.
    void environmentCredentials()
    {
        const QString arquivo = ini(QStringLiteral("ambiente.INI"),
                                    QStringLiteral("[Dados]\nPath=%1\n").arg(servidor.banco(QStringLiteral("QDX.FDB"))));
        qputenv("ISC_USER", usuario.toUtf8());
        qputenv("ISC_PASSWORD", senha.toUtf8());
        ScriptedMessages msgs;
        TDM dm(arquivo);
        const bool ok = dm.DataModuleCreate();
        qunsetenv("ISC_USER");
        qunsetenv("ISC_PASSWORD");
        QVERIFY(ok);
        QVERIFY(msgs.shown().isEmpty());
        QCOMPARE(valor(dm, QStringLiteral("select CURRENT_USER from RDB$DATABASE")).toString(), usuario);
    }

    // The account setup-server made is enough for the heaviest writes.
    void programAccountWrites()
    {
        ScriptedMessages msgs;
        TDM dm(iniCompleto(QStringLiteral("conta.INI")));
        QVERIFY(dm.DataModuleCreate());
        const int id = valor(dm, QStringLiteral("select min(ID) from OBRAS")).toInt();
        QVERIFY(dm.escreve(nullptr, QStringLiteral("Erro ao Calcular."), [id](fb::Command& c) {
            for (const char* p : {"QUADRO2_31", "QUADRO4_CALC", "QUADRO4B_REFAZ", "QUADRO4B1_REFAZ", "RESUMOAREA_REFAZ"}) {
                c.setSql(QStringLiteral("execute procedure %1(:id)").arg(QLatin1String(p)));
                c.setParam(QStringLiteral("id"), id);
                c.execQuery();
            }
            c.setSql(QStringLiteral("select * from COPIA_OBRA(:id, 'Cópia no servidor', 'SRV-1')"));
            c.setParam(QStringLiteral("id"), id);
            c.execQuery();
        }));
        QVERIFY(msgs.shown().isEmpty());
        QCOMPARE(valor(dm, QStringLiteral("select count(*) from QUADRO2 where ID_OBRA = (select ID from OBRAS where CODIGO='SRV-1')")),
                 valor(dm, QStringLiteral("select count(*) from QUADRO2 where ID_OBRA = %1").arg(id)));
        // Not a superuser: it cannot create users.
        QVERIFY_THROWS_EXCEPTION(fb::Error, [&] {
            fb::execute(dm.IBTQDXGeral, QStringLiteral("create user INTRUSO password 'x'"), {});
            dm.IBTQDXGeral.commit();
        }());
        dm.IBTQDXGeral.rollback();
    }

    // qdx-pdf prints from the server with ISC_USER and ISC_PASSWORD, and reports the
    // refused login as a database error without them.
    void pdfFromServer_data()
    {
        QTest::addColumn<bool>("credenciais");
        QTest::addColumn<int>("codigo");
        QTest::newRow("with ISC_USER") << true << 0;
        QTest::newRow("default login") << false << 5;
    }
    void pdfFromServer()
    {
        QFETCH(bool, credenciais);
        QFETCH(int, codigo);
        const QString pdf = pasta.filePath(QStringLiteral("q1-%1.pdf").arg(codigo));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("ISC_USER"));
        env.remove(QStringLiteral("ISC_PASSWORD"));
        if (credenciais) {
            env.insert(QStringLiteral("ISC_USER"), usuario);
            env.insert(QStringLiteral("ISC_PASSWORD"), senha);
        }
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QDX_PDF), {QStringLiteral("--banco"), servidor.banco(QStringLiteral("QDX.FDB")),
                                          QStringLiteral("--obra"), QStringLiteral("IPE-01"), QStringLiteral("--quadro"),
                                          QStringLiteral("1"), QStringLiteral("--data"), QStringLiteral("15/03/2024"),
                                          QStringLiteral("--saida"), pdf});
        QVERIFY(p.waitForFinished(120000));
        const QString erro = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), codigo);
        QCOMPARE(QFile::exists(pdf), codigo == 0);
        if (codigo != 0)
            QVERIFY2(erro.contains(QStringLiteral("user name and password are not defined")), qPrintable(erro));
    }

    // The read transaction of a station is read-only and read-committed, and it does
    // not hold back the oldest active transaction while another station writes.
    void readTransactionInMonitoring()
    {
        ScriptedMessages msgs;
        TDM estacao(iniCompleto(QStringLiteral("leitura.INI")));
        QVERIFY(estacao.DataModuleCreate());
        const qint64 leitura = valor(estacao, QStringLiteral("select CURRENT_TRANSACTION from RDB$DATABASE")).toLongLong();
        const qint64 conexao = valor(estacao, QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE")).toLongLong();
        QVERIFY(estacao.IBTQDX.active());

        TDM outra(iniCompleto(QStringLiteral("escrita.INI")));
        QVERIFY(outra.DataModuleCreate());
        for (int i = 0; i < 3; ++i)
            QVERIFY(outra.escreve(nullptr, QStringLiteral("Erro"), [](fb::Command& c) {
                c.setSql(QStringLiteral("update EMPRESA set CIDADE = CIDADE"));
                c.execQuery();
            }));
        const auto mon = servidor.isql(QStringLiteral("QDX.FDB"),
                                       QStringLiteral("set list on;\nselect MON$READ_ONLY, MON$ISOLATION_MODE from MON$TRANSACTIONS "
                                                      "where MON$TRANSACTION_ID = %1 and MON$ATTACHMENT_ID = %2;\n"
                                                      "select MON$OLDEST_ACTIVE from MON$DATABASE;\n")
                                           .arg(leitura).arg(conexao));
        QVERIFY2(mon, qPrintable(servidor.erro()));
        const QStringList v = mon->simplified().split(u' ');
        QCOMPARE(v.value(0), QStringLiteral("MON$READ_ONLY"));
        QCOMPARE(v.value(1), QStringLiteral("1"));
        QCOMPARE(v.value(3), QStringLiteral("2"));             // read committed, record version
        QCOMPARE(v.value(4), QStringLiteral("MON$OLDEST_ACTIVE"));
        QVERIFY2(v.value(5).toLongLong() > leitura, qPrintable(*mon));
        QVERIFY(msgs.shown().isEmpty());
    }

    // Backup and restore through the server's service manager with the program's own
    // account: the backup restores over the connected database, the former one is kept
    // as a backup on the server, a bad file or another station leaves it untouched.
    void backupAndRestoreOnServer()
    {
        ScriptedMessages msgs;
        TDM dm(iniCompleto(QStringLiteral("copia.INI")));
        QVERIFY(dm.DataModuleCreate());
        const QString banco = servidor.caminho(QStringLiteral("QDX.FDB"));
        const QString copia = servidor.caminho(QStringLiteral("QDX.FBK"));
        CopiaSeguranca seguranca(dm);
        QStringList linhas;
        seguranca.linha = [&](const QString& l) { linhas << l; };
        seguranca.backup(banco, copia);
        QVERIFY(QFileInfo(copia).size() > 0);
        QVERIFY(!linhas.isEmpty());
        const QString cidade = valor(dm, QStringLiteral("select CIDADE from EMPRESA")).toString();
        QVERIFY(dm.escreve(nullptr, QString(), [](fb::Command& c) {
            c.setSql(QStringLiteral("update EMPRESA set CIDADE = 'Depois do backup'"));
            c.execQuery();
        }));

        // Another station holds the database: nothing is replaced.
        {
            TDM estacao(iniCompleto(QStringLiteral("outra.INI")));
            QVERIFY(estacao.DataModuleCreate());
            try {
                seguranca.restaura(copia, banco);
                QFAIL("restored while another station was connected");
            } catch (const fb::Error& e) {
                QVERIFY2(e.text().contains(QStringLiteral("em uso por outra conexão")), qPrintable(e.text()));
            }
            QCOMPARE(valor(dm, QStringLiteral("select CIDADE from EMPRESA")).toString(), QStringLiteral("Depois do backup"));
        }

        // A file that is not a backup.
        const QString ruim = servidor.caminho(QStringLiteral("ruim.fbk"));
        {
            QFile f(ruim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(64 * 1024, 'x'));
        }
        const QStringList antes = QDir(servidor.caminho(QString())).entryList(QDir::Files);
        QVERIFY_THROWS_EXCEPTION(fb::Error, seguranca.restaura(ruim, banco));
        QVERIFY(dm.IBDQDX.connected());
        QCOMPARE(valor(dm, QStringLiteral("select CIDADE from EMPRESA")).toString(), QStringLiteral("Depois do backup"));
        QCOMPARE(QDir(servidor.caminho(QString())).entryList(QDir::Files), antes);

        // Names typed with the server's name in front are the same files.
        const QString anterior = seguranca.restaura(servidor.servidor() + u':' + copia, servidor.banco(QStringLiteral("QDX.FDB")));
        QVERIFY(dm.IBDQDX.connected());
        QCOMPARE(valor(dm, QStringLiteral("select CIDADE from EMPRESA")).toString(), cidade);
        QVERIFY2(QFileInfo(anterior).size() > 0, qPrintable(anterior));
        QVERIFY(QDir(servidor.caminho(QString())).entryList({QStringLiteral("*restaurando*")}).isEmpty());
        // The restored database keeps the program's rights.
        QVERIFY(dm.escreve(nullptr, QString(), [](fb::Command& c) {
            c.setSql(QStringLiteral("update EMPRESA set CIDADE = CIDADE"));
            c.execQuery();
        }));
        QVERIFY(msgs.shown().isEmpty());
    }

    // An upgrade on a server by the program's own account: the scripts run on a new database
    // of the server, which goes in as a backup restored; the database is then of the
    // program's version, with its works, and the program writes to it.
    void upgradeOnServer()
    {
        const auto linhas = servidor.preparaBanco(QStringLiteral("V1.FDB"), {QStringLiteral("--sample"), QStringLiteral("--usuario"),
                                                                              usuario, QStringLiteral("--senha"), senha});
        QVERIFY2(linhas, qPrintable(servidor.erro()));
        QVERIFY(servidor.isql(QStringLiteral("V1.FDB"), QStringLiteral("drop table QDX_VERSAO;\ncommit;\n")));
        TDM dm(ini(QStringLiteral("v1.INI"), QStringLiteral("[Dados]\npath=%1\nuser=%2\npassword=%3\n")
                                                .arg(servidor.banco(QStringLiteral("V1.FDB")), usuario, senha)));
        dm.pastaDados = QStringLiteral(QDX_SQL_DIR);
        dm.leCredenciais();
        QVERIFY2(dm.tentaConectar(servidor.banco(QStringLiteral("V1.FDB"))), qPrintable(dm.erroConexao));
        QCOMPARE(VersaoBanco::le(dm.IBDQDX), 1);
        const QString backup = VersaoBanco::atualiza(dm, 1);
        QVERIFY2(QFileInfo(backup).size() > 0, qPrintable(backup));
        QVERIFY(dm.IBDQDX.connected());
        QCOMPARE(VersaoBanco::le(dm.IBDQDX), VersaoBanco::Esperada);
        QCOMPARE(valor(dm, QStringLiteral("select count(*) from OBRAS")).toInt(), 1);
        QVERIFY(dm.escreve(nullptr, QString(), [](fb::Command& c) {
            c.setSql(QStringLiteral("update EMPRESA set CIDADE = CIDADE"));
            c.execQuery();
        }));
        QCOMPARE(QDir(servidor.caminho(QString())).entryList({QStringLiteral("V1-atualizando-*"),
                                                               QStringLiteral("V1-restaurando-*")}), QStringList());
    }

    // The server stops and starts again under a connected program: the next action
    // says the connection was lost, reconnects on the user's word and reloads the list.
    void serverRestartedThenReconnected()
    {
        ScriptedMessages msgs;
        TDM dm(iniCompleto(QStringLiteral("queda.INI")));
        QVERIFY(dm.DataModuleCreate());
        TfObras obras(dm, nullptr);
        obras.show();
        obras.findChild<QPushButton*>(QStringLiteral("btnPesquisa"))->click();
        QVERIFY(obras.qryObras().isOpen());
        const int linhas = obras.qryObras().rowCount();
        QVERIFY(linhas > 0);

        servidor.derruba();
        QVERIFY(servidor.portaLivre());
        QVERIFY2(servidor.inicia(), qPrintable(servidor.erro()));
        QSignalSpy reconectou(&dm, &TDM::reconectado);

        // A write first: refused, the user says yes, the connection comes back.
        msgs.answer(QMessageBox::Yes);
        QVERIFY(!dm.escreve(&obras, QStringLiteral("Erro ao Gravar Dados."), [](fb::Command& c) {
            c.setSql(QStringLiteral("update EMPRESA set CIDADE = CIDADE"));
            c.execQuery();
        }));
        QCOMPARE(msgs.shown().size(), 1);
        QCOMPARE(msgs.shown()[0].caption, QStringLiteral("Erro de Conexão"));
        QVERIFY2(msgs.texts()[0].startsWith(QStringLiteral("A conexão com o banco de dados foi perdida")), qPrintable(msgs.texts()[0]));
        QVERIFY(!dm.IBTQDXGeral.active());
        QCOMPARE(reconectou.size(), 1);
        QVERIFY(dm.IBDQDX.connected());
        QVERIFY(obras.qryObras().isOpen());
        QCOMPARE(obras.qryObras().rowCount(), linhas);
        QVERIFY(dm.escreve(&obras, QStringLiteral("Erro ao Gravar Dados."), [](fb::Command& c) {
            c.setSql(QStringLiteral("update EMPRESA set CIDADE = CIDADE"));
            c.execQuery();
        }));

        // Then a search while the server is down: No leaves the program disconnected,
        // the next search asks again and Yes brings the list back.
        servidor.derruba();
        msgs.answer(QMessageBox::No);
        obras.findChild<QPushButton*>(QStringLiteral("btnPesquisa"))->click();
        QVERIFY(!dm.IBDQDX.connected());
        QVERIFY2(servidor.inicia(), qPrintable(servidor.erro()));
        msgs.answer(QMessageBox::Yes);
        obras.findChild<QPushButton*>(QStringLiteral("btnPesquisa"))->click();
        QCOMPARE(msgs.shown().size(), 3);
        QVERIFY(msgs.texts()[2].startsWith(QStringLiteral("A conexão com o banco de dados foi perdida")));
        QVERIFY(dm.IBDQDX.connected());
        QVERIFY(obras.qryObras().isOpen());
        QCOMPARE(obras.qryObras().rowCount(), linhas);
        QVERIFY(msgs.unexpected().isEmpty());
    }

    // The workbench open when the server restarts: the next tab picked meets the lost
    // connection, the user reconnects, and the tab reads its rows.
    void workbenchReconnects()
    {
        ScriptedMessages msgs;
        TDM dm(iniCompleto(QStringLiteral("bancada.INI")));
        QVERIFY(dm.DataModuleCreate());
        fb::Query obras(dm.IBTQDX);
        obras.setSql(QStringLiteral("select * from OBRAS where CODIGO='IPE-01'"));
        obras.open();
        QVERIFY(!obras.isEmpty());
        TfQuadros bancada(dm, obras, nullptr);
        bancada.show();
        QVERIFY(bancada.qryQ().rowCount() > 0);
        const int unidades = valor(dm, QStringLiteral("select count(*) from QUADRO2 where ID_OBRA=%1")
                                           .arg(obras.field(QStringLiteral("ID")).toLongLong())).toInt();

        servidor.derruba();
        QVERIFY2(servidor.inicia(), qPrintable(servidor.erro()));
        msgs.answer(QMessageBox::Yes);
        bancada.pcQuadros->setCurrentIndex(AbaQ2);
        QCOMPARE(msgs.shown().size(), 1);
        QVERIFY(msgs.texts()[0].startsWith(QStringLiteral("A conexão com o banco de dados foi perdida")));
        QVERIFY(dm.IBDQDX.connected());
        QVERIFY(bancada.qryQ().isOpen());
        QCOMPARE(bancada.qryQ().rowCount(), unidades);
        QVERIFY(msgs.unexpected().isEmpty());
        obras.close();
    }

    // A calculation that meets a restarted server: the user is told that nothing was
    // saved, and after reconnecting the tab shows the mode the database still holds,
    // not the one picked for the calculation.
    void calculationMeetsRestartedServer()
    {
        ScriptedMessages msgs;
        TDM dm(iniCompleto(QStringLiteral("calculo.INI")));
        QVERIFY(dm.DataModuleCreate());
        fb::Query obras(dm.IBTQDX);
        obras.setSql(QStringLiteral("select * from OBRAS where CODIGO='IPE-01'"));
        obras.open();
        QVERIFY(!obras.isEmpty());
        const qint64 id = obras.field(QStringLiteral("ID")).toLongLong();
        const QString gravado = obras.field(QStringLiteral("TIPO_CALCULO")).toString();
        const int itemGravado = int(QStringList{"6", "2", "N"}.indexOf(gravado));
        QVERIFY2(itemGravado >= 0, qPrintable(gravado));
        TfQuadros bancada(dm, obras, nullptr);
        bancada.show();
        bancada.pcQuadros->setCurrentIndex(AbaQ2);
        auto* outro = bancada.findChild<QRadioButton*>(QStringLiteral("rgCalculoQ2Item%1").arg((itemGravado + 1) % 3));
        auto* doBanco = bancada.findChild<QRadioButton*>(QStringLiteral("rgCalculoQ2Item%1").arg(itemGravado));
        auto* calcula = bancada.findChild<QAbstractButton*>(QStringLiteral("btnCalculaQ2"));
        QVERIFY(outro && doBanco && calcula);
        outro->setChecked(true);

        servidor.derruba();
        QVERIFY2(servidor.inicia(), qPrintable(servidor.erro()));
        msgs.answer(QMessageBox::Yes);           // the recalculation warning
        msgs.answer(QMessageBox::Yes);           // reconnect
        calcula->click();
        QCOMPARE(msgs.shown().size(), 2);
        QCOMPARE(msgs.shown()[1].caption, QStringLiteral("Erro de Conexão"));
        QVERIFY2(msgs.texts()[1].contains(QStringLiteral("Erro ao Calcular Dados do Quadro 2. Nada foi gravado.")),
                 qPrintable(msgs.texts()[1]));
        QVERIFY(dm.IBDQDX.connected());
        QVERIFY(doBanco->isChecked());
        QCOMPARE(bancada.tipoCalculo(), gravado);
        QCOMPARE(valor(dm, QStringLiteral("select TIPO_CALCULO from OBRAS where ID=%1").arg(id)).toString(), gravado);
        QVERIFY(bancada.qryQ().isOpen());
        QVERIFY(msgs.unexpected().isEmpty());
        obras.close();
    }
};

QTEST_MAIN(TestServidor)
#include "test_servidor.moc"
