#pragma once
// The Cloud client: one blocking JSON request over HTTP with failover across the
// account's addresses, remembering the address that last answered.
#include "core/konto.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <mutex>
#include <optional>

struct ZentraleFehler {
    bool offline = false;
    bool zeitUeberschritten = false;
    QString meldung;
    // The Cloud turned this computer's key down (403): no retry helps, only a new account file.
    bool schluesselAbgewiesen = false;
};

// One HTTP exchange: status and bytes, or the failure.
struct Rohantwort {
    int status = 0;
    QByteArray daten;
    std::optional<ZentraleFehler> fehler;
};

// The parsed answer, or the failure. A body is a QJsonObject and always encodes,
// so ZentraleFehler is the only failure there is.
struct Antwort {
    QJsonValue json;
    std::optional<ZentraleFehler> fehler;
    bool ok() const { return !fehler; }
};

class Zentrale {
public:
    explicit Zentrale(Konto konto);

    const Konto& konto() const { return konto_; }

    // Blocks the calling thread (never the main thread) until the exchange is done
    // or `zeit` seconds have passed, whichever comes first.
    Antwort anfrage(const QString& weg, const QString& methode = QStringLiteral("GET"),
                    const std::optional<QJsonObject>& koerper = std::nullopt, double zeit = 20.0);
    // The same with the answer's bytes left unparsed (status 200, or the failure), for an
    // answer its caller reads itself.
    Rohantwort anfrageRoh(const QString& weg, const QString& methode = QStringLiteral("GET"),
                          const std::optional<QJsonObject>& koerper = std::nullopt, double zeit = 20.0);
    // One exchange; an answer longer than `grenze` bytes is cut off while it streams in
    // and fails (not offline).
    Rohantwort roh(const QString& adresse, const QString& methode, const std::optional<QJsonObject>& koerper,
                   double zeit, qint64 grenze = antwortGrenze) const;

    // An exchange that arrived: its parsed body for 200, otherwise the failure that
    // names the status and the Cloud's "fehler" text.
    static Antwort auswerten(int status, const QByteArray& daten);

    std::optional<QString> basis() const;

    // Seconds of the reachability probe; tests shorten it.
    double probeZeit = 4.0;

    // The largest answer read: the playlists of a big library fit many times over.
    static constexpr qint64 antwortGrenze = 32 * 1024 * 1024;
    // The probe reads no body at all; a status page is small.
    static constexpr qint64 probeGrenze = 64 * 1024;

private:
    void setzeBasis(std::optional<QString> neu);

    Konto konto_;
    mutable std::mutex basisSperre_;
    std::optional<QString> basis_;
};
