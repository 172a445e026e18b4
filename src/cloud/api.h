#pragma once
// The Cloud's endpoints: paths, bodies and time-outs, each one call of anfrage.
#include "cloud/antworten.h"
#include "cloud/playlistantwort.h"
#include "cloud/zentrale.h"

#include <QSet>

// What made a sync run; it goes to the Cloud with the sync and into the log.
enum class Anlass { Vorstart, Hand, Nachher, Nachholen, Anmeldung, Aufgewacht };

// The occasion as the Cloud and the log read it: "vorstart", "hand", "nachher", "nachholen",
// "anmeldung", "aufgewacht".
QString wort(Anlass anlass);

namespace Api {

inline constexpr double abgleichZeit = 480.0;
inline constexpr double standZeit = 8.0;
inline constexpr double playlistenZeit = 20.0;
inline constexpr double einstellungenZeit = 20.0;

// Every byte outside ASCII letters, digits and -._~ becomes %XX of its UTF-8 form.
QString abfrageKodieren(const QString& wert);

Antwort<Abgleichsantwort> abgleich(Zentrale& zentrale, Anlass anlass);
Antwort<Standantwort> stand(Zentrale& zentrale);
// The playlist answer read for this computer's device, or why there is none. Blocks as
// anfrage does; a large library's answer is read on the calling thread too.
Antwort<Playlistantwort> playlisten(Zentrale& zentrale);
// Nothing of the answer is read: status 200 means saved.
Rohantwort einstellungen(Zentrale& zentrale, const QSet<QString>& lokal);

}  // namespace Api
