#include "platform/linux/desktop/linux_statusplatz.h"

#include "../ui/kit/paletten.h"
#include "benannte_faelle.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

namespace {

using benannt::PrintTo;

struct Statusname {
    const char* name;
    const char* symbolname;
    Symbol symbol;
};

const Statusname statusnamen[] = {
    {"Neutral", "icloud", Symbol::Wolke},
    {"Gut", "checkmark.icloud", Symbol::WolkeHaken},
    {"Warn", "exclamationmark.icloud", Symbol::WolkeAusruf},
    {"Krit", "exclamationmark.icloud.fill", Symbol::WolkeAusrufVoll},
    {"Grau", "icloud.slash", Symbol::WolkeStrich},
    {"Laden", "arrow.clockwise.icloud", Symbol::WolkePfeile},
};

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

    platz.setzeSymbol(QString::fromLatin1(GetParam().symbolname));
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
    platz.setzeSymbol(QStringLiteral("checkmark.icloud"));
    EXPECT_FALSE(platz.hatKnopf());
    EXPECT_FALSE(platz.icon().isNull());
    // A name outside the table shows no image.
    platz.setzeSymbol(QStringLiteral("icloud.fill"));
    EXPECT_TRUE(platz.icon().isNull());
}

}  // namespace
