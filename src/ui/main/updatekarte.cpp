/*
 * Builds the update card hidden, then lets zeigen store an offer's address and reveal it; the
 * button passes the stored address on to updateOeffnen.
 */
#include "ui/main/updatekarte.h"

#include "assessment/update.h"
#include "ui/kit/bausteine.h"

#include <QLabel>
#include <QPushButton>

Updatekarte::Updatekarte(System& system, QWidget* eltern)
    : Karte(eltern),
      system_(system),
      lblUpdate_(beschriftung(QString(), 13.5, QFont::DemiBold, Farbe::system(Systemfarbe::Verweis)))
{
    setObjectName(QStringLiteral("karteUpdate"));
    lblUpdate_->setObjectName(QStringLiteral("lblUpdate"));
    QPushButton* knHerunterladen = knopf(QStringLiteral("Herunterladen"));
    connect(knHerunterladen, &QPushButton::clicked, this, [this] { herunterladen(); });
    setzeFuellung(Farbe::system(Systemfarbe::Akzent, 0.13));
    einsetzen(stapel({lblUpdate_, nullptr, knHerunterladen}, Qt::Horizontal, 10, Qt::AlignVCenter), 16, 10);
    hide();
}

void Updatekarte::zeigen(const QString& version, const QString& adresse)
{
    // A later offer replaces the address and the text together, so the button opens what the label
    // names.
    updateAdresse_ = adresse;
    lblUpdate_->setText(QStringLiteral("Neue Version ") + version + QStringLiteral(" verfügbar"));
    show();
}

void Updatekarte::herunterladen()
{
    // Empty until the first zeigen; herunterladen is public and may be called before that.
    if (updateAdresse_)
        updateOeffnen(system_, *updateAdresse_);
}
