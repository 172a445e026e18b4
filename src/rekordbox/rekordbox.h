#pragma once
// Finding, choosing and recognising rekordbox.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Einstellungen;
class System;

struct Installation {
    QString version;  // at most three dot-separated parts; "0" without a short version
    QString pfad;  // of the bundle, last component "rekordbox.app"
};

namespace Rekordbox {

// The installations in the programs folders `ordner` (Ablage::programmOrdner), newest
// first, equal versions in the order of the folders; recomputed on every call. It reads
// every bundle's Info.plist: run it off the main thread where a user waits.
QList<Installation> installationen(const QStringList& ordner);
QString versionNormalisieren(const QString& kurzversion);
std::optional<Installation> gewaehlt(const QList<Installation>& liste, const Einstellungen& einst);
// Where nothing was found, so that a DJ without rekordbox in any of `ordner` learns
// where to put it.
QString nichtGefunden(const QStringList& ordner);

bool hauptLaeuft(System& system);
bool laeuft(System& system);
// Some running application's bundle is a "rekordbox.app".
bool offen(System& system);
// What the watch asks every step, both from one look at the processes.
struct Lage {
    bool offen = false;
    bool laeuft = false;
};
Lage lage(System& system);
// The launch step of both start paths: asks the system to start `installation` and logs
// it at once; `fertig` gets the empty text or the system's reason, later on the main thread,
// and a failure is logged with that reason.
void starten(System& system, const Installation& installation, std::function<void(const QString& fehler)> fertig);

}  // namespace Rekordbox
