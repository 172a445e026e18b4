#pragma once
// Reading a file that comes from outside (account, settings, a bundle's Info.plist):
// only a regular file after following symlinks, never more than a cap, and never
// waiting on a FIFO or a device in its place.
#include <QByteArray>
#include <QString>
#include <variant>

struct Lesefehler {
    enum class Art { Fehlt, KeineBerechtigung, Ordner, KeineDatei, ZuGross, Schleife, Sonstiges };
    Art art;
    int fehlernummer = 0;  // errno of Sonstiges
};

// The whole content of `pfad` when it is a regular file of at most `grenze` bytes.
std::variant<QByteArray, Lesefehler> begrenztLesen(const QString& pfad, qint64 grenze);

// The reason in German, to follow "lässt sich nicht lesen: ".
QString lesegrund(const Lesefehler& fehler, qint64 grenze);
