#pragma once
// The tray: its icon, tool tip and menu, in this order: the status line with its time,
// the update offer (hidden until a version is offered), "kistenweg öffnen", "Jetzt
// abgleichen", "rekordbox starten", "Beim Anmelden starten" with its check mark and
// "kistenweg beenden"; a click on the icon opens the window, the middle button syncs.
// What needs more than the tray it asks of the controller through its Steuerseite.
#include "platform/plattform.h"
#include "ui/kit/statusart.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;

class Leistenmenue final : public QObject {
    Q_OBJECT
public:
    // What the controller does for each line of the menu that is its own.
    struct Steuerseite {
        std::function<void()> oeffnen;
        std::function<void()> abgleichen;
        std::function<void()> rekordboxStarten;
        std::function<void()> beenden;
        // A notification without a target address: once clicked the menu is gone.
        std::function<void(const QString& titel, const QString& text)> mitteilen;
    };

    Leistenmenue(Plattform plattform, Steuerseite steuerseite, QObject* eltern = nullptr);
    ~Leistenmenue() override;

    // "text   (HH:mm)" in the first menu line, "kistenweg – text" as the tool tip.
    void setzeStatus(const QString& text);
    // The icon for a status; none: the plain cloud.
    void setzeSymbol(std::optional<Status> status);
    // The update line offers `version`; a click on it opens `adresse`. Once shown it
    // stays, with the last version offered.
    void updateAnbieten(const QString& version, const QString& adresse);

    // What the update line does: opens the address offered, if any.
    void menueUpdate();

    QMenu* menue() const { return menue_.get(); }
    // The update offer's menu line, hidden until a version is offered.
    QAction* updatePunkt() const { return updatePunkt_; }

private:
    void menueAnmeldung();
    // Each time the menu opens: the check mark follows the login start file.
    void menueOeffnet();

    Plattform plattform_;
    Steuerseite steuerseite_;
    std::unique_ptr<QMenu> menue_;
    QAction* kopf_ = nullptr;
    QAction* updatePunkt_ = nullptr;
    QAction* anmeldung_ = nullptr;
    std::optional<QString> updateAdresse_;
};
