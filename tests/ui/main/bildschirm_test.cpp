#include "hauptfenster_umgebung.h"

#include "jsontext.h"
#include "ui/settings/einstellungen_fenster.h"
#include "ui/settings/playlistansicht.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTreeView>

namespace {

using Bildschirm = HauptfensterUmgebung;

// Whether `teil` can be brought into view inside its window: scrolled to where its
// scroll area holds it, and then lying wholly inside the window.
bool erreichbar(QWidget* teil)
{
    QWidget* fenster = teil->window();
    for (QWidget* oben = teil->parentWidget(); oben; oben = oben->parentWidget())
        if (auto* flaeche = qobject_cast<QScrollArea*>(oben); flaeche && flaeche->widget()->isAncestorOf(teil))
            flaeche->ensureWidgetVisible(teil, 0, 0);
    return fenster->rect().contains(QRect(teil->mapTo(fenster, QPoint()), teil->size()));
}

std::string lage(const QRect& feld)
{
    return QStringLiteral("%1,%2 %3×%4").arg(feld.x()).arg(feld.y()).arg(feld.width()).arg(feld.height()).toStdString();
}

// The screen's available area holds the window and its sheet, at the window's tallest
// (with the update card), and every control can be reached. CTest runs this on a
// 1280×800 screen at the scale factors 1, 1.5 and 2, on a 1366×768 one at 1 and on a
// 1024×600 one at 1 and 2.
TEST_F(Bildschirm, FensterUndBlattPassenUndAllesIstErreichbar)
{
    Hauptfenster& h = fenster();
    h.oeffnen(false);
    Bewertung b = mitAngebot(bewertung(Art::Gut, true));
    b.statistik =
        Abgleichsantwort::lesen(jsonBytes(R"({"statistik": {"titel": 4812, "playlisten": 87, "hot_cues": 40210,
        "dateigroesse": 523400000000, "analysiert": 4800, "analysegroesse": 3260000000,
        "stand": "2026-03-01 21:05:00"}})"))
            .statistik;
    h.bewertungZeigen(b);
    QCoreApplication::processEvents();

    const QRect frei = h.fenster()->screen()->availableGeometry();
    SCOPED_TRACE(QStringLiteral("%1×%2").arg(frei.width()).arg(frei.height()).toStdString());
    EXPECT_TRUE(frei.contains(h.fenster()->frameGeometry())) << lage(h.fenster()->frameGeometry());
    // Where the screen has room the content shows whole, without a scroll bar.
    const auto* flaeche = h.fenster()->findChild<QScrollArea*>();
    ASSERT_TRUE(flaeche);
    if (h.fenster()->frameGeometry().height() < frei.height()) {
        EXPECT_EQ(flaeche->widget()->height(), flaeche->viewport()->height());
    }
    for (const char* name : {"knStart", "cbAuto", "lnkEinstellungen", "lnkAbgleich", "lblUpdate"})
        EXPECT_TRUE(erreichbar(teil<QWidget>(h, name))) << name;

    h.einstellungenOeffnen();
    EinstellungenFenster* blatt = h.einstellungen();
    ASSERT_TRUE(blatt);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frei.contains(blatt->frameGeometry())) << lage(blatt->frameGeometry());
    for (QWidget* teil : std::initializer_list<QWidget*>{blatt->popVersion, blatt->cbAuto, blatt->cbAnmeldung,
                                                         blatt->baum, blatt->knAbbrechen, blatt->knSichern})
        EXPECT_TRUE(erreichbar(teil)) << teil->metaObject()->className() << " " << teil->objectName().toStdString();
    blatt->done(0);
}

}  // namespace
