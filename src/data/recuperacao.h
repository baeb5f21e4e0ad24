#pragma once
// A database the embedded engine had attached when its program was killed (power cut,
// crash, kill -9) may hold damaged pages: Firebird 3 does not always write a page's new
// owner after its old one, and a kill between the two leaves the pointer page of one
// table naming a page of another. Before such a database is attached again it is
// validated; damage found is mended, after a copy of the file as it was, and validated
// once more. The user is told only when something was found.

#include <QString>

class QWidget;

namespace Recuperacao {

// For a local database: does the above when the journal says a program gone without
// detaching had it attached. Failures to validate are left to the attach that follows.
void confere(QWidget* parent, const QString& caminho);

} // namespace Recuperacao
