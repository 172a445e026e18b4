/*
 * Runs the HTTP server on its own thread and answers each endpoint through one common path. A
 * request first passes the key check; its handler then calls beantworten, which applies the
 * scenario's delay, status and answer, and only without an answer or another status asks the
 * handler's sample function. Handlers run in parallel on worker threads, so `sperre_` guards the
 * stored choices and the stop flag. The callbacks have to be set before starten, since the workers
 * read them without a lock.
 */
#include "entwicklungscloud.h"

#include "beispielbibliothek.h"
#include "roher_koerper.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <chrono>

namespace {

// Whatever is not an array is sent as an object, so a plain text or number would go out as {}.
void jsonSenden(httplib::Response& antwort, int status, const QJsonValue& inhalt)
{
    antwort.status = status;
    const QByteArray daten = inhalt.isArray() ? QJsonDocument(inhalt.toArray()).toJson(QJsonDocument::Compact)
                                              : QJsonDocument(inhalt.toObject()).toJson(QJsonDocument::Compact);
    rohSenden(antwort, daten.toStdString(), "application/json");
}

QJsonObject fehler(const QString& meldung)
{
    return QJsonObject{{"fehler", meldung}};
}

// A sync's line names its occasion, so whoever watches the Cloud sees which sync came:
// " (hand)". The occasion is the client's text: squeezed onto the one line.
QString anlassVermerk(const httplib::Request& anfrage)
{
    if (anfrage.method != "POST" || anfrage.path != "/api/abgleich")
        return {};
    // The logger gets only the request, so the body is parsed a second time here. A body that is
    // no JSON object gives no string and hence no note.
    const QJsonValue anlass = QJsonDocument::fromJson(QByteArray::fromStdString(anfrage.body)).object().value("anlass");
    return anlass.isString() ? QStringLiteral(" (") + anlass.toString().simplified() + QLatin1Char(')') : QString();
}

// An empty list passes, which lets a device clear its choice.
bool textListe(const QJsonValue& wert)
{
    if (!wert.isArray())
        return false;
    const QJsonArray liste = wert.toArray();
    return std::all_of(liste.begin(), liste.end(), [](const QJsonValue& v) { return v.isString(); });
}

}  // namespace

Entwicklungscloud::Entwicklungscloud(Szenario szenario, std::optional<QString> schluessel)
    : szenario_(std::move(szenario)),
      schluessel_(std::move(schluessel)),
      lokal_(Beispielbibliothek::lokal())
{
    // The default wait, which stoppen can cut short. A function set through verzoegern takes its
    // place, and ruhen is then not called.
    warten_ = [this](double sekunden) { ruhen(sekunden); };
}

Entwicklungscloud::~Entwicklungscloud()
{
    stoppen();
}

// Binds on the calling thread, so a taken port is reported as the return value before any thread
// exists. Handlers are set up first, because requests may arrive as soon as the server listens.
bool Entwicklungscloud::starten(int port)
{
    einrichten();
    const std::string host = "127.0.0.1";
    if (port == 0)
        port_ = server_.bind_to_any_port(host);
    else
        port_ = server_.bind_to_port(host, port) ? port : -1;
    // Both ways of binding leave -1 in `port_` on failure; with port 0 it now holds the number the
    // system chose.
    if (port_ <= 0)
        return false;
    faden_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing until the accept loop runs; wait for it so stoppen
    // always ends it.
    while (!server_.is_running())
        std::this_thread::yield();
    return true;
}

QString Entwicklungscloud::adresse() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(port_);
}

// The check lets this return at once when the server never started or its thread has already been
// joined, as when the destructor follows an earlier stoppen.
void Entwicklungscloud::warten()
{
    if (faden_.joinable())
        faden_.join();
}

// The order matters: the server thread ends only after its workers have finished, so sleeping
// workers are woken before the join. Otherwise a scenario delay of 60 seconds could hold up the
// stop for as long.
void Entwicklungscloud::stoppen()
{
    {
        // Set under the lock, so a worker that has just checked the flag and is about to sleep
        // cannot miss the wake-up.
        std::lock_guard lock(sperre_);
        haltend_ = true;
    }
    halt_.notify_all();
    server_.stop();
    warten();
}

// Returns after the given time or as soon as `haltend_` is set, at once if it already is. The wait
// releases `sperre_`, so other workers can read and store choices meanwhile.
void Entwicklungscloud::ruhen(double sekunden)
{
    std::unique_lock lock(sperre_);
    halt_.wait_for(lock, std::chrono::duration<double>(sekunden), [this] { return haltend_; });
}

void Entwicklungscloud::einrichten()
{
    // Delayed answers hold a worker each; a short pool would queue the others.
    server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // Header and body go out in separate writes; without this, a reused connection
    // waits for the client's delayed acknowledgement before the body follows.
    server_.set_tcp_nodelay(true);
    // Runs before the routes, so a request with a wrong key gets its 403 without a scenario delay,
    // even for a path that has no handler.
    server_.set_pre_routing_handler([this](const httplib::Request& anfrage, httplib::Response& antwort) {
        if (!schluessel_ || QString::fromStdString(anfrage.get_header_value("X-Schluessel")) == *schluessel_)
            return httplib::Server::HandlerResponse::Unhandled;
        jsonSenden(antwort, 403, fehler(QStringLiteral("Schlüssel fehlt oder stimmt nicht")));
        return httplib::Server::HandlerResponse::Handled;
    });
    server_.set_logger([this](const httplib::Request& anfrage, const httplib::Response& antwort) {
        if (mitschrift_)
            mitschrift_(QString::fromStdString(anfrage.method + " " + anfrage.path + " ")
                        + QString::number(antwort.status) + anlassVermerk(anfrage));
    });

    server_.Get("/api/status", [this](const httplib::Request& anfrage, httplib::Response& antwort) {
        beantworten(anfrage, antwort, [](const QJsonObject&, int&) { return QJsonObject{{"ok", true}}; });
    });
    server_.Post("/api/abgleich", [this](const httplib::Request& anfrage, httplib::Response& antwort) {
        beantworten(anfrage, antwort, [](const QJsonObject& koerper, int& status) -> QJsonValue {
            // A body that is no JSON object arrives here as an empty object and so also ends in
            // 400. A scenario answer or another status skips this check.
            if (!koerper.value("geraet").isString() || !koerper.value("anlass").isString()) {
                status = 400;
                return fehler(QStringLiteral("„geraet“ und „anlass“ fehlen"));
            }
            return Beispielbibliothek::abgleich(QDateTime::currentDateTime());
        });
    });
    server_.Get("/api/stand", [this](const httplib::Request& anfrage, httplib::Response& antwort) {
        beantworten(anfrage, antwort, [](const QJsonObject&, int&) { return Beispielbibliothek::stand(); });
    });
    server_.Get("/api/playlisten", [this](const httplib::Request& anfrage, httplib::Response& antwort) {
        beantworten(anfrage, antwort, [this](const QJsonObject&, int&) { return playlistenAntwort(); });
    });
    server_.Post("/api/einstellungen", [this](const httplib::Request& anfrage, httplib::Response& antwort) {
        beantworten(anfrage, antwort, [this](const QJsonObject& koerper, int& status) {
            return einstellungenSpeichern(koerper, status);
        });
    });
}

// A scenario entry with its own answer or an error status replaces the sample
// library entirely, so a failed save stores nothing.
void Entwicklungscloud::beantworten(const httplib::Request& anfrage, httplib::Response& antwort,
                                    const std::function<QJsonValue(const QJsonObject& koerper, int& status)>& beispiel)
{
    // Only the five handlers come here, so a scenario entry for another path has no effect.
    // `szenario_` is read without a lock because nothing changes it after construction.
    const std::optional<Vorgabe> vorgabe = szenario_.fuer(QString::fromStdString(anfrage.path));
    if (vorgabe && vorgabe->verzoegerung > 0)
        warten_(vorgabe->verzoegerung);
    // {"verzoegerung": 2} alone waits two seconds and then answers from the sample library;
    // {"status": 503} alone sends 503 with {}. Any status but 200 does the same, 201 included.
    const int status = vorgabe && vorgabe->status ? *vorgabe->status : 200;
    if (vorgabe && vorgabe->antwort) {
        jsonSenden(antwort, status, *vorgabe->antwort);
        return;
    }
    if (status != 200) {
        jsonSenden(antwort, status, QJsonObject{});
        return;
    }
    int beispielStatus = 200;
    const QJsonObject koerper = QJsonDocument::fromJson(QByteArray::fromStdString(anfrage.body)).object();
    const QJsonValue inhalt = beispiel(koerper, beispielStatus);
    jsonSenden(antwort, beispielStatus, inhalt);
}

// Replaces the whole choice of the one device and leaves the others alone. The uuids are not
// compared with the sample playlists, so unknown ones are stored too.
QJsonValue Entwicklungscloud::einstellungenSpeichern(const QJsonObject& koerper, int& status)
{
    const QJsonValue geraet = koerper.value("geraet");
    const QJsonValue lokal = koerper.value("lokal");
    if (!geraet.isString() || !textListe(lokal)) {
        status = 400;
        return fehler(QStringLiteral("erwartet „geraet“ als Text und „lokal“ als Liste von Texten"));
    }
    std::lock_guard lock(sperre_);
    lokal_.insert(geraet.toString(), lokal);
    return QJsonObject{{"ok", true}};
}

// Locked because a POST on another worker may be changing `lokal_` while it is copied into the
// answer.
QJsonObject Entwicklungscloud::playlistenAntwort()
{
    std::lock_guard lock(sperre_);
    return QJsonObject{{"playlisten", Beispielbibliothek::playlisten()}, {"lokal", lokal_}};
}
