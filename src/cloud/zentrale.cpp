#include "cloud/zentrale.h"

#include "cloud/antworten.h"
#include "core/format.h"
#include "core/konstanten.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace {

const QString zeitMeldung = QStringLiteral("Die Cloud hat nicht rechtzeitig geantwortet.");

// Qt turns a status of 400 or more into an error of its own (400 and 418 into
// ProtocolInvalidOperationError, 407 into ProxyAuthenticationRequiredError, ...).
// Those come from the status alone and the answer is whole; every other error
// (a connection lost after the headers, say) cuts the bytes short even when a status
// arrived. A redirect that is not followed (to another origin, or one too many) is
// the Cloud's own answer with its 30x status. A 407 is a proxy's only when one is in
// use; without, the Cloud itself sent it.
bool fehlerAusStatus(QNetworkReply::NetworkError fehler, int status, bool ueberProxy)
{
    if (status >= 300 && status < 400)
        return fehler == QNetworkReply::InsecureRedirectError || fehler == QNetworkReply::TooManyRedirectsError;
    if (status < 400)
        return false;
    return (fehler >= QNetworkReply::ContentAccessDenied && fehler <= QNetworkReply::UnknownContentError)
           || (fehler >= QNetworkReply::InternalServerError && fehler <= QNetworkReply::UnknownServerError)
           || fehler == QNetworkReply::ProtocolInvalidOperationError
           || (fehler == QNetworkReply::ProxyAuthenticationRequiredError && !ueberProxy);
}

// The proxy Qt sends `url` through: the application's, or the system's setting.
QNetworkProxy proxyFuer(const QUrl& url)
{
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
    return proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.constFirst();
}

const QString proxyNameFalsch =
    QStringLiteral("Der Proxy hat die Anmeldung abgelehnt: Name oder Passwort stimmen nicht");

// A 401 that came through a proxy holding a login. Some proxies turn a wrong login down
// with 401 where 407 is due, with a Basic challenge or a page of their own. The Cloud
// knows a computer by its key and turns a wrong one down with 403; it asks for no login.
// So the 401 is the proxy's, and no Cloud was reached, unless the Cloud names a reason
// of its own, or the address carries a login of its own that its server asks for.
bool proxyHatAbgelehnt(const QNetworkReply& antwort, bool adresseMitNamen, const QByteArray& daten)
{
    if (!fehlertextLesen(daten).isEmpty())
        return false;
    const bool serverFragt = antwort.hasRawHeader("WWW-Authenticate") && !antwort.hasRawHeader("Proxy-Authenticate");
    return !(adresseMitNamen && serverFragt);
}

QString zuGrossMeldung(qint64 grenze)
{
    const bool kib = grenze < 1024 * 1024;
    return QStringLiteral("Die Antwort der Cloud ist zu groß: mehr als ")
           + QString::number(kib ? grenze / 1024 : grenze / (1024 * 1024))
           + (kib ? QStringLiteral(" KiB.") : QStringLiteral(" MiB."));
}

ZentraleFehler zeitFehler()
{
    return {true, true, zeitMeldung};
}

// The user reads these in the verdict's detail; Qt's own texts are English and
// name the reason only loosely, so the common cases get a German sentence.
// `proxyMitNamen`: the proxy setting holds a login for the proxy.
QString transportMeldung(const QNetworkReply& antwort, bool proxyMitNamen)
{
    switch (antwort.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Verbindung abgelehnt");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Server nicht gefunden");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Der Server hat die Verbindung getrennt");
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("Die Anfrage wurde abgebrochen");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Keine sichere Verbindung möglich: ") + antwort.errorString();
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("Kein Netzwerk verfügbar");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return QStringLiteral("Der Proxy ist nicht erreichbar: ") + antwort.errorString();
    // The proxy answered, and it wants a login the system's proxy setting lacks or
    // gets wrong: that is where the DJ can mend it, not at the Cloud.
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return proxyMitNamen ? proxyNameFalsch
                             : QStringLiteral("Der Proxy hat die Anmeldung abgelehnt: für ihn sind kein Name und "
                                              "Passwort eingetragen");
    case QNetworkReply::ProtocolUnknownError:
        return QStringLiteral("Das Protokoll der Adresse wird nicht unterstützt");
    default:
        return QStringLiteral("Netzwerkfehler: ") + antwort.errorString();
    }
}

// A relative URL or one without a host has nowhere to go; Qt would only say
// "protocol unknown" much later.
std::optional<QUrl> gueltigeAdresse(const QString& text)
{
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// The request every exchange sends: nothing cached or stored, no redirect to another
// host, our own name, the answer uncompressed, and the key when there is one.
QNetworkRequest anfrageBauen(const QUrl& url, const QString& schluessel, bool mitKoerper)
{
    QNetworkRequest anfrage(url);
    anfrage.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    anfrage.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    anfrage.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    anfrage.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Qt's default follows redirects to any host and forwards our headers there,
    // the key included.
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    anfrage.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("kistenweg/") + VERSION);
    // Unpacked, a small compressed answer can grow past any cap before a byte of it
    // is ours to count; uncompressed, the cap counts what arrives.
    anfrage.setRawHeader("Accept-Encoding", "identity");
    if (!schluessel.isEmpty())
        anfrage.setRawHeader("X-Schluessel", schluessel.toUtf8());
    if (mitKoerper)
        anfrage.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    return anfrage;
}

// The address's own login, handed to its server when it asks.
void zugangGeben(QNetworkAccessManager& verwalter, const QString& nutzer, const QString& passwort)
{
    if (nutzer.isEmpty())
        return;
    QObject::connect(&verwalter, &QNetworkAccessManager::authenticationRequired,
                     [nutzer, passwort, angemeldet = false](QNetworkReply*, QAuthenticator* zugang) mutable {
                         // Once: asked again, the server refused them, and its 401 is the answer.
                         if (std::exchange(angemeldet, true))
                             return;
                         zugang->setUser(nutzer);
                         zugang->setPassword(passwort);
                     });
}

// What came in by the deadline, and why reading stopped.
struct Empfang {
    QByteArray gelesen;
    bool abgelaufen = false;
    bool zuGross = false;
};

// Reads `antwort` until it is finished, `zeit` seconds have passed or more than `grenze`
// bytes came, whichever is first.
Empfang empfangen(QNetworkReply& antwort, double zeit, qint64 grenze)
{
    // Without a bound Qt's network thread reads as fast as the server sends, whatever
    // we take; with one it waits for us, so no more than the cap is ever held. That
    // thread only hears of the bound once its side of the exchange exists: at once
    // without a body, with one only after the body was buffered, which is before the
    // connection is opened.
    const qint64 puffer = std::min<qint64>(grenze + 1, 64 * 1024);
    antwort.setReadBufferSize(puffer);
    QObject::connect(&antwort, &QNetworkReply::socketStartedConnecting, &antwort,
                     [&antwort, puffer] { antwort.setReadBufferSize(puffer); });

    // QNetworkRequest's own transfer time-out only measures silence; a server
    // trickling bytes would stretch it without end. This one is a deadline, and a
    // precise one: a coarse timer may fire up to 5 % early (20 s and more, a whole
    // second), cutting a sync short the server was still allowed to finish.
    Empfang empfang;
    // Room for the whole cap at once: growing by doubling would hold twice what came in.
    // Pages are only taken as bytes arrive.
    empfang.gelesen.reserve(grenze + 1);
    QEventLoop schleife;
    QTimer frist;
    frist.setSingleShot(true);
    frist.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frist, &QTimer::timeout, &schleife, [&] {
        empfang.abgelaufen = true;
        antwort.abort();
    });
    QObject::connect(&antwort, &QNetworkReply::readyRead, &schleife, [&] {
        if (empfang.zuGross)
            return;
        // Straight into the reserved room: read(maxSize) would allocate the whole
        // rest of the cap for every piece.
        QByteArray& gelesen = empfang.gelesen;
        const qsizetype schon = gelesen.size();
        const qint64 stueck = std::min(antwort.bytesAvailable(), grenze + 1 - schon);
        gelesen.resize(schon + stueck);
        gelesen.resize(schon + std::max<qint64>(antwort.read(gelesen.data() + schon, stueck), 0));
        if (gelesen.size() > grenze) {
            empfang.zuGross = true;
            gelesen.clear();
            antwort.abort();
        }
    });
    QObject::connect(&antwort, &QNetworkReply::finished, &schleife, &QEventLoop::quit);
    frist.start(static_cast<int>(std::clamp(zeit * 1000.0, 0.0, 2'000'000'000.0)));
    if (!antwort.isFinished())
        schleife.exec();
    frist.stop();
    return empfang;
}

// The exchange's outcome from what came in: a failure, or the status and the bytes.
Rohantwort ergebnisAus(QNetworkReply& antwort, Empfang empfang, const QUrl& url, bool adresseMitNamen, qint64 grenze)
{
    // The Cloud answered, only too much: reached, as with an error status.
    if (empfang.zuGross)
        return {0, {}, ZentraleFehler{false, false, zuGrossMeldung(grenze)}};
    if (empfang.abgelaufen || antwort.error() == QNetworkReply::TimeoutError)
        return {0, {}, zeitFehler()};
    const QVariant status = antwort.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const auto fehler = antwort.error();
    // Asked only after a failure: the system's proxy setting may take a while to answer.
    const QNetworkProxy proxy =
        fehler == QNetworkReply::NoError ? QNetworkProxy(QNetworkProxy::NoProxy) : proxyFuer(url);
    const bool ueberProxy = proxy.type() != QNetworkProxy::NoProxy;
    const bool proxyMitNamen = ueberProxy && !proxy.user().isEmpty();
    if (fehler != QNetworkReply::NoError && !(status.isValid() && fehlerAusStatus(fehler, status.toInt(), ueberProxy)))
        return {0, {}, ZentraleFehler{true, false, transportMeldung(antwort, proxyMitNamen)}};
    Rohantwort ergebnis{status.isValid() ? status.toInt() : 0, std::move(empfang.gelesen) + antwort.readAll(), {}};
    if (ergebnis.status == 401 && proxyMitNamen && proxyHatAbgelehnt(antwort, adresseMitNamen, ergebnis.daten))
        return {0, {}, ZentraleFehler{true, false, proxyNameFalsch}};
    return ergebnis;
}

}  // namespace

Zentrale::Zentrale(Konto konto) : konto_(std::move(konto)) {}

std::optional<ZentraleFehler> Zentrale::statusFehler(int status, const QByteArray& daten)
{
    if (status == 200)
        return std::nullopt;
    const QString fehlertext = fehlertextLesen(daten);
    const QString meldung = QStringLiteral("Die Cloud antwortet mit ") + QString::number(status)
                            + (fehlertext.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + fehlertext);
    // The Cloud knows a computer by its key alone and turns a wrong or missing one down
    // with 403. The key is read once from the account file, so only a new file and a new
    // start mend it; the next sync would hear the same.
    const bool abgewiesen = status == 403;
    const QString schritt =
        abgewiesen ? QStringLiteral(" Eine neue Datei konto.json mit dem richtigen Schlüssel bekommst du von dem, der "
                                    "die Cloud betreut: ersetze damit ")
                         + Konto::datei() + QStringLiteral(" und starte kistenweg neu.")
                   : QString();
    // The Cloud's text goes into the window and the log; 5 MB of it would hold the main
    // thread for seconds. The next step always stays whole.
    QString gekuerzt = begrenzt(meldung, std::max(textGrenze - schritt.size(), qsizetype(1)));
    if (abgewiesen && gekuerzt == meldung && !meldung.endsWith(u'.'))
        gekuerzt += u'.';
    return ZentraleFehler{false, false, gekuerzt + schritt, abgewiesen};
}

std::optional<QString> Zentrale::basis() const
{
    std::lock_guard lock(basisSperre_);
    return basis_;
}

void Zentrale::setzeBasis(std::optional<QString> neu)
{
    std::lock_guard lock(basisSperre_);
    basis_ = std::move(neu);
}

Rohantwort Zentrale::roh(const QString& adresse, const QString& methode, const std::optional<QJsonObject>& koerper,
                         double zeit, qint64 grenze) const
{
    auto url = gueltigeAdresse(adresse);
    if (!url)
        return {0, {}, ZentraleFehler{true, false, QStringLiteral("ungültige Adresse")}};
    // Qt writes the whole address into its error texts, and those reach the window and
    // the log: the name and password stay out of the address and are handed over only
    // when the server asks for them.
    const QString nutzer = url->userName();
    const QString passwort = url->password();
    url->setUserInfo(QString());

    // A manager of this thread for this exchange only: nothing is shared between
    // pool threads, and no connection, cookie or cache outlives the exchange.
    QNetworkAccessManager verwalter;
    zugangGeben(verwalter, nutzer, passwort);
    const QNetworkRequest anfrage = anfrageBauen(*url, konto_.schluessel, koerper.has_value());
    QNetworkReply* antwort = koerper ? verwalter.sendCustomRequest(
                                 anfrage, methode.toUtf8(), QJsonDocument(*koerper).toJson(QJsonDocument::Compact))
                                     : verwalter.sendCustomRequest(anfrage, methode.toUtf8());
    Empfang empfang = empfangen(*antwort, zeit, grenze);
    return ergebnisAus(*antwort, std::move(empfang), *url, !nutzer.isEmpty(), grenze);
}

Rohantwort Zentrale::anfrage(const QString& weg, const QString& methode, const std::optional<QJsonObject>& koerper,
                             double zeit)
{
    const auto fehlschlag = [](ZentraleFehler fehler) { return Rohantwort{0, {}, std::move(fehler)}; };
    // One look at the remembered address: other threads may change it meanwhile,
    // and this call's order of candidates must not shift under it.
    const auto gemerkt = basis();
    QStringList kandidaten;
    if (gemerkt)
        kandidaten << *gemerkt;
    for (const auto& adresse : konto_.server)
        if (!kandidaten.contains(adresse))
            kandidaten << adresse;
    if (kandidaten.isEmpty())
        return fehlschlag({true, false, QStringLiteral("keine Cloud-Adresse eingetragen")});

    QString letzteMeldung;
    for (const auto& adresse : kandidaten) {
        if (adresse != gemerkt) {
            const auto probe = roh(adresse + QStringLiteral("/api/status"), QStringLiteral("GET"), std::nullopt,
                                   probeZeit, probeGrenze);
            if (probe.fehler && !probe.fehler->offline)
                return probe;
            if (probe.fehler) {
                letzteMeldung = probe.fehler->meldung;
                continue;
            }
        }

        const auto ergebnis = roh(adresse + weg, methode, koerper, zeit);
        // A Cloud that answered, if unusably, is reached: like an error status, it
        // keeps its place and no other address is asked.
        if (ergebnis.fehler && !ergebnis.fehler->offline)
            return ergebnis;
        if (ergebnis.fehler) {
            setzeBasis(std::nullopt);
            if (ergebnis.fehler->zeitUeberschritten)
                return fehlschlag(zeitFehler());
            letzteMeldung = ergebnis.fehler->meldung;
            continue;
        }

        if (ergebnis.status != 200)
            return fehlschlag(*statusFehler(ergebnis.status, ergebnis.daten));
        setzeBasis(adresse);
        return ergebnis;
    }
    return fehlschlag({true, false, letzteMeldung});
}
