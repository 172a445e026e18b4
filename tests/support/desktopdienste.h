#pragma once
// The desktop's services as a test plays them on a private bus: a notification server
// that records every Notify, and logind's signal around a sleep.
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Owns org.freedesktop.Notifications on `bus` and answers with ids 41, 42, … .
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

public slots:
    uint Notify(const QString& app, uint ersetzt, const QString& icon, const QString& titel, const QString& text,
                const QStringList& aktionen, const QVariantMap& hinweise, int ablauf);

private:
    QDBusConnection bus_;
};

// logind's PrepareForSleep from `bus`: true before a sleep, false after the wake.
void schlafSenden(const QDBusConnection& bus, bool beginnt);
