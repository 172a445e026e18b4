#pragma once
// A whole Linux desktop for one test, made of the real parts: a private session bus, an
// X server (Xvfb), an XEmbed tray (trayer), a notification server (dunst) and an
// xdg-open stand-in that notes every address it is asked to open. Every process it
// starts dies with the test process, however that ends; HOME and the XDG folders point
// into a private folder.
#include "privater_bus.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

struct Aufrufergebnis {
    int status = -1;  // -1: did not end in time or did not start
    QByteArray ausgabe;
};

class Schreibtisch {
public:
    Schreibtisch();
    ~Schreibtisch();
    Schreibtisch(const Schreibtisch&) = delete;
    Schreibtisch& operator=(const Schreibtisch&) = delete;

    // The tools of the desktop that are not on PATH.
    static QStringList fehlendeWerkzeuge();

    // Starts bus, X server, tray and notification server and waits until each is ready;
    // a failure is the reason, empty on success.
    QString aufbauen();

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

    // The tray's icon window of the application with this WM_CLASS, 0 while there is none.
    unsigned long trayIcon(const QString& klasse);
    // Mapped windows of the application except `ausser`.
    std::vector<unsigned long> fenster(const QString& klasse, unsigned long ausser);
    void klicken(unsigned long fenster, int x, int y, int knopf);
    void taste(const QString& name);
    // The window's pixels; null when it cannot be read.
    QImage bildschirmfoto(unsigned long fenster);

    // Every address the xdg-open stand-in was asked to open, in order.
    QStringList geoeffnet() const;

private:
    QString bereit();

    QTemporaryDir ordner_;
    QProcessEnvironment umgebung_;
    // The session's bus activates nothing: a name is owned only by what the desktop
    // started, never by a second notification server the bus would start on demand.
    std::unique_ptr<PrivaterBus> bus_;
    std::vector<std::unique_ptr<QProcess>> prozesse_;
};

// For a failure message: whether the program still runs, and what it wrote.
QString zustand(QProcess& p);

// Polls `bedingung` every tenth of a second (a poll may start a tool) until it holds or
// `sekunden` passed.
bool abwarten(const std::function<bool()>& bedingung, double sekunden);
