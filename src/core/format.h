#pragma once
// German display formatting of numbers, sizes and times, and the free disk space.
#include <QDateTime>
#include <QString>
#include <optional>

QString fZahl(std::optional<double> zahl);
QString fGB(std::optional<double> bytes);
QString fZeit(const QDateTime& zeitpunkt);
QString fZeit(const QString& zeitstempel);
// The same against a given "now", so "heute" and "gestern" do not hang on the wall clock.
QString fZeit(const QDateTime& zeitpunkt, const QDateTime& jetzt);
QString fZeit(const QString& zeitstempel, const QDateTime& jetzt);
std::optional<double> freiAufMac();
