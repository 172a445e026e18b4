#pragma once
// The last look into the Cloud right before rekordbox is started.
#include <QString>
#include <optional>

class Zentrale;

struct Startpruefung {
    bool noetig = false;
    std::optional<QString> hinweis;
};

// Blocks up to 8 s; never fails.
Startpruefung startPruefen(Zentrale& zentrale);
