/*
 * Answers a test's HTTP requests from handlers that the test registers while the server is already
 * running. Catch-all routes for six methods lead to one dispatcher, which records the request,
 * looks up the handler and runs it on a worker thread. The handler map, the request log and the
 * stop flag share one mutex, because workers and the test thread both use them. The dead port
 * needs no thread: it is just a bound socket.
 */
#include "testserver.h"

#include "roher_koerper.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

QString lokaleAdresse(const QString& schema, int port)
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(schema).arg(port);
}

std::unique_ptr<httplib::Server> neuerServer(Testserver::Art art)
{
    if (art == Testserver::Art::Klar)
        return std::make_unique<httplib::Server>();
    auto server = std::make_unique<httplib::SSLServer>(KISTENWEG_FIXTURES "/tls/testserver.pem",
                                                       KISTENWEG_FIXTURES "/tls/testserver.key");
    if (!server->is_valid()) {
        std::fprintf(stderr, "Testserver: Zertifikat nicht lesbar\n");
        std::abort();
    }
    return server;
}

// Without a '?' find gives npos and the whole target stays; "/a?b=1" becomes "/a".
std::string ohneAbfrage(const std::string& ziel)
{
    return ziel.substr(0, ziel.find('?'));
}

}  // namespace

Testserver::Testserver(Art art)
    : server_(neuerServer(art)),
      schema_(art == Art::Tls ? QStringLiteral("https") : QStringLiteral("http"))
{
    // Enough workers for the concurrency tests: a queued request would look like a
    // slow server.
    server_->new_task_queue = [] { return new httplib::ThreadPool(32); };
    auto alle = [this](const httplib::Request& anfrage, httplib::Response& antwort) { verteile(anfrage, antwort); };
    server_->Get(".*", alle);
    server_->Post(".*", alle);
    server_->Put(".*", alle);
    server_->Patch(".*", alle);
    server_->Delete(".*", alle);
    server_->Options(".*", alle);

    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ < 0) {
        std::fprintf(stderr, "Testserver: kein freier Port\n");
        std::abort();
    }
    faden_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing until the accept loop runs; wait for it so the
    // destructor can always end it.
    while (!server_->is_running())
        std::this_thread::yield();
}

Testserver::~Testserver()
{
    {
        // Set under the lock, so that a handler about to sleep in warte() cannot miss the
        // notification. The handlers must wake before the join, which waits for running workers.
        std::lock_guard lock(sperre_);
        haltend_ = true;
    }
    halt_.notify_all();
    server_->stop();
    faden_.join();
}

void Testserver::bei(const std::string& methode, const std::string& pfad, Behandler behandler)
{
    std::lock_guard lock(sperre_);
    behandler_[{methode, pfad}] = std::move(behandler);
}

void Testserver::antworte(const std::string& methode, const std::string& pfad, int status, const std::string& koerper)
{
    // The lambda keeps copies, since it runs on a worker after this call's references have ended.
    bei(methode, pfad, [status, koerper](const httplib::Request&, httplib::Response& antwort) {
        antwort.status = status;
        rohSenden(antwort, koerper, "application/json");
    });
}

QString Testserver::adresse() const
{
    return lokaleAdresse(schema_, port_);
}

std::vector<Testserver::Aufzeichnung> Testserver::anfragen() const
{
    std::lock_guard lock(sperre_);
    return anfragen_;
}

std::vector<Testserver::Aufzeichnung> Testserver::anfragen(const std::string& pfad) const
{
    std::vector<Aufzeichnung> treffer;
    // The other overload takes the lock itself. The mutex is not recursive, so locking here as
    // well would deadlock.
    for (auto& a : anfragen())
        if (ohneAbfrage(a.pfad) == pfad)
            treffer.push_back(a);
    return treffer;
}

bool Testserver::warte(double sekunden)
{
    std::unique_lock lock(sperre_);
    // wait_for returns the flag's last value, so the negation gives true after the full time and
    // false on a stop. The lock is released during the wait, and other requests go on.
    return !halt_.wait_for(lock, std::chrono::duration<double>(sekunden), [this] { return haltend_; });
}

void Testserver::verteile(const httplib::Request& anfrage, httplib::Response& antwort)
{
    Behandler behandler;
    {
        std::lock_guard lock(sperre_);
        anfragen_.push_back({anfrage.method, anfrage.target, anfrage.headers, anfrage.body});
        auto it = behandler_.find({anfrage.method, anfrage.path});
        // The handler is copied out and run without the lock: it may call warte() or bei(), and a
        // replacement in the meantime cannot destroy it while it runs.
        if (it != behandler_.end())
            behandler = it->second;
    }
    if (behandler) {
        behandler(anfrage, antwort);
        return;
    }
    antwort.status = 404;
}

ToterPort::ToterPort()
{
    sockel_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in ort{};
    ort.sin_family = AF_INET;
    ort.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname() then reads the choice back in network
    // byte order.
    ort.sin_port = 0;
    socklen_t laenge = sizeof ort;
    if (sockel_ < 0 || ::bind(sockel_, reinterpret_cast<sockaddr*>(&ort), sizeof ort) != 0
        || ::getsockname(sockel_, reinterpret_cast<sockaddr*>(&ort), &laenge) != 0) {
        std::fprintf(stderr, "ToterPort: kein Port zu binden\n");
        std::abort();
    }
    port_ = ntohs(ort.sin_port);
}

ToterPort::~ToterPort()
{
    ::close(sockel_);
}

QString ToterPort::adresse() const
{
    return lokaleAdresse(QStringLiteral("http"), port_);
}
