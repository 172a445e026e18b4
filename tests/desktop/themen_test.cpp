// The main window and its settings sheet in every look a DJ's desktop gives Qt: its own
// light one, a dark palette, and GTK's Adwaita light and dark through Qt's GTK platform
// theme (as GNOME and Xfce make Qt take it). Measured in the pixels Qt draws on a real
// X display: every check box stands out from its card, every control shows the focus.
#include "schreibtisch.h"
#include "testfrist.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <gtest/gtest.h>

namespace {

struct Aussehen {
    const char* name;
    const char* plattformthema;  // QT_QPA_PLATFORMTHEME
    const char* gtkThema;  // GTK_THEME
    bool dunkel;  // the probe's own dark palette
};

const Aussehen aussehen[] = {
    {"QtHell", "", "", false},
    {"QtDunkel", "", "", true},
    {"AdwaitaHell", "gtk3", "Adwaita", false},
    {"AdwaitaDunkel", "gtk3", "Adwaita:dark", false},
};

bool gtkThemaDa()
{
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath)
                             + QStringLiteral("/platformthemes/libqgtk3.so"));
}

TEST(Themen, KaestchenHebenSichAbUndJederFokusZeigtSich)
{
    QStringList fehlend = Schreibtisch::fehlendeWerkzeuge(Sitzung::X11);
    if (!gtkThemaDa())
        fehlend << QStringLiteral("qt6-gtk-platformtheme");
    FEHLENDES_UEBERGEHEN(fehlend);
    Schreibtisch desktop;
    const QString fehler = desktop.aufbauen(Sitzung::X11);
    ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();

    for (const Aussehen& a : aussehen) {
        SCOPED_TRACE(a.name);
        desktop.setzeUmgebung("QT_QPA_PLATFORMTHEME", QString::fromLatin1(a.plattformthema));
        desktop.setzeUmgebung("GTK_THEME", QString::fromLatin1(a.gtkThema));
        QStringList argumente{desktop.pfad(QString::fromLatin1(a.name))};
        if (a.dunkel)
            argumente << QStringLiteral("dunkel");
        QDir().mkpath(argumente.front());
        QProcess& probe = desktop.starten(QStringLiteral(KISTENWEG_THEMENPROBE), argumente, QProcess::SeparateChannels);
        ASSERT_TRUE(probe.waitForFinished(testfristMs(30))) << zustand(probe).toStdString();
        const QString ausgabe = QString::fromUtf8(probe.readAllStandardOutput());
        ASSERT_TRUE(ausgabe.endsWith(QStringLiteral("fertig\n")))
            << ausgabe.toStdString() << probe.readAllStandardError().toStdString();

        QStringList kaesten;
        QStringList fokus;
        for (const QString& zeile : ausgabe.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList teile = zeile.split(u'\t');
            if (teile.size() != 3)
                continue;
            const double wert = teile[2].toDouble();
            if (teile[0] == QStringLiteral("kasten")) {
                kaesten << teile[1];
                // The box's line against the card, as the guidelines ask of a control.
                EXPECT_GE(wert, 3.0) << teile[1].toStdString();
            } else if (teile[0] == QStringLiteral("fokus")) {
                fokus << teile[1];
                // A mark of its own, not a pixel or two of antialiasing.
                EXPECT_GE(wert, 100) << teile[1].toStdString();
            }
        }
        for (const char* kasten : {"cbAuto", "Beim Öffnen von kistenweg automatisch starten",
                                   "kistenweg beim Anmelden im Hintergrund starten", "Sets", "Warm"})
            EXPECT_TRUE(kaesten.contains(QString::fromUtf8(kasten))) << kasten << "\n" << ausgabe.toStdString();
        for (const char* teil : {"knStart", "cbAuto", "lnkEinstellungen", "lnkAbgleich", "QComboBox", "Playlistansicht",
                                 "Abbrechen", "Sichern"})
            EXPECT_TRUE(fokus.contains(QString::fromUtf8(teil))) << teil << "\n" << ausgabe.toStdString();
    }
}

}  // namespace
