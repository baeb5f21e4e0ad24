/*
 * Splits script text into statements and then runs them on a transaction using the Firebird OO
 * API. divideScript scans for the current terminator outside quotes and comments, and classifica
 * sorts each piece into runner commands or SQL. Because splitting finishes before anything runs, a
 * split error leaves the database untouched. executa then walks the list, keeping the dialect and
 * AUTODDL state the script sets and preparing each SQL statement with the transaction's own
 * handles.
 */
#include "scriptsql.h"

#include "fbapi.h"

#include <QRegularExpression>

using namespace Firebird;

namespace fb {

namespace {

// The statement with its comments turned into blanks and its blanks collapsed.
QString semComentarios(const QString& s)
{
    QString out;
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype j = s.indexOf(c, i + 1);
            out += s.mid(i, (j < 0 ? n : j + 1) - i);
            i = j < 0 ? n : j;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            // The comment is dropped up to, but not including, the newline. The loop's ++i then
            // steps over that newline, and one blank stands in for both.
            const qsizetype j = s.indexOf(u'\n', i);
            i = j < 0 ? n : j;
            out += u' ';
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype j = s.indexOf(QStringLiteral("*/"), i + 2);
            // i lands on the closing '/', and ++i moves past it. An unclosed comment swallows the
            // rest of the text.
            i = j < 0 ? n : j + 1;
            out += u' ';
        } else {
            out += c;
        }
    }
    // Whitespace is collapsed to single blanks, so the anchored patterns below see, for example,
    // "SET TERM ^" however it was spaced.
    return out.simplified();
}

// Upper case: what the runner's own commands and the refused statements are recognised on.
QString nucleo(const QString& s)
{
    return semComentarios(s).toUpper();
}

void classifica(const QString& bruto, QList<InstrucaoScript>& lista, QString& terminador)
{
    const QString texto = bruto.trimmed();
    const QString k = nucleo(texto);
    // Blank pieces add nothing to the list. That covers text between two terminators, pieces
    // holding only comments and trailing blanks.
    if (k.isEmpty())
        return;
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"));
    static const QRegularExpression dialeto(QStringLiteral("^SET\\s+SQL\\s+DIALECT\\s+([13])$"));
    static const QRegularExpression autoddl(QStringLiteral("^SET\\s+AUTODDL(\\s+(ON|OFF))?$"));
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"));
    static const QRegularExpression rollback(QStringLiteral("^ROLLBACK(\\s+WORK)?$"));
    static const QRegularExpression recusada(QStringLiteral("^((CREATE|DROP)\\s+(DATABASE|SCHEMA)|CONNECT)\\b"));
    InstrucaoScript ins;
    ins.texto = texto;
    if (setTerm.match(k).hasMatch()) {
        ins.tipo = InstrucaoScript::Terminador;
        // the terminator as written (it may be letters), after any comment before the command
        ins.valor = semComentarios(texto).section(u' ', 2, 2);
        // The new terminator applies at once to the rest of the split.
        terminador = ins.valor;
    } else if (const auto d = dialeto.match(k); d.hasMatch()) {
        ins.tipo = InstrucaoScript::Dialeto;
        ins.valor = d.captured(1);
    } else if (const auto a = autoddl.match(k); a.hasMatch()) {
        ins.tipo = InstrucaoScript::AutoDdl;
        ins.valor = a.captured(2).isEmpty() ? QStringLiteral("ON") : a.captured(2);
    } else if (commit.match(k).hasMatch()) {
        ins.tipo = InstrucaoScript::Commit;
    } else if (rollback.match(k).hasMatch()) {
        ins.tipo = InstrucaoScript::Rollback;
    } else if (recusada.match(k).hasMatch()) {
        // This is thrown while splitting, so no statement has run.
        throw Error(QStringLiteral("O script contém \"%1\": criar, excluir ou trocar de banco de dados não é permitido "
                                   "aqui. Nenhuma instrução foi executada.").arg(texto.simplified()));
    }
    // Anything that none of the patterns matched stays of type Sql.
    lista << ins;
}

} // namespace

QList<InstrucaoScript> divideScript(const QString& t)
{
    QList<InstrucaoScript> lista;
    QString terminador = QStringLiteral(";");
    const qsizetype n = t.size();
    qsizetype inicio = 0;
    auto linhaDe = [&](qsizetype pos) { return t.left(pos).count(u'\n') + 1; };
    for (qsizetype i = 0; i < n;) {
        const QChar c = t[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            for (;; ++j) {
                j = t.indexOf(c, j);
                if (j < 0)
                    throw Error(QStringLiteral("O script termina dentro de %1 aberto na linha %2. Nenhuma instrução foi "
                                               "executada.")
                                    .arg(c == u'\'' ? QStringLiteral("um texto") : QStringLiteral("um nome entre aspas"))
                                    .arg(linhaDe(i)));
                // In 'it''s', the search stops at the first quote of the pair, skips both and goes
                // on to the closing quote.
                if (j + 1 < n && t[j + 1] == c) { ++j; continue; }   // a doubled quote
                break;
            }
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && t[i + 1] == u'-') {
            const qsizetype j = t.indexOf(u'\n', i);
            i = j < 0 ? n : j + 1;
        } else if (c == u'/' && i + 1 < n && t[i + 1] == u'*') {
            const qsizetype j = t.indexOf(QStringLiteral("*/"), i + 2);
            if (j < 0)
                throw Error(QStringLiteral("O script termina dentro de um comentário aberto na linha %1. Nenhuma "
                                           "instrução foi executada.").arg(linhaDe(i)));
            // Comments are skipped without moving inicio, so they stay in the statement text that
            // aoAnalisar shows and the server receives.
            i = j + 2;
        } else if (QStringView(t).mid(i).startsWith(terminador, Qt::CaseInsensitive)) {
            classifica(t.mid(inicio, i - inicio), lista, terminador);
            i += terminador.size();
            inicio = i;
        } else {
            ++i;
        }
    }
    // Text after the last terminator becomes the final statement.
    classifica(t.mid(inicio), lista, terminador);
    return lista;
}

void ScriptSql::executa(const QString& texto)
{
    const QList<InstrucaoScript> lista = divideScript(texto);
    // Statements are prepared in dialect 3 until SET SQL DIALECT changes it.
    unsigned dialeto = SQL_DIALECT_V6;
    bool autoddl = true;
    for (const InstrucaoScript& ins : lista) {
        // The callback fires for runner commands as well, before they take effect.
        if (aoAnalisar)
            aoAnalisar(ins.texto);
        switch (ins.tipo) {
        case InstrucaoScript::Terminador: break;
        // The pattern admits only "1" or "3".
        case InstrucaoScript::Dialeto: dialeto = ins.valor.toUInt(); break;
        case InstrucaoScript::AutoDdl: autoddl = ins.valor == u"ON"; break;
        case InstrucaoScript::Commit: m_tr.commit(); break;
        case InstrucaoScript::Rollback: m_tr.rollback(); break;
        case InstrucaoScript::Sql: {
            // start is called before each statement, because an earlier COMMIT, ROLLBACK or DDL
            // commit may have ended the transaction.
            m_tr.start();
            IAttachment* att = m_tr.database().handle();
            ITransaction* tra = m_tr.handle();
            const QByteArray sql = ins.texto.toUtf8();
            bool ddl = false;
            Status st;
            try {
                Released<IStatement> stmt(att->prepare(&st, tra, 0, sql.constData(), dialeto,
                                                       IStatement::PREPARE_PREFETCH_METADATA));
                Released<IMessageMetadata> in(stmt->getInputMetadata(&st));
                // A script cannot bind values, so a statement with "?" parameters is refused.
                if (in->getCount(&st) > 0)
                    throw Error(QStringLiteral("A instrução tem parâmetros sem valor: %1").arg(ins.texto.simplified()));
                Released<IMessageMetadata> out(stmt->getOutputMetadata(&st));
                // The extra byte keeps the buffer non-empty when the statement returns no columns
                // (length 0 gives 1 byte).
                std::vector<unsigned char> linha(out->getMessageLength(&st) + 1);
                const unsigned tipo = stmt->getType(&st);
                ddl = tipo == isc_info_sql_stmt_ddl;
                if (tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd) {
                    Released<IResultSet> rs(stmt->openCursor(&st, tra, nullptr, nullptr, out.p, 0));
                    // Rows are fetched and discarded, so a SELECT runs to its end while its
                    // results go nowhere.
                    while (rs->fetchNext(&st, linha.data()) == IStatus::RESULT_OK) {}
                    rs->close(&st);
                    // close releases the result set when it succeeds, so the wrapper must not
                    // release it a second time.
                    rs.take();
                } else {
                    stmt->execute(&st, tra, nullptr, nullptr, out.p, linha.data());
                }
            } catch (const FbException& e) {
                // The Firebird exception is turned into fb::Error. The Released wrappers free the
                // statement and metadata as the stack unwinds.
                throw errorOf(e);
            }
            // DDL is committed only after it succeeds. With AUTODDL OFF, it waits for a COMMIT in
            // the script or for the caller.
            if (ddl && autoddl)
                m_tr.commit();
            break;
        }
        }
    }
}

} // namespace fb
