#include "platform/linux/desktop/linux_statusplatz.h"

#include "../ui/kit/paletten.h"
#include "benannte_faelle.h"
#include "mitschrift.h"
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

// A template in a colour of its own: the tray takes only where it covers.
QIcon vorlage(Symbol symbol)
{
    return symbolIcon(symbol, Qt::red);
}

class Statusplatz : public ::testing::TestWithParam<Statusname> {
protected:
    void SetUp() override { vorher = QApplication::palette(); }
    void TearDown() override { QApplication::setPalette(vorher); }

    // Every size a panel asks for, at single and double pixel ratio, is drawn for that
    // size (not scaled from another) in `farbe` alone.
    static void erwarteGezeichnet(const QIcon& icon, Symbol symbol, QColor farbe)
    {
        ASSERT_FALSE(icon.isNull());
        for (const int kante : {16, 22, 24, 32, 48, 64})
            for (const qreal dpr : {1.0, 2.0}) {
                const QImage gezeigt = icon.pixmap(QSize(kante, kante), dpr).toImage();
                const QImage gezeichnet = symbolBild(symbol, kante, dpr, farbe).toImage();
                EXPECT_EQ(gezeigt.size(), QSize(kante, kante) * dpr) << kante << " @" << dpr;
                EXPECT_TRUE(gezeigt.convertToFormat(QImage::Format_ARGB32)
                            == gezeichnet.convertToFormat(QImage::Format_ARGB32))
                    << kante << " @" << dpr;
            }
    }

    QPalette vorher;
};

TEST_P(Statusplatz, ZeigtDasSymbolInDerTextfarbeDesThemasUndFolgtIhm)
{
    QApplication::setPalette(dunklePalette());
    LinuxStatusplatz platz;
    EXPECT_TRUE(platz.icon().isNull());

    platz.setzeSymbol(vorlage(GetParam().symbol));
    erwarteGezeichnet(platz.icon(), GetParam().symbol, Qt::white);
    // Switching the theme redraws the symbol that is shown.
    QApplication::setPalette(hellePalette());
    erwarteGezeichnet(platz.icon(), GetParam().symbol, Qt::black);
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
    platz.setzeSymbol(vorlage(Symbol::WolkeHaken));
    EXPECT_FALSE(platz.hatKnopf());
    EXPECT_FALSE(platz.icon().isNull());
    // An empty template shows no image.
    platz.setzeSymbol(QIcon());
    EXPECT_TRUE(platz.icon().isNull());
}

// A real X display with a real XEmbed tray that starts after the program, as a panel
// may at login: the icon appears in it, under the program's name.
TEST(StatusplatzMitLeiste, ErscheintInEinerLeisteDieSpaeterStartet)
{
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    Mitschrift anzeige(QStringLiteral("Xvfb"), umgebung,
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("640x480x24")});
    // Xvfb writes the number of the display it found free once it accepts clients.
    ASSERT_TRUE(warteBis([&] { return anzeige.ausgabe().endsWith('\n'); }, 30));
    umgebung.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(anzeige.ausgabe().trimmed()));
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    Mitschrift programm(QStringLiteral(STATUSPROBE), umgebung, {});
    ASSERT_TRUE(programm.warteAuf("knopf 0"));
    Mitschrift leiste(QStringLiteral("trayer"), umgebung, {});
    EXPECT_TRUE(programm.warteAuf("knopf 1 kistenweg"));
}

}  // namespace
