#pragma once
// The application delegate: builds the main menu, loads the account once and starts
// exactly one run mode; it owns what that mode runs.
#include "app/startoptionen.h"
#include "platform/plattform.h"

#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class Einstellungen;
class Hauptfenster;
struct Konto;
class Steuerung;

class Programm : public QObject {
    Q_OBJECT
public:
    // The exit status when the account does not load; image mode has its own for an image
    // it could not write (Hauptfenster::bildNichtGeschrieben).
    static constexpr int nichtEingerichtet = 1;

    Programm(Startoptionen optionen, Plattform plattform, QObject* eltern = nullptr);
    ~Programm() override;

    // Start-up once the event loop runs: account, start line, run mode.
    void anlaufen();

    // A window start beside an agent that cannot be asked to open its window tells the
    // user where that window is.
    static void laeuftSchon();

    // The running agent is opened again (a second start): the main window, created on
    // first use, comes to the front and syncs. Nothing in image mode.
    void wiederOeffnen();
    // The quit command of the main menu, also the end signals: with a controller as
    // its own quit command does, otherwise at once; the exit status is 0.
    void beenden();

    // None until a window was made.
    QMenuBar* menueleiste() const { return menue_; }
    Hauptfenster* bildFenster() const { return bildFenster_.get(); }
    Steuerung* steuerung() const { return steuerung_.get(); }

private:
    // What a window needs and the background does not, made with the first window:
    // the window icon, drawn in all its sizes (image mode shows no window on the screen
    // and goes without), and the menu bar.
    QMenuBar* fensterZubehoer();
    void updateEinreihen();
    // The menus "kistenweg" and "Fenster". Parentless until a window takes it: on
    // macOS that is the global menu bar, on Linux it moves into the main window.
    void menueBauen();
    void bildBetrieb(const Konto& konto);

    Startoptionen optionen_;
    Plattform plattform_;
    QPointer<QMenuBar> menue_;
    // In the "kistenweg" menu: where the controller's update offer goes, after "Über kistenweg".
    QPointer<QMenu> appMenue_;
    QAction* nachUeber_ = nullptr;
    std::unique_ptr<Einstellungen> einst_;
    std::unique_ptr<Hauptfenster> bildFenster_;
    std::unique_ptr<Steuerung> steuerung_;
};
