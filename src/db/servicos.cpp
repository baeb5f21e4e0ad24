/*
 * Drives the Firebird service manager for backup and restore, and drops databases, using the
 * server, user and password held by Servicos. Each call attaches afresh, builds its parameter
 * block, does the work and detaches. An empty server name means the local service manager, while a
 * named server adds the RDB$ADMIN role. Service output reaches the caller line by line through a
 * Linha callback.
 */
#include "servicos.h"

#include "fbapi.h"

#include <fcntl.h>
#include <mutex>
#include <unistd.h>

using namespace Firebird;

namespace fb {

namespace {

// A service that reads the process's standard input (gbak asks there for the next
// volume of a truncated backup) must meet its end at once, never a terminal.
void entradaNula()
{
    static std::once_flag feito;
    // stdin is redirected once per process. If /dev/null cannot be opened, stdin stays as it was.
    std::call_once(feito, [] {
        const int fd = ::open("/dev/null", O_RDONLY);
        if (fd < 0)
            return;
        ::dup2(fd, STDIN_FILENO);
        // If stdin was closed, open returns descriptor 0 itself, and that descriptor must stay
        // open.
        if (fd != STDIN_FILENO)
            ::close(fd);
    });
}

// Reads a little-endian 16-bit value: the bytes 0x34 0x12 give 0x1234.
unsigned short vax16(const unsigned char* p) { return static_cast<unsigned short>(p[0] | (p[1] << 8)); }

} // namespace

const QString Servicos::PapelAdministrador = QStringLiteral("RDB$ADMIN");

Servicos::Servicos(QString servidor, QString usuario, QString senha)
    : m_servidor(std::move(servidor)), m_usuario(std::move(usuario)), m_senha(std::move(senha))
{
}

namespace {

// Attaches to the service manager, starts the action built by monta, hands every output
// line to linha until the service ends, and detaches.
void executa(const QString& servidor, const QString& usuario, const QString& senha,
             const std::function<void(Status&, IXpbBuilder*)>& monta, const Linha& linha)
{
    entradaNula();
    Status st;
    try {
        IUtil* util = master()->getUtilInterface();
        Released<IXpbBuilder> spb(util->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0));
        spb->insertString(&st, isc_spb_user_name, usuario.toUtf8().constData());
        spb->insertString(&st, isc_spb_password, senha.toUtf8().constData());
        if (!servidor.isEmpty())
            spb->insertString(&st, isc_spb_sql_role_name, Servicos::PapelAdministrador.toUtf8().constData());
        // A server "srv" gives "srv:service_mgr", and an empty server gives "service_mgr".
        const QByteArray gerente = (servidor.isEmpty() ? QString() : servidor + u':').toUtf8() + "service_mgr";
        Released<IProvider> prov(master()->getDispatcher());
        Released<IService> svc(prov->attachServiceManager(&st, gerente.constData(), spb->getBufferLength(&st),
                                                           spb->getBuffer(&st)));
        Released<IXpbBuilder> acao(util->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0));
        monta(st, acao.p);
        svc->start(&st, acao->getBufferLength(&st), acao->getBuffer(&st));

        const unsigned char pede[] = {isc_info_svc_line};
        std::vector<unsigned char> buf(32000);        // the length travels in 16 bits
        for (bool fim = false; !fim;) {
            svc->query(&st, 0, nullptr, sizeof pede, pede, unsigned(buf.size()), buf.data());
            const unsigned char* p = buf.data();
            const unsigned char* const limite = p + buf.size();
            // The loop ends unless this reply carried a line or was truncated. A reply with no
            // line, or with a zero-length one, finishes the service.
            fim = true;
            while (p < limite && *p != isc_info_end) {
                const unsigned char item = *p++;
                if (item == isc_info_truncated) {           // the rest comes with the next query
                    fim = false;
                    break;
                }
                // The only item requested is a line, so any other tag, or a length that runs past
                // the buffer, is rejected.
                if (item != isc_info_svc_line || p + 2 > limite)
                    throw Error(QStringLiteral("Resposta inesperada do serviço do Firebird (item %1).").arg(item));
                const unsigned short n = vax16(p);
                p += 2;
                if (n == 0)
                    break;                                  // the service has no more output
                if (linha)
                    linha(QString::fromUtf8(reinterpret_cast<const char*>(p), qMin<qsizetype>(n, limite - p)));
                p += n;
                fim = false;
            }
        }
        svc->detach(&st);                                   // releases on success
        // detach released the service, so the wrapper gives it up rather than release it again.
        svc.take();
    } catch (const FbException& e) {
        throw errorOf(e);
    }
}

} // namespace

void Servicos::backup(const QString& banco, const QString& arquivo, const Linha& linha) const
{
    executa(m_servidor, m_usuario, m_senha, [&](Status& st, IXpbBuilder* b) {
        b->insertTag(&st, isc_action_svc_backup);
        b->insertString(&st, isc_spb_dbname, banco.toUtf8().constData());
        b->insertString(&st, isc_spb_bkp_file, arquivo.toUtf8().constData());
        b->insertTag(&st, isc_spb_verbose);
        // The backup skips garbage collection of old record versions.
        b->insertInt(&st, isc_spb_options, isc_spb_bkp_no_garbage_collect);
    }, linha);
}

void Servicos::restaura(const QString& arquivo, const QString& banco, bool substitui, const Linha& linha) const
{
    executa(m_servidor, m_usuario, m_senha, [&](Status& st, IXpbBuilder* b) {
        b->insertTag(&st, isc_action_svc_restore);
        b->insertString(&st, isc_spb_bkp_file, arquivo.toUtf8().constData());
        b->insertString(&st, isc_spb_dbname, banco.toUtf8().constData());
        b->insertTag(&st, isc_spb_verbose);
        // Create mode fails if the target exists, while replace overwrites it. Pages are filled
        // completely, at a 4096-byte page size.
        b->insertInt(&st, isc_spb_options,
                     (substitui ? isc_spb_res_replace : isc_spb_res_create) | isc_spb_res_use_all_space);
        b->insertInt(&st, isc_spb_res_page_size, 4096);
    }, linha);
}

void Servicos::descarta(const QString& banco) const noexcept
{
    Status st;
    try {
        Released<IXpbBuilder> dpb(master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
        dpb->insertString(&st, isc_dpb_user_name, m_usuario.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_password, m_senha.toUtf8().constData());
        if (!m_servidor.isEmpty())
            dpb->insertString(&st, isc_dpb_sql_role_name, PapelAdministrador.toUtf8().constData());
        Released<IProvider> prov(master()->getDispatcher());
        // Local builds the connection name from the server and the path, the same way the rest of
        // the program addresses a database.
        const QByteArray nome = Local{m_servidor, banco}.nome().toUtf8();
        Released<IAttachment> att(prov->attachDatabase(&st, nome.constData(), dpb->getBufferLength(&st),
                                                       dpb->getBuffer(&st)));
        // On success dropDatabase detaches, so the wrapper is released by hand. Any Firebird error
        // is swallowed below, leaving the database in place and raising no exception.
        att->dropDatabase(&st);                              // releases on success
        att.take();
    } catch (const FbException&) {
    }
}

} // namespace fb
