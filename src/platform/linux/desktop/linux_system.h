#pragma once
// The machine as the program sees it on Linux: counts and bundles of the user's own
// processes, detached bundle launches and the desktop's URL handler.
#include "platform/linux/prozesse.h"
#include "platform/system.h"

class LinuxSystem final : public System {
public:
    int anzahl(const QString& name) override;
    QList<int> anzahlen(const QStringList& namen) override;
    QStringList programmOrte() override;
    Prozessblick blick(const QStringList& namen) override;
    void programmStarten(const QString& bundle, std::function<void(const QString& fehler)> fertig) override;
    void adresseOeffnen(const QUrl& adresse) override;
    void zubehoer(bool ein) override;
    void beenden(int status) override;

private:
    // Every question about processes is answered from one table, which remembers the
    // last pass.
    Prozesstabelle prozesse_;
};
