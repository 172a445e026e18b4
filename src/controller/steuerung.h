#pragma once
// The menu-bar agent: one sync at a time for everybody who asks, the report of each
// result in the tray and as a notification, the launch from the tray, and the main
// window, created on first need and kept for the life of the process. The tray's menu
// (Leistenmenue) and the rekordbox watch with the syncs it starts by itself (Wache) are
// parts of their own.
#include "assessment/bewertung.h"
#include "cloud/zentrale.h"
#include "controller/leistenmenue.h"
#include "controller/wache.h"
#include "core/einstellungen.h"
#include "core/konto.h"
#include "platform/plattform.h"
#include "ui/main/startablauf.h"
#include "ui/main/steuerungszugang.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Hauptfenster;
class QMenuBar;
class Schirmblick;

class Steuerung final : public Steuerungszugang {
    Q_OBJECT
public:
    // Builds everything and, in window mode, opens the main window with a sync;
    // `menueleiste`, when given, makes the menu bar that goes into the main window when
    // that is made: the background never needs one.
    Steuerung(Konto konto, bool hintergrund, Plattform plattform, std::function<QMenuBar*()> menueleiste = {},
              QObject* eltern = nullptr);
    ~Steuerung() override;

    // The sync lock: starts a sync, or only queues `fertig` while one runs. A "nachher"
    // request that meets a running sync gets one sync of its own right after it.
    void abgleich(Anlass anlass, std::function<void(const Bewertung&)> fertig) override;
    void mitteilen(const QString& titel, const QString& text, const std::optional<Mitteilungsziel>& ziel) override;

    // Creates the main window if needed and opens it.
    void oeffnen(bool abgleichen);
    bool fensterSichtbar() const;
    // The quit command of both menus and the end signals: the window closes for good,
    // "beendet" is logged, the exit status is 0. A running sync does not hold it up.
    void menueBeenden();

    // Reporting a finished sync.
    void melden(const Bewertung& b, Anlass anlass);
    void updateAnbieten(const Bewertung& b);

    Hauptfenster* fenster() const { return fenster_.get(); }
    Leistenmenue& leiste() const { return *leiste_; }

private:
    // What the tray and the watch ask of us.
    Leistenmenue::Steuerseite menueseite();
    Wache::Steuerseite wachseite();
    void abgleichStarten(Anlass anlass, std::function<void(const Bewertung&)> fertig);
    void abgleichFertig(Anlass anlass, const Bewertung& b);
    void fensterAnlegen();
    // The main window is shown, on the screen or not (minimised, on another workspace):
    // what it displays must stay current for when the DJ looks again.
    bool fensterOffen() const;
    void menueRekordbox();
    // A notification without a target address, for the tray, the watch and the launch
    // from the tray: the menu is gone by the time it shows, so a click opens nothing.
    std::function<void(const QString& titel, const QString& text)> ohneZiel();

    Konto konto_;
    // Shared with the requests under way, which may outlive us.
    std::shared_ptr<Zentrale> zentrale_;
    Einstellungen einst_;
    Plattform plattform_;
    std::function<QMenuBar*()> menueleiste_;
    std::unique_ptr<Leistenmenue> leiste_;
    bool laeuftGerade_ = false;
    std::vector<std::function<void(const Bewertung&)>> wartende_;
    std::optional<Bewertung> letzte_;
    std::unique_ptr<Wache> wache_;
    Startablauf startablauf_;
    std::unique_ptr<Schirmblick> schirm_;
    // Declared last, so it goes first: its close and its weak hold on us come before
    // the client and the settings it uses are gone.
    std::unique_ptr<Hauptfenster> fenster_;
};
