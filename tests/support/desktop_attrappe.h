#pragma once
// Recording doubles of the desktop around the program: the tray, the notifications and
// the wake source. The test reads back what was set and posted, and plays the user's
// click or the machine's wake.
#include "platform/aufwachmelder.h"
#include "platform/mitteilungen.h"
#include "platform/plattform.h"
#include "platform/statusplatz.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStringList>

class StatusplatzAttrappe final : public Statusplatz {
public:
    void setzeMenue(QMenu* m) override { menue = m; }
    bool hatKnopf() const override { return knopf; }
    void setzeSymbol(const QString& name) override { symbole << name; }
    void setzeTooltip(const QString& text) override { tooltips << text; }

    // The click on the icon: the menu is about to show, as the tray opens it.
    void klicken()
    {
        if (menue)
            emit menue->aboutToShow();
    }

    bool knopf = true;
    QPointer<QMenu> menue;
    QStringList symbole;  // every symbol name set, oldest first
    QStringList tooltips;
};

class MitteilungenAttrappe final : public Mitteilungen {
public:
    struct Mitteilung {
        QString titel;
        QString text;
        QString ziel;
    };

    void mitteilen(const QString& titel, const QString& text, const QString& ziel) override
    {
        gepostet.append({titel, text, ziel});
    }
    void beimKlick(std::function<void(const QString& ziel)> handler) override { klick_ = std::move(handler); }

    // The click on the notification posted as the `nummer`-th (0 = the first); only
    // clickable ones, those with a target, call the handler, as on the desktop.
    void klicken(qsizetype nummer)
    {
        const QString ziel = gepostet.value(nummer).ziel;
        if (klick_ && !ziel.isEmpty())
            klick_(ziel);
    }

    QList<Mitteilung> gepostet;

private:
    std::function<void(const QString&)> klick_;
};

class AufwachmelderAttrappe final : public Aufwachmelder {
public:
    void beimAufwachen(std::function<void()> handler) override { aufwachen_ = std::move(handler); }

    // The machine wakes from sleep.
    void aufwachen()
    {
        if (aufwachen_)
            aufwachen_();
    }

private:
    std::function<void()> aufwachen_;
};

// The three side by side, for a Plattform with the clock and system of the test.
struct DesktopAttrappe {
    Plattform plattform(Uhr& uhr, System& system)
    {
        return Plattform{uhr, system, statusplatz, mitteilungen, aufwachmelder};
    }

    StatusplatzAttrappe statusplatz;
    MitteilungenAttrappe mitteilungen;
    AufwachmelderAttrappe aufwachmelder;
};
