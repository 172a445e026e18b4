#pragma once
// The login start: an autostart entry that starts kistenweg with --hintergrund at
// login. Its presence is the whole setting.
#include <QByteArray>
#include <QString>

namespace Anmeldestart {

// Reverse-DNS label, also the file's base name.
inline const QString label = QStringLiteral("de.kistenweg.agent");

// The entry file of this platform (XDG autostart on Linux, a LaunchAgent on macOS).
QString url();
bool an();
void setzen(bool ein);

// The two file forms, both tested on every platform.
QByteArray desktopEintrag(const QString& programm);
QByteArray launchdListe(const QString& programm);

}  // namespace Anmeldestart
