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
    EigeneAnzeige anzeige(umgebung);
    ASSERT_TRUE(anzeige.bereit(umgebung));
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
