/*
 * Lays out a row of two links and the version text, and turns a click on either link into a
 * signal, so that the owner decides what happens.
 */
#include "ui/main/fusszeile.h"

#include "core/konstanten.h"
#include "ui/kit/bausteine.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

Fusszeile::Fusszeile(QWidget* eltern) : QWidget(eltern)
{
    QPushButton* lnkEinstellungen =
        verweis(QStringLiteral("Einstellungen …"), this, [this] { emit einstellungenVerlangt(); });
    // Kept as a member, unlike the settings link, because abgleichErlauben switches it later.
    lnkAbgleich_ = verweis(QStringLiteral("Jetzt abgleichen"), this, [this] { emit abgleichVerlangt(); });
    lnkEinstellungen->setObjectName(QStringLiteral("lnkEinstellungen"));
    lnkAbgleich_->setObjectName(QStringLiteral("lnkAbgleich"));
    auto* ordnung = new QVBoxLayout(this);
    ordnung->setContentsMargins(0, 0, 0, 0);
    ordnung->addWidget(stapel({lnkEinstellungen, lnkAbgleich_, nullptr,
                               beschriftung(QStringLiteral("Version ") + VERSION, 11, QFont::Normal,
                                            Farbe::system(Systemfarbe::Zweitbeschriftung))},
                              Qt::Horizontal, 18, Qt::AlignVCenter));
}

void Fusszeile::abgleichErlauben(bool erlaubt)
{
    // A disabled button gives no click, so abgleichVerlangt is not emitted while the window is
    // busy.
    lnkAbgleich_->setEnabled(erlaubt);
}
