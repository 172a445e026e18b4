#include "ui/main/zahlenkarte.h"

#include "assessment/bewertung.h"
#include "core/format.h"
#include "platform/ablage.h"
#include "platform/uhr.h"
#include "platform/woerter.h"
#include "ui/kit/bausteine.h"
#include "ui/kit/zahlbeschriftung.h"
#include "ui/kit/zugang.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>

namespace {

const QString trenner = QStringLiteral("   ·   ");

// One part of a line under the numbers, with non-breaking blanks: the line may wrap
// between its parts, never inside one ("Frei auf" / "dem Computer", "82,3" / "GB").
QString teil(QString text)
{
    return text.replace(u' ', QChar::Nbsp);
}

QString freiTeil()
{
    return teil(QStringLiteral("Frei auf dem ") + Woerter::rechner() + QStringLiteral(": ") + fGB(Ablage::frei()));
}

// Why the numbers are missing, and a promise only where the next sync can keep it.
QString zahlenFehlen(const Bewertung& b)
{
    // Only an unreachable Cloud is no connection; one that answered (busy, halted,
    // refused) just sent no figures.
    if (b.offline)
        return QStringLiteral("Keine Verbindung zur Cloud – Zahlen folgen beim nächsten Abgleich.");
    if (b.schluesselAbgewiesen)
        return QStringLiteral("Ohne gültigen Schlüssel schickt die Cloud keine Zahlen.");
    return QStringLiteral("Die Cloud hat diesmal keine Zahlen geschickt – sie folgen beim nächsten Abgleich.");
}

}  // namespace

Zahlenkarte::Zahlenkarte(Uhr& uhr, QWidget* eltern) : Karte(eltern), uhr_(uhr)
{
    const Farbe zweitfarbe = Farbe::system(Systemfarbe::Zweitbeschriftung);
    // The lines under the numbers wrap at the card's inner width rather than lose
    // their end when a wide font or a long value does not fit on one line.
    constexpr int zeilenBreite = 520 - 40 - 36;
    lblZeile1_ = beschriftung(QString(), 11.5, QFont::Normal, Farbe::system(Systemfarbe::Beschriftung), zeilenBreite);
    lblZeile2_ = beschriftung(QString(), 11.5, QFont::Normal, zweitfarbe, zeilenBreite);
    lblZeile1_->setObjectName(QStringLiteral("lblZeile1"));
    lblZeile2_->setObjectName(QStringLiteral("lblZeile2"));

    const QStringList unterschriften = {QStringLiteral("Titel"), QStringLiteral("Playlisten"),
                                        QStringLiteral("Hot Cues"), QStringLiteral("Musik")};
    QList<QWidget*> spalten;
    for (const QString& unterschrift : unterschriften) {
        auto* wert = new Zahlbeschriftung(QStringLiteral("–"));
        wert->setFont(schrift(22, QFont::DemiBold));
        setzeFarbe(wert, Farbe::system(Systemfarbe::Beschriftung));
        wert->setObjectName(QStringLiteral("zahlen"));
        QLabel* zeile = beschriftung(unterschrift, 11, QFont::Normal, zweitfarbe);
        zeile->setAlignment(Qt::AlignHCenter);
        zahlen_.append(wert);
        // Both as wide as the column: the number needs all of it to show whole.
        QWidget* spalte = stapel({wert, zeile}, Qt::Vertical, 2);
        // Ignoring the text widths lets the equal stretch alone decide: four equal columns.
        spalte->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Read as one: "4.812 Titel", never the number and its caption apart.
        Zugang::alsEinStueck(spalte, QAccessible::StaticText,
                             [wert, zeile] { return wert->text() + u' ' + zeile->text(); });
        spalten.append(spalte);
    }
    QWidget* zahlenreihe = stapel(spalten, Qt::Horizontal, 4);
    for (int i = 0; i < spalten.size(); ++i)
        stapelLayout(zahlenreihe)->setStretch(i, 1);
    auto* linie = new QFrame;
    linie->setFrameShape(QFrame::HLine);
    linie->setFrameShadow(QFrame::Plain);
    linie->setForegroundRole(QPalette::Mid);
    einsetzen(stapel({zahlenreihe, linie, lblZeile1_, lblZeile2_}, Qt::Vertical, 8), 18, 16);
}

void Zahlenkarte::zeigen(const Bewertung& b)
{
    if (const std::optional<Statistik>& s = b.statistik) {
        zahlen_[0]->setText(fZahl(s->titel));
        zahlen_[1]->setText(fZahl(s->playlisten));
        zahlen_[2]->setText(fZahl(s->hotCues));
        zahlen_[3]->setText(fGB(s->dateigroesse));
        for (QLabel* wert : zahlen_)
            Zugang::nameGeaendert(wert->parentWidget());
        lblZeile1_->setText(teil(QStringLiteral("Analysiert: ") + fZahl(s->analysiert) + QStringLiteral(" Titel"))
                            + trenner + teil(QStringLiteral("Analysedaten: ") + fGB(s->analysegroesse)) + trenner
                            + freiTeil());
        const QDateTime jetzt = uhr_.jetzt();
        // A stand that is no time stamp is shown as the Cloud sent it, bounded, and keeps its
        // own blanks to break at.
        const QString& standRoh = s->stand;
        const QString stand = fZeit(standRoh, jetzt);
        const QString standTeil = QStringLiteral("Stand der Cloud: ") + begrenzt(stand);
        lblZeile2_->setText((stand != standRoh ? teil(standTeil) : standTeil) + trenner
                            + teil(QStringLiteral("geprüft ") + fZeit(jetzt, jetzt)));
    } else {
        lblZeile1_->setText(freiTeil());
        lblZeile2_->setText(zahlenFehlen(b));
    }
}
