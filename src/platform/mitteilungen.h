#pragma once
// User notifications: posted at once, never replacing one another, without sound.
// The real implementation speaks org.freedesktop.Notifications on the session bus;
// without a bus or a notification server a notification is dropped silently.
#include <QString>
#include <functional>
#include <optional>

// A critical notification stays on screen until the user closes it; a normal one goes
// the way the desktop lets notifications go.
enum class Dringlichkeit { Normal, Kritisch };

// Where a notification leads. A click on it, or on its button `aktion` where the desktop
// shows buttons, hands `adresse` to the click handler. Where the desktop can do neither,
// `ohneAktion` stands before the text instead: it says where else to go, so a notification
// never promises a click that opens nothing.
struct Mitteilungsziel {
    QString adresse;
    QString aktion;
    QString ohneAktion;
};

class Mitteilungen {
public:
    virtual ~Mitteilungen() = default;

    // Title and text are shown as plain text. A `ziel` makes the notification clickable: a
    // click hands its address to the handler set with beimKlick.
    virtual void mitteilen(const QString& titel, const QString& text, const std::optional<Mitteilungsziel>& ziel,
                           Dringlichkeit dringlichkeit) = 0;
    // Called on the main thread with the target of a clicked notification.
    virtual void beimKlick(std::function<void(const QString& ziel)> handler) = 0;
};
