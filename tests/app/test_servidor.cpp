// Stations on a private Firebird server (started by the test on a loopback port,
// stopped at the end): a login refused then accepted with the INI's credentials, the
// program's own account made by scripts/setup-server and what it is refused, backup and
// restore streamed between the station and the server, the read transaction seen in the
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
    // isql-fb with no database of its own (for create database): succeeded, and its output.
    static std::pair<bool, QString> isqlSemBanco(const QString& sql)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-bail")});
        p.waitForStarted();
        p.write(sql.toUtf8());
        p.closeWriteChannel();
        const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        return {ok, QString::fromUtf8(p.readAll())};
    }
    QStringList arquivosNoServidor() const { return QDir(servidor.caminho(QString())).entryList(QDir::Files); }
    static QString leArquivo(const QString& caminho)
    {
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    // Read through the data module's own read query: its transaction and connection are
    // what some checks here are about.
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
        const auto linhas = servidor.preparaBanco(QStringLiteral("QDX.FDB"),
                                                  {QStringLiteral("--sample"), QStringLiteral("--usuario"), usuario,
                                                   QStringLiteral("--senha"), senha, QStringLiteral("--conf"),
                                                   servidor.configuracao(), QStringLiteral("--restringe")});
        QVERIFY2(linhas, qPrintable(servidor.erro()));
        // The INI lines the stations need.
        QCOMPARE(*linhas, QStringLiteral("[Dados]\npath=%1\nuser=%2\npassword=%3\n")
                              .arg(servidor.banco(QStringLiteral("QDX.FDB")), usuario, senha));
        // The restriction setup-server wrote holds from the next start.
        servidor.para();
        QVERIFY2(servidor.inicia(), qPrintable(servidor.erro()));
        // Another owner's database beside it, with a table the account has no right to.
        const auto [criado, saida] = isqlSemBanco(
            QStringLiteral("create database '%1' user 'SYSDBA' password '%2';\n"
                           "create table SEGREDO (X varchar(20));\ncommit;\n"
                           "insert into SEGREDO values ('do outro dono');\ncommit;\n")
                .arg(servidor.banco(QStringLiteral("ALHEIO.FDB")), servidor.senhaSysdba()));
        QVERIFY2(criado, qPrintable(saida));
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
        msgs.answer(QMessageBox::Ok); // connection error
        msgs.answer(QMessageBox::Ok); // test succeeded
        const QString arquivo = ini(QStringLiteral("recusa.INI"), QStringLiteral("[Dados]\nPath=%1\n")
                                                                      .arg(servidor.banco(QStringLiteral("QDX.FDB"))));
        TDM dm(arquivo);
        TfrmConfiguracao::instala(dm);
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
        QVERIFY2(msgs.texts()[0].contains(QStringLiteral("user name and password are not defined")),
                 qPrintable(msgs.texts()[0]));
        QCOMPARE(msgs.texts()[1], QStringLiteral("Conexão Efetuada com Sucesso !"));
        QVERIFY(msgs.unexpected().isEmpty());
        QCOMPARE(valor(dm, QStringLiteral("select CURRENT_USER from RDB$DATABASE")).toString(), usuario);

        QCOMPARE(leArquivo(arquivo), QStringLiteral("[Dados]\npath=%1\nUser=%2\nPassword=%3\n")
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
        const QString arquivo = ini(
            QStringLiteral("ambiente.INI"),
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
            for (const char* p :
                 {"QUADRO2_31", "QUADRO4_CALC", "QUADRO4B_REFAZ", "QUADRO4B1_REFAZ", "RESUMOAREA_REFAZ"}) {
                c.setSql(QStringLiteral("execute procedure %1(:id)").arg(QLatin1String(p)));
                c.setParam(QStringLiteral("id"), id);
                c.execQuery();
            }
            c.setSql(QStringLiteral("select * from COPIA_OBRA(:id, 'Cópia no servidor', 'SRV-1')"));
            c.setParam(QStringLiteral("id"), id);
            c.execQuery();
        }));
        QVERIFY(msgs.shown().isEmpty());
        QCOMPARE(valor(dm,
                       QStringLiteral(
                           "select count(*) from QUADRO2 where ID_OBRA = (select ID from OBRAS where CODIGO='SRV-1')")),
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
        p.start(QStringLiteral(QDX_PDF),
                {QStringLiteral("--banco"), servidor.banco(QStringLiteral("QDX.FDB")), QStringLiteral("--obra"),
                 QStringLiteral("IPE-01"), QStringLiteral("--quadro"), QStringLiteral("1"), QStringLiteral("--data"),
                 QStringLiteral("15/03/2024"), QStringLiteral("--saida"), pdf});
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
        const qint64 leitura = valor(estacao, QStringLiteral("select CURRENT_TRANSACTION from RDB$DATABASE"))
                                   .toLongLong();
        const qint64 conexao = valor(estacao, QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE"))
                                   .toLongLong();
        QVERIFY(estacao.IBTQDX.active());

        TDM outra(iniCompleto(QStringLiteral("escrita.INI")));
        QVERIFY(outra.DataModuleCreate());
        for (int i = 0; i < 3; ++i)
            QVERIFY(outra.escreve(nullptr, QStringLiteral("Erro"), [](fb::Command& c) {
                c.setSql(QStringLiteral("update EMPRESA set CIDADE = CIDADE"));
                c.execQuery();
            }));
        const auto mon = servidor.isql(
            QStringLiteral("QDX.FDB"),
            QStringLiteral("set list on;\nselect MON$READ_ONLY, MON$ISOLATION_MODE from MON$TRANSACTIONS "
                           "where MON$TRANSACTION_ID = %1 and MON$ATTACHMENT_ID = %2;\n"
                           "select MON$OLDEST_ACTIVE from MON$DATABASE;\n")
                .arg(leitura)
                .arg(conexao));
        QVERIFY2(mon, qPrintable(servidor.erro()));
        const QStringList v = mon->simplified().split(u' ');
        QCOMPARE(v.value(0), QStringLiteral("MON$READ_ONLY"));
        QCOMPARE(v.value(1), QStringLiteral("1"));
        QCOMPARE(v.value(3), QStringLiteral("2")); // read committed, record version
        QCOMPARE(v.value(4), QStringLiteral("MON$OLDEST_ACTIVE"));
        QVERIFY2(v.value(5).toLongLong() > leitura, qPrintable(*mon));
        QVERIFY(msgs.shown().isEmpty());
    }

    // What the program's account is refused on the server. Firebird 3 refuses none of
    // these to the account of the old setup either; what it cannot refuse to the owner
    // of a database at all (a backup of its own database written to any file of the
    // server, a restore from any backup file the server reads, dropping its own
    // database) is left to DatabaseAccess and to the server's file permissions.
    void accountRefusals_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("drop another owner's database")
            << 0 << QStringLiteral("no permission for DROP access to DATABASE");
        QTest::newRow("read another owner's database")
            << 1 << QStringLiteral("no permission for SELECT access to TABLE SEGREDO");
        QTest::newRow("back up another owner's database")
            << 2 << QStringLiteral("must be either SYSDBA or owner of the database");
        QTest::newRow("restore over another owner's database")
            << 3 << QStringLiteral("must be SYSDBA or owner of the existing database");
        QTest::newRow("restore into a database outside the folder")
            << 4 << QStringLiteral("not allowed by server configuration");
        QTest::newRow("create a database outside the folder")
            << 5 << QStringLiteral("not allowed by server configuration");
    }
    void accountRefusals()
    {
        QFETCH(int, caso);
        QFETCH(QString, recusa);
        const QString alheio = QStringLiteral("ALHEIO.FDB");
        const QString fora = pasta.filePath(QStringLiteral("FORA-%1.FDB").arg(caso));
        const fb::Servicos conta(servidor.servidor(), usuario, senha);
        const QString copia = pasta.filePath(QStringLiteral("propria-%1.FBK").arg(caso));
        conta.backup(servidor.caminho(QStringLiteral("QDX.FDB")), copia, {});
        QString erro;
        try {
            switch (caso) {
            case 0:
            case 1:
                if (!servidor.isql(alheio,
                                   caso == 0 ? QStringLiteral("drop database;\n")
                                             : QStringLiteral("select * from SEGREDO;\n"),
                                   usuario, senha))
                    erro = servidor.erro();
                break;
            case 2: conta.backup(servidor.caminho(alheio), pasta.filePath(QStringLiteral("alheio.FBK")), {}); break;
            case 3: conta.restaura(copia, servidor.caminho(alheio), true, {}); break;
            case 4: conta.restaura(copia, fora, false, {}); break;
            case 5: {
                const auto [ok, saida] = isqlSemBanco(
                    QStringLiteral("create database '%1:%2' user '%3' password '%4';\n")
                        .arg(servidor.servidor(), fora, usuario, QString(senha).replace(u'\'', QStringLiteral("''"))));
                if (!ok)
                    erro = saida;
                break;
            }
            }
        } catch (const fb::Error& e) {
            erro = e.text();
        }
        QVERIFY2(erro.contains(recusa), qPrintable(erro.isEmpty() ? QStringLiteral("not refused") : erro));
        QVERIFY(!QFile::exists(fora));
        // The other owner's database is whole.
        const auto segredo = servidor.isql(alheio, QStringLiteral("set heading off;\nselect X from SEGREDO;\n"));
        QVERIFY2(segredo, qPrintable(servidor.erro()));
        QCOMPARE(segredo->trimmed(), QStringLiteral("do outro dono"));
    }

    // Backup and restore through the server's service manager with the program's own
    // account: the backup file travels between this machine and the server, the backup
    // restores over the connected database, the former one is kept on this machine, a
    // bad file or another station leaves it untouched, and nothing is written on the
    // server but the databases.
    void backupAndRestoreOnServer()
    {
        ScriptedMessages msgs;
        TDM dm(iniCompleto(QStringLiteral("copia.INI")));
        QVERIFY(dm.DataModuleCreate());
        const QString banco = servidor.caminho(QStringLiteral("QDX.FDB"));
        const QString copia = pasta.filePath(QStringLiteral("QDX.FBK"));
        const QStringList noServidor = arquivosNoServidor();
        CopiaSeguranca seguranca(dm);
        QStringList linhas;
        seguranca.linha = [&](const QString& l) { linhas << l; };
        seguranca.backup(banco, copia);
        QVERIFY(CopiaSeguranca::existe(copia));
        QVERIFY(!CopiaSeguranca::ehBanco(copia));
        QCOMPARE(arquivosNoServidor(), noServidor);
        const QString cidade = valor(dm, QStringLiteral("select CIDADE from EMPRESA")).toString();
        const QString obras =
            valor(dm,
                  QStringLiteral("select list(CODIGO || '=' || ID) from (select CODIGO, ID from OBRAS order by ID)"))
                .toString();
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
            QCOMPARE(valor(dm, QStringLiteral("select CIDADE from EMPRESA")).toString(),
                     QStringLiteral("Depois do backup"));
        }

        // A file that is not a backup, a backup cut short, a file named on the server.
        const QString ruim = pasta.filePath(QStringLiteral("ruim.fbk"));
        const QString curto = pasta.filePath(QStringLiteral("curto.fbk"));
        {
            QFile f(ruim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(64 * 1024, 'x'));
            QFile c(copia), g(curto);
            QVERIFY(c.open(QIODevice::ReadOnly) && g.open(QIODevice::WriteOnly));
            g.write(c.read(c.size() / 2));
        }
        QVERIFY_THROWS_EXCEPTION(fb::Error, seguranca.restaura(ruim, banco));
        QVERIFY_THROWS_EXCEPTION(fb::Error, seguranca.restaura(curto, banco));
        try {
            seguranca.restaura(servidor.servidor() + u':' + copia, banco);
            QFAIL("restored from a file named on the server");
        } catch (const fb::Error& e) {
            QVERIFY2(e.text().contains(QStringLiteral("fica nesta máquina")), qPrintable(e.text()));
        }
        QVERIFY(dm.IBDQDX.connected());
        QCOMPARE(valor(dm, QStringLiteral("select CIDADE from EMPRESA")).toString(),
                 QStringLiteral("Depois do backup"));
        QVERIFY2(arquivosNoServidor() == noServidor, qPrintable(arquivosNoServidor().join(u' ')));

        linhas.clear();
        const QString anterior = seguranca.restaura(copia, servidor.banco(QStringLiteral("QDX.FDB")));
        QVERIFY(dm.IBDQDX.connected());
        QCOMPARE(valor(dm, QStringLiteral("select CIDADE from EMPRESA")).toString(), cidade);
        QCOMPARE(valor(dm, QStringLiteral(
                               "select list(CODIGO || '=' || ID) from (select CODIGO, ID from OBRAS order by ID)"))
                     .toString(),
                 obras);
        QCOMPARE(arquivosNoServidor(), noServidor);
        QVERIFY(!linhas.isEmpty());
        // The former database, kept on this machine, restores too and holds the change.
        QVERIFY2(!anterior.startsWith(servidor.caminho(QString())) && CopiaSeguranca::existe(anterior),
                 qPrintable(anterior));
        const fb::Servicos conta(servidor.servidor(), usuario, senha);
        const QString conferencia = servidor.caminho(QStringLiteral("CONFERE.FDB"));
        conta.restaura(anterior, conferencia, false, {});
        const auto depois = servidor.isql(QStringLiteral("CONFERE.FDB"),
                                          QStringLiteral(
                                              "set heading off;\nselect CIDADE from EMPRESA;\ndrop database;\n"),
                                          usuario, senha);
        QVERIFY2(depois, qPrintable(servidor.erro()));
        QCOMPARE(depois->trimmed(), QStringLiteral("Depois do backup"));
        QFile::remove(anterior);
        // The restored database keeps the program's rights and its owner.
        QVERIFY(dm.escreve(nullptr, QString(), [](fb::Command& c) {
            c.setSql(QStringLiteral("update EMPRESA set CIDADE = CIDADE"));
            c.execQuery();
        }));
        QCOMPARE(valor(dm, QStringLiteral("select MON$OWNER from MON$DATABASE")).toString().trimmed(), usuario);
        QVERIFY(msgs.shown().isEmpty());
    }

    // A second database for the same account: setup-server keeps the account's password
    // (it asks for it rather than make a new one), and the stations of both log in.
    void secondDatabaseKeepsAccount()
    {
        QVERIFY(!servidor.preparaBanco(QStringLiteral("QDX2.FDB"), {QStringLiteral("--usuario"), usuario}));
        QVERIFY2(servidor.erro().contains(QStringLiteral("já existe e sua senha não é alterada")),
                 qPrintable(servidor.erro()));
        QVERIFY(!QFile::exists(servidor.caminho(QStringLiteral("QDX2.FDB"))));
        const auto linhas = servidor.preparaBanco(QStringLiteral("QDX2.FDB"), {QStringLiteral("--usuario"), usuario,
                                                                               QStringLiteral("--senha"), senha});
        QVERIFY2(linhas, qPrintable(servidor.erro()));
        QCOMPARE(*linhas, QStringLiteral("[Dados]\npath=%1\nuser=%2\npassword=%3\n")
                              .arg(servidor.banco(QStringLiteral("QDX2.FDB")), usuario, senha));
        ScriptedMessages msgs;
        TDM primeiro(iniCompleto(QStringLiteral("primeiro.INI")));
        QVERIFY(primeiro.DataModuleCreate());
        TDM segundo(ini(QStringLiteral("segundo.INI"), *linhas));
        QVERIFY(segundo.DataModuleCreate());
        QCOMPARE(valor(segundo, QStringLiteral("select MON$OWNER from MON$DATABASE")).toString().trimmed(), usuario);
        QVERIFY(msgs.shown().isEmpty());
    }

    // An upgrade on a server by the program's own account: the scripts run on a new database
    // of the server, which goes in as a backup restored; the database is then of the
    // program's version, with its works, and the program writes to it.
    void upgradeOnServer()
    {
        const auto linhas = servidor.preparaBanco(QStringLiteral("V1.FDB"),
                                                  {QStringLiteral("--sample"), QStringLiteral("--usuario"), usuario,
                                                   QStringLiteral("--senha"), senha});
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
        QCOMPARE(QDir(servidor.caminho(QString()))
                     .entryList({QStringLiteral("V1-atualizando-*"), QStringLiteral("V1-restaurando-*")}),
                 QStringList());
        // the backups are the station's: none is written in the server's folder
        QCOMPARE(QDir(servidor.caminho(QString())).entryList({QStringLiteral("V1-*.FBK")}), QStringList());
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
        ACHA(QPushButton, &obras, "btnPesquisa")->click();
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
        QVERIFY2(msgs.texts()[0].startsWith(QStringLiteral("A conexão com o banco de dados foi perdida")),
                 qPrintable(msgs.texts()[0]));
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
        ACHA(QPushButton, &obras, "btnPesquisa")->click();
        QVERIFY(!dm.IBDQDX.connected());
        QVERIFY2(servidor.inicia(), qPrintable(servidor.erro()));
        msgs.answer(QMessageBox::Yes);
        ACHA(QPushButton, &obras, "btnPesquisa")->click();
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
                                           .arg(obras.field(QStringLiteral("ID")).toLongLong()))
                                 .toInt();

        servidor.derruba();
        QVERIFY2(servidor.inicia(), qPrintable(servidor.erro()));
        msgs.answer(QMessageBox::Yes);
        bancada.pcQuadros->setCurrentIndex(pagina(Quadro::II));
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
        bancada.pcQuadros->setCurrentIndex(pagina(Quadro::II));
        auto* outro = ACHA(QRadioButton, &bancada, QStringLiteral("rgCalculoQ2Item%1").arg((itemGravado + 1) % 3));
        auto* doBanco = ACHA(QRadioButton, &bancada, QStringLiteral("rgCalculoQ2Item%1").arg(itemGravado));
        auto* calcula = ACHA(QAbstractButton, &bancada, "btnCalculaQ2");
        outro->setChecked(true);

        servidor.derruba();
        QVERIFY2(servidor.inicia(), qPrintable(servidor.erro()));
        msgs.answer(QMessageBox::Yes); // the recalculation warning
        msgs.answer(QMessageBox::Yes); // reconnect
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
