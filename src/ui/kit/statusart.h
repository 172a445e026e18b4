#pragma once
// What a status word ("gut", "warn", "krit", "aus", "laden", "grau") looks like: the
// tray's status symbol and the main window's status card. One table for both, so the
// window and the tray never disagree about a word.
#include "ui/kit/farbe.h"
#include "ui/kit/symbol.h"

#include <QString>
#include <optional>

// How one status word is drawn in the status card.
struct Aussehen {
    std::optional<Symbol> symbol;
    Farbe tint;
    Farbe fuellung;
    Farbe titel;
};

// The card's look; words without one of their own look neutral and show no symbol.
Aussehen aussehenFuer(const QString& art);
// The tray's symbol name for a status word, compared exactly; "icloud" for any other
// word or none.
QString symbolName(const std::optional<QString>& art);
