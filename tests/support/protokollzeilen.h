#pragma once
// Reading back the log in tests: the messages without their time stamps, or the
// whole text as written.
#include <QString>
#include <QStringList>

// Every message of appOrdner()/kistenweg.log, oldest first.
QStringList protokollzeilen();
// appOrdner()/kistenweg.log as it stands; empty while there is none.
QString protokolltext();
// Removes the log so a test sees only its own lines.
void protokollLeeren();
