#pragma once
// The first start of an installed program, without an INI yet: it offers to create the
// user's database with the sample work, through the same create-database that does it
// from the shell.

#include <QString>

namespace PrimeiroUso {

// Creates the database with the sample work at banco (its folder made when missing) and
// points the INI's [Dados] path at it, by running create-database of the data folder.
// "" when done, else what went wrong.
QString criaBanco(const QString& pastaDados, const QString& banco, const QString& ini);

// Asks whether to create the database at banco; on Yes creates it and says how it went.
// True when the database was created. A database already at banco is only pointed at.
bool oferece(const QString& pastaDados, const QString& banco, const QString& ini);

} // namespace PrimeiroUso
