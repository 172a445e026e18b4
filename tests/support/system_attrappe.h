#pragma once
// Recording double of System: the test sets which processes and applications run,
// and reads back what was launched and opened.
#include "platform/system.h"

#include <QCoreApplication>
#include <QMap>

class SystemAttrappe final : public System {
public:
    int anzahl(const QString& name) override
    {
        gefragt << name;
        return prozesse.value(name, 0);
    }
    QStringList programmOrte() override { return orte; }
    // Answers as the interface promises: later, on the main thread.
    void programmStarten(const QString& bundle, std::function<void(const QString&)> fertig) override
    {
        gestartet << bundle;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [fertig = std::move(fertig), fehler = startFehler] { fertig(fehler); },
            Qt::QueuedConnection);
    }
    void adresseOeffnen(const QUrl& adresse) override { geoeffnet << adresse; }
    void zubehoer(bool ein) override { zubehoerVerlauf << ein; }
    void beenden(int status) override { beendet << status; }

    QMap<QString, int> prozesse;  // name -> count
    QStringList gefragt;  // every name counted, oldest first
    QStringList orte;
    QString startFehler;  // reason the next launches fail with; empty: success
    QStringList gestartet;
    QList<QUrl> geoeffnet;
    QList<bool> zubehoerVerlauf;
    QList<int> beendet;  // every exit status asked for, oldest first
};
