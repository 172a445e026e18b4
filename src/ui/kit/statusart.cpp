/*
 * Plain switches turn a verdict's kind into a status, and a status into its card colours or its
 * tray symbol. They have no default, so a compiler can warn of an enumerator left out; what finds
 * no answer inside a switch takes the return after it.
 */
#include "ui/kit/statusart.h"

Status statusFuer(Art art)
{
    switch (art) {
    case Art::Gut:
        return Status::Gut;
    case Art::Warn:
        return Status::Warn;
    case Art::Krit:
        return Status::Krit;
    case Art::Aus:
        return Status::Aus;
    }
    // A value without a case shows as a warning, never as good.
    return Status::Warn;
}

Aussehen aussehenFuer(Status status)
{
    const Farbe neutral = Farbe::system(Systemfarbe::Steuerhintergrund);
    const Farbe beschriftung = Farbe::system(Systemfarbe::Beschriftung);
    switch (status) {
    case Status::Gut:
        return {Symbol::KreisHaken, Farbe::system(Systemfarbe::Gruen), Farbe::gutWeich(), Farbe::gut()};
    case Status::Warn:
        return {Symbol::KreisAusruf, Farbe::system(Systemfarbe::Orange), Farbe::warnWeich(), Farbe::warn()};
    case Status::Krit:
        return {Symbol::AchteckAusruf, Farbe::system(Systemfarbe::Rot), Farbe::kritWeich(), Farbe::krit()};
    case Status::Aus:
        return {Symbol::KreisPlay, Farbe::system(Systemfarbe::Akzent), neutral, beschriftung};
    // Both leave the switch for the neutral look below, which differs from that of Aus in its
    // missing symbol and its tint.
    case Status::Laden:
    case Status::Grau:
        break;
    }
    return {std::nullopt, beschriftung, neutral, beschriftung};
}

// The tray image carries no status colour, so the shape alone has to tell Warn from Krit.
Symbol traysymbol(std::optional<Status> status)
{
    if (!status)
        return Symbol::Wolke;
    switch (*status) {
    case Status::Gut:
        return Symbol::WolkeHaken;
    case Status::Warn:
        return Symbol::WolkeAusruf;
    case Status::Krit:
        return Symbol::WolkeAusrufVoll;
    case Status::Grau:
        return Symbol::WolkeStrich;
    case Status::Laden:
        return Symbol::WolkePfeile;
    case Status::Aus:
        break;
    }
    return Symbol::Wolke;
}

QIcon trayvorlage(std::optional<Status> status)
{
    return symbolVorlage(traysymbol(status));
}
