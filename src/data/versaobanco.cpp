/*
 * Reads and upgrades a database's schema version. le takes the number from QDX_VERSAO. confere
 * compares it with Esperada on the program's connection and offers an upgrade, while exigeEsperada
 * only throws on a mismatch. An upgrade backs the database up and restores the backup as a new
 * copy. It runs each upgrade script on that copy in order, checks the result against esquema.txt
 * through esquema, and only then puts the copy in place of the original; a failure before that
 * point leaves the original as it was and names the backup.
 */
#include "versaobanco.h"

#include "copiaseguranca.h"
#include "messages.h"
#include "scriptsql.h"
#include "tdm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace VersaoBanco {

namespace {

const QString caption = QStringLiteral("Versão do Banco de Dados");

QString scriptDe(const QString& pastaDados, int versao)
{
    // Three digits, zero-padded, base 10: version 7 in "/d" gives "/d/upgrade/007.sql".
    return pastaDados + QStringLiteral("/upgrade/%1.sql").arg(versao, 3, 10, QChar(u'0'));
}

QString leDados(const QString& nome)
{
    QFile f(nome);
    // atualiza reads every file before touching the database, so this throw always comes first.
    if (!f.open(QIODevice::ReadOnly))
        throw fb::Error(
            QStringLiteral("Falta o arquivo de atualização %1; o banco de dados não foi alterado.").arg(nome));
    return QString::fromUtf8(f.readAll());
}

// The lines of esquema.txt; "#" begins a comment line.
QStringList referencia(const QString& pastaDados)
{
    QStringList linhas;
    // "#" counts only as the first character before trimming. Kept lines are trimmed, so
    // indentation and a trailing carriage return do not matter.
    for (const QString& l : leDados(pastaDados + QStringLiteral("/esquema.txt")).split(u'\n'))
        if (!l.trimmed().isEmpty() && !l.startsWith(u'#'))
            linhas << l.trimmed();
    return linhas;
}

// Leftovers of upgrades that were stopped (the program killed, the machine turned off): the
// copy being upgraded and an unfinished version backup, each under a name of its own, beside
// the database. Only these names of the program's own are touched.
void removeSobras(const QString& caminho)
{
    const QFileInfo banco(caminho);
    // A dash, eight digits, a dash, six digits, and optionally a dash and a number. The base name
    // and suffix are escaped, so a dot in them matches only a dot.
    const QString data = QStringLiteral("-\\d{8}-\\d{6}(-\\d+)?");
    const QRegularExpression sobra(u'^' + QRegularExpression::escape(banco.completeBaseName())
                                   + QStringLiteral("-(atualizando%1\\.%2|versao\\d+%1-gravando%1\\.FBK)$")
                                         .arg(data, QRegularExpression::escape(banco.suffix())));
    QDir pasta = banco.absoluteDir();
    // Only plain files directly in the database's folder are looked at.
    for (const QString& nome : pasta.entryList(QDir::Files))
        if (sobra.match(nome).hasMatch())
            pasta.remove(nome);
}

void descarta(TDM& dm, const QString& banco)
{
    // A local file is removed directly; a file on a server is dropped through the services manager
    // with the connection's own user and password.
    const fb::Local l = fb::Local::de(banco);
    if (l.servidor.isEmpty())
        QFile::remove(l.caminho);
    else
        fb::Servicos(l.servidor, dm.IBDQDX.userName, dm.IBDQDX.password).descarta(l.caminho);
}

// What an upgraded database lacks of a new one's objects, and the columns of the program's
// tables that a new one does not have. Objects of the user's own are no business of the
// upgrade.
QStringList diferencas(const QStringList& banco, const QStringList& novo)
{
    QStringList d;
    // Every reference line the database lacks is reported as "falta".
    for (const QString& l : novo)
        if (!banco.contains(l))
            d << QStringLiteral("falta ") + l;
    // An extra column counts only when the reference has its table. For example, "COLUNA OBRAS.X
    // ..." takes "OBRAS.X" and then "OBRAS", and looks for "TABELA OBRAS". Columns of the user's
    // own tables are therefore ignored.
    for (const QString& l : banco)
        if (l.startsWith(QStringLiteral("COLUNA ")) && !novo.contains(l)
            && novo.contains(QStringLiteral("TABELA ") + l.section(u' ', 1, 1).section(u'.', 0, 0)))
            d << QStringLiteral("sobra ") + l;
    return d;
}

// The scripts on the copy, then what a restore verifies and what only an upgrade can miss.
void atualizaCopia(CopiaSeguranca& copia, const QString& nome, int de, const QStringList& scripts,
                   const QStringList& esperado, const fb::Linha& linha)
{
    {
        // The inner block ends db's life before copia.verifica reads the file.
        fb::Database db;
        copia.abre(db, nome);
        int versao = de;
        try {
            for (const QString& texto : scripts) {
                // The first script makes version de+1. On error, versao names the script that
                // failed.
                ++versao;
                // One transaction per script, with the version row rewritten inside it, so a
                // script and its number commit together.
                fb::Transaction tr(db);
                fb::ScriptSql script(tr);
                script.aoAnalisar = linha;
                script.executa(texto);
                fb::execute(tr, QStringLiteral("delete from QDX_VERSAO"), {});
                fb::execute(tr, QStringLiteral("insert into QDX_VERSAO (VERSAO) values (:VERSAO)"),
                            {{QStringLiteral("VERSAO"), versao}});
                tr.commit();
            }
        } catch (const fb::Error& e) {
            throw fb::Error(QStringLiteral("Erro no script de atualização para a versão %1:\n%2")
                                .arg(QString::number(versao), e.text()),
                            {e.code()});
        }
        // After the last script, the copy must read exactly Esperada.
        if (const int v = le(db); v != Esperada)
            throw fb::Error(QStringLiteral("O banco atualizado ficou na versão %1.").arg(v));
        if (QStringList d = diferencas(esquema(db), esperado); !d.isEmpty()) {
            // Keeps the message short: 14 differences show ten and "e mais 4".
            if (d.size() > 10)
                d = d.mid(0, 10) << QStringLiteral("e mais %1").arg(d.size() - 10);
            throw fb::Error(QStringLiteral("O banco atualizado difere de um banco de dados novo da versão %1: %2.")
                                .arg(QString::number(Esperada), d.join(QStringLiteral("; "))));
        }
    }
    copia.verifica(nome);
}

} // namespace

int le(fb::Database& db)
{
    fb::Transaction tr(db, fb::Transaction::ReadOnly);
    const auto valor = [&](const QString& sql) { return fb::execute(tr, sql, {}).rows.value(0).value(0); };
    // Without the QDX_VERSAO table, the database is older than any version row and counts as Base.
    if (valor(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'QDX_VERSAO'")).toInt() == 0)
        return Base;
    const QVariant v = valor(QStringLiteral("select max(VERSAO) from QDX_VERSAO"));
    tr.commit();
    // the table without its row: still the version that brought the table
    return v.isNull() ? ComTabela : v.toInt();
}

QStringList esquema(fb::Database& db)
{
    // Names Firebird makes up (INTEG_n, RDB$PRIMARYn, RDB$n) differ from one database to
    // another: constraints and indexes count by the names the schema gives them, columns
    // by their types.
    static const char* const consultas[] = {
        "select 'TABELA ' || trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
        "select 'COLUNA ' || trim(c.RDB$RELATION_NAME) || '.' || trim(c.RDB$FIELD_NAME) || ' ' || f.RDB$FIELD_TYPE"
        " || ',' || coalesce(f.RDB$FIELD_SUB_TYPE, 0) || ',' || f.RDB$FIELD_LENGTH || ',' || coalesce(f.RDB$FIELD_SCALE, 0)"
        " || iif(coalesce(c.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) = 1, ' not null', '')"
        " from RDB$RELATION_FIELDS c join RDB$FIELDS f on f.RDB$FIELD_NAME = c.RDB$FIELD_SOURCE"
        " join RDB$RELATIONS r on r.RDB$RELATION_NAME = c.RDB$RELATION_NAME where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0",
        "select 'PROCEDIMENTO ' || trim(RDB$PROCEDURE_NAME) from RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
        "select 'GATILHO ' || trim(RDB$TRIGGER_NAME) || iif(RDB$TRIGGER_INACTIVE = 1, ' inativo', '')"
        " from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
        "select 'EXCECAO ' || trim(RDB$EXCEPTION_NAME) from RDB$EXCEPTIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
        "select 'INDICE ' || trim(RDB$RELATION_NAME) || '.' || trim(RDB$INDEX_NAME) from RDB$INDICES"
        " where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$INDEX_NAME not starting 'RDB$'",
        "select 'RESTRICAO ' || trim(RDB$RELATION_NAME) || '.' || trim(RDB$CONSTRAINT_NAME) || ' '"
        " || trim(RDB$CONSTRAINT_TYPE) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME not starting 'INTEG_'"
        " and RDB$RELATION_NAME not starting 'RDB$' and RDB$RELATION_NAME not starting 'MON$'"};
    fb::Transaction tr(db, fb::Transaction::ReadOnly);
    QStringList linhas;
    // Every row is trimmed, and the whole list is sorted, so two databases compare line by line
    // whatever their catalog order.
    for (const char* sql : consultas)
        for (const auto& registro : fb::execute(tr, QString::fromLatin1(sql), {}).rows)
            linhas << registro.value(0).toString().trimmed();
    tr.commit();
    linhas.sort();
    return linhas;
}

QString atualiza(TDM& dm, int de, const fb::Linha& linha)
{
    QStringList scripts;
    // With de equal to Esperada there are no scripts. A missing script stops everything before the
    // backup.
    for (int v = de + 1; v <= Esperada; ++v)
        scripts << leDados(scriptDe(dm.pastaDados, v));
    const QStringList esperado = referencia(dm.pastaDados);
    CopiaSeguranca copia(dm);
    copia.linha = linha;
    const fb::Local alvo = fb::Local::de(dm.IBDQDX.databaseName);
    const bool aqui = alvo.servidor.isEmpty();
    copia.semOutrasConexoes(alvo, true);
    // Leftover files are swept only for a local file, before this run makes new ones.
    if (aqui)
        removeSobras(alvo.caminho);
    // The backup is tagged with the version it holds, for example "versao4".
    const QString backup = CopiaSeguranca::guardada(alvo, QStringLiteral("versao%1").arg(de), QStringLiteral(".FBK"));
    copia.backup(alvo.caminho, backup);
    // From here on the user's data are in that backup, whatever happens to the program.
    const QString guardado = QStringLiteral("Backup da versão %1: %2").arg(QString::number(de), backup);
    // Every later error is rethrown with the backup's path added and Firebird's code kept.
    const auto comBackup = [&](const fb::Error& e, const QString& separador) {
        return fb::Error(e.text() + separador + guardado, {e.code()});
    };
    QString novo;
    try {
        // The "atualizando" tag gives the copy a name that removeSobras recognises if the run is
        // stopped.
        novo = copia.restauraEmNovo(backup, alvo.caminho, QStringLiteral("atualizando"));
    } catch (const fb::Error& e) {
        throw comBackup(e, QStringLiteral("\n"));
    }
    try {
        atualizaCopia(copia, novo, de, scripts, esperado, linha);
    } catch (const fb::Error& e) {
        // A copy that failed is discarded, and the original was never touched.
        descarta(dm, novo);
        throw comBackup(e,
                        QStringLiteral("\n\nA atualização foi feita numa cópia, descartada: o banco de dados não foi "
                                       "alterado e continua na versão %1.\n")
                            .arg(de));
    }
    try {
        if (aqui) {
            copia.substitui(novo, alvo.caminho);
        } else {
            // A server's files cannot be renamed from here: the copy goes in as a backup restored.
            const QString atualizado = CopiaSeguranca::guardada(alvo, QStringLiteral("versao%1").arg(Esperada),
                                                                QStringLiteral(".FBK"));
            try {
                // Whether this backup succeeds or fails, the copy is discarded. Only on success is
                // the new backup restored under the original name.
                copia.backup(novo, atualizado);
            } catch (const fb::Error&) {
                descarta(dm, novo);
                throw;
            }
            descarta(dm, novo);
            copia.restaura(atualizado, alvo.nome());
        }
    } catch (const fb::Error& e) {
        throw comBackup(e, QStringLiteral("\n"));
    }
    // The backup of the previous version, which confere names to the user.
    return backup;
}

bool confere(TDM& dm, QWidget* parent)
{
    int versao = 0;
    try {
        // On a read error the caller treats the database as not accepted.
        versao = le(dm.IBDQDX);
    } catch (const fb::Error& e) {
        Messages::erro(parent, QStringLiteral("Erro ao ler a versão do banco de dados."), e.text());
        return false;
    }
    if (versao == Esperada)
        return true;
    const QString banco = dm.IBDQDX.databaseName;
    // A newer database is never altered, only reported.
    if (versao > Esperada) {
        Messages::show(parent,
                       {caption,
                        QStringLiteral("O banco de dados %1 é da versão %2, mais nova que a deste programa (%3).\n"
                                       "Instale a versão mais nova do programa para usá-lo. O banco de dados não "
                                       "foi alterado.")
                            .arg(banco, QString::number(versao), QString::number(Esperada)),
                        QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok});
        return false;
    }
    const auto r = Messages::show(
        parent, {caption,
                 QStringLiteral("O banco de dados %1 é da versão %2; este programa usa a versão %3.\n\n"
                                "Deseja atualizá-lo agora? Antes da atualização será feito um backup ao lado dele. "
                                "Sem a atualização o programa não pode usar este banco de dados.")
                     .arg(banco, QString::number(versao), QString::number(Esperada)),
                 QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No});
    // No is the default button, and any answer but Yes declines the upgrade.
    if (r != QMessageBox::Yes)
        return false;
    try {
        const QString backup = atualiza(dm, versao);
        Messages::informa(parent,
                          QStringLiteral("Banco de dados atualizado para a versão %1.\n"
                                         "Backup da versão anterior: %2")
                              .arg(QString::number(Esperada), backup),
                          caption);
        return true;
    } catch (const fb::Error& e) {
        Messages::erro(parent, QStringLiteral("Erro ao atualizar o banco de dados."), e.text());
        return false;
    }
}

void exigeEsperada(fb::Database& db)
{
    // No dialogs: lower and higher versions each throw their own text for the caller to print.
    const int versao = le(db);
    if (versao < Esperada)
        throw fb::Error(QStringLiteral("o banco de dados é da versão %1 e este programa usa a versão %2; abra-o no QDX "
                                       "para atualizá-lo")
                            .arg(versao)
                            .arg(Esperada));
    if (versao > Esperada)
        throw fb::Error(QStringLiteral("o banco de dados é da versão %1, mais nova que a deste programa (%2)")
                            .arg(versao)
                            .arg(Esperada));
}

} // namespace VersaoBanco
