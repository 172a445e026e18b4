#pragma once
// What a status looks like: the tray's status symbol and the main window's status card.
// One table for both, so the window and the tray never disagree about a status.
#include "assessment/bewertung.h"
#include "ui/kit/farbe.h"
#include "ui/kit/symbol.h"

#include <QIcon>
#include <optional>

// A status as the displays show it: a verdict's kind, a running sync (Laden) or, in the
// tray, an offline result (Grau).
enum class Status { Gut, Warn, Krit, Aus, Laden, Grau };

// The status that shows a verdict's kind.
Status statusFuer(Art art);

// How one status is drawn in the status card.
struct Aussehen {
    std::optional<Symbol> symbol;
    Farbe tint;
    Farbe fuellung;
    Farbe titel;
};

// The card's look; a status without one of its own looks neutral and shows no symbol.
Aussehen aussehenFuer(Status status);
// The tray's symbol for a status; the plain cloud for Aus or none.
Symbol traysymbol(std::optional<Status> status);
// The tray's image for a status: its symbol as a template, one colour on transparent,
// which the tray draws in the form its desktop needs; named after the symbolic icon of
// the theme.
QIcon trayvorlage(std::optional<Status> status);
