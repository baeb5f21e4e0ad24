#pragma once
// The schema version a database carries (table QDX_VERSAO, one row) against the one this
// program works with. An older database is brought up to date only on the user's word,
// after a backup, by the upgrade scripts shipped with the program (upgrade/NNN.sql in the
// data folder, NNN being the version a script reaches), run on a copy that replaces it
// when whole; a newer one is refused.

#include "servicos.h"

#include <QString>
#include <QStringList>

class QWidget;
class TDM;

namespace VersaoBanco {

// The version of sql/qdx.sql and of the last upgrade script.
constexpr int Esperada = 7;
// A database made before the version table.
constexpr int Base = 1;
// The version that brought the table.
constexpr int ComTabela = 2;

int le(fb::Database& db); // throws fb::Error
// For the command-line programs, which read only a database of this version (the program
// itself upgrades an older one): throws fb::Error saying why the one open is not.
void exigeEsperada(fb::Database& db);

// Brings dm's database from version de to Esperada without touching it until the end:
// checks that every script is there and that no other connection uses the database, writes
// a backup beside it (the user's copy of version de), restores that backup into a new file
// beside it, runs each script there with its new version on one transaction, verifies the
// result (a restore's checks, version Esperada and the schema of a new database) and only
// then puts it in the database's place as a restore does (on a server: a backup of it
// restored over the database). On an error the copy is dropped, the database is as it was
// and fb::Error names the backup. Copies left by a stopped upgrade are removed first.
// Returns the backup's name.
QString atualiza(TDM& dm, int de, const fb::Linha& linha = {});

// The program's objects as a database has them, one line each, sorted: its tables with
// their columns' types, procedures, triggers, exceptions, named indexes and constraints.
// An upgraded database must have those of a new one (esquema.txt in the data folder).
QStringList esquema(fb::Database& db); // throws fb::Error

// The check made on connecting: the same version goes on; an older one is upgraded when
// the user agrees; a newer one is refused. False when the program cannot use the database
// (the user was told why).
bool confere(TDM& dm, QWidget* parent);

} // namespace VersaoBanco
