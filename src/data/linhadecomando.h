#pragma once
// What the command-line programs (qdx-pdf, qdx-planilha) share: their messages on standard
// error, the check of the lock folder before the application starts, the work named by
// --obra or --id, and the database they open. Their exit codes agree: 2 wrong arguments,
// 3 work not found, 5 database error.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariantMap>
#include <functional>
#include <optional>

class TDM;

namespace LinhaDeComando {

inline constexpr int Ok = 0, Argumentos = 2, NaoEncontrado = 3, Banco = 5;

// Standard error, where the programs speak.
QTextStream& err();

// One line of a usage list of names: "       NOME      descrição (ou APELIDO, ...)".
QString linhaDeUso(const QString& nome, const QString& descricao, const QStringList& apelidos);

// Before the application object: only critical messages of Qt reach standard error (its
// warnings on fonts or the runtime folder would bury ours), and the lock folder of the
// embedded engine is usable. Ok, or Banco with the reason said.
int prepara(const QString& programa);

// The work named by --obra CODIGO or --id ID.
struct Obra {
    bool porCodigo = false;
    QString codigo;
    int id = 0;
};

class Programa {
public:
    Programa(QString nome, std::function<QString()> uso) : m_nome(std::move(nome)), m_uso(std::move(uso)) {}

    // Says "nome: texto" on standard error, with the usage after it when comUso; returns codigo.
    int falha(int codigo, const QString& texto, bool comUso = false) const;
    // Reads args (the program's name first) into op: each option of comValor takes the next
    // argument as its value, each of semValor none. The exit code when the program ends here
    // (Ok when the usage was asked for, printed on standard output; Argumentos, said), else none.
    std::optional<int> leOpcoes(const QStringList& args, const QStringList& comValor, const QStringList& semValor,
                                QHash<QString, QString>& op) const;
    // Reads --obra or --id (exactly one; an ID is a positive 32-bit integer, like OBRAS.ID).
    // Ok, or Argumentos (said).
    int obraPedida(const QHash<QString, QString>& op, Obra& obra) const;
    // Connects dm to banco, a database of this program's schema version (ISC_USER and
    // ISC_PASSWORD for a server). Ok, or Banco (said).
    int conecta(TDM& dm, const QString& banco) const;
    // The work's OBRAS row, by code the lowest ID among equal codes as the works window finds
    // it; empty when there is none (NaoEncontrado said). Throws fb::Error.
    QVariantMap achaObra(TDM& dm, const Obra& obra) const;

private:
    QString m_nome;
    std::function<QString()> m_uso;
};

} // namespace LinhaDeComando
