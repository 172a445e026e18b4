#pragma once
// What the main window needs of the menu-bar controller: its one-at-a-time sync and
// its notifications. The window holds it weakly; the controller implements it.
#include "assessment/bewertung.h"
#include "platform/mitteilungen.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class Steuerungszugang : public QObject {
public:
    using QObject::QObject;

    // Runs (or joins) the controller's sync and calls `fertig` on the main thread.
    virtual void abgleich(Anlass anlass, std::function<void(const Bewertung&)> fertig) = 0;
    // Posts a user notification; `ziel` is what a click on it opens.
    virtual void mitteilen(const QString& titel, const QString& text, const std::optional<Mitteilungsziel>& ziel) = 0;
};
