#pragma once
// Notifications through org.freedesktop.Notifications on the session bus. Every call
// is asynchronous: a missing or hung notification server never holds the main thread.
// Each notification first asks the server what it shows, as the server may have changed
// since the last one: a notification with a target gets its button only where the server
// shows actions, and says where else to go where it does not.
#include "platform/mitteilungen.h"

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>

class QDBusMessage;

class LinuxMitteilungen final : public QObject, public Mitteilungen {
    Q_OBJECT
public:
    // `bus` is the session bus; a connection that is not connected drops every notification.
    // `kennung` names the program's desktop entry and icon to the server.
    LinuxMitteilungen(QDBusConnection bus, QString kennung);
    // The session bus comes later through verbinden(); until then notifications wait.
    explicit LinuxMitteilungen(QString kennung);

    // Once: the session bus, connected or not; what waited is posted now or dropped.
    void verbinden(QDBusConnection bus);

    void mitteilen(const QString& titel, const QString& text, const std::optional<Mitteilungsziel>& ziel,
                   Dringlichkeit dringlichkeit) override;
    void beimKlick(std::function<void(const QString& ziel)> handler) override;

    // Notification servers may read the body as markup: the text shows as it stands. The
    // summary is plain text by the protocol, and servers show it so: it goes unescaped.
    static QString alsText(const QString& text);

private slots:
    void aktion(uint id, const QString& schluessel);
    void geschlossen(uint id, uint grund);

private:
    struct Mitteilung {
        QString titel;
        QString text;
        std::optional<Mitteilungsziel> ziel;
        Dringlichkeit dringlichkeit;
    };
    void senden(const Mitteilung& mitteilung);
    void notify(const Mitteilung& mitteilung, bool zeigtAktionen);

    QDBusConnection bus_{QString()};
    QString kennung_;
    bool verbunden_ = false;  // verbinden() was called
    QList<Mitteilung> wartend_;
    QHash<uint, QString> ziele_;  // notification id of the server -> target of its click
    std::function<void(const QString&)> klick_;
};
