#pragma once
// The main window of window and image mode: syncs on opening, shows the verdict in its
// cards, and launches rekordbox through the start card's button or countdown. The cards
// own their widgets; the window arranges them and runs the flow between them.
#include "assessment/bewertung.h"
#include "core/konto.h"
#include "platform/plattform.h"
#include "rekordbox/rekordbox.h"
#include "ui/main/startablauf.h"
#include "ui/main/steuerungszugang.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QMainWindow;
class Rollflaeche;
class QWidget;
class Einstellungen;
class EinstellungenFenster;
class Fusszeile;
class Kopfzeile;
class Startkarte;
class Statuskarte;
class Updatekarte;
class Zahlenkarte;
class Zentrale;

class Hauptfenster : public QObject {
    Q_OBJECT
public:
    Hauptfenster(Konto konto, std::shared_ptr<Zentrale> zentrale, Einstellungen& einst, std::optional<QString> bild,
                 Steuerungszugang* steuerung, Plattform plattform, QObject* eltern = nullptr);
    ~Hauptfenster() override;

    QMainWindow* fenster() const { return fenster_; }

    // Puts the window in front and looks for the installations afresh; syncs when asked
    // and rekordbox does not run.
    void oeffnen(bool abgleichen);
    // Image mode: in front, one sync, then the image.
    void starten();
    void abgleichen(Anlass anlass, bool autostartErlaubt, std::function<void()> fertig = {});
    void jetztAbgleichen();
    void verstecken();
    void einstellungenOeffnen();

    // A whole verdict across the cards, stored as the one shown last.
    void bewertungZeigen(const Bewertung& b);
    // The waiting display of a sync.
    void ladenZeigen(const QString& titel);
    // The running-rekordbox display.
    void laeuftZeigen();

    // The launch from the start button and the countdown: the check, then a sync or the start.
    void rekordboxStarten();
    // A sync "vorstart", then the start if its verdict allows it; nothing while busy.
    void startenNachAbgleich();
    // Starts the chosen installation without a check (unless rekordbox runs) and hides the window.
    void rekordboxJetztStarten();

    // Writes the view as PNG at the screen's pixel ratio; the reason in German when it
    // could not be written.
    static std::optional<QString> bildSpeichern(QWidget* inhalt, const QString& pfad);
    // Image mode's exit status when the image could not be written (the scripts that
    // call it must not read a failure as success).
    static constexpr int bildNichtGeschrieben = 3;

    // The controller's quit command: the next close request is granted.
    void setzeEndgueltig() { endgueltig_ = true; }
    // A sync or start check of this window runs.
    bool beschaeftigt() const { return beschaeftigt_; }
    // The assessment shown last.
    const std::optional<Bewertung>& letzte() const { return letzte_; }
    // The settings sheet while it is open.
    EinstellungenFenster* einstellungen() const;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void aufbauen();
    void nachVorn();
    // Looks for the installations off the main thread; the last search's answer is kept.
    void installationenSuchen();
    void installationenGefunden(int nummer, const QList<Installation>& gefunden);
    void beschaeftigtSetzen(bool ja);
    void startKnopfAktualisieren();
    std::optional<Installation> gewaehlt() const;
    // The automatic start's countdown may begin: on, rekordbox not running, an installation to start.
    bool countdownErlaubt() const;
    // Calls off the countdown, also one that waits for the installations.
    void countdownStopp();
    void ergebnis(const Bewertung& b, bool autostartErlaubt, const std::function<void()>& fertig);
    // Closing rules: whether a close request is granted, and what follows a granted one.
    bool sollSchliessen();
    void wirdGeschlossen();
    void bildAusgeben();

    bool endgueltig_ = false;
    Konto konto_;
    std::shared_ptr<Zentrale> zentrale_;
    Einstellungen& einst_;
    std::optional<QString> bildPfad_;
    QPointer<Steuerungszugang> steuerung_;
    Plattform plattform_;
    QList<Installation> installationen_;
    // The number of the last search, whether it is still under way, whether one has
    // answered yet, and whether a countdown and what else waits for its answer.
    int suche_ = 0;
    bool sucht_ = false;
    bool gesucht_ = false;
    bool countdownFolgt_ = false;
    std::vector<std::function<void()>> nachSuche_;
    bool beschaeftigt_ = false;
    std::optional<Bewertung> letzte_;
    QPointer<EinstellungenFenster> einstellungen_;
    Startablauf startablauf_;

    QMainWindow* fenster_ = nullptr;
    Rollflaeche* flaeche_ = nullptr;
    Kopfzeile* kopf_ = nullptr;
    Updatekarte* karteUpdate_ = nullptr;
    Statuskarte* karteStatus_ = nullptr;
    Zahlenkarte* karteZahlen_ = nullptr;
    Startkarte* karteStart_ = nullptr;
    Fusszeile* fuss_ = nullptr;
};
