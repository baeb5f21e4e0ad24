/*
 * Wraps the Firebird OO API for the program: attaching to databases, transactions, running
 * parameterized SQL, validating a database file, and turning engine status vectors into fb::Error.
 * execute drives a statement through positional, which rewrites ":name" parameters to "?";
 * bindInput, which builds input metadata and a buffer from the value types; and readColumn, which
 * turns each output column into a QVariant. A Database keeps a list of its live Transactions so
 * that disconnect can roll them back first. For local files it also keeps a journal entry for as
 * long as the file is attached.
 */
#include "fbapi.h"

#include "diario.h"
#include "plataforma.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>
#include <cstring>
#include <iterator>
#include <vector>

using namespace Firebird;

namespace fb {

IMaster* master()
{
    return fb_get_master_interface();
}

Error errorOf(const FbException& e)
{
    // buf holds the engine's full formatted message, the fallback when the error did not come from
    // a procedure exception.
    char buf[2048];
    master()->getUtilInterface()->formatStatus(buf, sizeof buf, e.getStatus());
    QList<long> codes;
    // An exception a procedure raises carries its own sentence for the user; the engine's
    // lines around it (its number, its name, the procedure's line) mean nothing to them.
    bool excecao = false;
    intptr_t anterior = 0;
    QString sentenca;
    // The status vector is a sequence of kind and argument entries ending with isc_arg_end. Every
    // isc_arg_gds code is collected, so Error::has can test for it later.
    for (const intptr_t* v = e.getStatus()->getErrors(); v && *v != isc_arg_end;) {
        const intptr_t kind = *v++;
        if (kind == isc_arg_gds) {
            codes << long(*v);
            excecao = excecao || *v == isc_except || *v == isc_except2;
            anterior = *v;
        } else if (kind == isc_arg_string && anterior == isc_random) {
            sentenca = QString::fromUtf8(reinterpret_cast<const char*>(*v)); // after the exception's name
        }
        // An isc_arg_cstring entry has two slots (length, then pointer); every other kind has one.
        v += kind == isc_arg_cstring ? 2 : 1; // a counted string carries its length first
    }
    if (excecao && !sentenca.trimmed().isEmpty())
        return Error(sentenca.trimmed(), codes);
    return Error(QString::fromUtf8(buf).trimmed(), codes);
}

IStatement* prepara(Status& st, IAttachment* att, ITransaction* tra, const QString& sql, unsigned dialeto)
{
    // The check runs on the QString before conversion, and the reported position is 1-based.
    if (const qsizetype nulo = sql.indexOf(QChar(0)); nulo >= 0)
        throw Error(QStringLiteral("A instrução contém um caractere nulo (U+0000) na posição %1 e não foi executada.")
                        .arg(nulo + 1));
    const QByteArray texto = sql.toUtf8();
    // The text is passed with an explicit byte length, so nothing depends on a terminating zero.
    return att->prepare(&st, tra, unsigned(texto.size()), texto.constData(), dialeto,
                        IStatement::PREPARE_PREFETCH_METADATA);
}

namespace {

// ":name" outside strings and comments becomes "?"; names are returned in order.
QString positional(const QString& sql, QStringList& names)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // A quoted string is copied unchanged up to its closing quote, or to the end of the text
        // if it is never closed, so a ':' inside quotes is never taken as a parameter.
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n && sql[j] != c)
                ++j; // a doubled quote is two strings in a row
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out += sql.mid(i, j - i);
            i = j - 1;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j - 1;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            names << sql.mid(i + 1, j - i - 1).toUpper();
            out += u'?';
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

ISC_DATE encodeDate(const QDate& d)
{
    return master()->getUtilInterface()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

ISC_TIME encodeTime(const QTime& t)
{
    // An ISC_TIME fraction is in ten-thousandths of a second, so milliseconds are multiplied by
    // 10. decodeTime divides by 10 and drops anything finer than a millisecond.
    return master()->getUtilInterface()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                                    unsigned(t.msec()) * 10);
}

QDate decodeDate(ISC_DATE d)
{
    unsigned y, m, day;
    master()->getUtilInterface()->decodeDate(d, &y, &m, &day);
    return QDate(int(y), int(m), int(day));
}

QTime decodeTime(ISC_TIME t)
{
    unsigned h, m, s, frac;
    master()->getUtilInterface()->decodeTime(t, &h, &m, &s, &frac);
    return QTime(int(h), int(m), int(s), int(frac / 10));
}

bool isInteger(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

// The input message: our own metadata per value kind, so each value reaches the
// database exactly as typed (Decimal as INT64 scale -4, text as UTF8, ...).
struct Input {
    Released<IMessageMetadata> meta;
    std::vector<unsigned char> buffer;
};

void bindInput(Status& st, IAttachment* att, ITransaction* tra, IStatement* stmt, const QStringList& names,
               const QHash<QString, QVariant>& params, Input& in)
{
    // The statement's own metadata gives the parameter count and each parameter's declared type; a
    // builder copied from it is then retyped per value.
    Released<IMessageMetadata> orig(stmt->getInputMetadata(&st));
    const unsigned count = orig->getCount(&st);
    if (count == 0)
        return;
    // The count must equal the ":name" list. A "?" written directly in the SQL makes the two
    // differ, and the statement is rejected.
    if (count != unsigned(names.size()))
        throw Error(QStringLiteral("Parâmetros da instrução não reconhecidos."));

    std::vector<QByteArray> texts(count);
    std::vector<ISC_QUAD> blobs(count);
    Released<IMetadataBuilder> b(orig->getBuilder(&st));
    for (unsigned i = 0; i < count; ++i) {
        const auto it = params.constFind(names[int(i)]);
        if (it == params.constEnd())
            throw Error(QStringLiteral("Parâmetro sem valor: %1").arg(names[int(i)]));
        const QVariant& v = *it;
        // The low bit of an SQL type marks it nullable; it is cleared here for comparison and set
        // again on every type this loop writes.
        const unsigned origType = orig->getType(&st, i) & ~1u;
        auto set = [&](unsigned type, unsigned length, int scale = 0, int sub = 0) {
            b->setType(&st, i, type | 1u);
            b->setSubType(&st, i, sub);
            b->setScale(&st, i, scale);
            b->setLength(&st, i, length);
        };
        if (!v.isValid() || v.isNull())
            b->setType(&st, i, origType | 1u); // NULL of the parameter's own type
        else if (v.metaType() == QMetaType::fromType<Decimal>())
            set(SQL_INT64, 8, -Decimal::Scale);
        else if (v.metaType().id() == QMetaType::QString && origType == SQL_BLOB) {
            const QByteArray bytes = v.toString().toUtf8();
            Released<IBlob> blob(att->createBlob(&st, tra, &blobs[i], 0, nullptr));
            for (qsizetype pos = 0; pos < bytes.size(); pos += 32000)
                blob->putSegment(&st, unsigned(qMin<qsizetype>(32000, bytes.size() - pos)), bytes.constData() + pos);
            blob->close(&st);
            // close releases the blob interface on success, so take() stops Released from
            // releasing it a second time.
            blob.take();
            set(SQL_BLOB, sizeof(ISC_QUAD), 0, orig->getSubType(&st, i));
        } else if (v.metaType().id() == QMetaType::QString) {
            texts[i] = v.toString().toUtf8();
            set(SQL_VARYING, unsigned(qMax<qsizetype>(1, texts[i].size())));
            b->setCharSet(&st, i, 4 /* UTF8 */);
        } else if (v.metaType().id() == QMetaType::Double)
            set(SQL_DOUBLE, 8);
        else if (v.metaType().id() == QMetaType::Float)
            set(SQL_FLOAT, 4);
        else if (v.metaType().id() == QMetaType::Bool)
            set(SQL_BOOLEAN, 1);
        else if (isInteger(v))
            set(SQL_INT64, 8);
        else if (v.metaType().id() == QMetaType::QDate)
            set(SQL_TYPE_DATE, sizeof(ISC_DATE));
        else if (v.metaType().id() == QMetaType::QDateTime)
            set(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
        else if (v.metaType().id() == QMetaType::QTime)
            set(SQL_TYPE_TIME, sizeof(ISC_TIME));
        else
            throw Error(QStringLiteral("Tipo de valor não suportado no parâmetro %1").arg(names[int(i)]));
    }
    // The final metadata gives the offsets and the message length. The buffer starts zeroed, and
    // the second pass fills each value at its own offset.
    in.meta.p = b->getMetadata(&st);
    in.buffer.assign(in.meta->getMessageLength(&st), 0);
    unsigned char* buf = in.buffer.data();
    for (unsigned i = 0; i < count; ++i) {
        const QVariant& v = params[names[int(i)]];
        unsigned char* data = buf + in.meta->getOffset(&st, i);
        auto* nullFlag = reinterpret_cast<short*>(buf + in.meta->getNullOffset(&st, i));
        if (!v.isValid() || v.isNull()) {
            *nullFlag = -1;
            continue;
        }
        *nullFlag = 0;
        const unsigned type = in.meta->getType(&st, i) & ~1u;
        switch (type) {
        case SQL_INT64: {
            const ISC_INT64 x = v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().raw()
                                                                               : v.toLongLong();
            std::memcpy(data, &x, sizeof x);
            break;
        }
        case SQL_BLOB: std::memcpy(data, &blobs[i], sizeof(ISC_QUAD)); break;
        case SQL_VARYING: {
            const QByteArray& t = texts[i];
            const unsigned short len = static_cast<unsigned short>(t.size());
            // A VARYING is stored as a 2-byte length followed by the bytes.
            std::memcpy(data, &len, sizeof len);
            std::memcpy(data + sizeof len, t.constData(), size_t(t.size()));
            break;
        }
        case SQL_DOUBLE: {
            const double x = v.toDouble();
            std::memcpy(data, &x, sizeof x);
            break;
        }
        case SQL_FLOAT: {
            const float x = v.toFloat();
            std::memcpy(data, &x, sizeof x);
            break;
        }
        case SQL_BOOLEAN: *data = v.toBool() ? 1 : 0; break;
        case SQL_TYPE_DATE: {
            const ISC_DATE x = encodeDate(v.toDate());
            std::memcpy(data, &x, sizeof x);
            break;
        }
        case SQL_TYPE_TIME: {
            const ISC_TIME x = encodeTime(v.toTime());
            std::memcpy(data, &x, sizeof x);
            break;
        }
        case SQL_TIMESTAMP: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP x{encodeDate(dt.date()), encodeTime(dt.time())};
            std::memcpy(data, &x, sizeof x);
            break;
        }
        }
    }
}

QString readBlob(Status& st, IAttachment* att, ITransaction* tra, ISC_QUAD id)
{
    Released<IBlob> blob(att->openBlob(&st, tra, &id, 0, nullptr));
    QByteArray bytes;
    char chunk[32768];
    for (;;) {
        unsigned len = 0;
        // RESULT_SEGMENT means the chunk held only part of a segment; it is still appended, and
        // the loop reads on until any other result, such as no more data.
        const int r = blob->getSegment(&st, sizeof chunk, chunk, &len);
        if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT)
            break;
        bytes.append(chunk, len);
    }
    blob->close(&st);
    blob.take();
    return QString::fromUtf8(bytes);
}

QVariant readColumn(Status& st, IAttachment* att, ITransaction* tra, IMessageMetadata* meta, const unsigned char* buf,
                    unsigned i)
{
    // A non-zero null indicator gives an invalid QVariant, which callers see as null.
    if (*reinterpret_cast<const short*>(buf + meta->getNullOffset(&st, i)))
        return QVariant();
    const unsigned char* data = buf + meta->getOffset(&st, i);
    const unsigned type = meta->getType(&st, i) & ~1u;
    const int scale = meta->getScale(&st, i);
    // Scale 0 gives qint64. A scale from -Decimal::Scale upwards is multiplied up to Decimal's
    // scale: with Decimal::Scale 4, a scale -2 value 1234 (12.34) becomes raw 123400. A finer
    // scale does not fit and becomes a double, divided by 10 once per digit.
    auto scaled = [scale](ISC_INT64 x) -> QVariant {
        if (scale == 0)
            return QVariant::fromValue(qint64(x));
        if (scale >= -Decimal::Scale) {
            for (int k = scale; k > -Decimal::Scale; --k)
                x *= 10;
            return QVariant::fromValue(Decimal::fromRaw(x));
        }
        double d = double(x);
        for (int k = scale; k < 0; ++k)
            d /= 10.0;
        return d;
    };
    switch (type) {
    case SQL_TEXT: {
        QString s = QString::fromUtf8(reinterpret_cast<const char*>(data), meta->getLength(&st, i));
        // CHAR columns come padded with spaces to their full length, so trailing spaces are
        // removed. This also removes spaces that were stored in the data itself.
        while (s.endsWith(u' '))
            s.chop(1);
        return s;
    }
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, data, sizeof len);
        return QString::fromUtf8(reinterpret_cast<const char*>(data + sizeof len), len);
    }
    case SQL_SHORT: {
        short x;
        std::memcpy(&x, data, sizeof x);
        // An unscaled SMALLINT or INTEGER gives int, while an unscaled BIGINT goes through scaled
        // and gives qint64.
        return scale ? scaled(x) : QVariant(int(x));
    }
    case SQL_LONG: {
        ISC_LONG x;
        std::memcpy(&x, data, sizeof x);
        return scale ? scaled(x) : QVariant(int(x));
    }
    case SQL_INT64: {
        ISC_INT64 x;
        std::memcpy(&x, data, sizeof x);
        return scaled(x);
    }
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, data, sizeof x);
        return x;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, data, sizeof x);
        return x;
    }
    case SQL_BOOLEAN: return bool(*data);
    case SQL_TYPE_DATE: {
        ISC_DATE x;
        std::memcpy(&x, data, sizeof x);
        return decodeDate(x);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME x;
        std::memcpy(&x, data, sizeof x);
        return decodeTime(x);
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, data, sizeof x);
        return QDateTime(decodeDate(x.timestamp_date), decodeTime(x.timestamp_time));
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        // Any BLOB is read whole and decoded as UTF-8 text, which assumes text blobs.
        return readBlob(st, att, tra, id);
    }
    case SQL_NULL: return QVariant();
    default: throw Error(QStringLiteral("Tipo de coluna não suportado (%1)").arg(type));
    }
}

} // namespace

QString checkPrivateFolder(const QString& dir)
{
    // Gives an empty string when the folder is usable; otherwise a sentence naming the folder and
    // the problem. The final return covers a value outside the listed cases.
    const Plataforma::PastaPrivada p = Plataforma::preparaPastaPrivada(dir);
    switch (p.problema) {
    case Plataforma::PastaPrivada::Nenhum: return QString();
    case Plataforma::PastaPrivada::NaoCriada:
        return QStringLiteral("Não foi possível criar a pasta %1: %2").arg(dir, p.erro);
    case Plataforma::PastaPrivada::NaoLida:
        return QStringLiteral("Não foi possível ler a pasta %1: %2").arg(dir, p.erro);
    case Plataforma::PastaPrivada::NaoEPasta: return QStringLiteral("%1 não é uma pasta.").arg(dir);
    case Plataforma::PastaPrivada::DeOutroUsuario:
        return QStringLiteral("A pasta %1 pertence a outro usuário.").arg(dir);
    case Plataforma::PastaPrivada::AlteravelPorOutros:
        return QStringLiteral("A pasta %1 pode ser alterada por outros usuários.").arg(dir);
    case Plataforma::PastaPrivada::NaoFechada:
        return QStringLiteral("Não foi possível tornar a pasta %1 privada: %2").arg(dir, p.erro);
    }
    return QString();
}

QString prepareEnvironment()
{
    // A folder chosen with FIREBIRD_LOCK holds the same locks: it gets the same checks.
    const bool escolhida = qEnvironmentVariableIsSet("FIREBIRD_LOCK");
    const QString dir = escolhida ? qEnvironmentVariable("FIREBIRD_LOCK") : Plataforma::pastaDeTravasPadrao();
    const QString problem = checkPrivateFolder(dir);
    if (!problem.isEmpty())
        return problem
               + (escolhida ? QStringLiteral("\nEla guarda os arquivos de trava do Firebird deste usuário "
                                             "(variável FIREBIRD_LOCK); escolha uma pasta só sua.")
                            : QStringLiteral("\nEla guarda os arquivos de trava do Firebird deste usuário; "
                                             "remova-a ou peça ao administrador que a remova."));
    // The checked folder is written back to FIREBIRD_LOCK, so the engine puts its lock files in
    // that folder and no other.
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
    return QString();
}

bool Error::alreadyOpened() const
{
    // These predicates only look up codes that errorOf collected from the status vector, so they
    // work only on errors built from engine status.
    return has(isc_already_opened);
}

bool Error::connectionLost() const
{
    // Any one of these codes means the attachment is gone, from a network failure or from a
    // database or attachment shutdown.
    for (long c : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection, isc_conn_lost,
                   isc_shutdown, isc_att_shutdown})
        if (has(c))
            return true;
    return false;
}

bool Error::loginRefused() const
{
    return has(isc_login);
}

bool Error::truncation() const
{
    return has(isc_string_truncation);
}

int Result::columnIndex(const QString& name) const
{
    // The first column matching the name in any letter case wins; -1 when none matches.
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// ---------------------------------------------------------------- Database

const QString Database::DefaultUser = QStringLiteral("SYSDBA");
const QString Database::DefaultPassword = QStringLiteral("wintrpass");

Database::~Database()
{
    try {
        disconnect();
    } catch (const Error&) {}
}

Local Local::de(const QString& nomeBanco)
{
    const QString nome = nomeBanco.trimmed();
    const qsizetype dois = nome.indexOf(u':');
    // "host:/data/qdx.fdb" gives server "host" and path "/data/qdx.fdb". A name with no colon,
    // with a colon at position 0, or starting with "/" is a local path with an empty server.
    if (nome.startsWith(u'/') || dois <= 0)
        return {QString(), nome};
    return {nome.left(dois), nome.mid(dois + 1)};
}

QString Local::nome() const
{
    return servidor.isEmpty() ? caminho : servidor + u':' + caminho;
}

bool Local::operator==(const Local& o) const
{
    if (servidor.compare(o.servidor, Qt::CaseInsensitive) != 0)
        return false;
    // For a remote database the path is compared as text, because it cannot be resolved locally.
    if (!servidor.isEmpty())
        return caminho == o.caminho;
    const QString a = QFileInfo(caminho).canonicalFilePath(), b = QFileInfo(o.caminho).canonicalFilePath();
    // Local paths are compared after canonicalization when both files exist, so links and relative
    // spellings match. Otherwise the comparison uses absolute paths.
    return a.isEmpty() || b.isEmpty() ? QFileInfo(caminho).absoluteFilePath() == QFileInfo(o.caminho).absoluteFilePath()
                                      : a == b;
}

namespace {

// The program's journal of the databases its embedded engine holds attached.
Diario abertos()
{
    return Diario(QStringLiteral("abertos"));
}

} // namespace

void Database::connect()
{
    // Calling connect while already attached does nothing, and databaseName changes take effect
    // only after a disconnect.
    if (m_att)
        return;
    Status st;
    try {
        Released<IXpbBuilder> dpb(master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
        dpb->insertString(&st, isc_dpb_user_name, userName.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        if (!roleName.isEmpty())
            dpb->insertString(&st, isc_dpb_sql_role_name, roleName.toUtf8().constData());
        // The embedded engine lives and dies with this process. Its background garbage
        // collector, killed halfway through releasing pages, has left databases damaged
        // (pages "confused", a record's back version missing, committed works gone) in our
        // crash test; with the collecting done by the transactions that read the old
        // versions, none. A server keeps its own setting.
        if (Local::de(databaseName).servidor.isEmpty())
            dpb->insertString(&st, isc_dpb_config, "GCPolicy = cooperative");
        Released<IProvider> prov(master()->getDispatcher());
        const QByteArray name = databaseName.toUtf8();
        // The DPB carries the credentials, the UTF8 connection charset, an optional role and, for
        // local files only, the garbage-collection override.
        m_att = prov->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    } catch (const FbException& e) {
        throw errorOf(e);
    }
    // A kill of this process while the file is attached can leave damaged pages (an engine
    // fault): the journal lets the next start know which database to check.
    if (Local::de(databaseName).servidor.isEmpty())
        m_aberto.emplace(abertos(), caminhoDiario(databaseName));
}

QString Database::caminhoDiario(const QString& caminho)
{
    const QFileInfo f(caminho);
    // An existing file is keyed by its canonical path, so connect and interrompidos use the same
    // key however the path is spelled.
    return f.exists() ? f.canonicalFilePath() : f.absoluteFilePath();
}

QStringList Database::interrompidos(const QString& caminho)
{
    // The journal is queried with the same key that connect records.
    return abertos().retiraMortos(caminhoDiario(caminho));
}

Validation validate(const QString& path, bool mend)
{
    Status st;
    Validation v;
    try {
        Released<IXpbBuilder> dpb(master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
        // Validation always attaches with the Database default credentials, whatever user a
        // regular connection uses.
        dpb->insertString(&st, isc_dpb_user_name, Database::DefaultUser.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, Database::DefaultPassword.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_config, "GCPolicy = cooperative");
        // as gfix -v -full -n (and -mend): pages and records, the file left as it is; with
        // mend, what is broken is taken out of the structures instead of stopping at it
        dpb->insertInt(&st, isc_dpb_verify,
                       isc_dpb_pages | isc_dpb_records | (mend ? isc_dpb_repair | isc_dpb_ignore : isc_dpb_no_update));
        Released<IProvider> prov(master()->getDispatcher());
        const QByteArray name = path.toUtf8();
        IAttachment* att = prov->attachDatabase(&st, name.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        static const struct {
            unsigned char item;
            const char* kind;
        } kinds[] = {
            {isc_info_page_errors, "páginas"},
            {isc_info_record_errors, "registros"},
            {isc_info_bpage_errors, "páginas de blobs"},
            {isc_info_dpage_errors, "páginas de dados"},
            {isc_info_ipage_errors, "páginas de índices"},
            {isc_info_ppage_errors, "páginas de ponteiros"},
            {isc_info_tpage_errors, "páginas de transações"},
        };
        // The info request lists one item per error kind, ending with isc_info_end.
        unsigned char items[std::size(kinds) + 1];
        for (size_t i = 0; i < std::size(kinds); ++i)
            items[i] = kinds[i].item;
        items[std::size(kinds)] = isc_info_end;
        unsigned char buf[512] = {};
        try {
            att->getInfo(&st, sizeof items, items, sizeof buf, buf);
        } catch (...) {
            att->release();
            throw;
        }
        att->detach(&st);
        // item, 2-byte length, value: each kind found is reported, the others are absent
        for (size_t i = 0; i + 3 <= sizeof buf && buf[i] != isc_info_end;) {
            // Both the length and the value are little-endian. A value wider than a long is cut to
            // its low bytes, and an entry that would run past the buffer stops the parse.
            const unsigned len = buf[i + 1] | (unsigned(buf[i + 2]) << 8);
            if (i + 3 + len > sizeof buf)
                break;
            long valor = 0;
            for (unsigned k = 0; k < len && k < sizeof valor; ++k)
                valor |= long(buf[i + 3 + k]) << (8 * k);
            for (const auto& k : kinds)
                if (k.item == buf[i] && valor > 0) {
                    v.errors += int(valor);
                    v.kinds << QStringLiteral("%1 em %2").arg(valor).arg(QString::fromUtf8(k.kind));
                }
            i += 3 + len;
        }
    } catch (const FbException& e) {
        throw errorOf(e);
    }
    return v;
}

void Database::disconnect()
{
    if (!m_att)
        return;
    // Every live transaction of this database is rolled back first, since the attachment must not
    // end with transactions still open.
    for (Transaction* t : std::as_const(m_transactions))
        t->rollback();
    Status st;
    try {
        m_att->detach(&st); // releases the attachment on success
        m_att = nullptr;
        m_aberto.reset();
    } catch (const FbException& e) {
        const Error err = errorOf(e);
        // After a failed detach the interface is released anyway, and the journal entry is
        // dropped, so the object is always disconnected. The error is then re-thrown.
        m_att->release();
        m_att = nullptr;
        m_aberto.reset();
        throw err;
    }
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db, Mode mode) : m_db(db), m_mode(mode)
{
    // The transaction registers itself so that Database::disconnect can roll it back. The Database
    // must outlive it, because the destructor removes it from m_db's list.
    db.m_transactions << this;
}

Transaction::~Transaction()
{
    // An uncommitted transaction is always rolled back when it goes out of scope.
    rollback();
    m_db.m_transactions.removeOne(this);
}

void Transaction::start()
{
    if (m_tra)
        return;
    // The lost-connection code is attached, so Error::connectionLost() is true for this case as
    // for a dropped network link.
    if (!m_db.connected())
        throw Error(QStringLiteral("Banco de dados não conectado."), {isc_lost_db_connection});
    Status st;
    try {
        Released<IXpbBuilder> tpb(master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0));
        // Snapshot reads a fixed view (concurrency). Every other mode is read-committed with
        // record versions. Nowait turns a lock conflict into an immediate error, with no waiting.
        if (m_mode == Snapshot) {
            tpb->insertTag(&st, isc_tpb_concurrency);
        } else {
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isc_tpb_rec_version);
        }
        tpb->insertTag(&st, isc_tpb_nowait);
        tpb->insertTag(&st, m_mode == ReadOnly ? isc_tpb_read : isc_tpb_write);
        m_tra = m_db.handle()->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    } catch (const FbException& e) {
        throw errorOf(e);
    }
}

void Transaction::commit()
{
    if (!m_tra)
        return;
    Status st;
    try {
        m_tra->commit(&st); // releases on success
        m_tra = nullptr;
    } catch (const FbException& e) {
        // m_tra is kept on failure, so the caller's rollback, or the destructor, can still end it.
        throw errorOf(e); // still active: the caller rolls back
    }
}

void Transaction::rollback()
{
    if (!m_tra)
        return;
    Status st;
    try {
        m_tra->rollback(&st);
    } catch (const FbException&) {
        // A failed rollback still releases the interface, and m_tra is cleared either way, so
        // rollback can be called again safely.
        m_tra->release();
    }
    m_tra = nullptr;
}

// ---------------------------------------------------------------- statements

Result execute(Transaction& tr, const QString& sql, const QHash<QString, QVariant>& givenParams)
{
    // Keys are upper-cased to match the names positional produces, so ":Id" finds either "ID" or
    // "id". Of two keys that differ only in case, the later one overwrites the earlier.
    QHash<QString, QVariant> params; // names are matched without case
    for (auto it = givenParams.constBegin(); it != givenParams.constEnd(); ++it)
        params.insert(it.key().toUpper(), it.value());
    // The statement starts the transaction if needed, so a caller may call execute without calling
    // start.
    tr.start();
    IAttachment* att = tr.database().handle();
    ITransaction* tra = tr.handle();
    QStringList names;
    const QString text = positional(sql, names);
    Result result;
    Status st;
    try {
        Released<IStatement> stmt(prepara(st, att, tra, text, SQL_DIALECT_V6));
        Input in;
        bindInput(st, att, tra, stmt.p, names, params, in);
        Released<IMessageMetadata> out(stmt->getOutputMetadata(&st));
        const unsigned cols = out->getCount(&st);
        for (unsigned c = 0; c < cols; ++c)
            result.columns << QString::fromUtf8(out->getAlias(&st, c));
        // The row buffer is sized from the output metadata and reused for every fetched row.
        std::vector<unsigned char> row(cols ? out->getMessageLength(&st) : 0);
        auto takeRow = [&] {
            QVector<QVariant> values(cols);
            for (unsigned c = 0; c < cols; ++c)
                values[c] = readColumn(st, att, tra, out.p, row.data(), c);
            result.rows.append(std::move(values));
        };
        const unsigned type = stmt->getType(&st);
        if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
            // A select fetches all of its rows into the result at once, and the cursor is closed
            // before returning.
            Released<IResultSet> rs(stmt->openCursor(&st, tra, in.meta.p, in.buffer.data(), out.p, 0));
            while (rs->fetchNext(&st, row.data()) == IStatus::RESULT_OK)
                takeRow();
            rs->close(&st);
            rs.take();
        } else {
            // Any other statement runs once. If it has outputs (such as RETURNING or a procedure's
            // return values) they form a single row, and affected holds the record count.
            stmt->execute(&st, tra, in.meta.p, in.buffer.empty() ? nullptr : in.buffer.data(), cols ? out.p : nullptr,
                          cols ? row.data() : nullptr);
            if (cols)
                takeRow();
            result.affected = qint64(stmt->getAffectedRecords(&st));
        }
    } catch (const FbException& e) {
        throw errorOf(e);
    }
    return result;
}

void Command::execQuery()
{
    m_result = execute(m_tr, sql(), params());
}

QVariant Command::field(const QString& name) const
{
    const int c = m_result.columnIndex(name);
    // Only the first row is used. An empty result throws the same "not found" error as a missing
    // column.
    if (c < 0 || m_result.rows.isEmpty())
        throw Error(QStringLiteral("Campo %1 não encontrado").arg(name));
    return m_result.rows.first()[c];
}

// ---------------------------------------------------------------- Query

void Query::open()
{
    // Reopening discards the previous rows. The cursor starts on the first row, or at -1 when
    // there are none, and afterScroll fires even then.
    close();
    m_result = execute(m_tr, sql(), params());
    m_open = true;
    m_eof = false;
    m_current = m_result.rows.isEmpty() ? -1 : 0;
    emit afterOpen();
    emit afterScroll();
}

void Query::close()
{
    // Closing an already closed query emits nothing.
    if (!m_open)
        return;
    m_open = false;
    m_result = Result{};
    m_current = -1;
    emit afterClose();
}

QVariant Query::value(int row, const QString& column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw Error(QStringLiteral("Campo %1 não encontrado").arg(column));
    return m_result.rows[row][c];
}

void Query::setCurrentRow(int row)
{
    if (m_result.rows.isEmpty())
        return;
    // The row is clamped into range, so -5 goes to 0. eof is cleared even when the row does not
    // change, but afterScroll fires only on a real move.
    row = qBound(0, row, rowCount() - 1);
    m_eof = false;
    if (row == m_current)
        return;
    m_current = row;
    emit afterScroll();
}

void Query::next()
{
    // At the last row next sets eof and leaves the cursor where it is, so the current row stays
    // readable.
    if (m_current + 1 >= rowCount()) {
        m_eof = true;
        return;
    }
    setCurrentRow(m_current + 1);
}

QVariant Query::field(const QString& name) const
{
    const int c = columnIndex(name);
    if (c < 0)
        throw Error(QStringLiteral("Campo %1 não encontrado").arg(name));
    // A query with no rows returns a null value for a known column instead of throwing.
    if (m_current < 0)
        return QVariant();
    return m_result.rows[m_current][c];
}

bool Query::locate(const QString& column, const QVariant& value)
{
    const int c = columnIndex(column);
    if (c < 0)
        return false;
    for (int r = 0; r < rowCount(); ++r) {
        const QVariant& v = m_result.rows[r][c];
        // If either side is a Decimal, the two are compared as decimals. Otherwise, a match on
        // equality or on string form counts, so an int 5 matches "5". The first matching row
        // becomes current.
        const bool equal = v.metaType() == QMetaType::fromType<Decimal>()
                                   || value.metaType() == QMetaType::fromType<Decimal>()
                               ? decimalOf(v) == decimalOf(value)
                               : v == value || (!v.isNull() && v.toString() == value.toString());
        if (equal) {
            setCurrentRow(r);
            return true;
        }
    }
    return false;
}

} // namespace fb
