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
    // From now on it answers the first line of every caller's handshake and then nothing
    // more: a bus that hangs halfway through, past any plain question whether it answers.
    void grussBeantworten() { gruessen_ = true; }
    // How many callers went on with the handshake after that answer: a bus library
    // connecting, where a plain question hangs up.
    int imGruss() const { return imGruss_; }

private:
    void verbinden(QLocalSocket* anrufer);
    void gruessen(QLocalSocket* anrufer);

    QTemporaryDir ordner_;
    QLocalServer server_;
    QList<QPointer<QLocalSocket>> gehalten_;
    QString ziel_;
    int angenommen_ = 0;
    bool gruessen_ = false;
    int imGruss_ = 0;
};
