#pragma once
// German sentences about what changed, in which direction, and on other computers.
#include "cloud/antworten.h"

#include <QString>
#include <optional>

QString menge(const Aenderungen& aenderungen);
QString richtungen(const Aenderungsrichtungen& ergebnis, bool probe);
// At most textGrenze characters (core/format), however many computers the answer lists.
std::optional<QString> andereHinweise(const QList<AndererRechner>& andere);
