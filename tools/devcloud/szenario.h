#pragma once
// What the development Cloud answers instead of its sample library: per request
// path a status, a delay and an answer body, read from a JSON file.
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <optional>
#include <variant>

struct Vorgabe {
    std::optional<int> status;
    double verzoegerung = 0;
    std::optional<QJsonValue> antwort;  // an object or an array
};

class Szenario {
public:
    // {"/api/abgleich": {"status": 200, "verzoegerung": 2, "antwort": {…}}, …}
    static std::variant<Szenario, QString> lesen(const QByteArray& json);
    static std::variant<Szenario, QString> laden(const QString& datei);

    // The entry for a path without query, if the scenario has one.
    std::optional<Vorgabe> fuer(const QString& pfad) const;
    void setze(const QString& pfad, Vorgabe vorgabe) { vorgaben_.insert(pfad, std::move(vorgabe)); }

private:
    QMap<QString, Vorgabe> vorgaben_;
};
