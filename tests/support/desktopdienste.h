#pragma once
// The desktop's services as a test plays them on a private bus: a notification server
// that records every Notify, logind's signal around a sleep, and NetworkManager's state.
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Owns org.freedesktop.Notifications on `bus` and answers with ids 41, 42, … ; it tells
// `faehigkeiten` as what it shows.
class Benachrichtiger : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    static inline const QString pfad = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString schnittstelle = QStringLiteral("org.freedesktop.Notifications");

    struct Aufruf {
        QString app;
        uint ersetzt;
        QString icon;
        QString titel;
        QString text;
        QStringList aktionen;
        QVariantMap hinweise;
        int ablauf;
    };

    explicit Benachrichtiger(QDBusConnection bus);

    // Sends one of the server's signals under its name.
    void senden(const QString& name, const QVariantList& argumente);

    bool angemeldet = false;
    QList<Aufruf> aufrufe;
    QStringList faehigkeiten{QStringLiteral("actions"), QStringLiteral("body")};

public slots:
    QStringList GetCapabilities() { return faehigkeiten; }
    uint Notify(const QString& app, uint ersetzt, const QString& icon, const QString& titel, const QString& text,
                const QStringList& aktionen, const QVariantMap& hinweise, int ablauf);

private:
    QDBusConnection bus_;
};

// logind's PrepareForSleep from `bus`: true before a sleep, false after the wake.
void schlafSenden(const QDBusConnection& bus, bool beginnt);

// NetworkManager's State property as `bus` serves it, and its StateChanged.
class Netzverwalter : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager")
    Q_PROPERTY(uint State READ State)
public:
    // NetworkManager's states that the tests use.
    static constexpr uint getrennt = 20;
    static constexpr uint verbindet = 40;
    static constexpr uint lokal = 50;
    static constexpr uint ort = 60;
    static constexpr uint weltweit = 70;

    // Serves the object; the name is taken by anmelden().
    Netzverwalter(QDBusConnection bus, uint stand);

    bool anmelden();
    // Moves to `neu` and says so.
    void wechseln(uint neu);
    uint State() const
    {
        ++gelesen;
        return stand_;
    }

    // How often the property was read.
    mutable int gelesen = 0;

private:
    QDBusConnection bus_;
    uint stand_;
};

// StateChanged(`stand`) from `bus`, whoever it is.
void netzzustandSenden(const QDBusConnection& bus, uint stand);
