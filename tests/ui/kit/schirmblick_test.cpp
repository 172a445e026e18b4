#include "mitschrift.h"
#include "test_uhr.h"
#include "ui/kit/schirmblick.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Shown and not minimised is on the screen; hidden or minimised is not, and a window
// brought back is on it again.
TEST(Schirmblick, GezeigtUndNichtMinimiert)
{
    QMainWindow fenster;
    Schirmblick blick(&fenster);
    EXPECT_FALSE(blick.aufDemSchirm());
    fenster.show();
    EXPECT_TRUE(blick.aufDemSchirm());
    fenster.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(blick.aufDemSchirm());
    fenster.showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(blick.aufDemSchirm());
    fenster.hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(blick.aufDemSchirm());
    fenster.show();
    EXPECT_TRUE(blick.aufDemSchirm());
}

// On a real X display the window system takes a shown window off the screen, as a
// window manager does for a window on another workspace, and puts it back.
TEST(Schirmblick, DasFenstersystemNimmtEsVomSchirmUndGibtEsZurueck)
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
    Mitschrift probe(QStringLiteral(SCHIRMPROBE), umgebung, {});
    ASSERT_TRUE(probe.warteAuf("schirm 1")) << probe.fehlerausgabe().toStdString();
    const QRegularExpressionMatch kennung =
        QRegularExpression(QStringLiteral("^fenster (\\d+)$"), QRegularExpression::MultilineOption)
            .match(QString::fromLatin1(probe.ausgabe()));
    ASSERT_TRUE(kennung.hasMatch()) << probe.ausgabe().toStdString();

    const auto xdotool = [&](const QString& befehl) {
        QProcess p;
        p.setProcessEnvironment(umgebung);
        p.start(QStringLiteral("xdotool"), {befehl, kennung.captured(1)});
        return p.waitForFinished(10'000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    ASSERT_TRUE(xdotool(QStringLiteral("windowunmap")));
    EXPECT_TRUE(probe.warteAuf("schirm 0")) << probe.ausgabe().toStdString();
    ASSERT_TRUE(xdotool(QStringLiteral("windowmap")));
    EXPECT_TRUE(probe.warteAuf("schirm 1", 2)) << probe.ausgabe().toStdString();
}

}  // namespace
