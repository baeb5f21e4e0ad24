// Linked into every test program: a box no test scripted fails the test instead of
// opening a real QMessageBox that nobody would answer.

#include "scriptedmessages.h"

namespace {

ScriptedMessages semResposta;

} // namespace
