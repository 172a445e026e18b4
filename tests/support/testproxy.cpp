/*
 * Runs an HTTP proxy on its own thread inside the test process. A GET or POST of any path reaches
 * one handler, which records the offered login, then refuses the request or replays it to the one
 * target server and copies the answer back. Workers write the login list while the test reads it,
 * so both sides take the same lock. A small scope object then makes such a proxy the application's
 * own for a while.
 */
#include "testproxy.h"

#include <QByteArray>
#include <cstdio>
#include <cstdlib>

// The expected header value is built once, so checking a login is a plain string comparison:
// "user" and "pw" give "Basic dXNlcjpwdw==".
Testproxy::Testproxy(QString ziel, std::string nutzer, std::string passwort, Abweisung abweisung)
    : ziel_(ziel.toStdString()),
      erwartet_("Basic " + QByteArray::fromStdString(nutzer + ":" + passwort).toBase64().toStdString()),
      abweisung_(abweisung)
{
    auto alle = [this](const httplib::Request& anfrage, httplib::Response& antwort) { weiterleiten(anfrage, antwort); };
    server_.Get(".*", alle);
    server_.Post(".*", alle);
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ < 0) {
        std::fprintf(stderr, "Testproxy: kein freier Port\n");
        std::abort();
    }
    faden_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running())
        std::this_thread::yield();
}

Testproxy::~Testproxy()
{
    // The thread returns from its accept loop only after the stop, so joining first would block
    // forever.
    server_.stop();
    faden_.join();
}

QNetworkProxy Testproxy::alsProxy(const QString& nutzer, const QString& passwort) const
{
    return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), static_cast<quint16>(port_), nutzer,
                         passwort);
}

std::vector<std::string> Testproxy::anmeldungen() const
{
    std::lock_guard lock(sperre_);
    return anmeldungen_;
}

void Testproxy::weiterleiten(const httplib::Request& anfrage, httplib::Response& antwort)
{
    const std::string anmeldung = anfrage.get_header_value("Proxy-Authorization");
    {
        std::lock_guard lock(sperre_);
        anmeldungen_.push_back(anmeldung);
    }
    // Only a login that is present and wrong gets a 401; an empty one falls through to the 407
    // below in each mode.
    if (!anmeldung.empty() && anmeldung != erwartet_ && abweisung_ != Abweisung::Mit407) {
        antwort.status = 401;
        if (abweisung_ == Abweisung::Mit401Basic) {
            antwort.set_header("Proxy-Authenticate", "Basic realm=\"Testproxy\"");
            antwort.set_header("WWW-Authenticate", "Basic realm=\"Testproxy\"");
        }
        antwort.set_content("<html><body>Unauthorized</body></html>", "text/html");
        return;
    }
    if (anmeldung != erwartet_) {
        antwort.status = 407;
        antwort.set_header("Proxy-Authenticate", "Basic realm=\"Testproxy\"");
        return;
    }
    // A proxy's request line names the whole address: "http://host:port/path?query".
    const std::string& ziel = anfrage.target;
    const std::size_t schema = ziel.find("://");
    const std::size_t wegAnfang = schema == std::string::npos ? std::string::npos : ziel.find('/', schema + 3);
    const std::string weg = wegAnfang == std::string::npos ? std::string("/") : ziel.substr(wegAnfang);
    httplib::Client weiter(ziel_);
    httplib::Headers koepfe = anfrage.headers;
    // The proxy login is meant for this hop only, and the client sets host and length anew for its
    // own request.
    for (const char* name : {"Proxy-Authorization", "Proxy-Connection", "Host", "Content-Length"})
        koepfe.erase(name);
    const httplib::Result ergebnis =
        anfrage.method == "POST" ? weiter.Post(weg, koepfe, anfrage.body, anfrage.get_header_value("Content-Type"))
                                 : weiter.Get(weg, koepfe);
    if (!ergebnis) {
        antwort.status = 502;
        return;
    }
    antwort.status = ergebnis->status;
    for (const auto& [name, wert] : ergebnis->headers) {
        // httplib sets these itself for the new answer. The body arrives here already unchunked,
        // so a copied Transfer-Encoding would describe it wrongly.
        if (name != "Content-Length" && name != "Content-Type" && name != "Connection" && name != "Keep-Alive"
            && name != "Transfer-Encoding")
            antwort.set_header(name, wert);
    }
    antwort.set_content(ergebnis->body, ergebnis->get_header_value("Content-Type"));
}

// The former proxy is saved before the body replaces it, so nested objects unwind correctly in
// reverse order.
AnwendungsProxy::AnwendungsProxy(const QNetworkProxy& proxy) : vorher_(QNetworkProxy::applicationProxy())
{
    QNetworkProxy::setApplicationProxy(proxy);
}

AnwendungsProxy::~AnwendungsProxy()
{
    QNetworkProxy::setApplicationProxy(vorher_);
}
