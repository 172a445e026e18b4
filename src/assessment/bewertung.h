#pragma once
// The verdict on one sync, and the sync itself.
#include <QJsonValue>
#include <QString>
#include <optional>

class Zentrale;
struct Antwort;

struct Bewertung {
    QString art = QStringLiteral("warn");  // "gut", "warn", "krit", "aus"
    QString titel;
    QString detail;
    QString betrieb;  // "schatten", "scharf" or empty
    bool startbar = false;
    bool offline = false;
    QJsonValue antwort = QJsonValue(QJsonValue::Undefined);
    std::optional<QString> neueVersion;
    std::optional<QString> updateAdresse;
};

// One POST /api/abgleich and its verdict. Blocks; never call on the main thread.
Bewertung bewerten(Zentrale& zentrale, const QString& anlass);
// The verdict for the exchange's outcome, an answer or a failure; bewerten uses it.
Bewertung bewertenErgebnis(const Antwort& antwort);
// The verdict for an answer that arrived (steps after the request); bewerten uses it.
Bewertung bewertenAntwort(const QJsonValue& antwort);
