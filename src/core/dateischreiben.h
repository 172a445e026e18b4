#pragma once
// Writing a whole file, with the reason in German when it fails. Every write, the sync
// and the close are checked: a full disk must never leave a file empty or cut short.
#include <QByteArray>
#include <QString>
#include <optional>

// Replaces `pfad` as a whole: the bytes go to a new file beside it ("<name>.XXXXXX"),
// are synced to the disk and only then moved over the old one, which keeps its
// permissions. When anything fails the old file stays as it was and the new one is
// removed. Nothing when it worked, else the reason, to follow "… lässt sich nicht
// schreiben: ".
std::optional<QString> ersetzen(const QString& pfad, const QByteArray& daten);

// For files a user names (the image of image mode), where a script wants to know why:
// a regular file or a new one is replaced as `ersetzen` does; a device or a FIFO in
// the path's place (/dev/stdout, /dev/full) is written in place, as a rename would
// take its place. Neither is waited on without bound: a FIFO nobody reads fails at
// once, as does one whose reader stops taking the bytes, after a while.
std::optional<QString> ganzSchreiben(const QString& pfad, const QByteArray& daten);

// Removes the file at `pfad`; one that is not there (nor its folder) is no failure. Else the reason, to
// follow "… lässt sich nicht entfernen: ".
std::optional<QString> entfernen(const QString& pfad);
