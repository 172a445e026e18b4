#pragma once
// The launch of rekordbox, one procedure for the window's start button and countdown and
// for the menu's "rekordbox starten": the last look into the Cloud off the main thread,
// then a sync first when the Cloud still holds changes for this computer, otherwise the
// Cloud's hint and the start at once. Each path says through a Weg what it does at each
// step: the window shows them, the menu stays silent.
#include "rekordbox/rekordbox.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class Uhr;
class Zentrale;

class Startablauf final : public QObject {
    Q_OBJECT
public:
    struct Weg {
        // Finds the installations afresh off the main thread, before the check (none: no
        // check) and after it.
        bool frischSuchen = false;
        // The fresh search found none, before the check or after it, in `ordner`; nothing
        // more happens.
        std::function<void(const QStringList& ordner)> nichtGefunden = {};
        // Back on the main thread with the answer, before the rest; false ends the launch
        // here. `frisch` holds the installations found after the check (empty unless asked).
        std::function<bool(const QList<Installation>& frisch)> weiter;
        // The Cloud still holds changes: a sync first, then the start if its verdict allows it.
        std::function<void()> erstAbgleichen;
        // A notification without a target address.
        std::function<void(const QString& titel, const QString& text)> mitteilen;
        // Nothing stands in the way: the start itself (`frisch` as for weiter).
        std::function<void(const QList<Installation>& frisch)> jetztStarten;
    };

    Startablauf(std::shared_ptr<Zentrale> zentrale, Uhr& uhr, QObject* eltern = nullptr);

    // A check of this procedure runs; a path that must not start twice asks here.
    bool prueft() const { return prueft_; }
    void pruefen(Weg weg);

private:
    struct Antwort;
    void beantwortet(const Weg& weg, const Antwort& antwort);

    std::shared_ptr<Zentrale> zentrale_;
    Uhr& uhr_;
    bool prueft_ = false;
};
