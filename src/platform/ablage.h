#pragma once
// Where this platform keeps a user's files and its programs, and how full that disk is:
// the folder for application data, the login start entry, the programs folder, the free
// space. The folder of the platform (linux/, macos/) is picked in CMake and defines these.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace Ablage {

// The user's folder for application data, without a trailing "/".
QString benutzerdaten();

// The form the login start entry takes on this platform.
enum class Anmeldeform { Desktopeintrag, Launchd };
Anmeldeform anmeldeform();
// The entry file that starts a program at login; the file's base name is `label`.
QString anmeldeDatei(const QString& label);

// The folders applications are installed in, where rekordbox is looked for, in the
// order they are searched.
QStringList programmOrdner();

// Bytes free for the user on the disk holding the home folder; none when unknown.
std::optional<qint64> frei();

}  // namespace Ablage
