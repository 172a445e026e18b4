#pragma once
// A whole Linux desktop for one test, made of the real parts: a private session bus and
// an xdg-open stand-in that notes every address it is asked to open, and either an X
// session (Xvfb, an XEmbed tray from trayer, dunst) or a Wayland one (sway on its
// headless backend with swaybar as the status-notifier tray, mako). Every process it
// starts dies with the test process, however that ends; HOME and the XDG folders point
// into a private folder. An Xfce session is the X one with xfce4-panel, a status-notifier
// host, in place of trayer and xfce4-notifyd in place of dunst. GNOME (gnome-shell as the X compositor, with the AppIndicator
// extension or without, its own notification server) and KDE Plasma (kwin, plasmashell,
// kded's status-notifier watcher) run on Xvfb as well, beside a private system bus.
#include "privater_bus.h"

#include <QColor>
#include <QDBusConnection>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

struct Aufrufergebnis {
    int status = -1;  // -1: did not end in time or did not start
    QByteArray ausgabe;
};

enum class Sitzung { X11, Xfce, Wayland, Gnome, GnomeOhneErweiterung, Plasma };

class Schreibtisch {
public:
    Schreibtisch();
    ~Schreibtisch();
    Schreibtisch(const Schreibtisch&) = delete;
    Schreibtisch& operator=(const Schreibtisch&) = delete;

    // The tools of the session that are not on PATH.
    static QStringList fehlendeWerkzeuge(Sitzung sitzung);
    // Why this machine cannot run the session, empty when it can: sway refuses to run
    // as root, so as root it runs in a user namespace of its own as an ordinary user;
    // gnome-shell runs in a mount and network namespace of its own.
    static QString unmoeglich(Sitzung sitzung);

    // Starts bus, display server, tray and notification server and waits until each is
    // ready; a failure is the reason, empty on success. X11's tray is painted in
    // `leistenfarbe`.
    QString aufbauen(Sitzung sitzung, QColor leistenfarbe = QColor(0x2b, 0x2b, 0x2b));
    // X11: the tray ends and a new one in `farbe` takes its place; the reason if it does not.
    QString leisteWechseln(QColor farbe);
    // Xfce: the panel ends and starts again, in dark mode or not (it starts dark, as Xfce's
    // own configuration has it); the reason if it does not.
    QString xfceLeisteNeu(bool dunkel);

    // The folder for the test's own files; HOME is its "heim".
    QString pfad(const QString& relativ) const;
    // One more variable for the processes started from now on; they all get the
    // environment of a desktop session: DISPLAY, the bus, HOME, XDG folders, PATH with
    // the stand-ins first.
    void setzeUmgebung(const QString& name, const QString& wert) { umgebung_.insert(name, wert); }

    // A process in the session, ended with the desktop; output and errors merged unless
    // told otherwise.
    QProcess& starten(const QString& programm, const QStringList& argumente,
                      QProcess::ProcessChannelMode kanaele = QProcess::MergedChannels);
    // A short command in the session, with a bounded wait.
    Aufrufergebnis ausfuehren(const QString& programm, const QStringList& argumente, int millisekunden = 10000);
    // Ends a process started with starten, the way a session ends one.
    void beenden(QProcess& prozess);
    // A connection of the test to the session's bus.
    QDBusConnection bus();

    // ---- X11 ----

    // The tray's icon window of the application with this WM_CLASS, 0 while there is none.
    unsigned long trayIcon(const QString& klasse);
    // Mapped windows of the application except `ausser`.
    std::vector<unsigned long> fenster(const QString& klasse, unsigned long ausser);
    // Whether a window with exactly this title is mapped.
    bool zeigtFensterNamens(const QString& titel);
    void klicken(unsigned long fenster, int x, int y, int knopf);
    void taste(const QString& name);
    // The window's pixels; null when it cannot be read.
    QImage bildschirmfoto(unsigned long fenster);
    // The tray's panel, 0 while there is none.
    unsigned long leiste();
    // The pixels of a part of the screen (X11 and Wayland); null when they cannot be read.
    QImage bildschirmfoto(const QRect& bereich);

    // ---- GNOME ----
    // What the shell makes of `js` (org.gnome.Shell.Eval) as JSON text; null when it fails.
    QString gnome(const QString& js);

    // ---- Wayland ----
    // Whether the compositor shows a window of the application with this id.
    bool zeigtFenster(const QString& appId);
    // Asks the compositor to close the application's windows, as their close button does.
    void fensterSchliessen(const QString& appId);
    // The first window of the application on the screen, its title bar included; null
    // while there is none.
    QRect fensterLage(const QString& appId);
    // The room the bar leaves on the focused workspace; null when sway does not say.
    QRect freieFlaeche();

    // Every address the xdg-open stand-in was asked to open, in order.
    QStringList geoeffnet() const;

private:
    QString x11Aufbauen(Sitzung sitzung, QColor leistenfarbe);
    QString xfceStarten();
    QString waylandAufbauen();
    QString xvfbStarten();
    QString gnomeStarten(bool erweiterung);
    QString plasmaStarten();
    bool busName(const QString& name);
    void trayerStarten(QColor farbe);
    QString bericht(const QString& grund) const;
    QString inLaufzeit(const QString& muster) const;

    QTemporaryDir ordner_;
    QProcessEnvironment umgebung_;
    // The session's bus activates nothing: a name is owned only by what the desktop
    // started, never by a second notification server the bus would start on demand.
    std::unique_ptr<PrivaterBus> bus_;
    // GNOME and Plasma ask the system bus (logind, accounts) at their start.
    std::unique_ptr<PrivaterBus> systembus_;
    std::vector<std::unique_ptr<QProcess>> prozesse_;
    Sitzung sitzung_ = Sitzung::X11;
    QProcess* trayer_ = nullptr;  // trayer, or xfce4-panel
};

// Ends the test where `fehlend` (a QStringList) names what this machine lacks: skipped,
// or failed under CI, where scripts/setup installs every one of them and a gap is a fault.
#define FEHLENDES_UEBERGEHEN(fehlend)                                                                                  \
    if (const QStringList fehlt_ = (fehlend); !fehlt_.isEmpty()) {                                                     \
        if (!qEnvironmentVariableIsEmpty("CI"))                                                                        \
            FAIL() << "fehlt: " << fehlt_.join(' ').toStdString();                                                     \
        GTEST_SKIP() << "fehlt: " << fehlt_.join(' ').toStdString();                                                   \
    }

// For a failure message: whether the program still runs, and what it wrote.
QString zustand(QProcess& p);

// Polls `bedingung` every tenth of a second (a poll may start a tool) until it holds or
// `sekunden` passed.
bool abwarten(const std::function<bool()>& bedingung, double sekunden);
