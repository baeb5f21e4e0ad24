/*
 * Compares the schema version stored in a connected database with VersaoBanco::Esperada and, with
 * the user's consent, upgrades an older one. confere calls le, refuses a newer database, and
 * otherwise calls atualiza. atualiza loads every script from the data folder, takes a backup of
 * the database, then applies the scripts in order, each in its own transaction that also records
 * its version. If any script fails, the backup is restored over the database.
 */
#include "versaobanco.h"

#include "copiaseguranca.h"
#include "messages.h"
#include "scriptsql.h"
#include "tdm.h"

#include <QFile>

namespace VersaoBanco {

namespace {

const QString caption = QStringLiteral("Versão do Banco de Dados");

QString scriptDe(const QString& pastaDados, int versao)
{
    // The version is padded to three digits, so version 3 maps to <pastaDados>/upgrade/003.sql.
    return pastaDados + QStringLiteral("/upgrade/%1.sql").arg(versao, 3, 10, QChar(u'0'));
}

} // namespace

int le(fb::Database& db)
{
    fb::Transaction tr(db, fb::Transaction::ReadOnly);
    // Gives the first column of the first row, or a null QVariant when the query returns no rows.
    const auto valor = [&](const QString& sql) { return fb::execute(tr, sql, {}).rows.value(0).value(0); };
    // The catalog is checked first, because selecting from a missing QDX_VERSAO would raise an
    // error. When the table is absent, the return leaves tr uncommitted, and the read-only
    // transaction is rolled back when it is destroyed.
    if (valor(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'QDX_VERSAO'")).toInt() == 0)
        return Base;
    const QVariant v = valor(QStringLiteral("select max(VERSAO) from QDX_VERSAO"));
    tr.commit();
    // the table without its row: still the version that brought the table
    return v.isNull() ? ComTabela : v.toInt();
}

QString atualiza(TDM& dm, int de, const fb::Linha& linha)
{
    QStringList scripts;
    // Every script from de+1 through Esperada is read before anything is touched, so a missing
    // file aborts with the database unchanged. For example, de = 3 needs 004.sql and 005.sql.
    for (int v = de + 1; v <= Esperada; ++v) {
        QFile f(scriptDe(dm.pastaDados, v));
        if (!f.open(QIODevice::ReadOnly))
            throw fb::Error(QStringLiteral("Falta o script de atualização %1; o banco de dados não foi alterado.")
                                .arg(f.fileName()));
        scripts << QString::fromUtf8(f.readAll());
    }
    CopiaSeguranca copia(dm);
    copia.linha = linha;
    const fb::Local alvo = fb::Local::de(dm.IBDQDX.databaseName);
    // No other connection may be using the database before the backup and scripts run; the backup
    // is named from the source version, for example "versao3" with the .FBK extension.
    copia.semOutrasConexoes(alvo, true);
    const QString backup = CopiaSeguranca::guardada(alvo, QStringLiteral("versao%1").arg(de), QStringLiteral(".FBK"));
    copia.backup(alvo.caminho, backup);
    int versao = de;
    try {
        for (const QString& texto : scripts) {
            // versao is advanced before the script runs, so inside the catch it names the version
            // whose script failed.
            ++versao;
            fb::Transaction tr(dm.IBDQDX);
            fb::ScriptSql script(tr);
            script.aoAnalisar = linha;
            script.executa(texto);
            // The table is emptied and then given a single row, so le's max(VERSAO) always reads
            // the version the last committed script reached.
            fb::execute(tr, QStringLiteral("delete from QDX_VERSAO"), {});
            fb::execute(tr, QStringLiteral("insert into QDX_VERSAO (VERSAO) values (:VERSAO)"),
                        {{QStringLiteral("VERSAO"), versao}});
            // Each script is committed on its own, so earlier scripts may already be applied when
            // a later one fails. The restore below takes the database back to version de as a
            // whole.
            tr.commit();
        }
    } catch (const fb::Error& e) {
        const QString falha = QStringLiteral("Erro no script de atualização para a versão %1:\n%2\n\n")
                                  .arg(QString::number(versao), e.text());
        try {
            // If the restore also fails, the thrown error names the backup so the user can restore
            // it by hand.
            copia.restaura(backup, alvo.caminho);
        } catch (const fb::Error& r) {
            throw fb::Error(falha + QStringLiteral("Não foi possível voltar o banco de dados ao estado anterior (%1). "
                                                   "Restaure o backup %2.").arg(r.text(), backup));
        }
        throw fb::Error(falha + QStringLiteral("O banco de dados voltou ao estado anterior à atualização (backup %1).")
                                    .arg(backup));
    }
    return backup;
}

bool confere(TDM& dm, QWidget* parent)
{
    // Any error while reading the version means the database cannot be used. The user is told, and
    // false is returned.
    int versao = 0;
    try {
        versao = le(dm.IBDQDX);
    } catch (const fb::Error& e) {
        Messages::erro(parent, QStringLiteral("Erro ao ler a versão do banco de dados."), e.text());
        return false;
    }
    if (versao == Esperada)
        return true;
    const QString banco = dm.IBDQDX.databaseName;
    if (versao > Esperada) {
        Messages::show(parent, {caption,
                                QStringLiteral("O banco de dados %1 é da versão %2, mais nova que a deste programa (%3).\n"
                                               "Instale a versão mais nova do programa para usá-lo. O banco de dados não "
                                               "foi alterado.")
                                    .arg(banco, QString::number(versao), QString::number(Esperada)),
                                QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
        return false;
    }
    // The default button is No, so the upgrade runs only when the user explicitly answers Yes.
    const auto r = Messages::show(
        parent, {caption,
                 QStringLiteral("O banco de dados %1 é da versão %2; este programa usa a versão %3.\n\n"
                                "Deseja atualizá-lo agora? Antes da atualização será feito um backup ao lado dele. "
                                "Sem a atualização o programa não pode usar este banco de dados.")
                     .arg(banco, QString::number(versao), QString::number(Esperada)),
                 QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No});
    if (r != QMessageBox::Yes)
        return false;
    try {
        // The default, empty linha is passed, so progress is not reported while the scripts are
        // parsed.
        const QString backup = atualiza(dm, versao);
        Messages::informa(parent, QStringLiteral("Banco de dados atualizado para a versão %1.\n"
                                                 "Backup da versão anterior: %2")
                                              .arg(QString::number(Esperada), backup),
                          caption);
        return true;
    } catch (const fb::Error& e) {
        Messages::erro(parent, QStringLiteral("Erro ao atualizar o banco de dados."), e.text());
        return false;
    }
}

} // namespace VersaoBanco
