#pragma once
// German sentences about what changed, in which direction, and on other computers.
#include <QJsonValue>
#include <QString>
#include <optional>

QString menge(const QJsonValue& wert);
QString richtungen(const QJsonValue& ergebnis, bool probe);
std::optional<QString> andereHinweise(const QJsonValue& antwort);
