#pragma once
// The login start: an autostart entry that starts kistenweg with --hintergrund at
// login. Its presence is the whole setting.
#include <QByteArray>
#include <QString>
#include <optional>

namespace Anmeldestart {

// Reverse-DNS label, also the file's base name.
inline const QString label = QStringLiteral("de.kistenweg.agent");

// The entry file of this platform (XDG autostart on Linux, a LaunchAgent on macOS).
QString pfad();
// A regular file at pfad() that names a program; an empty or broken one starts nothing
// and counts as absent.
bool an();
// Writes (true) or removes (false) the entry, with one log line either way. When that
// fails an entry that was there stays as it was, and the failure's sentence is returned
// ("<pfad> lässt sich nicht schreiben: <grund>", "… entfernen: …").
std::optional<QString> setzen(bool ein);
// At start: an entry whose program is gone (reinstalled elsewhere, moved), and an empty
// or broken one, is written anew for the running program, with one log line. An entry
// naming a program that exists is left alone, so several builds on one machine do not
// take it from each other.
void nachziehen();

// The two file forms, both tested on every platform.
QByteArray desktopEintrag(const QString& programm);
QByteArray launchdListe(const QString& programm);
// A desktop entry's string value with its escapes (\s \n \t \r \\) undone; none for any other.
std::optional<QString> wertLesen(QStringView roh);
// The program an entry of either form starts; none for a foreign or broken one.
std::optional<QString> programmAusEintrag(const QByteArray& eintrag);
std::optional<QString> programmAusListe(const QByteArray& liste);

}  // namespace Anmeldestart
