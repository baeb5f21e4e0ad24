/*
 * Splits an SQL script into statements and runs them on one transaction. leScript turns a file
 * into text: UTF-8, or Windows-1252 when that fails, with UTF-16, NUL and control characters
 * refused and line ends made uniform. DivisorScript walks the text past quotes and comments up to
 * the current terminator, and classifica sorts each piece into the runner's own commands or plain
 * SQL, refusing those that create, drop or change the database. ScriptSql::passo first makes a
 * whole pass with one divider, counting the statements and raising any split error or refused
 * statement before anything runs. A second divider then runs one statement per call, committing on
 * COMMIT, or after DDL while autoddl is on.
 */
#include "scriptsql.h"

#include "fbapi.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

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
        // Quoted text is copied through its closing quote, so comment marks inside it stay. A
        // doubled quote closes and reopens the text and gives the same output. An unclosed quote
        // copies everything to the end.
        if (c == u'\'' || c == u'"') {
            const qsizetype j = s.indexOf(c, i + 1);
            out += s.mid(i, (j < 0 ? n : j + 1) - i);
            i = j < 0 ? n : j;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            // The comment becomes one blank. i lands on the newline, and the loop's ++i skips it.
            const qsizetype j = s.indexOf(u'\n', i);
            i = j < 0 ? n : j;
            out += u' ';
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype j = s.indexOf(QStringLiteral("*/"), i + 2);
            // i lands on the closing '/' and the loop's ++i steps past it.
            i = j < 0 ? n : j + 1;
            out += u' ';
        } else {
            out += c;
        }
    }
    // Runs of blanks collapse, so "SET  TERM\n^" becomes "SET TERM ^".
    return out.simplified();
}

// Upper case: what the runner's own commands and the refused statements are recognised on.
QString nucleo(const QString& s)
{
    return semComentarios(s).toUpper();
}

// Fills ins from one statement's text; false for a blank one (only blanks and comments).
bool classifica(QStringView bruto, InstrucaoScript& ins, QString& terminador)
{
    const QString texto = bruto.trimmed().toString();
    const QString k = nucleo(texto);
    if (k.isEmpty())
        return false;
    // The patterns run on the uppercased text with comments removed, and they are anchored at both
    // ends. "set term ^ ;" reaches here as "SET TERM ^" because the ";" ended the piece.
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"));
    static const QRegularExpression dialeto(QStringLiteral("^SET\\s+SQL\\s+DIALECT\\s+([13])$"));
    static const QRegularExpression autoddl(QStringLiteral("^SET\\s+AUTODDL(\\s+(ON|OFF))?$"));
    static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"));
    static const QRegularExpression rollback(QStringLiteral("^ROLLBACK(\\s+WORK)?$"));
    // A refused statement throws while the checking pass runs, before passo executes anything,
    // which is what the message promises.
    static const QRegularExpression recusada(QStringLiteral("^((CREATE|DROP)\\s+(DATABASE|SCHEMA)|CONNECT)\\b"));
    // The fields are reset so that nothing of the previous statement carries over.
    ins = {};
    ins.texto = texto;
    if (setTerm.match(k).hasMatch()) {
        ins.tipo = InstrucaoScript::Terminador;
        // the terminator as written (it may be letters), after any comment before the command
        ins.valor = semComentarios(texto).section(u' ', 2, 2);
        terminador = ins.valor;
    } else if (const auto d = dialeto.match(k); d.hasMatch()) {
        ins.tipo = InstrucaoScript::Dialeto;
        ins.valor = d.captured(1);
    } else if (const auto a = autoddl.match(k); a.hasMatch()) {
        ins.tipo = InstrucaoScript::AutoDdl;
        // A bare "SET AUTODDL" means ON.
        ins.valor = a.captured(2).isEmpty() ? QStringLiteral("ON") : a.captured(2);
    } else if (commit.match(k).hasMatch()) {
        ins.tipo = InstrucaoScript::Commit;
    } else if (rollback.match(k).hasMatch()) {
        ins.tipo = InstrucaoScript::Rollback;
    } else if (recusada.match(k).hasMatch()) {
        throw Error(QStringLiteral("O script contém \"%1\": criar, excluir ou trocar de banco de dados não é permitido "
                                   "aqui. Nenhuma instrução foi executada.")
                        .arg(texto.simplified()));
    }
    return true;
}

} // namespace

bool DivisorScript::proxima(InstrucaoScript& ins)
{
    const QString& t = m_texto;
    const qsizetype n = t.size();
    // m_linha is the line at m_pos, so the newlines between m_pos and pos give the line at pos.
    auto linhaDe = [&](qsizetype pos) { return m_linha + QStringView(t).mid(m_pos, pos - m_pos).count(u'\n'); };
    // The loop goes on past blank pieces, so ";;" yields nothing for its empty middle.
    while (!m_fim) {
        qsizetype fim = n; // of the statement; n when the text ends first
        for (qsizetype i = m_pos; i < n;) {
            const QChar c = t[i];
            // A doubled quote belongs to the text, so the search goes on: 'it''s' ends at its last
            // quote.
            if (c == u'\'' || c == u'"') {
                qsizetype j = i + 1;
                for (;; ++j) {
                    j = t.indexOf(c, j);
                    if (j < 0)
                        throw Error(
                            QStringLiteral("O script termina dentro de %1 aberto na linha %2. Nenhuma instrução "
                                           "foi executada.")
                                .arg(c == u'\'' ? QStringLiteral("um texto") : QStringLiteral("um nome entre aspas"))
                                .arg(linhaDe(i)));
                    if (j + 1 < n && t[j + 1] == c) {
                        ++j;
                        continue;
                    } // a doubled quote
                    break;
                }
                i = j + 1;
            } else if (c == u'-' && i + 1 < n && t[i + 1] == u'-') {
                const qsizetype j = t.indexOf(u'\n', i);
                // A terminator inside a line comment does not end the statement.
                i = j < 0 ? n : j + 1;
            } else if (c == u'/' && i + 1 < n && t[i + 1] == u'*') {
                const qsizetype j = t.indexOf(QStringLiteral("*/"), i + 2);
                if (j < 0)
                    throw Error(QStringLiteral("O script termina dentro de um comentário aberto na linha %1. Nenhuma "
                                               "instrução foi executada.")
                                    .arg(linhaDe(i)));
                i = j + 2;
            } else if (QStringView(t).mid(i).startsWith(m_terminador, Qt::CaseInsensitive)) {
                fim = i;
                break;
            } else {
                ++i;
            }
        }
        const QStringView bruto = QStringView(t).mid(m_pos, fim - m_pos);
        qsizetype brancos = 0;
        while (brancos < bruto.size() && bruto[brancos].isSpace())
            ++brancos;
        // The line reported is that of the statement's first non-blank character, not the end of
        // the previous terminator.
        const qsizetype linha = linhaDe(m_pos + brancos);
        m_linha += bruto.count(u'\n');
        m_fim = fim == n;
        // m_pos is moved with the size of the terminator that ended this piece, before classifica
        // may change it. "SET TERM ^ ;" is ended by ";" and only then makes "^" the terminator.
        m_pos = m_fim ? n : fim + m_terminador.size();
        if (classifica(bruto, ins, m_terminador)) {
            ins.linha = linha;
            return true;
        }
    }
    return false;
}

void ScriptSql::executa(const QString& texto)
{
    inicia(texto);
    while (passo()) {}
}

void ScriptSql::inicia(const QString& texto)
{
    // Firebird would read a statement only up to a NUL: refused before anything runs.
    if (const qsizetype nulo = texto.indexOf(QChar(0)); nulo >= 0)
        throw Error(QStringLiteral("O script contém um caractere nulo (U+0000) na linha %1. Nenhuma instrução foi "
                                   "executada.")
                        .arg(QStringView(texto).left(nulo).count(u'\n') + 1));
    m_texto = texto;
    // Each pass has its own divider starting at the beginning, because each one tracks the
    // terminator changes along its own way through the text.
    m_conferencia = DivisorScript(texto);
    m_execucao = DivisorScript(texto);
    m_atual = {};
    m_conferido = false;
    m_total = m_executadas = m_confirmadas = m_linhaConfirmada = 0;
    m_dialeto = SQL_DIALECT_V6;
    m_autoddl = true;
}

int ScriptSql::percentualConferido() const
{
    // The checking pass's progress in characters: 250 of 1000 gives 25, and empty text counts as
    // done.
    return m_texto.isEmpty() ? 100 : int(m_conferencia.posicao() * 100 / m_texto.size());
}

bool ScriptSql::passo()
{
    // Until the check is done, each call advances one statement and counts it. It returns true so
    // the caller keeps calling.
    if (!m_conferido) {
        InstrucaoScript ins;
        if (m_conferencia.proxima(ins)) {
            ++m_total;
            return true;
        }
        // The same call then goes on to run the first statement.
        m_conferido = true;
    }
    if (!m_execucao.proxima(m_atual))
        return false;
    const InstrucaoScript& ins = m_atual;
    if (aoAnalisar)
        aoAnalisar(ins.texto);
    bool ddl = false;
    switch (ins.tipo) {
    case InstrucaoScript::Terminador: break;
    case InstrucaoScript::Dialeto: m_dialeto = ins.valor.toUInt(); break;
    case InstrucaoScript::AutoDdl: m_autoddl = ins.valor == u"ON"; break;
    case InstrucaoScript::Commit: break;
    case InstrucaoScript::Rollback: m_tr.rollback(); break;
    case InstrucaoScript::Sql: ddl = executaSql(ins); break;
    }
    ++m_executadas;
    // m_confirmadas and m_linhaConfirmada mark the last statement whose work was committed.
    if (ins.tipo == InstrucaoScript::Commit || (ddl && m_autoddl)) {
        m_tr.commit();
        m_confirmadas = m_executadas;
        m_linhaConfirmada = ins.linha;
    }
    return true;
}

// Runs one statement; true when it was DDL.
bool ScriptSql::executaSql(const InstrucaoScript& ins)
{
    m_tr.start();
    IAttachment* att = m_tr.database().handle();
    ITransaction* tra = m_tr.handle();
    bool ddl = false;
    Status st;
    try {
        Released<IStatement> stmt(prepara(st, att, tra, ins.texto, m_dialeto));
        Released<IMessageMetadata> in(stmt->getInputMetadata(&st));
        // A statement with '?' markers would have no values to bind, so it is refused.
        if (in->getCount(&st) > 0)
            throw Error(QStringLiteral("A instrução tem parâmetros sem valor: %1").arg(ins.texto.simplified()));
        Released<IMessageMetadata> out(stmt->getOutputMetadata(&st));
        // At least one byte, so the buffer has a valid pointer even when the statement has no
        // output columns.
        std::vector<unsigned char> linha(out->getMessageLength(&st) + 1);
        const unsigned tipo = stmt->getType(&st);
        // The DDL flag decides the autoddl commit in passo.
        ddl = tipo == isc_info_sql_stmt_ddl;
        if (tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd) {
            Released<IResultSet> rs(stmt->openCursor(&st, tra, nullptr, nullptr, out.p, 0));
            // The rows are fetched and dropped, so that the select runs to its end.
            while (rs->fetchNext(&st, linha.data()) == IStatus::RESULT_OK) {}
            rs->close(&st);
            // A result set that closed must not be released again, so take drops it from Released.
            // If fetching throws, Released releases it.
            rs.take();
        } else {
            stmt->execute(&st, tra, nullptr, nullptr, out.p, linha.data());
        }
    } catch (const FbException& e) {
        throw errorOf(e);
    }
    return ddl;
}

ArquivoScript leScript(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(caminho, f.errorString()));
    QByteArray bytes = f.readAll();
    f.close();
    // The 1-based line of byte pos.
    const auto linhaDoByte = [&](qsizetype pos) { return bytes.left(pos).count('\n') + 1; };
    // A UTF-16 byte order mark, little- or big-endian.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        throw Error(QStringLiteral("O arquivo %1 está em UTF-16. Grave-o em UTF-8 ou em ANSI (Windows-1252) para "
                                   "executá-lo.")
                        .arg(caminho));
    if (const qsizetype nulo = bytes.indexOf('\0'); nulo >= 0)
        throw Error(QStringLiteral("O arquivo %1 não é um script de texto: contém um byte nulo na linha %2.")
                        .arg(caminho)
                        .arg(linhaDoByte(nulo)));
    ArquivoScript a;
    QStringDecoder utf8(QStringDecoder::Utf8);
    a.texto = utf8.decode(bytes);
    a.codificacao = bytes.startsWith("\xEF\xBB\xBF") ? QStringLiteral("UTF-8 com BOM") : QStringLiteral("UTF-8");
    // Any invalid UTF-8 sequence, such as a lone 0xE9 byte, makes the whole file decode as
    // Windows-1252 instead.
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1252");
        a.texto = ansi.decode(bytes);
        a.codificacao = QStringLiteral("Windows-1252");
    }
    bytes.clear();
    // Only tab, line feed, form feed and carriage return are text; Windows-1252's five
    // unassigned bytes decode to C1 controls and are refused with them.
    const auto controle = std::find_if(a.texto.cbegin(), a.texto.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\f' && u != u'\r') || (u >= 0x7F && u <= 0x9F);
    });
    if (controle != a.texto.cend()) {
        const qsizetype pos = controle - a.texto.cbegin();
        throw Error(
            QStringLiteral("O arquivo %1 não é um script de texto: contém o caractere de controle U+%2 na linha %3.")
                .arg(caminho)
                .arg(QString::number(controle->unicode(), 16).toUpper().rightJustified(4, u'0'))
                .arg(QStringView(a.texto).left(pos).count(u'\n') + 1));
    }
    // CRLF is replaced first, so "\r\n" becomes one newline and not two.
    a.texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    a.texto.replace(u'\r', u'\n');
    return a;
}

} // namespace fb
