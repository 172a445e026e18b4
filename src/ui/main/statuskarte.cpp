#include "ui/main/statuskarte.h"

#include "platform/woerter.h"
#include "ui/kit/bausteine.h"
#include "ui/kit/rad.h"
#include "ui/kit/symbol.h"
#include "ui/kit/zugang.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// How often the loading display counts its running seconds.
constexpr double ladeTakt = 1.0;

}  // namespace

Statuskarte::Statuskarte(Uhr& uhr, QWidget* eltern)
    : Karte(eltern),
      uhr_(uhr),
      bildZeichen_(new Symbolbild),
      rad_(new Rad),
      lblTitel_(beschriftung(QString(), 17, QFont::DemiBold)),
      lblDetail_(beschriftung(QString(), 12, QFont::Normal, Farbe::system(Systemfarbe::Zweitbeschriftung), 360)),
      ladeBeginn_(uhr.jetzt())
{
    setObjectName(QStringLiteral("karteStatus"));
    bildZeichen_->setObjectName(QStringLiteral("bildZeichen"));
    rad_->setObjectName(QStringLiteral("rad"));
    lblTitel_->setObjectName(QStringLiteral("lblTitel"));
    lblDetail_->setObjectName(QStringLiteral("lblDetail"));
    // The title beside it says the status: a screen reader hears it once.
    Zugang::schmueckend(bildZeichen_);

    // The spinner lies centred on the symbol's place.
    auto* symbolkasten = new QWidget;
    symbolkasten->setFixedSize(48, 48);
    auto* kastenordnung = new QGridLayout(symbolkasten);
    kastenordnung->setContentsMargins(0, 0, 0, 0);
    kastenordnung->addWidget(bildZeichen_, 0, 0);
    kastenordnung->addWidget(rad_, 0, 0, Qt::AlignCenter);
    // The block is as wide as the detail's wrap width: a layout figures a label's height
    // for the width of its cell, ignoring the label's maximum width.
    auto* textblock = stapel({lblTitel_, lblDetail_}, Qt::Vertical, 4);
    textblock->setMaximumWidth(lblDetail_->maximumWidth());
    einsetzen(stapel({symbolkasten, textblock}, Qt::Horizontal, 16, Qt::AlignVCenter), 18, 16);
    setMinimumHeight(96);
}

void Statuskarte::zeigen(Status status, const QString& titel, const QString& detail)
{
    const Aussehen aussehen = aussehenFuer(status);
    setzeFuellung(aussehen.fuellung);
    setzeFarbe(lblTitel_, aussehen.titel);

    if (status != Status::Laden) {
        ladeWecker_.reset();
        rad_->anhalten();
        rad_->hide();
        bildZeichen_->setzen(aussehen.symbol, aussehen.tint);
        bildZeichen_->show();
    } else {
        bildZeichen_->hide();
        rad_->show();
        rad_->starten();
        ladeText_ = detail;
        ladeBeginn_ = uhr_.jetzt();
        ladeWecker_ = uhr_.wiederholen(this, ladeTakt, [this] {
            const qint64 sekunden = ladeBeginn_.msecsTo(uhr_.jetzt()) / 1000;
            lblDetail_->setText(ladeText_ + QStringLiteral("  (") + QString::number(sekunden) + QStringLiteral(" s)"));
        });
    }
    lblTitel_->setText(titel);
    lblDetail_->setText(detail);
}

void Statuskarte::ladenZeigen(const QString& titel)
{
    zeigen(Status::Laden, titel,
           QStringLiteral("kistenweg vergleicht diesen ") + Woerter::rechner() + QStringLiteral(" mit der Cloud"));
}
