#pragma once
// Where the program finds its files. In the build tree the executable sits beside its INI
// and the build copies the data files (schema, sample, upgrade scripts, create-database)
// into share/qdx beside it; an installed program (bin/qdx with share/qdx under the same
// prefix) cannot write beside itself, so its INI lives in the user's configuration folder
// and its database, when it creates one, in the user's data folder.

#include <QString>

namespace Instalacao {

// The folder of the data files for an executable in pastaExecutavel: ../share/qdx when
// installed, share/qdx in the build tree; "" when neither holds qdx.sql.
QString pastaDados(const QString& pastaExecutavel);
// The executable runs from an installed tree: its data files are in ../share/qdx and no
// INI lies beside it.
bool instalado(const QString& executavel);
// The program's INI: beside the executable unless installed, then qdx.INI in the user's
// configuration folder (QStandardPaths::AppConfigLocation).
QString arquivoIni(const QString& executavel);
// The database an installed program offers to create on its first start, in the user's
// data folder (QStandardPaths::AppDataLocation).
QString bancoDoUsuario();

} // namespace Instalacao
