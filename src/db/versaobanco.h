#pragma once
// The schema version a database carries (table QDX_VERSAO, one row) against the one this
// program works with. An older database is brought up to date only on the user's word,
// after a backup, by the upgrade scripts shipped with the program (upgrade/NNN.sql in the
// data folder, NNN being the version a script reaches); a newer one is refused.

#include "servicos.h"

#include <QString>

class QWidget;
class TDM;

namespace VersaoBanco {

// The version of sql/qdx.sql and of the last upgrade script.
constexpr int Esperada = 5;
// A database made before the version table.
constexpr int Base = 1;
// The version that brought the table.
constexpr int ComTabela = 2;

int le(fb::Database& db);             // throws fb::Error

// Brings dm's database from version de to Esperada: checks that every script is there and
// that no other connection uses the database, writes a backup beside it, then runs each
// script with its new version on one transaction. On an error the backup is restored
// (the failed database kept beside it) and fb::Error says so. Returns the backup's name.
QString atualiza(TDM& dm, int de, const fb::Linha& linha = {});

// The check made on connecting: the same version goes on; an older one is upgraded when
// the user agrees; a newer one is refused. False when the program cannot use the database
// (the user was told why).
bool confere(TDM& dm, QWidget* parent);

} // namespace VersaoBanco
