#include "ui/kit/statusart.h"

#include <array>

namespace {

struct Traysymbol {
    const char* art;
    const char* name;
};

// "grau" is the controller's word for an offline result, "laden" a running sync.
constexpr std::array<Traysymbol, 5> traysymbole{{
    {"gut", "checkmark.icloud"},
    {"warn", "exclamationmark.icloud"},
    {"krit", "exclamationmark.icloud.fill"},
    {"grau", "icloud.slash"},
    {"laden", "arrow.clockwise.icloud"},
}};

}  // namespace

Aussehen aussehenFuer(const QString& art)
{
    const Farbe neutral = Farbe::system(Systemfarbe::Steuerhintergrund);
    const Farbe beschriftung = Farbe::system(Systemfarbe::Beschriftung);
    if (art == QLatin1String("gut"))
        return {Symbol::KreisHaken, Farbe::system(Systemfarbe::Gruen), Farbe::gutWeich(), Farbe::gut()};
    if (art == QLatin1String("warn"))
        return {Symbol::KreisAusruf, Farbe::system(Systemfarbe::Orange), Farbe::warnWeich(), Farbe::warn()};
    if (art == QLatin1String("krit"))
        return {Symbol::AchteckAusruf, Farbe::system(Systemfarbe::Rot), Farbe::kritWeich(), Farbe::krit()};
    if (art == QLatin1String("aus"))
        return {Symbol::KreisPlay, Farbe::system(Systemfarbe::Akzent), neutral, beschriftung};
    return {std::nullopt, beschriftung, neutral, beschriftung};
}

QString symbolName(const std::optional<QString>& art)
{
    if (art)
        for (const Traysymbol& t : traysymbole)
            if (*art == QLatin1String(t.art))
                return QLatin1String(t.name);
    return QStringLiteral("icloud");
}
