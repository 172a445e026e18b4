#pragma once
// The menu-bar agent: the icon in the tray with its menu, one sync at a time for
// everybody who asks, the rekordbox watch with its timers, notifications, and the
// main window, created on first need and kept for the life of the process.
#include "assessment/bewertung.h"
#include "cloud/zentrale.h"
#include "controller/wachzustand.h"
#include "core/einstellungen.h"
#include "core/konto.h"
#include "platform/plattform.h"
#include "platform/uhr.h"
#include "ui/kit/statusart.h"
#include "ui/main/startablauf.h"
#include "ui/main/steuerungszugang.h"

#include <QIcon>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Hauptfenster;
class QAction;
class QMenu;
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
    void mitteilen(const QString& titel, const QString& text, const std::optional<QString>& ziel) override;

    // "text   (HH:mm)" in the first menu line, "kistenweg – text" as the tool tip.
    void setzeStatus(const QString& text);
    // The tray's image for a status.
    static QIcon symbol(std::optional<Status> status);
    // Creates the main window if needed and opens it.
    void oeffnen(bool abgleichen);
    bool fensterSichtbar() const;
    bool rekordboxOffen() const;

    // The waits of the watch and of the syncs it starts by itself, in seconds.
    // The watch looks at the running applications this often.
    static constexpr double wachAbstand = 3.0;
    // An unreachable or busy Cloud is tried again this often while rekordbox rests.
    static constexpr double nachholAbstand = 600.0;
    // Background mode, started at login, syncs this long after its start.
    static constexpr double anmeldeVerzug = 15.0;
    // The sync after a wake waits this long, for the network to come back.
    static constexpr double aufwachVerzug = 20.0;
    // A sync that failed for lack of a connection is made up this long after the
    // connection is back, once the steps of its coming have been reported; a flapping
    // network brings at most one such sync per `netzAbstand`.
    static constexpr double netzVerzug = 2.0;
    static constexpr double netzAbstand = 60.0;

    // The watch and its timers.
    void wachen();
    void rekordboxGestartet();
    void rekordboxBeendet();
    void nachholenWennNoetig();
    void aufgewacht();
    void netzZurueck();

    // Menu actions.
    void menueUpdate();
    void menueOeffnen();
    void menueAbgleichen();
    void menueRekordbox();
    void menueAnmeldung();
    // The quit command of both menus and the end signals: the window closes for good,
    // "beendet" is logged, the exit status is 0. A running sync does not hold it up.
    void menueBeenden();
    // Each time the menu opens: the check mark follows the login start file.
    void menueOeffnet();

    // Reporting a finished sync.
    void melden(const Bewertung& b, Anlass anlass);
    void updateAnbieten(const Bewertung& b);

    const Konto& konto() const { return konto_; }
    Einstellungen& einst() { return einst_; }
    Hauptfenster* fenster() const { return fenster_.get(); }
    QMenu* menue() const { return menue_.get(); }
    // The update offer's menu line, hidden until a version is offered.
    QAction* updatePunkt() const { return updatePunkt_; }

private:
    void fensterAnlegen();
    void abgleichFertig(Anlass anlass, const Bewertung& b);
    void nachherFolgen();
    // The main window is shown, on the screen or not (minimised, on another workspace):
    // what it displays must stay current for when the DJ looks again.
    bool fensterOffen() const;

    Konto konto_;
    // Shared with the requests under way, which may outlive us.
    std::shared_ptr<Zentrale> zentrale_;
    Einstellungen einst_;
    Plattform plattform_;
    std::function<QMenuBar*()> menueleiste_;
    std::unique_ptr<QMenu> menue_;
    QAction* kopf_ = nullptr;
    QAction* anmeldung_ = nullptr;
    bool laeuftGerade_ = false;
    std::vector<std::function<void(const Bewertung&)>> wartende_;
    // A "nachher" sync is owed once the running one ends, and who waits for it.
    bool nachherFolgt_ = false;
    std::vector<std::function<void(const Bewertung&)>> nachherWartende_;
    std::optional<Bewertung> letzte_;
    Wachzustand zustand_;
    std::unique_ptr<Wecker> wache_;
    std::unique_ptr<Wecker> nachholen_;
    // A sync for the connection's return is scheduled; when the last one began.
    bool netzGeplant_ = false;
    std::optional<QDateTime> netzAbgleich_;
    QAction* updatePunkt_ = nullptr;
    std::optional<QString> updateAdresse_;
    Startablauf startablauf_;
    std::unique_ptr<Schirmblick> schirm_;
    // Declared last, so it goes first: its close and its weak hold on us come before
    // the client and the settings it uses are gone.
    std::unique_ptr<Hauptfenster> fenster_;
};
