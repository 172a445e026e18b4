#pragma once
// German display formatting of numbers, sizes and times, and the free disk space.
#include <QDateTime>
#include <QString>
#include <optional>

QString fZahl(std::optional<double> zahl);
QString fGB(std::optional<double> bytes);
QString fZeit(const QDateTime& zeitpunkt);
QString fZeit(const QString& zeitstempel);
std::optional<double> freiAufMac();
