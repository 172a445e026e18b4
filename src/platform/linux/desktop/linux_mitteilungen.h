#pragma once
// Notifications through org.freedesktop.Notifications on the session bus. Every call
// is asynchronous: a missing or hung notification server never holds the main thread.
#include "platform/mitteilungen.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

class QDBusMessage;

class LinuxMitteilungen final : public QObject, public Mitteilungen {
    Q_OBJECT
public:
    // `bus` is the session bus; a connection that is not connected drops every notification.
    // `kennung` names the program's desktop entry and icon to the server.
    LinuxMitteilungen(QDBusConnection bus, QString kennung);

    void mitteilen(const QString& titel, const QString& text, const QString& ziel,
                   Dringlichkeit dringlichkeit) override;
    void beimKlick(std::function<void(const QString& ziel)> handler) override;

    // Notification servers may read the body as markup: the text shows as it stands.
    static QString alsText(const QString& text);

private slots:
    void aktion(uint id, const QString& schluessel);
    void geschlossen(uint id, uint grund);

private:
    QDBusConnection bus_;
    QString kennung_;
    QHash<uint, QString> ziele_;  // notification id of the server -> target of its click
    std::function<void(const QString&)> klick_;
};
