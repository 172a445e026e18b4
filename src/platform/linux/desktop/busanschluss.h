#pragma once
// One bus of the desktop (the session or the system bus), connected in a thread of its
// own. Qt connects on a thread of its and waits there without end for a bus that
// accepts and never answers, and every later bus call of the process, also those Qt
// makes itself on the main thread (tray, global menu, accessibility), waits behind it.
// So a bus is first asked with a plain socket and a short bound, the handshake through
// to its reply to Hello (a bus that answers only the first line hangs the next caller
// all the same), kept from Qt while it stays silent, and connected only once it answers: what needs it comes late instead
// of holding up the window.
#include <QDBusConnection>
#include <QObject>
#include <functional>
#include <memory>

class Busanschluss final : public QObject {
    Q_OBJECT
public:
    enum class Art { Sitzung, System };

    // Before the QApplication, on the main thread: asks both buses the environment
    // names, together at most half a second, and points Qt's own connection to one
    // that does not answer at an address that fails at once, until it answers.
    static void vorpruefen();

    // Starts asking the bus; `ergebnis` is called once on the main thread: with the
    // connection once the bus answered, or with an unconnected one when there is none.
    Busanschluss(Art art, std::function<void(const QDBusConnection&)> ergebnis);
    ~Busanschluss() override;
    Busanschluss(const Busanschluss&) = delete;
    Busanschluss& operator=(const Busanschluss&) = delete;

private:
    struct Geteilt;
    void fertig(const QDBusConnection& verbindung);

    Art art_;
    std::function<void(const QDBusConnection&)> ergebnis_;
    std::shared_ptr<Geteilt> geteilt_;
};
