#pragma once
// German sentences about what changed, in which direction, and on other computers.
#include <QJsonValue>
#include <QString>
#include <optional>

QString menge(const QJsonValue& wert);
QString richtungen(const QJsonValue& ergebnis, bool probe);
// At most textGrenze characters (core/format), however many computers the answer lists.
std::optional<QString> andereHinweise(const QJsonValue& antwort);
