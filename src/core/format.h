#pragma once
// German display formatting of numbers, sizes and times, and the bound on texts shown.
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

// The most characters of outside text (the Cloud's words) a label or notification
// shows: laying out a longer one would hold the main thread for seconds.
inline constexpr qsizetype textGrenze = 2000;
// `text` itself up to `grenze` characters; a longer one is cut there and ends in " …".
QString begrenzt(QString text, qsizetype grenze = textGrenze);
