#pragma once
// Whether a sync answer announces a newer kistenweg, and opening its download.
#include "cloud/antworten.h"

#include <QString>
#include <optional>
#include <utility>

class QUrl;
class System;

std::optional<std::pair<QString, QString>> updateAngebot(const Abgleichsantwort& antwort);
// Opens only what updateOeffenbar takes; anything else does nothing.
void updateOeffnen(System& system, const QString& adresse);
// The address as it will be opened, if it will be: a complete https address that the
// opener takes as given. Offering and opening both ask here, so nothing is offered that
// a click could not open.
std::optional<QUrl> updateOeffenbar(const QString& adresse);
