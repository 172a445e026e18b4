/*
 * Builds the title block with its account line on the left and a pill on the right. The account is
 * read once, in the constructor; after that betriebZeigen changes only the pill, from the
 * operating mode of the verdict shown.
 */
#include "ui/main/kopfzeile.h"

#include "core/konto.h"
#include "ui/kit/bausteine.h"
#include "ui/kit/kurzbeschriftung.h"
#include "ui/kit/pille.h"

#include <QBoxLayout>
#include <QLabel>

Kopfzeile::Kopfzeile(const Konto& konto, QWidget* eltern) : QWidget(eltern), pille_(new Pille)
{
    pille_->setObjectName(QStringLiteral("pille"));
    // A long account name is cut with "…" before the pill; the tool tip has all of it.
    auto* kontozeile = new Kurzbeschriftung(QStringLiteral("rekordbox-Bibliothek · ") + konto.name);
    kontozeile->setFont(schrift(12.5));
    setzeFarbe(kontozeile, Farbe::system(Systemfarbe::Zweitbeschriftung));
    kontozeile->setToolTip(konto.name);
    kontozeile->setObjectName(QStringLiteral("lblKonto"));
    auto* titelblock = stapel({beschriftung(QStringLiteral("kistenweg"), 26, QFont::Bold), kontozeile}, Qt::Vertical, 2,
                              Qt::AlignLeft);
    auto* ordnung = new QVBoxLayout(this);
    ordnung->setContentsMargins(0, 0, 0, 0);
    ordnung->addWidget(stapel({titelblock, nullptr, pille_}, Qt::Horizontal, 8, Qt::AlignTop));
}

// The last known mode stays visible: an `Unbekannt` that follows `Scharf` leaves "Aktiv" standing.
// The constructor sets no text, so the pill gets its first one from here.
void Kopfzeile::betriebZeigen(Betrieb betrieb)
{
    if (betrieb == Betrieb::Schatten)
        pille_->setzen(QStringLiteral("Probebetrieb"), Farbe::warn(), Farbe::warnWeich());
    else if (betrieb == Betrieb::Scharf)
        pille_->setzen(QStringLiteral("Aktiv"), Farbe::gut(), Farbe::gutWeich());
}
