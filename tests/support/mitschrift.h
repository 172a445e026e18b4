#pragma once
// A started program and everything it wrote so far, for the tests of the single
// instance and the end signals with real processes.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

class Mitschrift {
public:
    Mitschrift(const QString& programm, const QProcessEnvironment& umgebung, const QStringList& argumente);
    ~Mitschrift();
    Mitschrift(const Mitschrift&) = delete;
    Mitschrift& operator=(const Mitschrift&) = delete;

    // How often `zeile` stands as a whole line in the output so far.
    int zeilen(const QByteArray& zeile);
    QByteArray ausgabe();
    // What it wrote to its error output so far.
    QByteArray fehlerausgabe();
    // Waits a bounded time until `zeile` stood `anzahl` times.
    bool warteAuf(const QByteArray& zeile, int anzahl = 1);
    // Ended by itself (no signal) with `status`, within a bounded wait.
    bool endetMit(int status);
    bool laeuft() const;
    void signal(int nummer);

private:
    QProcess prozess_;
    QByteArray ausgabe_;
    QByteArray fehlerausgabe_;
};

// An X server of the test's own (Xvfb, 640 × 480) on a display it finds free.
class EigeneAnzeige {
public:
    // Started with `umgebung`, which keeps the session's bus from it.
    explicit EigeneAnzeige(const QProcessEnvironment& umgebung);
    // Waits a bounded time until it accepts clients; then `umgebung` names its display
    // and the xcb platform for the programs the test starts.
    bool bereit(QProcessEnvironment& umgebung);

private:
    Mitschrift xvfb_;
};
