#pragma once
// Reading Cloud answers and local JSON files. A QJsonValue of type Undefined is
// "absent"; null is a present value. None of these accessors fails.
#include <QJsonValue>
#include <QString>
#include <optional>

QJsonValue pfad(const QJsonValue& wert, const QString& weg = {});
QString text(const QJsonValue& wert, const QString& weg = {});
std::optional<double> zahl(const QJsonValue& wert, const QString& weg = {});
double summe(const QJsonValue& wert);
bool wahr(const QJsonValue& wert, const QString& weg = {});

// The rules for single values that every reader of JSON here shares: a number in plain
// decimal digits, never an exponent (42, 1.5, 0.0000001); a text read as a number only
// when it is exactly one (sign, digits, point, exponent; no blanks, no comma).
QString zahlAlsText(double d);
std::optional<double> dezimalLesen(const QString& t);
