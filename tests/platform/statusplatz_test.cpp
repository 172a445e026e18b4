#include "platform/linux/desktop/linux_statusplatz.h"

#include "../ui/kit/paletten.h"
#include "benannte_faelle.h"
#include "kontrast.h"
#include "mitschrift.h"
#include "stummer_bus.h"
#include "test_uhr.h"
#include "ui/kit/symbol.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {

using benannt::PrintTo;

struct Statusname {
    const char* name;
    Symbol symbol;
};

const Statusname statusnamen[] = {
    {"Neutral", Symbol::Wolke},        {"Gut", Symbol::WolkeHaken},   {"Warn", Symbol::WolkeAusruf},
    {"Krit", Symbol::WolkeAusrufVoll}, {"Grau", Symbol::WolkeStrich}, {"Laden", Symbol::WolkePfeile},
};

// Panels as desktops paint them: black and white, the dark and light greys of common themes,
// and a mid grey, on which no single colour stands out against both light and dark.
const QColor leisten[] = {Qt::black,
                          Qt::white,
                          QColor(0x2b, 0x2b, 0x2b),
                          QColor(0xd6, 0xd6, 0xd6),
                          QColor(0x80, 0x80, 0x80),
                          QColor(0x1c, 0x6c, 0xd4)};

// Pixels of `bild` over `grund` that stand out at least 3 : 1 against it.
int lesbar(const QImage& bild, QColor grund)
{
    int zahl = 0;
    const QImage rgba = bild.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rgba.height(); ++y)
        for (int x = 0; x < rgba.width(); ++x)
            zahl += kontrast(ueber(rgba.pixelColor(x, y), grund), grund) >= 3.0;
    return zahl;
}

int gedeckt(const QImage& bild)
{
    int zahl = 0;
    const QImage rgba = bild.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rgba.height(); ++y)
        for (int x = 0; x < rgba.width(); ++x)
            zahl += rgba.pixelColor(x, y).alpha() >= 128;
    return zahl;
}

class Statusplatz : public ::testing::TestWithParam<Statusname> {};

TEST_P(Statusplatz, LesbarAufJederLeisteUndNachDemSymbolischenIconBenannt)
{
    LinuxStatusplatz platz;
    EXPECT_TRUE(platz.icon().isNull());
    const Symbol symbol = GetParam().symbol;
    platz.setzeSymbol(symbolVorlage(symbol));
    const QIcon icon = platz.icon();
    ASSERT_FALSE(icon.isNull());
    // A host that looks the name up draws the symbolic icon in its own text colour.
    EXPECT_EQ(icon.name(), symbolThemenname(symbol));
    for (const int kante : {16, 22, 24, 32, 48, 64})
        for (const qreal dpr : {1.0, 2.0}) {
            const QImage bild = icon.pixmap(QSize(kante, kante), dpr).toImage();
            ASSERT_EQ(bild.size(), QSize(kante, kante) * dpr) << kante << " @" << dpr;
            // As much stands out on every panel as the template covers: the glyph and its
            // rim, never one of them alone.
            const int form = gedeckt(symbolBild(symbol, kante, dpr, Qt::black).toImage());
            for (const QColor grund : leisten)
                EXPECT_GE(lesbar(bild, grund), form / 3)
                    << kante << " @" << dpr << " auf " << grund.name().toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(Statusnamen, Statusplatz, ::testing::ValuesIn(statusnamen), benannt::nachName);

TEST(StatusplatzOhneLeiste, HatKeinenKnopfUndNimmtAllesAn)
{
    // The offscreen platform has no tray, like GNOME without its extension.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    LinuxStatusplatz platz;
    QMenu menue;
    platz.setzeMenue(&menue);
    platz.setzeTooltip(QStringLiteral("kistenweg – bereit"));
    platz.setzeSymbol(symbolVorlage(Symbol::WolkeHaken));
    EXPECT_FALSE(platz.hatKnopf());
    EXPECT_FALSE(platz.icon().isNull());
    // An empty template shows no image.
    platz.setzeSymbol(QIcon());
    EXPECT_TRUE(platz.icon().isNull());
}

struct Leistenfall {
    const char* name;
    bool stummeBusse;  // the seam main builds, on buses that accept and never answer
};

const Leistenfall leistenfaelle[] = {
    {"OhneSitzungsbus", false},
    {"StummeBusse", true},
};

class StatusplatzMitLeiste : public ::testing::TestWithParam<Leistenfall> {};

// A real X display with a real XEmbed tray that starts after the program, as a panel
// may at login: the icon appears in it, under the program's name; beside silent buses
// too, once it has waited for them a bounded time (shortened here to a second).
TEST_P(StatusplatzMitLeiste, ErscheintInEinerLeisteDieSpaeterStartet)
{
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    StummerBus sitzung;
    StummerBus system;
    if (GetParam().stummeBusse) {
        umgebung.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sitzung.adresse());
        umgebung.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), system.adresse());
    }
    EigeneAnzeige anzeige(umgebung);
    ASSERT_TRUE(anzeige.bereit(umgebung));

    Mitschrift programm(QStringLiteral(STATUSPROBE), umgebung,
                        GetParam().stummeBusse ? QStringList{QStringLiteral("--echt"), QStringLiteral("1000")}
                                               : QStringList{});
    ASSERT_TRUE(programm.warteAuf("knopf 0"));
    Mitschrift leiste(QStringLiteral("trayer"), umgebung, {});
    EXPECT_TRUE(programm.warteAuf("knopf 1 kistenweg"));
}

INSTANTIATE_TEST_SUITE_P(Busse, StatusplatzMitLeiste, ::testing::ValuesIn(leistenfaelle), benannt::nachName);

}  // namespace
