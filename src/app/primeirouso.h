#pragma once
// The first start of an installed program, without an INI yet: it offers the user's
// database with the sample work, an empty one (both made by the same create-database
// that does it from the shell), or a database file the user already has.

#include <QString>
#include <functional>

namespace PrimeiroUso {

// Creates the database at banco (its folder made when missing), with the sample work when
// exemplo, and points the INI's [Dados] path at it, by running create-database of the
// data folder. "" when done, else what went wrong.
QString criaBanco(const QString& pastaDados, const QString& banco, const QString& ini, bool exemplo);

// Offers the database with the sample work (Yes), an empty one (No), both at banco, or an
// existing file chosen with escolheArquivo (Open; "" when cancelled); says how it went.
// True when the INI points at a database. A database already at banco is only pointed at.
// Cancel leaves the INI as it was: the settings window follows.
bool oferece(const QString& pastaDados, const QString& banco, const QString& ini,
             const std::function<QString()>& escolheArquivo);

} // namespace PrimeiroUso
