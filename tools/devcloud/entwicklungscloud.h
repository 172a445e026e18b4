#pragma once
// The development Cloud: a real HTTP server on 127.0.0.1 with the five endpoints,
// answering from the sample library or a scenario. A stand-in for trying and
// testing kistenweg, not the real Cloud.
#include "szenario.h"

#include <httplib.h>

#include <QJsonObject>
#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class Entwicklungscloud {
public:
    // With a key, every request must carry it in "X-Schluessel".
    explicit Entwicklungscloud(Szenario szenario = {}, std::optional<QString> schluessel = std::nullopt);
    ~Entwicklungscloud();
    Entwicklungscloud(const Entwicklungscloud&) = delete;
    Entwicklungscloud& operator=(const Entwicklungscloud&) = delete;

    // Before starten: gets one line per request ("GET /api/stand 200", a sync with its
    // occasion: "POST /api/abgleich 200 (hand)"), from the server's threads.
    void mitschreiben(std::function<void(const QString&)> zeile) { mitschrift_ = std::move(zeile); }
    // Before starten: replaces the real wait of a scenario delay (tests record it).
    void verzoegern(std::function<void(double sekunden)> warten) { warten_ = std::move(warten); }

    // Listens on 127.0.0.1:`port` (0: any free port); false when the port is taken.
    bool starten(int port);
    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    QString adresse() const;
    // Blocks until stoppen is called from elsewhere.
    void warten();
    // Ends delays early, stops listening and waits for the server thread.
    void stoppen();

private:
    void einrichten();
    void beantworten(const httplib::Request& anfrage, httplib::Response& antwort,
                     const std::function<QJsonValue(const QJsonObject& koerper, int& status)>& beispiel);
    void ruhen(double sekunden);

    QJsonValue einstellungenSpeichern(const QJsonObject& koerper, int& status);
    QJsonObject playlistenAntwort();

    Szenario szenario_;
    std::optional<QString> schluessel_;
    std::function<void(const QString&)> mitschrift_;
    std::function<void(double)> warten_;

    httplib::Server server_;
    int port_ = -1;
    std::thread faden_;

    std::mutex sperre_;
    std::condition_variable halt_;
    bool haltend_ = false;
    QJsonObject lokal_;
};
