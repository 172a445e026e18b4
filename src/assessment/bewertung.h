#pragma once
// The verdict on one sync, and the sync itself.
#include "cloud/antworten.h"
#include "cloud/api.h"

#include <QString>
#include <optional>

// The verdict's kind: good, a warning, critical, or "aus" when no sync could run (rekordbox open).
enum class Art { Gut, Warn, Krit, Aus };

// The kind as the log writes it: "gut", "warn", "krit", "aus".
QString wort(Art art);

struct Bewertung {
    Art art = Art::Warn;
    QString titel;
    QString detail;
    Betrieb betrieb = Betrieb::Unbekannt;  // unknown also without an answer
    bool startbar = false;
    bool offline = false;
    // The Cloud was running another sync; one a little later gets through.
    bool beschaeftigt = false;
    // The Cloud turned the key down: a retry brings nothing until the account file is new.
    bool schluesselAbgewiesen = false;
    // The library's numbers, when the answer had them.
    std::optional<Statistik> statistik;
    std::optional<QString> neueVersion;
    std::optional<QString> updateAdresse;
};

// One POST /api/abgleich and its verdict. Blocks; never call on the main thread.
Bewertung bewerten(Zentrale& zentrale, Anlass anlass);
// The verdict for the exchange's outcome, an answer or a failure; bewerten uses it.
Bewertung bewertenErgebnis(const Antwort<Abgleichsantwort>& antwort);
// The verdict for an answer that arrived (steps after the request); bewerten uses it.
Bewertung bewertenAntwort(const Abgleichsantwort& antwort);
