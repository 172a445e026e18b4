#pragma once
// Whether a sync answer announces a newer kistenweg, and opening its download.
#include <QJsonValue>
#include <QString>
#include <optional>
#include <utility>

class System;

std::optional<std::pair<QString, QString>> updateAngebot(const QJsonValue& antwort);
void updateOeffnen(System& system, const QString& adresse);
