#include "platform/linux/desktop/busanschluss.h"

#include "platform/linux/busgruss.h"
#include "platform/pools.h"

#include <QByteArray>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A bus on this machine goes through the handshake and answers Hello within a
// millisecond; a loaded one within a few. One judged silent by mistake only connects a little later.
constexpr auto frist = 500ms;
constexpr auto nochmal = 2s;
// The socket cannot exist: nothing can lie below a device file.
constexpr const char* nirgends = "unix:path=/dev/null/kistenweg";

enum class Antwort { Antwortet, Stumm, Fehlt };

struct Bus {
    const char* variable;
    const char* name;  // of our own connection to it
    QString adresse;  // as the environment named it, before we pointed Qt elsewhere
    bool verborgen = false;
};

std::array<Bus, 2> busse{Bus{"DBUS_SESSION_BUS_ADDRESS", "kistenweg-sitzung", {}},
                         Bus{"DBUS_SYSTEM_BUS_ADDRESS", "kistenweg-system", {}}};

Bus& bus(Busanschluss::Art art)
{
    return busse[art == Busanschluss::Art::Sitzung ? 0 : 1];
}

// The address Qt would connect to: the environment's, else where a session keeps its
// bus (in the runtime folder) or the system's well-known socket.
QString adresseAusUmgebung(Busanschluss::Art art)
{
    const QString gesetzt = qEnvironmentVariable(bus(art).variable);
    if (!gesetzt.isEmpty())
        return gesetzt;
    if (art == Busanschluss::Art::System)
        return QStringLiteral("unix:path=/var/run/dbus/system_bus_socket");
    const QString laufzeit = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!laufzeit.isEmpty() && QFileInfo::exists(laufzeit + QStringLiteral("/bus")))
        return QStringLiteral("unix:path=") + laufzeit + QStringLiteral("/bus");
    return {};
}

// The value of `schluessel` in one entry "unix:path=/a%2cb,guid=…", unescaped.
QByteArray wert(const QString& eintrag, const QString& schluessel)
{
    for (const QString& teil : eintrag.mid(eintrag.indexOf(u':') + 1).split(u',')) {
        if (teil.startsWith(schluessel + u'='))
            return QByteArray::fromPercentEncoding(teil.mid(schluessel.size() + 1).toUtf8());
    }
    return {};
}

// One conversation with a bus over a plain socket, every step within one deadline:
// what comes back slower than that, a byte at a time, say, is silence as well.
class Gespraech {
public:
    Gespraech(int fd, std::chrono::steady_clock::time_point ende) : fd_(fd), ende_(ende) {}

    bool senden(const QByteArray& daten)
    {
        qsizetype gesendet = 0;
        while (gesendet < daten.size()) {
            if (!warten(POLLOUT))
                return false;
            const ssize_t n = send(fd_, daten.constData() + gesendet, size_t(daten.size() - gesendet), MSG_NOSIGNAL);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (n <= 0)
                return false;
            gesendet += n;
        }
        return true;
    }

    // Until at least `anzahl` bytes have come; false when they do not come in time.
    bool bis(qsizetype anzahl)
    {
        while (puffer.size() < anzahl) {
            if (!warten(POLLIN))
                return false;
            char stueck[4096];
            const ssize_t n = recv(fd_, stueck, sizeof stueck, 0);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (n <= 0)
                return false;
            puffer.append(stueck, n);
        }
        return true;
    }

    // The first line, "\r\n" included, within `hoechstens` bytes; empty when it does not
    // come whole.
    QByteArray zeile(qsizetype hoechstens)
    {
        qsizetype ende;
        while ((ende = puffer.indexOf("\r\n")) < 0) {
            if (puffer.size() >= hoechstens || !bis(puffer.size() + 1))
                return {};
        }
        const QByteArray gelesen = puffer.left(ende + 2);
        puffer.remove(0, ende + 2);
        return gelesen;
    }

    QByteArray puffer;

private:
    bool warten(short ereignis)
    {
        for (;;) {
            const auto rest =
                std::chrono::duration_cast<std::chrono::milliseconds>(ende_ - std::chrono::steady_clock::now());
            pollfd p{fd_, ereignis, 0};
            const int n = poll(&p, 1, int(std::max<long long>(0, rest.count())));
            if (n < 0 && errno == EINTR)
                continue;
            return n > 0;
        }
    }

    int fd_;
    std::chrono::steady_clock::time_point ende_;
};

// The handshake through to the bus's reply to Hello. Garbage, a refusal, a cut line and
// a trickle are silence, as is a bus that stops halfway.
Antwort handschlag(Gespraech& g)
{
    const QByteArray wer = QByteArray::number(geteuid()).toHex();
    if (!g.senden(QByteArray(1, '\0') + "AUTH EXTERNAL " + wer + "\r\n"))
        return Antwort::Stumm;
    if (!Busgruss::zugelassen(g.zeile(512)) || !g.senden(Busgruss::hallo()))
        return Antwort::Stumm;
    // The bus may send signals before the reply; a few are looked past.
    for (int nachricht = 0; nachricht < 8; ++nachricht) {
        Busgruss::Antwort antwort;
        while ((antwort = Busgruss::aufHallo(g.puffer)).art == Busgruss::Antwort::Art::Unvollstaendig) {
            if (!g.bis(antwort.laenge))
                return Antwort::Stumm;
        }
        if (antwort.art == Busgruss::Antwort::Art::Beantwortet)
            return Antwort::Antwortet;
        if (antwort.art == Busgruss::Antwort::Art::Muell)
            return Antwort::Stumm;
        g.puffer.remove(0, antwort.laenge);
    }
    return Antwort::Stumm;
}

Antwort fragen(const QByteArray& pfad, bool abstrakt)
{
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const qsizetype versatz = abstrakt ? 1 : 0;
    if (pfad.isEmpty() || pfad.size() + versatz >= qsizetype(sizeof adresse.sun_path))
        return Antwort::Fehlt;
    std::copy(pfad.begin(), pfad.end(), adresse.sun_path + versatz);
    const auto laenge = socklen_t(offsetof(sockaddr_un, sun_path) + versatz + pfad.size() + (abstrakt ? 0 : 1));

    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Antwort::Fehlt;
    Antwort antwort = Antwort::Fehlt;
    // A full backlog (EAGAIN) is a bus that has stopped taking its callers.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&adresse), laenge) == 0 || errno == EAGAIN
        || errno == EINPROGRESS) {
        Gespraech gespraech(fd, std::chrono::steady_clock::now() + frist);
        antwort = handschlag(gespraech);
    }
    close(fd);
    return antwort;
}

// Asks the first of the address's entries that can be reached. Entries of other kinds
// (tcp, launchers) cannot be asked in a plain way: they are left to Qt as before.
Antwort fragen(const QString& adresse)
{
    if (adresse.isEmpty())
        return Antwort::Fehlt;
    bool gefragt = false;
    for (const QString& eintrag : adresse.split(u';', Qt::SkipEmptyParts)) {
        if (!eintrag.startsWith(QStringLiteral("unix:")))
            continue;
        gefragt = true;
        const QByteArray pfad = wert(eintrag, QStringLiteral("path"));
        const Antwort antwort =
            pfad.isEmpty() ? fragen(wert(eintrag, QStringLiteral("abstract")), true) : fragen(pfad, false);
        if (antwort != Antwort::Fehlt)
            return antwort;
    }
    return gefragt ? Antwort::Fehlt : Antwort::Antwortet;
}

}  // namespace

struct Busanschluss::Geteilt {
    std::mutex sperre;
    std::condition_variable wecker;
    Busanschluss* ziel = nullptr;  // none once the object is gone
};

void Busanschluss::vorpruefen()
{
    std::array<Antwort, 2> antworten{};
    for (Art art : {Art::Sitzung, Art::System})
        bus(art).adresse = adresseAusUmgebung(art);
    std::thread system([&] { antworten[1] = fragen(bus(Art::System).adresse); });
    antworten[0] = fragen(bus(Art::Sitzung).adresse);
    system.join();
    for (Art art : {Art::Sitzung, Art::System}) {
        Bus& b = bus(art);
        b.verborgen = antworten[art == Art::Sitzung ? 0 : 1] == Antwort::Stumm;
        if (b.verborgen)
            qputenv(b.variable, nirgends);
    }
}

Busanschluss::Busanschluss(Art art, std::function<void(const QDBusConnection&)> ergebnis)
    : art_(art),
      ergebnis_(std::move(ergebnis)),
      geteilt_(std::make_shared<Geteilt>())
{
    geteilt_->ziel = this;
    // Without the check before the QApplication the address is read now.
    const QString adresse = bus(art).verborgen ? bus(art).adresse : adresseAusUmgebung(art);
    const QString name = QString::fromLatin1(bus(art).name);
    // Not joined: a bus that falls silent between the question and the connection would
    // keep the thread in Qt for good; it holds only what it shares with us.
    std::thread([geteilt = geteilt_, adresse, name] {
        Antwort antwort = fragen(adresse);
        std::unique_lock lock(geteilt->sperre);
        while (geteilt->ziel && antwort == Antwort::Stumm) {
            geteilt->wecker.wait_for(lock, nochmal, [&] { return !geteilt->ziel; });
            lock.unlock();
            antwort = fragen(adresse);
            lock.lock();
        }
        if (!geteilt->ziel)
            return;
        // Counted before the lock opens: once the object is gone, either this thread
        // is counted, and the process ends without tearing Qt down under it, or it
        // never enters Qt.
        const Seitenarbeit inQt;
        lock.unlock();
        {
            // Without a bus not even Qt's connection thread is started.
            const QDBusConnection verbindung = antwort == Antwort::Antwortet
                                                   ? QDBusConnection::connectToBus(adresse, name)
                                                   : QDBusConnection(QString());
            const std::lock_guard zurueck(geteilt->sperre);
            if (Busanschluss* ziel = geteilt->ziel)
                QMetaObject::invokeMethod(
                    ziel, [ziel, verbindung] { ziel->fertig(verbindung); }, Qt::QueuedConnection);
        }
    }).detach();
}

Busanschluss::~Busanschluss()
{
    const std::lock_guard lock(geteilt_->sperre);
    geteilt_->ziel = nullptr;
    geteilt_->wecker.notify_all();
}

void Busanschluss::fertig(const QDBusConnection& verbindung)
{
    Bus& b = bus(art_);
    // It answers now: Qt's own users (the tray among them) find it again.
    if (b.verborgen && verbindung.isConnected()) {
        qputenv(b.variable, b.adresse.toUtf8());
        b.verborgen = false;
    }
    ergebnis_(verbindung);
}
