#pragma once
// What the controller tells the user outside the main window, as plain rules on
// values: when a sync result becomes a notification, which status and line it leaves
// in the tray, when a failed sync is caught up, and the key of an update
// notification.
#include "assessment/bewertung.h"
#include "cloud/zentrale.h"
#include "platform/mitteilungen.h"
#include "ui/kit/statusart.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Melderegeln {

// Whether a result is worth a notification: never when the window shows it anyway or the
// Cloud was unreachable; otherwise always after rekordbox was closed (Nachher), and else
// only the first of a run of critical results. `vorher` is the result before this one.
bool mitteilenswert(const Bewertung& b, Anlass anlass, const std::optional<Bewertung>& vorher, bool fensterSichtbar);
// A critical result stays on screen until the user closes it; every other goes as usual.
Dringlichkeit dringlichkeit(const Bewertung& b);
// The tray's status after a result: Grau when offline.
Status statusArt(const Bewertung& b);
// The status line after a result.
QString statusText(const Bewertung& b);
// An unreachable or busy Cloud is tried again; any other result ends the retries.
bool nachholen(const std::optional<Bewertung>& letzte);
// When the network comes back, only a sync that could not reach the Cloud is made up.
bool nachholenBeiNetz(const std::optional<Bewertung>& letzte);
// One update notification per version and calendar day: "1.4.2|2025-03-03".
QString updateSchluessel(const QString& version, const QDate& tag);
// The answer of "/api/stand" says changes wait for this computer; a failure says not.
bool aenderungenWarten(const Antwort<Standantwort>& antwort);

}  // namespace Melderegeln
