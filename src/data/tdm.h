#pragma once
// The data module: the one connection of the program, its read and write transactions,
// the general write command, the shared scratch queries and the company values.

#include "fb.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

class QWidget;

struct Empresa {
    QString empresa, endereco, cidade, bairro, cep, uf, cnpj, fone, fax, celular;
};

class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(const QString& iniPath, QObject* parent = nullptr);
    ~TDM() override; // DataModuleDestroy

    // The connection loop and the company values. False when the user gave up. A database
    // of another schema version counts as not connected unless the user has it upgraded.
    bool DataModuleCreate();

    // The general-transaction write: starts IBTQDXGeral when inactive, runs the steps
    // (each sets and executes IBSQLQDXGeral), commits. On any error it rolls back,
    // shows the operation's sentence followed by the database's text, and returns false;
    // the transaction is rolled back on every other way out too.
    bool escreve(QWidget* parent, const QString& sentencaErro, const std::function<void(fb::Command&)>& passos);

    // A work's OBRAS row, columns by name: by code (the lowest ID among equal codes, as the
    // works window finds it) when codigo is not null, else by ID. Empty when there is none;
    // a code longer than the column is no work's code. Throws fb::Error.
    QVariantMap leObra(const QString& codigo, qint64 id);

    // The tables that hold a work's rows, children before parents (the order of a delete).
    static const char* const TabelasDaObra[12];

    // Reads the connection path of the INI ("" when absent or unreadable).
    QString caminhoIni() const;
    // The user and password: the INI's "User" and "Password" of [Dados], else
    // ISC_USER and ISC_PASSWORD, else the program's default.
    void leCredenciais();
    // Points IBDQDX at a database name and tries to connect; false on failure, with
    // Firebird's text and whether another process holds the file.
    bool tentaConectar(const QString& nome, QString* erro = nullptr, bool* emUso = nullptr);
    // Firebird's text of the last failed connection, and whether it refused the login.
    QString erroConexao;
    bool loginRecusado = false;

    // When an error says the connection is gone: tells the user, reconnects on their
    // word (asking again while it fails) and emits reconectado so that the open windows
    // reload their rows. False when the error is of another kind (nothing shown).
    // perda, when given, says what became of the operation that met the error.
    bool conexaoPerdida(QWidget* parent, const fb::Error& e, const QString& perda = {});

    // What the user is told when another process holds the file (embedded engine).
    static QString textoEmUso();

    QString iniPath;
    // The data files shipped with the program (the upgrade scripts of the database).
    QString pastaDados;
    fb::Database IBDQDX;
    fb::Transaction IBTQDX{IBDQDX, fb::Transaction::ReadOnly};
    fb::Transaction IBTQDXGeral{IBDQDX};
    fb::Command IBSQLQDXGeral{IBTQDXGeral};
    fb::Query qryGeral{IBTQDX};
    fb::Query qryCalcNormal{IBTQDX};
    Empresa empresa;

    // Shows the connection settings window. The window lives above this module: the program
    // sets it at start, tests put their own.
    std::function<void()> mostraConfiguracao;

signals:
    void reconectado();

private:
    void leEmpresa();
    bool versaoAceita(); // disconnects from a database of another version
    void desconecta();
};
