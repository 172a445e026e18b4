#pragma once
// Writing a whole file in place, with the reason in German when it fails: for files a
// user names (the image of image mode), where a script wants to know why.
#include <QByteArray>
#include <QString>
#include <optional>

// Writes `daten` as the whole content of `pfad`, replacing what was there. Nothing
// when it worked, else the reason, to follow "… lässt sich nicht schreiben: ". A
// regular file left half written is removed.
std::optional<QString> ganzSchreiben(const QString& pfad, const QByteArray& daten);
