#include "servicos.h"

#include "fbapi.h"
#include "plataforma.h"

#include <QFile>

#include <chrono>
#include <thread>

using namespace Firebird;

namespace fb {

namespace {

unsigned short vax16(const unsigned char* p)
{
    return static_cast<unsigned short>(p[0] | (p[1] << 8));
}

unsigned vax32(const unsigned char* p)
{
    return unsigned(p[0]) | (unsigned(p[1]) << 8) | (unsigned(p[2]) << 16) | (unsigned(p[3]) << 24);
}

// The backup file's bytes between this machine and a server's service: the service
// writes a backup to its "stdout" and reads a restore from its "stdin".
struct Fluxo {
    QFile* entrada = nullptr;
    QFile* saida = nullptr;
};

const char* const fluxoSaida = "stdout";
const char* const fluxoEntrada = "stdin";

} // namespace

Servicos::Servicos(QString servidor, QString usuario, QString senha)
    : m_servidor(std::move(servidor)), m_usuario(std::move(usuario)), m_senha(std::move(senha))
{}

namespace {

// Attaches to the service manager, starts the action built by monta, hands every output
// line to linha (or the output's bytes to fluxo.saida) and feeds the service's requests
// for input from fluxo.entrada until the service ends, and detaches.
void executa(const QString& servidor, const QString& usuario, const QString& senha,
             const std::function<void(Status&, IXpbBuilder*)>& monta, const Linha& linha, Fluxo fluxo = {})
{
    // A service that reads the process's standard input (gbak asks there for the next
    // volume of a truncated backup) must meet its end at once, never a terminal.
    Plataforma::entradaNula();
    Status st;
    try {
        IUtil* util = master()->getUtilInterface();
        Released<IXpbBuilder> spb(util->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0));
        spb->insertString(&st, isc_spb_user_name, usuario.toUtf8().constData());
        spb->insertString(&st, isc_spb_password, senha.toUtf8().constData());
        const QByteArray gerente = (servidor.isEmpty() ? QString() : servidor + u':').toUtf8() + "service_mgr";
        Released<IProvider> prov(master()->getDispatcher());
        Released<IService> svc(
            prov->attachServiceManager(&st, gerente.constData(), spb->getBufferLength(&st), spb->getBuffer(&st)));
        Released<IXpbBuilder> acao(util->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0));
        monta(st, acao.p);
        svc->start(&st, acao->getBufferLength(&st), acao->getBuffer(&st));

        std::vector<unsigned char> pede{
            static_cast<unsigned char>(fluxo.saida ? isc_info_svc_to_eof : isc_info_svc_line)};
        if (fluxo.entrada)
            pede.push_back(isc_info_svc_stdin);
        std::vector<unsigned char> buf(32000), envio; // lengths travel in 16 bits
        unsigned pedido = 0;                          // bytes the service asked for
        qint64 recebidos = 0;
        for (bool mais = true; mais;) {
            // Each query waits at most a second for the service: a service that ended
            // with input still unread must not leave the query waiting for a line.
            envio = {isc_info_svc_timeout, 4, 0, 1, 0, 0, 0};
            if (pedido) {
                // Never more than asked for: the service refuses the excess. An empty
                // block tells it the file ended.
                const QByteArray bloco = fluxo.entrada->read(qMin<qint64>(pedido, 16384));
                if (fluxo.entrada->error() != QFileDevice::NoError)
                    throw Error(QStringLiteral("Não foi possível ler %1: %2")
                                    .arg(fluxo.entrada->fileName(), fluxo.entrada->errorString()));
                const auto n = static_cast<unsigned short>(bloco.size());
                envio.insert(envio.end(), {isc_info_svc_line, static_cast<unsigned char>(n & 0xff),
                                           static_cast<unsigned char>(n >> 8)});
                envio.insert(envio.end(), bloco.begin(), bloco.end());
            }
            envio.push_back(isc_info_end);
            svc->query(&st, unsigned(envio.size()), envio.data(), unsigned(pede.size()), pede.data(),
                       unsigned(buf.size()), buf.data());
            const unsigned char* p = buf.data();
            const unsigned char* const limite = p + buf.size();
            bool dados = false, espera = false, truncada = false;
            pedido = 0;
            while (!truncada && p < limite && *p != isc_info_end) {
                const unsigned char item = *p++;
                switch (item) {
                case isc_info_svc_line:
                case isc_info_svc_to_eof: {
                    if (p + 2 > limite)
                        throw Error(QStringLiteral("Resposta truncada do serviço do Firebird."));
                    const qsizetype n = qMin<qsizetype>(vax16(p), limite - p - 2);
                    p += 2;
                    dados = dados || n > 0;
                    const char* texto = reinterpret_cast<const char*>(p);
                    if (item == isc_info_svc_line) {
                        if (n > 0 && linha)
                            linha(QString::fromUtf8(texto, n));
                    } else if (n > 0) {
                        if (fluxo.saida->write(texto, n) != n)
                            throw Error(QStringLiteral("Não foi possível gravar %1: %2")
                                            .arg(fluxo.saida->fileName(), fluxo.saida->errorString()));
                        const qint64 antes = recebidos >> 20;
                        recebidos += n;
                        if ((recebidos >> 20) != antes && linha)
                            linha(QStringLiteral("%1 MB recebidos do servidor").arg(recebidos >> 20));
                    }
                    p += n;
                    break;
                }
                case isc_info_svc_stdin:
                    if (p + 4 > limite)
                        throw Error(QStringLiteral("Resposta truncada do serviço do Firebird."));
                    pedido = vax32(p);
                    p += 4;
                    break;
                case isc_info_truncated: // the rest comes with the next query
                    truncada = espera = true;
                    break;
                case isc_info_data_not_ready:
                case isc_info_svc_timeout: espera = true; break;
                default: throw Error(QStringLiteral("Resposta inesperada do serviço do Firebird (item %1).").arg(item));
                }
            }
            mais = dados || pedido || espera;
        }
        svc->detach(&st); // releases on success
        svc.take();
    } catch (const FbException& e) {
        throw errorOf(e);
    }
}

} // namespace

void Servicos::backup(const QString& banco, const QString& arquivo, const Linha& linha) const
{
    QFile saida(arquivo);
    const bool remoto = !m_servidor.isEmpty();
    if (remoto && !saida.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, saida.errorString()));
    executa(m_servidor, m_usuario, m_senha,
            [&](Status& st, IXpbBuilder* b) {
                b->insertTag(&st, isc_action_svc_backup);
                b->insertString(&st, isc_spb_dbname, banco.toUtf8().constData());
                b->insertString(&st, isc_spb_bkp_file, remoto ? fluxoSaida : arquivo.toUtf8().constData());
                if (!remoto) // the output is the file itself
                    b->insertTag(&st, isc_spb_verbose);
                b->insertInt(&st, isc_spb_options, isc_spb_bkp_no_garbage_collect);
            },
            linha, {nullptr, remoto ? &saida : nullptr});
    if (remoto && !saida.flush())
        throw Error(QStringLiteral("Não foi possível gravar %1: %2").arg(arquivo, saida.errorString()));
}

void Servicos::restaura(const QString& arquivo, const QString& banco, bool substitui, const Linha& linha) const
{
    QFile entrada(arquivo);
    const bool remoto = !m_servidor.isEmpty();
    if (remoto && !entrada.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Não foi possível ler %1: %2").arg(arquivo, entrada.errorString()));
    executa(m_servidor, m_usuario, m_senha,
            [&](Status& st, IXpbBuilder* b) {
                b->insertTag(&st, isc_action_svc_restore);
                b->insertString(&st, isc_spb_bkp_file, remoto ? fluxoEntrada : arquivo.toUtf8().constData());
                b->insertString(&st, isc_spb_dbname, banco.toUtf8().constData());
                b->insertTag(&st, isc_spb_verbose);
                b->insertInt(&st, isc_spb_options,
                             (substitui ? isc_spb_res_replace : isc_spb_res_create) | isc_spb_res_use_all_space);
                b->insertInt(&st, isc_spb_res_page_size, 4096);
            },
            linha, {remoto ? &entrada : nullptr, nullptr});
}

void Servicos::descarta(const QString& banco) const noexcept
{
    // A restore that failed may still hold the database while its service ends: the drop
    // is tried again for a few seconds, until the file is gone.
    for (int tentativa = 0; tentativa < 40; ++tentativa) {
        if (tentativa > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        Status st;
        try {
            Released<IXpbBuilder> dpb(master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
            dpb->insertString(&st, isc_dpb_user_name, m_usuario.toUtf8().constData());
            dpb->insertString(&st, isc_dpb_password, m_senha.toUtf8().constData());
            Released<IProvider> prov(master()->getDispatcher());
            const QByteArray nome = Local{m_servidor, banco}.nome().toUtf8();
            Released<IAttachment> att(
                prov->attachDatabase(&st, nome.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
            att->dropDatabase(&st); // releases on success
            att.take();
            return;
        } catch (const FbException& e) {
            if (errorOf(e).has(isc_io_error)) // no such file
                return;
        }
    }
}

} // namespace fb
