#pragma once
// Recording doubles of the desktop around the program: the tray, the notifications and
// the wake and network sources. The test reads back what was set and posted, and plays
// the user's click, the machine's wake or the network coming back.
#include "platform/aufwachmelder.h"
#include "platform/mitteilungen.h"
#include "platform/netzmelder.h"
#include "platform/plattform.h"
#include "platform/statusplatz.h"
#include "ui/kit/symbol.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <optional>

class StatusplatzAttrappe final : public Statusplatz {
public:
    void setzeMenue(QMenu* m) override { menue = m; }
    bool hatKnopf() const override { return knopf; }
    void setzeSymbol(const QIcon& vorlage) override { vorlagen << vorlage; }
    void setzeTooltip(const QString& text) override { tooltips << text; }
    void beimKlick(std::function<void(Klick)> handler) override { klick_ = std::move(handler); }

    // The click that opens the menu: it is about to show, as the tray opens it.
    void klicken()
    {
        if (menue)
            emit menue->aboutToShow();
    }
    // A click on the icon itself.
    void anklicken(Klick klick)
    {
        if (klick_)
            klick_(klick);
    }

    // The tray symbols the templates set show, oldest first, told by where they cover;
    // none for an empty template or another shape.
    QList<std::optional<Symbol>> symbole() const
    {
        QList<std::optional<Symbol>> erkannt;
        for (const QIcon& vorlage : vorlagen)
            erkannt << symbolIn(vorlage);
        return erkannt;
    }

    bool knopf = true;
    QPointer<QMenu> menue;
    QList<QIcon> vorlagen;  // every template set, oldest first
    QStringList tooltips;

private:
    std::function<void(Klick)> klick_;
    static QImage deckung(const QPixmap& bild) { return bild.toImage().convertToFormat(QImage::Format_Alpha8); }
    static std::optional<Symbol> symbolIn(const QIcon& vorlage)
    {
        if (vorlage.isNull())
            return std::nullopt;
        const QImage gezeigt = deckung(vorlage.pixmap(QSize(32, 32), 1.0));
        for (const Symbol s : {Symbol::Wolke, Symbol::WolkeHaken, Symbol::WolkeAusruf, Symbol::WolkeAusrufVoll,
                               Symbol::WolkeStrich, Symbol::WolkePfeile})
            if (gezeigt == deckung(symbolBild(s, 32, 1.0, Qt::black)))
                return s;
        return std::nullopt;
    }
};

class MitteilungenAttrappe final : public Mitteilungen {
public:
    struct Mitteilung {
        QString titel;
        QString text;
        std::optional<Mitteilungsziel> ziel;
        Dringlichkeit dringlichkeit;
    };

    void mitteilen(const QString& titel, const QString& text, const std::optional<Mitteilungsziel>& ziel,
                   Dringlichkeit d) override
    {
        gepostet.append({titel, text, ziel, d});
    }
    void beimKlick(std::function<void(const QString& ziel)> handler) override { klick_ = std::move(handler); }

    // The click on the notification posted as the `nummer`-th (0 = the first); only
    // clickable ones, those with a target, call the handler, as on the desktop.
    void klicken(qsizetype nummer)
    {
        const std::optional<Mitteilungsziel> ziel = gepostet.value(nummer).ziel;
        if (klick_ && ziel)
            klick_(ziel->adresse);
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

class NetzmelderAttrappe final : public Netzmelder {
public:
    void beiVerbindung(std::function<void()> handler) override { verbunden_ = std::move(handler); }

    // The network comes back.
    void verbinden()
    {
        if (verbunden_)
            verbunden_();
    }

private:
    std::function<void()> verbunden_;
};

// The four side by side, for a Plattform with the clock and system of the test.
struct DesktopAttrappe {
    Plattform plattform(Uhr& uhr, System& system)
    {
        return Plattform{uhr, system, statusplatz, mitteilungen, aufwachmelder, netzmelder};
    }

    StatusplatzAttrappe statusplatz;
    MitteilungenAttrappe mitteilungen;
    AufwachmelderAttrappe aufwachmelder;
    NetzmelderAttrappe netzmelder;
};
