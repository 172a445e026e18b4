#pragma once
// Reading back the log in tests: the messages without their time stamps.
#include <QStringList>

// Every message of appOrdner()/kistenweg.log, oldest first.
QStringList protokollzeilen();
// Removes the log so a test sees only its own lines.
void protokollLeeren();
