#include "hauptfenster_umgebung.h"

#include "ui/settings/einstellungen_fenster.h"
#include "ui/settings/playlistansicht.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>

namespace {

using Tastatur = HauptfensterUmgebung;

// Where the focus goes with each press of Tab, starting at `erster`.
QList<QWidget*> tabKette(QWidget* erster, int schritte)
{
    QApplication::setActiveWindow(erster->window());
    erster->setFocus(Qt::TabFocusReason);
    QList<QWidget*> kette;
    for (int i = 0; i < schritte; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        kette << QApplication::focusWidget();
    }
    return kette;
}

QImage bild(QWidget* teil)
{
    QImage bild(teil->size(), QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    teil->render(&bild);
    return bild;
}

// Tab reaches every control of the window in the order of the layout and comes round
// again; the links show when they have the focus.
TEST_F(Tastatur, FensterKetteInDerOrdnungDesLayoutsMitFokusmarke)
{
    Hauptfenster& h = fenster();
    oeffnen(h, false);
    Bewertung b = mitAngebot(bewertung(Art::Gut, true));
    h.bewertungZeigen(b);
    QPushButton* herunterladen = nullptr;
    for (QPushButton* k : teil<QWidget>(h, "karteUpdate")->findChildren<QPushButton*>())
        herunterladen = k;
    ASSERT_TRUE(herunterladen);
    auto* start = teil<QWidget>(h, "knStart");
    auto* einstellungen = teil<QWidget>(h, "lnkEinstellungen");
    auto* abgleich = teil<QWidget>(h, "lnkAbgleich");

    const QImage ohneFokus = bild(einstellungen);
    EXPECT_EQ(tabKette(herunterladen, 5),
              (QList<QWidget*>{start, teil<QWidget>(h, "cbAuto"), einstellungen, abgleich, herunterladen}));
    einstellungen->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(einstellungen->hasFocus());
    EXPECT_NE(bild(einstellungen), ohneFokus);
}

// In the sheet Tab goes from the version through the check boxes and the tree to both
// buttons, and round again.
TEST_F(Tastatur, BlattKetteReichtDieKnoepfe)
{
    Hauptfenster& h = fenster();
    oeffnen(h, false);
    h.einstellungenOeffnen();
    EinstellungenFenster* blatt = h.einstellungen();
    ASSERT_TRUE(blatt);
    EXPECT_EQ(tabKette(blatt->popVersion, 6),
              (QList<QWidget*>{blatt->cbAuto, blatt->cbAnmeldung, blatt->baum, blatt->knAbbrechen, blatt->knSichern,
                               blatt->popVersion}));
    blatt->done(0);
}

}  // namespace
