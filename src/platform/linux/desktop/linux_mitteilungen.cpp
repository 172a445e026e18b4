#include "platform/linux/desktop/linux_mitteilungen.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString dienst = QStringLiteral("org.freedesktop.Notifications");
const QString pfad = QStringLiteral("/org/freedesktop/Notifications");
const QString schnittstelle = QStringLiteral("org.freedesktop.Notifications");
// A click on the notification itself. It goes without a label: servers that show every
// action as a button (xfce4-notifyd) then show only the named one.
const QString standardAktion = QStringLiteral("default");
// The named action of a notification with a target, its button.
const QString zielAktion = QStringLiteral("ziel");
constexpr qsizetype hoechstensWartend = 5;
// A server that is slow to say what it shows gets the notification anyway, without a button.
constexpr int faehigkeitenFristMs = 5000;

}  // namespace

LinuxMitteilungen::LinuxMitteilungen(QDBusConnection bus, QString kennung) : LinuxMitteilungen(std::move(kennung))
{
    verbinden(std::move(bus));
}

LinuxMitteilungen::LinuxMitteilungen(QString kennung) : kennung_(std::move(kennung)) {}

void LinuxMitteilungen::verbinden(QDBusConnection bus)
{
    bus_ = std::move(bus);
    verbunden_ = true;
    if (bus_.isConnected()) {
        // Only signals of the name's owner reach us, also of a server started later.
        bus_.connect(dienst, pfad, schnittstelle, QStringLiteral("ActionInvoked"), this, SLOT(aktion(uint, QString)));
        bus_.connect(dienst, pfad, schnittstelle, QStringLiteral("NotificationClosed"), this,
                     SLOT(geschlossen(uint, uint)));
    }
    for (const Mitteilung& m : std::exchange(wartend_, {}))
        senden(m);
}

QString LinuxMitteilungen::alsText(const QString& text)
{
    QString sicher;
    sicher.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('&'))
            sicher += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            sicher += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            sicher += QStringLiteral("&gt;");
        else
            sicher += c;
    }
    return sicher;
}

void LinuxMitteilungen::mitteilen(const QString& titel, const QString& text, const std::optional<Mitteilungsziel>& ziel,
                                  Dringlichkeit dringlichkeit)
{
    if (verbunden_) {
        senden({titel, text, ziel, dringlichkeit});
        return;
    }
    // Few and far between (a sync's result, an update a day); of a bus silent for days
    // only the newest come late, not a flood of stale ones.
    if (wartend_.size() == hoechstensWartend)
        wartend_.removeFirst();
    wartend_.append({titel, text, ziel, dringlichkeit});
}

void LinuxMitteilungen::senden(const Mitteilung& mitteilung)
{
    if (!bus_.isConnected())
        return;
    // Every notification takes this way, so they reach the server in the order posted.
    const QDBusMessage frage =
        QDBusMessage::createMethodCall(dienst, pfad, schnittstelle, QStringLiteral("GetCapabilities"));
    auto* warten = new QDBusPendingCallWatcher(bus_.asyncCall(frage, faehigkeitenFristMs), this);
    connect(warten, &QDBusPendingCallWatcher::finished, this, [this, mitteilung](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<QStringList> antwort = *w;
        notify(mitteilung, !antwort.isError() && antwort.value().contains(QStringLiteral("actions")));
        w->deleteLater();
    });
}

void LinuxMitteilungen::notify(const Mitteilung& mitteilung, bool zeigtAktionen)
{
    const std::optional<Mitteilungsziel>& ziel = mitteilung.ziel;
    QString text = mitteilung.text;
    QStringList aktionen;
    if (ziel && zeigtAktionen)
        aktionen = {standardAktion, QString(), zielAktion, ziel->aktion};
    else if (ziel && !ziel->ohneAktion.isEmpty())
        text = ziel->ohneAktion + QLatin1Char(' ') + text;
    QDBusMessage aufruf = QDBusMessage::createMethodCall(dienst, pfad, schnittstelle, QStringLiteral("Notify"));
    // The desktop entry and the icon by name, so the desktop files the notification under
    // kistenweg and shows its icon. Urgency 2 keeps a notification until it is closed, 1 is
    // the usual one.
    const QVariantMap hinweise{
        {QStringLiteral("suppress-sound"), true},
        {QStringLiteral("desktop-entry"), kennung_},
        {QStringLiteral("urgency"),
         QVariant::fromValue(uchar(mitteilung.dringlichkeit == Dringlichkeit::Kritisch ? 2 : 1))}};
    // replaces_id 0: every notification is a new one and none takes another's place.
    aufruf << QStringLiteral("kistenweg") << uint(0) << kennung_ << mitteilung.titel << alsText(text) << aktionen
           << hinweise << int(-1);
    // Without a server the answer is an error, which drops the notification unseen.
    auto* warten = new QDBusPendingCallWatcher(bus_.asyncCall(aufruf), this);
    const QString adresse = aktionen.isEmpty() ? QString() : ziel->adresse;
    connect(warten, &QDBusPendingCallWatcher::finished, this, [this, adresse](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> antwort = *w;
        if (!antwort.isError() && !adresse.isEmpty())
            ziele_.insert(antwort.value(), adresse);
        w->deleteLater();
    });
}

void LinuxMitteilungen::beimKlick(std::function<void(const QString& ziel)> handler)
{
    klick_ = std::move(handler);
}

void LinuxMitteilungen::aktion(uint id, const QString& schluessel)
{
    const auto ziel = ziele_.constFind(id);
    if ((schluessel != standardAktion && schluessel != zielAktion) || ziel == ziele_.constEnd() || !klick_)
        return;
    // A copy: the handler may post or forget notifications while it runs.
    const QString adresse = *ziel;
    klick_(adresse);
}

void LinuxMitteilungen::geschlossen(uint id, uint)
{
    ziele_.remove(id);
}
