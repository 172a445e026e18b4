#pragma once
// The Cloud client: one blocking JSON request over HTTP with failover across the
// account's addresses, remembering the address that last answered.
#include "core/konto.h"

#include <QByteArray>
#include <QJsonObject>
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
    bool ok() const { return !fehler; }
};

// An answer decoded into its type (cloud/antworten.h), or the failure.
template <class T>
struct Antwort {
    T wert{};
    std::optional<ZentraleFehler> fehler;
    bool ok() const { return !fehler; }
};

class Zentrale {
public:
    explicit Zentrale(Konto konto);

    const Konto& konto() const { return konto_; }

    // Blocks the calling thread (never the main thread) until the exchange is done
    // or `zeit` seconds have passed, whichever comes first. The answer's bytes for status
    // 200, or the failure; the caller decodes them.
    Rohantwort anfrage(const QString& weg, const QString& methode = QStringLiteral("GET"),
                       const std::optional<QJsonObject>& koerper = std::nullopt, double zeit = anfrageZeit);
    // One exchange; an answer longer than `grenze` bytes is cut off while it streams in
    // and fails (not offline).
    Rohantwort roh(const QString& adresse, const QString& methode, const std::optional<QJsonObject>& koerper,
                   double zeit, qint64 grenze = antwortGrenze) const;

    // An exchange that arrived: none for 200, otherwise the failure that names the status
    // and the Cloud's "fehler" text.
    static std::optional<ZentraleFehler> statusFehler(int status, const QByteArray& daten);
    // The same exchange decoded: its body read as a T for 200, otherwise the failure.
    template <class T>
    static Antwort<T> auswerten(int status, const QByteArray& daten)
    {
        if (auto fehler = statusFehler(status, daten))
            return {{}, std::move(fehler)};
        return {T::lesen(daten), std::nullopt};
    }
    // The answer of anfrage decoded, or its failure.
    template <class T>
    static Antwort<T> entschluesselt(const Rohantwort& roh)
    {
        if (roh.fehler)
            return {{}, roh.fehler};
        return {T::lesen(roh.daten), std::nullopt};
    }

    std::optional<QString> basis() const;

    // Seconds of a request that names no time of its own.
    static constexpr double anfrageZeit = 20.0;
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
