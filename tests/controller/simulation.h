#pragma once
// Weeks of the agent's life in seconds: the real controller on the manual clock with the
// recording doubles and a real Cloud on 127.0.0.1, driven by a seeded random schedule
// (rekordbox opened and quit, its agent lingering, sleep and wake, the Cloud good, busy,
// offline, halted or offering a new version, the user at the menu and the window) and
// judged by the Regelwerk at every step. The same seed gives the same run.
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct Simulationsbericht {
    quint64 saat = 0;
    int tage = 0;
    int abgleiche = 0;
    int ergebnisse = 0;  // results judged by the notification rules
    int mitteilungen = 0;  // notifications posted and checked
    int nachher = 0;  // "nachher" syncs
    int folgeabgleiche = 0;  // of these, those that followed a sync which ran over the end of saving
    int folgenUngesehen = 0;  // of these, those begun with rekordbox there but not yet seen by the watch
    int weitergereicht = 0;  // owed syncs passed on to a later quit, rekordbox seen open again
    int blicke = 0;  // rekordbox runs of 1–2 s around the end of a sync
    QStringList verstoesse;  // the first few breaches, with their simulated time
    QStringList protokoll;  // the agent's last log lines when there was a breach
};

Simulationsbericht simulieren(quint64 saat, int tage);
