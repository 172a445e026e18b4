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
