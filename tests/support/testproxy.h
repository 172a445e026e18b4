#pragma once
// A real HTTP proxy on 127.0.0.1 for tests: it asks for a Basic login with 407 and
// forwards what it lets through. Qt never sends 127.0.0.1 through a proxy, so the
// client names any other host, and the proxy, which resolves names for its clients,
// resolves every one to the test's server.
#include <httplib.h>

#include <QNetworkProxy>
#include <QString>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Testproxy {
public:
    // How a login that does not match is turned down: asked for again with 407, or, as
    // some proxies do, refused with 401 and a page of their own, or with 401 and a Basic
    // challenge in both "Proxy-Authenticate" and "WWW-Authenticate".
    enum class Abweisung { Mit407, Mit401, Mit401Basic };

    // Lets through only requests that log in as `nutzer` with `passwort`, to `ziel`
    // ("http://127.0.0.1:<port>"). A request without any login is always asked for one.
    Testproxy(QString ziel, std::string nutzer, std::string passwort, Abweisung abweisung = Abweisung::Mit407);
    ~Testproxy();
    Testproxy(const Testproxy&) = delete;
    Testproxy& operator=(const Testproxy&) = delete;

    // The proxy as a client names it, with the login the client offers.
    QNetworkProxy alsProxy(const QString& nutzer = {}, const QString& passwort = {}) const;
    // The "Proxy-Authorization" of every request, "" where there was none, in order.
    std::vector<std::string> anmeldungen() const;

private:
    void weiterleiten(const httplib::Request& anfrage, httplib::Response& antwort);

    std::string ziel_;
    std::string erwartet_;
    Abweisung abweisung_;
    httplib::Server server_;
    int port_ = -1;
    std::thread faden_;
    mutable std::mutex sperre_;
    std::vector<std::string> anmeldungen_;
};

// The application's proxy for the life of the object; the one before comes back after.
class AnwendungsProxy {
public:
    explicit AnwendungsProxy(const QNetworkProxy& proxy);
    ~AnwendungsProxy();
    AnwendungsProxy(const AnwendungsProxy&) = delete;
    AnwendungsProxy& operator=(const AnwendungsProxy&) = delete;

private:
    QNetworkProxy vorher_;
};
