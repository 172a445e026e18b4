#pragma once
// The made-up library the development Cloud answers from when no scenario says
// otherwise: a live sync with a few changes, its numbers, two other computers and
// a small playlist tree.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

namespace Beispielbibliothek {

// Answer of POST /api/abgleich; "statistik.stand" is `jetzt`.
QJsonObject abgleich(const QDateTime& jetzt);
// Answer of GET /api/stand.
QJsonObject stand();
// The "playlisten" member of GET /api/playlisten.
QJsonArray playlisten();
// The choice stored per device before anything was posted.
QJsonObject lokal();

}  // namespace Beispielbibliothek
