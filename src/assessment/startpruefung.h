#pragma once
// The last look into the Cloud right before rekordbox is started.
#include "cloud/antworten.h"
#include "cloud/zentrale.h"

#include <QString>
#include <optional>

struct Startpruefung {
    bool noetig = false;
    std::optional<QString> hinweis;
};

// Blocks up to 8 s; never fails.
Startpruefung startPruefen(Zentrale& zentrale);
// The same for the answer or failure of the status request; startPruefen uses it.
Startpruefung startpruefungAus(const Antwort<Standantwort>& antwort);
