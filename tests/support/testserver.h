#pragma once
// A real HTTP server on 127.0.0.1 for tests: handlers per method and path, every
// request recorded; and a port on which nothing listens.
#include <httplib.h>

#include <QString>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class Testserver {
public:
    using Behandler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // One request as it arrived: `pfad` is the raw target, query and %XX included.
    struct Aufzeichnung {
        std::string methode;
        std::string pfad;
        httplib::Headers koepfe;
        std::string koerper;
    };

    // Tls: a self-signed certificate for 127.0.0.1 that no client trusts.
    enum class Art { Klar, Tls };

    // Listens on a free port before the constructor returns.
    explicit Testserver(Art art = Art::Klar);
    ~Testserver();
    Testserver(const Testserver&) = delete;
    Testserver& operator=(const Testserver&) = delete;

    // `pfad` without query; a later call for the same method and path replaces the
    // handler. Unregistered requests get 404 with an empty body. Any thread, any time.
    void bei(const std::string& methode, const std::string& pfad, Behandler behandler);
    // Shorthand: answers with `status` and `koerper` as application/json.
    void antworte(const std::string& methode, const std::string& pfad, int status, const std::string& koerper = {});

    int port() const { return port_; }
    // "http://127.0.0.1:<port>", "https://…" for Art::Tls
    QString adresse() const;
    std::vector<Aufzeichnung> anfragen() const;
    // Requests whose path (without query) is `pfad`.
    std::vector<Aufzeichnung> anfragen(const std::string& pfad) const;

    // For slow handlers: waits up to `sekunden`, returns early (false) once the
    // server is stopping, so the destructor never waits for a long sleep.
    bool warte(double sekunden);

private:
    void verteile(const httplib::Request& anfrage, httplib::Response& antwort);

    std::unique_ptr<httplib::Server> server_;
    QString schema_;
    int port_ = -1;
    std::thread faden_;

    mutable std::mutex sperre_;
    std::condition_variable halt_;
    bool haltend_ = false;
    std::map<std::pair<std::string, std::string>, Behandler> behandler_;
    std::vector<Aufzeichnung> anfragen_;
};

// A port on 127.0.0.1 that refuses every connection: a socket bound to it and held
// without listening, so no other process can take the port while the object lives.
class ToterPort {
public:
    ToterPort();
    ~ToterPort();
    ToterPort(const ToterPort&) = delete;
    ToterPort& operator=(const ToterPort&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    QString adresse() const;

private:
    int sockel_ = -1;
    int port_ = -1;
};
