#pragma once
// What the program asks of the machine: running processes and applications,
// launching a bundle, opening an address, the activation policy, the end. The real
// implementation is LinuxSystem; tests use a recording double.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// One look at the running processes: the bundle locations of the running applications
// (entries without one are left out) and, for each name asked, how many processes carry it.
struct Prozessblick {
    QStringList orte;
    QList<int> zahlen;
};

class System {
public:
    virtual ~System() = default;

    // The user's own processes whose name is exactly `name`: a library belongs to one
    // user, and another user's rekordbox holds up nothing of this one's.
    virtual int anzahl(const QString& name) = 0;
    // The counts for several names needed by one step, in the order of `namen`. An
    // implementation may take them side by side; this one asks name by name.
    virtual QList<int> anzahlen(const QStringList& namen)
    {
        QList<int> zahlen;
        for (const QString& name : namen)
            zahlen.append(anzahl(name));
        return zahlen;
    }
    // Bundle locations of the running applications (entries without one are left out).
    virtual QStringList programmOrte() = 0;
    // Both of one moment, as the watch needs them every step, with the counts for
    // `namen`. An implementation may take them in one pass; this one asks twice.
    virtual Prozessblick blick(const QStringList& namen) { return {programmOrte(), anzahlen(namen)}; }
    // Starts the bundle detached and activated; `fertig` gets the empty text on
    // success or the system's reason, on the main thread.
    virtual void programmStarten(const QString& bundle, std::function<void(const QString& fehler)> fertig) = 0;
    // Hands the address to the system's default handler; returns at once.
    virtual void adresseOeffnen(const QUrl& adresse) = 0;
    // true: accessory (no Dock icon); false: regular. Nothing to do on Linux.
    virtual void zubehoer(bool ein) = 0;
    // The one way the program ends: leaves the event loop with `status` as the exit
    // status. The quit commands of both menus, the end signals and image mode use it.
    virtual void beenden(int status) = 0;
};
