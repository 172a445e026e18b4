#include "controller/leistenmenue.h"

#include "assessment/update.h"
#include "core/anmeldestart.h"
#include "platform/statusplatz.h"
#include "platform/uhr.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

Leistenmenue::Leistenmenue(Plattform plattform, Steuerseite steuerseite, QObject* eltern)
    : QObject(eltern),
      plattform_(plattform),
      steuerseite_(std::move(steuerseite)),
      menue_(std::make_unique<QMenu>())
{
    // The two menu lines whose titles change later: the status and the update offer.
    kopf_ = new QAction(QStringLiteral("kistenweg"), menue_.get());
    updatePunkt_ = new QAction(QStringLiteral("Neue Version herunterladen …"), menue_.get());

    // The menu in its order.
    kopf_->setEnabled(false);
    menue_->addAction(kopf_);
    connect(updatePunkt_, &QAction::triggered, this, [this] { menueUpdate(); });
    updatePunkt_->setVisible(false);
    menue_->addAction(updatePunkt_);
    menue_->addSeparator();
    menue_->addAction(QStringLiteral("kistenweg öffnen"), this, [this] { steuerseite_.oeffnen(); });
    menue_->addAction(QStringLiteral("Jetzt abgleichen"), this, [this] { steuerseite_.abgleichen(); });
    menue_->addAction(QStringLiteral("rekordbox starten"), this, [this] { steuerseite_.rekordboxStarten(); });
    menue_->addSeparator();
    anmeldung_ = menue_->addAction(QStringLiteral("Beim Anmelden starten"), this, [this] { menueAnmeldung(); });
    anmeldung_->setCheckable(true);
    menue_->addSeparator();
    menue_->addAction(QStringLiteral("kistenweg beenden"), this, [this] { steuerseite_.beenden(); });
    connect(menue_.get(), &QMenu::aboutToShow, this, [this] { menueOeffnet(); });
    plattform_.statusplatz.setzeMenue(menue_.get());
    // A click on the icon opens the window as "kistenweg öffnen" does, also on a desktop
    // that shows no menu; the middle button syncs as "Jetzt abgleichen" does.
    plattform_.statusplatz.beimKlick([selbst = QPointer<Leistenmenue>(this)](Klick klick) {
        if (!selbst)
            return;
        if (klick == Klick::Haupt)
            selbst->steuerseite_.oeffnen();
        else
            selbst->steuerseite_.abgleichen();
    });

    // The tray keeps what it is given and shows it once a panel appears.
    setzeSymbol(std::nullopt);
    plattform_.statusplatz.setzeTooltip(QStringLiteral("kistenweg"));
}

Leistenmenue::~Leistenmenue() = default;

void Leistenmenue::setzeStatus(const QString& text)
{
    kopf_->setText(text + QStringLiteral("   (")
                   + plattform_.uhr.jetzt().toLocalTime().toString(QStringLiteral("HH:mm")) + QLatin1Char(')'));
    plattform_.statusplatz.setzeTooltip(QStringLiteral("kistenweg – ") + text);
}

void Leistenmenue::setzeSymbol(std::optional<Status> status)
{
    plattform_.statusplatz.setzeSymbol(trayvorlage(status));
}

void Leistenmenue::updateAnbieten(const QString& version, const QString& adresse)
{
    updateAdresse_ = adresse;
    updatePunkt_->setText(QStringLiteral("Version ") + version + QStringLiteral(" herunterladen …"));
    updatePunkt_->setVisible(true);
}

void Leistenmenue::menueUpdate()
{
    if (updateAdresse_)
        updateOeffnen(plattform_.system, *updateAdresse_);
}

void Leistenmenue::menueAnmeldung()
{
    // The menu closes at the click: a notification is what the user still sees.
    if (const auto fehler = Anmeldestart::setzen(!Anmeldestart::an()))
        steuerseite_.mitteilen(QStringLiteral("Start beim Anmelden nicht geändert"), *fehler);
}

void Leistenmenue::menueOeffnet()
{
    anmeldung_->setChecked(Anmeldestart::an());
}
