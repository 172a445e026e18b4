#pragma once
// The machine as the program sees it on Linux: process counts, the bundles of our
// own processes, detached bundle launches and the desktop's URL handler.
#include "platform/system.h"

class LinuxSystem final : public System {
public:
    int anzahl(const QString& name) override;
    QList<int> anzahlen(const QStringList& namen) override;
    QStringList programmOrte() override;
    void programmStarten(const QString& bundle, std::function<void(const QString& fehler)> fertig) override;
    void adresseOeffnen(const QUrl& adresse) override;
    void zubehoer(bool ein) override;
    void beenden(int status) override;
};
