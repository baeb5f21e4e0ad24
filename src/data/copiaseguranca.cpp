/*
 * Backs up and restores the program's Firebird database through fb::Servicos, so that a failure
 * leaves the current database usable. backup writes under a temporary name beside its target and
 * renames it over the target only after the service succeeded. A local restaura runs
 * restauraEmNovo, which builds and verifies a new file, then substitui, which checks for other
 * connections, gives the current file a second name and renames the new one over it. On a server,
 * restauraServidor saves the current database by a backup onto this machine and restores over it
 * in place. The program's TDM connection is closed only around the swap.
 */
#include "copiaseguranca.h"

#include "arquivodestino.h"
#include "plataforma.h"
#include "tdm.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <ibase.h>
#include <optional>

namespace {

// Tables, procedures and triggers the program relies on.
const char* const tabelas[] = {
    "EMPRESA",  "OBRAS",     "QUADRO1", "QUADRO2", "QUADRO3", "QUADRO4A", "QUADRO4ASUBROGADAS",
    "QUADRO4B", "QUADRO4B1", "QUADRO5", "QUADRO6", "QUADRO7", "QUADRO8",  "RESUMOAREA"};
// verifica looks each of these names up exactly, case included, among the trimmed names the
// catalogue returns; a name not found ends up in the error's list.
const char* const procedimentos[] = {"QUADRO2_31",       "QUADRO2_31_NORMAL", "QUADRO2_31_2COL", "QUADRO4_CALC",
                                     "QUADRO4B_REFAZ",   "QUADRO4B_CALC",     "QUADRO4B1_REFAZ", "QUADRO4B1_CALC",
                                     "RESUMOAREA_REFAZ", "RESUMOAREA_CALC",   "COPIA_OBRA"};
const char* const gatilhos[] = {"OBRAS_AI", "QUADRO1_BIU", "QUADRO2_BIU", "QUADRO2_AI", "QUADRO2_AU"};

// Added as a last line to errors raised before the current database was touched, so the user knows
// it is as it was.
const QString atualIntacto = QStringLiteral("O banco de dados atual não foi alterado.");

QString extensaoDe(const QString& caminho)
{
    // Takes the last component under either separator; a dot at its start is not an extension.
    // Example: C:\d\QDX.FDB gives .FDB, /d/.FDB gives "", /d.x/QDX gives "".
    const QString nome = caminho.mid(qMax(caminho.lastIndexOf(u'/'), caminho.lastIndexOf(u'\\')) + 1);
    const qsizetype ponto = nome.lastIndexOf(u'.');
    return ponto > 0 ? nome.mid(ponto) : QString();
}

bool renomeia(const QString& de, const QString& para)
{
    return Plataforma::substitui(de, para).isEmpty();
}

} // namespace

QString CopiaSeguranca::vizinho(const QString& caminho, const QString& rotulo, const QString& extensao, bool local)
{
    const qsizetype barra = qMax(caminho.lastIndexOf(u'/'), caminho.lastIndexOf(u'\\'));
    const QString pasta = caminho.left(barra + 1);
    QString nome = caminho.mid(barra + 1);
    if (const qsizetype ponto = nome.lastIndexOf(u'.'); ponto > 0)
        nome.truncate(ponto);
    const QString base = pasta + nome + u'-' + rotulo + u'-'
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidato = base + extensao;
    // Only a local name can be checked, so only then are -2, -3 and so on tried before the
    // extension. Example: QDX.FDB with rotulo anterior gives QDX-anterior-<stamp>.FDB, then
    // QDX-anterior-<stamp>-2.FDB when that exists.
    for (int n = 2; local && QFileInfo::exists(candidato); ++n)
        candidato = base + QStringLiteral("-%1").arg(n) + extensao;
    return candidato;
}

QString CopiaSeguranca::guardada(const fb::Local& banco, const QString& rotulo, const QString& extensao)
{
    if (banco.servidor.isEmpty())
        return vizinho(banco.caminho, rotulo, extensao, true);
    // For a server database, the copy takes only the last component of the server path and goes
    // into the user's data folder, which is made here when missing.
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(pasta);
    const QString nome = banco.caminho.mid(qMax(banco.caminho.lastIndexOf(u'/'), banco.caminho.lastIndexOf(u'\\')) + 1);
    return vizinho(pasta + u'/' + nome, rotulo, extensao, true);
}

QString CopiaSeguranca::backupPadrao(const QString& banco)
{
    const fb::Local l = fb::Local::de(banco);
    // A local database's backups go to a backup folder beside it; a server path has no folder on
    // this machine, so the user's data folder is used instead. The date names one file per day, so
    // a second backup that day targets the same name, which backup replaces.
    const QString pasta = l.servidor.isEmpty() ? QFileInfo(l.caminho).absolutePath()
                                               : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return pasta + QStringLiteral("/backup/QDX-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))
           + QStringLiteral(".FBK");
}

QString CopiaSeguranca::explica(const fb::Error& e, const QString& arquivo, bool backup)
{
    const QString texto = e.text();
    // Matches the service's English text, case ignored, for failures that carry none of the codes
    // checked here.
    const auto diz = [&](const char* ingles) { return texto.contains(QLatin1String(ingles), Qt::CaseInsensitive); };
    // a restore that ran to its end but left the database shut down: gbak met the end of
    // the file before the end of the backup (and asked for a next volume)
    if (e.has(isc_gbak_unexp_eof) || (!backup && e.has(isc_shutdown)))
        return QStringLiteral("O arquivo de backup %1 está incompleto (foi cortado ao ser gravado ou copiado). "
                              "Restaure a partir de outra cópia do backup.")
            .arg(arquivo);
    if (e.has(isc_gbak_missing_bkup_desc) || e.has(isc_gbak_inv_bkup_ver) || e.has(isc_gbak_inv_bkup_ver2))
        return QStringLiteral("%1 não é um arquivo de backup. Escolha o arquivo .FBK gravado pelo backup da QDX.")
            .arg(arquivo);
    if (diz("No space left") || diz("Disk full"))
        return QStringLiteral("O disco está cheio. Libere espaço ou grave o backup em outro disco, e tente de novo.");
    // gbak says only that it cannot open the backup file: the file's folder tells why
    const QByteArray nome = QFile::encodeName(arquivo), pasta = QFile::encodeName(QFileInfo(arquivo).absolutePath());
    // Probed only to read a gbak open error: for a backup, the target's folder is not writable;
    // for a restore, the file exists yet cannot be read. A missing file does not count as denied
    // and falls through to the last message.
    const bool negado = backup ? ::access(pasta.constData(), W_OK) != 0
                               : ::access(nome.constData(), F_OK) == 0 && ::access(nome.constData(), R_OK) != 0;
    if (e.has(isc_no_priv) || e.has(isc_io_access_err) || diz("Permission denied")
        || (e.has(isc_gbak_open_bkup_error) && negado))
        return backup ? QStringLiteral("Não há permissão para gravar %1. Escolha uma pasta em que você possa gravar "
                                       "ou peça acesso ao administrador.")
                            .arg(arquivo)
                      : QStringLiteral("Não há permissão para ler %1 ou para gravar o banco de dados. Peça acesso "
                                       "ao administrador.")
                            .arg(arquivo);
    if (e.has(isc_gbak_db_in_use) || e.has(isc_lock_timeout) || e.alreadyOpened())
        return QStringLiteral(
            "O banco de dados está em uso por outra estação. Encerre a QDX nas estações e tente de novo.");
    return backup
               ? QStringLiteral("O backup não foi gravado em %1. Confira os nomes dos arquivos acima e tente de novo.")
                     .arg(arquivo)
               : QStringLiteral("A restauração de %1 não foi feita. Confira os nomes dos arquivos acima e tente "
                                "de novo.")
                     .arg(arquivo);
}

CopiaSeguranca::CopiaSeguranca(TDM& dm) : m_dm(dm) {}

fb::Servicos CopiaSeguranca::servicos(const fb::Local& banco) const
{
    // Every service call runs as the account of the program's own connection, whatever database it
    // is for.
    return fb::Servicos(banco.servidor, m_dm.IBDQDX.userName, m_dm.IBDQDX.password);
}

// The backup file is on this machine, also for a database on a server: a name on a
// server is refused rather than read as a local one.
QString CopiaSeguranca::arquivoLocal(const QString& arquivo)
{
    const fb::Local l = fb::Local::de(arquivo);
    if (!l.servidor.isEmpty())
        throw fb::Error(QStringLiteral("O arquivo de backup fica nesta máquina; informe-o sem o nome do servidor (%1).")
                            .arg(l.servidor));
    return l.caminho;
}

// A name typed as host:path is taken as it stands; a plain path lies where the program's
// database lies (on its server, when it has one).
fb::Local CopiaSeguranca::local(const QString& caminho) const
{
    const fb::Local proprio = fb::Local::de(caminho);
    return proprio.servidor.isEmpty() ? fb::Local::de(m_dm.IBDQDX.databaseName).com(caminho) : proprio;
}

void CopiaSeguranca::abre(fb::Database& db, const QString& nome) const
{
    db.databaseName = nome;
    db.userName = m_dm.IBDQDX.userName;
    db.password = m_dm.IBDQDX.password;
    db.connect();
}

bool CopiaSeguranca::ehBanco(const QString& caminho)
{
    // The header page: page type 1, and an on-disk structure marked as Firebird's.
    // (Only a regular file is read: opening a pipe would wait for a writer.)
    QFile f(caminho);
    if (!QFileInfo(caminho).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray h = f.read(20);
    // A file shorter than 20 bytes, an empty one included, is never taken for a database.
    return h.size() == 20 && h[0] == 1 && (uchar(h[19]) & 0x80);
}

bool CopiaSeguranca::existe(const QString& caminho)
{
    return QFileInfo::exists(caminho);
}

QString CopiaSeguranca::recusaArquivo(const QString& caminho) const
{
    // A name that resolves to a server, by itself or through the program's database, is not
    // checked here.
    return local(caminho).servidor.isEmpty() ? ArquivoDestino::recusa(caminho) : QString();
}

// A file of the server that Firebird finds, database or not.
bool CopiaSeguranca::existeNoServidor(const fb::Local& banco) const
{
    try {
        fb::Database db;
        abre(db, banco.nome());
        return true;
    } catch (const fb::Error& e) {
        // Attaching means present. isc_bad_db_format means Firebird found a file that is not a
        // database, and alreadyOpened is taken as present too. Any other error, a missing file
        // among them, answers false, so then no safety backup is made.
        return e.has(isc_bad_db_format) || e.alreadyOpened();
    }
}

void CopiaSeguranca::backup(const QString& banco, const QString& arquivo)
{
    const fb::Local origem = local(banco);
    const QString destino = arquivoLocal(arquivo);
    // the backup folder is made by the first backup into it
    if (const QString pasta = QFileInfo(destino).absolutePath(); !QDir().mkpath(pasta))
        throw fb::Error(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta), {isc_no_priv});
    if (const QString r = ArquivoDestino::recusa(destino); !r.isEmpty())
        throw fb::Error(r);
    // Checked before anything is written, so a backup can never replace a database file by
    // mistake.
    if (ehBanco(destino))
        throw fb::Error(QStringLiteral("O arquivo de backup %1 é um banco de dados; nada foi gravado.").arg(destino));
    // The temporary file sits in the target's folder, so the final rename moves no data; it is
    // numbered past any file of the same name.
    const QString temporario = vizinho(destino, QStringLiteral("gravando"), extensaoDe(destino), true);
    ArquivoDestino::Parcial parcial(temporario);
    try {
        servicos(origem).backup(origem.caminho, temporario, linha);
    } catch (const fb::Error& e) {
        QFile::remove(temporario);
        // the user named the target, never the temporary file
        throw fb::Error(QString(e.text()).replace(temporario, destino), e.codes());
    }
    // no wider than the database it holds (when it is a file of this machine)
    ArquivoDestino::ajustaPermissoes(temporario, origem.servidor.isEmpty() ? origem.caminho : QString());
    // The backup is complete only now: it takes the target's name in one step.
    if (!renomeia(temporario, destino)) {
        // The complete backup is dropped too: the target keeps its former contents.
        QFile::remove(temporario);
        throw fb::Error(QStringLiteral("Não foi possível gravar %1; nada foi alterado.").arg(destino));
    }
}

void CopiaSeguranca::verifica(const QString& nomeBanco) const
{
    fb::Database db;
    abre(db, nomeBanco);
    fb::Transaction tr(db);
    // Reads the first column of the first row; an empty result gives an invalid QVariant, so toInt
    // reads 0.
    const auto valor = [&](const QString& sql) { return fb::execute(tr, sql, {}).rows.value(0).value(0); };
    // A shutdown mode other than 0 means the restore left the database not online.
    if (valor(QStringLiteral("select MON$SHUTDOWN_MODE from MON$DATABASE")).toInt() != 0)
        throw fb::Error(QStringLiteral("O banco restaurado ficou fora de uso (shutdown)."), {isc_shutdown});
    if (const int n = valor(QStringLiteral("select count(*) from RDB$INDICES where RDB$INDEX_INACTIVE = 1")).toInt())
        throw fb::Error(QStringLiteral("O banco restaurado tem %1 índice(s) inativo(s).").arg(n));
    QStringList faltam;
    // Names come back padded with spaces, hence the trim. Procedures are not filtered by system
    // flag, but triggers count only when active, so an inactive OBRAS_AI is reported missing.
    const auto confere = [&](const QString& sql, const auto& nomes) {
        QStringList presentes;
        for (const auto& registro : fb::execute(tr, sql, {}).rows)
            presentes << registro.value(0).toString().trimmed();
        for (const char* nome : nomes)
            if (!presentes.contains(QString::fromLatin1(nome)))
                faltam << QString::fromLatin1(nome);
    };
    confere(QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS where RDB$SYSTEM_FLAG = 0"), tabelas);
    confere(QStringLiteral("select RDB$PROCEDURE_NAME from RDB$PROCEDURES"), procedimentos);
    confere(QStringLiteral("select RDB$TRIGGER_NAME from RDB$TRIGGERS where RDB$TRIGGER_INACTIVE = 0"), gatilhos);
    tr.commit();
    if (!faltam.isEmpty())
        throw fb::Error(
            QStringLiteral("O backup não é de um banco de dados do QDX: faltam %1.").arg(faltam.join(u", ")));
}

// Counted from an attachment of its own, which sees the other accounts' attachments
// when the program's account owns the database (on a server, as setup-server makes it).
void CopiaSeguranca::semOutrasConexoes(const fb::Local& alvo, bool conectado) const
{
    int outras = 0;
    try {
        // Stays 0 when the program is not attached to alvo, so only this check's own attachment
        // and system attachments are left out.
        qint64 programa = 0;
        if (conectado) {
            fb::Transaction tr(m_dm.IBDQDX, fb::Transaction::ReadOnly);
            programa = fb::execute(tr, QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE"), {})
                           .rows.value(0)
                           .value(0)
                           .toLongLong();
            tr.commit();
        }
        fb::Database db;
        abre(db, alvo.nome());
        fb::Transaction tr(db);
        // Example: a program attachment of 15, this check's 16 and a workstation's 9 give a count
        // of 1, and the error below.
        outras = fb::execute(tr,
                             QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                                            "CURRENT_CONNECTION and MON$ATTACHMENT_ID <> %1 and MON$SYSTEM_FLAG = 0")
                                 .arg(programa),
                             {})
                     .rows.value(0)
                     .value(0)
                     .toInt();
        tr.commit();
    } catch (const fb::Error& e) {
        if (!e.alreadyOpened())
            throw;
        // An attach refused as already opened is itself a sign of another user, counted as one.
        outras = 1;
    }
    if (outras > 0)
        throw fb::Error(QStringLiteral(
                            "O banco de dados %1 está em uso por outra conexão; encerre a QDX nas estações e "
                            "tente de novo.")
                            .arg(alvo.caminho),
                        {isc_gbak_db_in_use});
}

void CopiaSeguranca::reconecta(bool conectado)
{
    // Only a connection the caller found open is reopened, and only when it is closed now, so a
    // second call does nothing.
    if (conectado && !m_dm.IBDQDX.connected())
        m_dm.IBDQDX.connect();
}

QString CopiaSeguranca::restaura(const QString& arquivo, const QString& banco)
{
    const fb::Local alvo = local(banco);
    const QString origem = arquivoLocal(arquivo);
    // conectado holds only when the program's connection is to this very database, compared by
    // their fb::Local.
    const bool conectado = m_dm.IBDQDX.connected() && alvo == fb::Local::de(m_dm.IBDQDX.databaseName);
    if (!alvo.servidor.isEmpty())
        return restauraServidor(origem, alvo, conectado);
    // On this machine the restore is the two public steps in a row, with the new file labelled
    // restaurando.
    return substitui(restauraEmNovo(arquivo, banco, QStringLiteral("restaurando")), alvo.caminho);
}

QString CopiaSeguranca::restauraEmNovo(const QString& arquivo, const QString& banco, const QString& rotulo)
{
    const fb::Local alvo = local(banco);
    const QString origem = arquivoLocal(arquivo);
    const bool aqui = alvo.servidor.isEmpty();
    // Refused before the service runs, so nothing needs cleaning; the check is on banco, the name
    // the new file will take.
    if (const QString r = recusaArquivo(banco); !r.isEmpty())
        throw fb::Error(r + u'\n' + atualIntacto);
    // A server name cannot be checked from here, so its new name is not numbered (vizinho with
    // local false).
    const fb::Local novo = alvo.com(vizinho(alvo.caminho, rotulo, extensaoDe(alvo.caminho), aqui));
    std::optional<ArquivoDestino::Parcial> parcial;
    if (aqui)
        parcial.emplace(novo.caminho);
    const fb::Servicos svc = servicos(alvo);
    try {
        svc.restaura(origem, novo.caminho, false, linha);
        verifica(novo.nome());
        // the database it replaces keeps its permissions; a new one gets the user's umask
        if (aqui && QFileInfo::exists(alvo.caminho))
            QFile::setPermissions(novo.caminho, QFileInfo(alvo.caminho).permissions());
        else if (aqui)
            ArquivoDestino::ajustaPermissoes(novo.caminho);
    } catch (const fb::Error& e) {
        // The new database is undone by the same means that made it: removed locally, dropped
        // through the service on a server.
        if (aqui)
            QFile::remove(novo.caminho);
        else
            svc.descarta(novo.caminho);
        throw fb::Error(e.text() + u'\n' + atualIntacto, e.codes());
    }
    return novo.nome();
}

QString CopiaSeguranca::substitui(const QString& novo, const QString& banco)
{
    const fb::Local alvo = local(banco);
    const bool conectado = m_dm.IBDQDX.connected() && alvo == fb::Local::de(m_dm.IBDQDX.databaseName);
    // Checked on this machine, since substitui is for a local database; a target not there yet
    // simply receives the new file.
    const bool existia = QFileInfo::exists(alvo.caminho);
    try {
        if (existia)
            semOutrasConexoes(alvo, conectado);
    } catch (const fb::Error& e) {
        QFile::remove(novo);
        throw fb::Error(e.text() + u'\n' + atualIntacto, e.codes());
    }

    // The current file is kept as the previous copy by a second name; the new file then
    // takes the target's name in one step (a rename replaces its target at once).
    QString anterior;
    // Closed before the swap: an open attachment would stay on the old file, which lives on as the
    // previous copy after the rename.
    if (conectado)
        m_dm.IBDQDX.disconnect();
    if (existia) {
        anterior = vizinho(alvo.caminho, QStringLiteral("anterior"), extensaoDe(alvo.caminho), true);
        // After the hard link both names are the same file, so the rename below replaces only the
        // name alvo.caminho and the old data lives on as anterior. A failure here comes before
        // anything changed.
        if (!Plataforma::segundoNome(alvo.caminho, anterior).isEmpty()) {
            QFile::remove(novo);
            reconecta(conectado);
            throw fb::Error(QStringLiteral("Não foi possível guardar %1 como %2.\n").arg(alvo.caminho, anterior)
                            + atualIntacto);
        }
    }
    // On failure the second name goes, leaving the current file under its own name only, as
    // before.
    if (!renomeia(novo, alvo.caminho)) {
        if (existia)
            QFile::remove(anterior);
        QFile::remove(novo);
        reconecta(conectado);
        throw fb::Error(QStringLiteral("Não foi possível pôr o banco restaurado em %1.\n").arg(alvo.caminho)
                        + atualIntacto);
    }
    try {
        // A reconnect can fail on the restored file; the previous copy is then renamed back over
        // it, and the program reconnects to that.
        reconecta(conectado);
    } catch (const fb::Error& e) {
        // only the program's own database is reconnected, and it existed
        renomeia(anterior, alvo.caminho);
        reconecta(conectado);
        throw fb::Error(e.text() + u'\n' + atualIntacto, e.codes());
    }
    if (linha && existia)
        linha(QStringLiteral("Banco de dados anterior guardado em %1").arg(anterior));
    return anterior;
}

// On a server the files cannot be renamed from here: the backup is proven on a new
// database beside the current one first, the current one is saved by a backup of its
// own onto this machine, and only then is it replaced; a replacement that fails is
// undone from that safety backup.
QString CopiaSeguranca::restauraServidor(const QString& arquivo, const fb::Local& alvo, bool conectado)
{
    const fb::Servicos svc = servicos(alvo);
    const fb::Local novo = alvo.com(
        vizinho(alvo.caminho, QStringLiteral("restaurando"), extensaoDe(alvo.caminho), false));
    QString seguranca;
    try {
        svc.restaura(arquivo, novo.caminho, false, linha);
        verifica(novo.nome());
        // Only an existing database is checked for other connections and saved; a new one needs
        // neither.
        if (existeNoServidor(alvo)) {
            semOutrasConexoes(alvo, conectado);
            seguranca = guardada(alvo, QStringLiteral("anterior"), QStringLiteral(".FBK"));
            // The safety backup runs before the replacement, while the database is still intact.
            svc.backup(alvo.caminho, seguranca, linha);
        }
    } catch (const fb::Error& e) {
        svc.descarta(novo.caminho);
        if (!seguranca.isEmpty())
            QFile::remove(seguranca);
        throw fb::Error(e.text() + u'\n' + atualIntacto, e.codes());
    }
    // The verified copy has done its work of proving the backup; once the program's connection is
    // closed, the target is restored afresh from the same file, with replace set.
    svc.descarta(novo.caminho);
    if (conectado)
        m_dm.IBDQDX.disconnect();
    try {
        svc.restaura(arquivo, alvo.caminho, true, linha);
    } catch (const fb::Error& e) {
        QString onde;
        try {
            // A failed replacement is undone by restoring the safety backup in its place; if that
            // fails too, the message names where the safety backup lies.
            if (!seguranca.isEmpty())
                svc.restaura(seguranca, alvo.caminho, true, linha);
            onde = QStringLiteral("O banco de dados foi reposto a partir de %1.").arg(seguranca);
        } catch (const fb::Error& e2) {
            onde = QStringLiteral("O banco de dados não pôde ser reposto (%1); restaure-o de %2.")
                       .arg(e2.text(), seguranca);
        }
        try {
            // A reconnect failure here is dropped, so the restore's own error is the one thrown.
            reconecta(conectado);
        } catch (const fb::Error&) {}
        throw fb::Error(e.text() + u'\n' + onde, e.codes());
    }
    reconecta(conectado);
    if (linha && !seguranca.isEmpty())
        linha(QStringLiteral("Backup do banco de dados anterior guardado nesta máquina em %1").arg(seguranca));
    return seguranca;
}
