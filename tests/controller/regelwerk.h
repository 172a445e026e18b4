#pragma once
// The rules the agent keeps, written once and apart from it, as a small model of their
// own: fed with what happens around the agent (rekordbox and its agent, the Cloud, the
// window, the user, sleep) and with what the agent did (syncs begun and ended,
// notifications, answers to requesters), it names every breach. Its timers run as the
// agent's are meant to: the watch every 3 s, the catch-up every 600 s, the start sync
// 15 s after the start, the wake sync 20 s after waking; sleep stops them all.
//
// Time is wall time in milliseconds since the agent was built. Every call belongs to the
// time of the last bis(); what must have happened at an instant is checked once time
// has moved past it, because the agent's answer to one cause (a timer, a result) may
// take several steps of the same instant.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Regelwerk {
public:
    // What a finished sync's answer means, as the Cloud's side of the world knows it.
    struct Ergebnis {
        QString art;
        QString titel;
        bool offline = false;
        std::optional<QString> version;  // a newer kistenweg offered with a download address
    };

    Regelwerk(QDateTime beginn, bool hintergrund);

    // Runs the model's timers due up to `t` and closes the instants before it.
    void bis(qint64 t);

    // The world.
    void rekordbox(bool offen, bool agent);
    void cloud(bool offline, bool ausstehend);
    void fenster(bool aufDemSchirm);
    // The user acted: a sync of the user's own ("hand", the window's "vorstart") may begin now.
    void nutzer();
    // A requester with a completion asked for a sync.
    void anfrage(int nummer);
    // The machine sleeps for `dauer` and wakes; the model's time stands at the wake then.
    void schlafen(qint64 dauer);

    // The agent.
    void begonnen(const QString& anlass);
    void beendet(const Ergebnis& e);
    void mitteilung(const QString& titel);
    void geantwortet(int nummer);

    // After a quiet end nothing may be left open; `bis` has run past the last instant.
    void schluss();

    const QStringList& verstoesse() const { return verstoesse_; }
    int abgleiche() const { return abgleiche_; }
    int mitteilungen() const { return mitteilungen_; }
    int ergebnisse() const { return ergebnisse_; }
    // The "nachher" syncs, those of them that followed a sync which ran over the end of
    // saving, those of these that began with rekordbox there but unseen by the watch,
    // and the owed syncs the watch passed on to a later quit when it saw rekordbox open.
    int nachherAbgleiche() const { return nachherAbgleiche_; }
    int folgeabgleiche() const { return folgeabgleiche_; }
    int folgenUngesehen() const { return folgenUngesehen_; }
    int weitergereicht() const { return weitergereicht_; }

private:
    // Every quit the watch saw owes one "nachher" sync, begun once saving has ended (or
    // 90 s have passed), at once or, when a sync runs then, as soon as that one ends.
    // Seen open again before it began, rekordbox's next quit owes the sync instead.
    struct Pflicht {
        qint64 seit;  // the watch step at which saving had ended
        bool weitergereicht = false;  // the watch has seen rekordbox open since
    };
    struct Augenblick {
        qint64 t = 0;
        bool laufendZuBeginn = false;
        bool nutzer = false;
        bool endeGesehen = false;
        QStringList faellig;  // occasions the timers asked for
        QStringList begonnen;
        QStringList erwartet;  // notification titles
        QStringList gesehen;
        QList<int> anfragen;
        QList<int> beantwortbar;  // requesters of the sync that ended now
        QList<int> antworten;
    };

    void verstoss(const QString& was);
    // Checks the instant now ending and begins the one at `t`.
    void neuerAugenblick(qint64 t);
    void schliessen();
    void wachen();
    bool arbeitet() const { return offen_ || agent_; }
    QString zeit(qint64 t) const;

    QDateTime beginn_;
    QStringList verstoesse_;
    int abgleiche_ = 0;
    int mitteilungen_ = 0;
    int ergebnisse_ = 0;
    int nachherAbgleiche_ = 0;
    int folgeabgleiche_ = 0;
    int folgenUngesehen_ = 0;
    int weitergereicht_ = 0;

    // The world as it is now.
    bool offen_ = false;
    bool agent_ = false;
    bool cloudOffline_ = false;
    bool ausstehend_ = false;
    bool fensterAufDemSchirm_ = false;

    // The timers, as wall times when they are next due.
    qint64 naechsteWache_ = 3000;
    qint64 naechstesNachholen_ = 600'000;
    std::optional<qint64> anmeldung_;
    std::optional<qint64> weckabgleich_;

    // The watch's view.
    bool rbLief_ = false;
    bool wartet_ = false;
    qint64 rbEnde_ = 0;

    // The sync lock.
    bool laeuft_ = false;
    QString laufenderAnlass_;
    QList<int> laufendeAnfragen_;
    std::optional<Ergebnis> letzte_;
    QString updateSchluessel_;
    std::vector<Pflicht> pflichten_;
    QList<int> offeneAnfragen_;

    Augenblick jetzt_;
};
