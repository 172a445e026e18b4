#pragma once
// User notifications: posted at once, never replacing one another, without sound.
// The real implementation speaks org.freedesktop.Notifications on the session bus;
// without a bus or a notification server a notification is dropped silently.
#include <QString>
#include <functional>

// A critical notification stays on screen until the user closes it; a normal one goes
// the way the desktop lets notifications go.
enum class Dringlichkeit { Normal, Kritisch };

class Mitteilungen {
public:
    virtual ~Mitteilungen() = default;

    // Title and text are shown as plain text. A non-empty `ziel` makes the notification
    // clickable: a click hands `ziel` to the handler set with beimKlick.
    virtual void mitteilen(const QString& titel, const QString& text, const QString& ziel,
                           Dringlichkeit dringlichkeit) = 0;
    // Called on the main thread with the target of a clicked notification.
    virtual void beimKlick(std::function<void(const QString& ziel)> handler) = 0;
};
