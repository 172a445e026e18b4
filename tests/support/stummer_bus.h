#pragma once
// A socket that takes connections as a bus would and answers nothing, until
// weiterleiten() makes it pass everything on to a real bus, the connections it held
// too: a desktop bus that hangs, and one that comes back. It works while the test's
// event loop runs (warteBis and the waits of Mitschrift spin it).
#include <QList>
#include <QLocalServer>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

class QLocalSocket;

class StummerBus {
public:
    StummerBus();
    ~StummerBus();
    StummerBus(const StummerBus&) = delete;
    StummerBus& operator=(const StummerBus&) = delete;

    // "unix:path=…"; empty when the socket could not be made.
    QString adresse() const;
    // How many connections it has taken so far.
    int angenommen() const { return angenommen_; }
    // From now on to the bus at `ziel` (an address "unix:path=…,…" of a PrivaterBus).
    void weiterleiten(const QString& ziel);
    // How it answers the first line of every caller's handshake from now on; after
    // that answer it says nothing more.
    enum class Gruss {
        Keiner,
        Ok,  // "OK" and its id, then Hello goes unanswered
        Zufall,  // 200 random bytes
        Tropfen,  // the "OK" line, its first byte at once, then one a second
        Abgewiesen,  // "REJECTED", naming other ways in
        Abgeschnitten,  // the "OK" line without its end
        // "OK", and Hello answered as a bus would, for a caller that goes straight on
        // to it; one that first asks to pass descriptors (a bus library connecting)
        // hears nothing more: a bus that hangs past any question whether it answers.
        NurFuerFragen,
    };
    void gruessen(Gruss art) { gruss_ = art; }
    // How many callers asked to pass descriptors after "OK" (see NurFuerFragen).
    int imGruss() const { return imGruss_; }

private:
    void verbinden(QLocalSocket* anrufer);
    void antworten(QLocalSocket* anrufer);

    QTemporaryDir ordner_;
    QLocalServer server_;
    QList<QPointer<QLocalSocket>> gehalten_;
    QString ziel_;
    int angenommen_ = 0;
    Gruss gruss_ = Gruss::Keiner;
    int imGruss_ = 0;
};
