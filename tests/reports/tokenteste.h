#pragma once
// SoftHSM standing for a token or smart card, for the signature tests: each folder of tokens
// in the test's temporary folder with its own configuration, keys imported with softhsm2-util
// and their certificates stored through libp11, as a maker's tool would.

#include "assinaturateste.h"

#include <QFileInfo>

#include <cstdio>
#include <libp11.h>
#include <openssl/pem.h>

class BancadaToken : public BancadaAssinatura {
protected:
    const QString Modulo = QStringLiteral("/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so");

    // Each folder of tokens gets its own SoftHSM configuration; "" when done, else why not.
    QString configura(const QString& nome)
    {
        if (!QDir(pasta.path()).mkpath(nome))
            return QStringLiteral("não foi possível criar %1").arg(nome);
        QFile conf(arquivo(nome + QStringLiteral(".conf")));
        if (!conf.open(QIODevice::WriteOnly))
            return conf.errorString();
        conf.write(QStringLiteral("directories.tokendir = %1\nobjectstore.backend = file\nlog.level = ERROR\n")
                       .arg(arquivo(nome))
                       .toUtf8());
        return {};
    }
    // The folder of tokens that this process and the programs it runs see.
    void usa(const QString& nome)
    {
        ambiente.insert(QStringLiteral("SOFTHSM2_CONF"), arquivo(nome + QStringLiteral(".conf")));
        qputenv("SOFTHSM2_CONF", arquivo(nome + QStringLiteral(".conf")).toUtf8());
    }

    // The keys of the .pfx files made by criaAutoridade as PKCS#8 (NAME.p8), which
    // softhsm2-util imports; pares: the name and its .pfx's password. "" when done.
    QString chavesPkcs8(const QList<std::pair<QString, QString>>& pares)
    {
        QString script = QStringLiteral("set -e\n");
        for (const auto& [nome, senha] : pares)
            script += QStringLiteral("openssl pkcs12 -in %1.pfx -nocerts -nodes -passin pass:%2 | openssl pkcs8 "
                                     "-topk8 -nocrypt -out %1.p8\n")
                          .arg(nome, senha);
        const Execucao e = roda(QStringLiteral("bash"), {QStringLiteral("-c"), script});
        return e.codigo == 0 ? QString() : e.erro;
    }

    // A token labelled qdx, PIN 1234, in the folder nome, with the keys (PKCS#8 files) under
    // their ids; the folder is then the one in use. "" when done.
    QString criaToken(const QString& nome, const QList<std::pair<QString, QString>>& chaves)
    {
        if (const QString erro = configura(nome); !erro.isEmpty())
            return erro;
        usa(nome);
        QString script = QStringLiteral("set -e\nexec >softhsm.log 2>&1\n"
                                        "softhsm2-util --init-token --free --label qdx --pin 1234 --so-pin 5678\n");
        for (const auto& [chave, id] : chaves)
            script += QStringLiteral("softhsm2-util --import %1 --token qdx --label %1 --id %2 --pin 1234\n")
                          .arg(chave, id);
        if (roda(QStringLiteral("bash"), {QStringLiteral("-c"), script}).codigo == 0)
            return {};
        QFile f(arquivo("softhsm.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("softhsm2-util falhou");
    }

    // Stores the certificates (PEM files) under their ids in the token of the folder in use:
    // softhsm2-util imports keys only. "" when done.
    QString guardaCertificados(const QList<std::pair<QString, QByteArray>>& certificados) const
    {
        PKCS11_CTX* ctx = PKCS11_CTX_new();
        PKCS11_SLOT* leitores = nullptr;
        unsigned n = 0;
        QString erro;
        if (PKCS11_CTX_load(ctx, Modulo.toUtf8().constData()) != 0)
            erro = QStringLiteral("não foi possível carregar o SoftHSM");
        else if (PKCS11_enumerate_slots(ctx, &leitores, &n) != 0)
            erro = QStringLiteral("não foi possível listar os leitores");
        PKCS11_SLOT* slot = erro.isEmpty() ? PKCS11_find_token(ctx, leitores, n) : nullptr;
        // Objects are written through a read-write session.
        if (erro.isEmpty() && (!slot || PKCS11_open_session(slot, 1) != 0 || PKCS11_login(slot, 0, "1234") != 0))
            erro = QStringLiteral("não foi possível entrar no token");
        for (const auto& [pem, id] : certificados) {
            if (!erro.isEmpty())
                break;
            FILE* f = std::fopen(pem.toLocal8Bit().constData(), "r");
            X509* x = f ? PEM_read_X509(f, nullptr, nullptr, nullptr) : nullptr;
            if (f)
                std::fclose(f);
            QByteArray rotulo = QFileInfo(pem).baseName().toUtf8(), ident = id;
            if (!x
                || PKCS11_store_certificate(slot->token, x, rotulo.data(),
                                            reinterpret_cast<unsigned char*>(ident.data()), size_t(ident.size()),
                                            nullptr)
                       != 0)
                erro = QStringLiteral("não foi possível guardar %1").arg(pem);
            X509_free(x);
        }
        if (slot)
            PKCS11_logout(slot);
        if (leitores)
            PKCS11_release_all_slots(ctx, leitores, n);
        PKCS11_CTX_unload(ctx);
        PKCS11_CTX_free(ctx);
        return erro;
    }
};
