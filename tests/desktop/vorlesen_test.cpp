// The main window and its settings sheet as a screen reader hears them: walked on a
// real accessibility bus (at-spi2-core on the session's private bus) with pyatspi,
// Qt's bridge switched on as a reader switches it on.
#include "schreibtisch.h"
#include "testfrist.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <iostream>

namespace {

const QString busStarter = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QString python = QStringLiteral("/usr/bin/python3");

struct Element {
    QString fenster;
    QString rolle;
    QString name;
    QString zustand;  // of an event: its first detail
    QString beschreibung;  // of an event: where on the bus its source lies
    QString mitte;  // "x,y" on the screen
    QString aktionen;  // the names of its actions, by commas
};

// The walk and the events; with `nur` "all" every named element instead, shown or not,
// with "after" the walk at the end.
QList<Element> lesen(const QByteArray& ausgabe, const QString& nur = {})
{
    QList<Element> gelesen;
    for (const QString& zeile : QString::fromUtf8(ausgabe).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList teile = zeile.split(u'\t');
        const bool nachlese = teile.value(0) == "all" || teile.value(0) == "after";
        if (nur.isEmpty() ? !nachlese : teile.value(0) == nur)
            gelesen.append({teile.value(0), teile.value(1), teile.value(2), teile.value(3), teile.value(4),
                            teile.value(5), teile.value(6)});
    }
    return gelesen;
}

const Element* finden(const QList<Element>& gelesen, const QString& name)
{
    const auto treffer = std::find_if(gelesen.begin(), gelesen.end(), [&](const Element& e) { return e.name == name; });
    return treffer == gelesen.end() ? nullptr : &*treffer;
}

bool gehoert(const QList<Element>& gelesen, const QString& rolle, const QString& name)
{
    return std::any_of(gelesen.begin(), gelesen.end(),
                       [&](const Element& e) { return e.rolle == rolle && e.name == name; });
}

qsizetype wieOft(const QList<Element>& gelesen, const QString& name)
{
    return std::count_if(gelesen.begin(), gelesen.end(), [&](const Element& e) { return e.name == name; });
}

TEST(Vorlesen, FensterUndBlattAufDemZugangsbus)
{
    QStringList fehlend = Schreibtisch::fehlendeWerkzeuge(Sitzung::X11);
    for (const QString& werkzeug : {busStarter, python})
        if (!QFileInfo(werkzeug).isExecutable())
            fehlend << werkzeug;
    if (QProcess::execute(python, {"-c", "import pyatspi"}) != 0)
        fehlend << QStringLiteral("python3-pyatspi");
    FEHLENDES_UEBERGEHEN(fehlend);
    Schreibtisch desktop;
    const QString fehler = desktop.aufbauen(Sitzung::X11);
    ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    // The accessibility bus of the session, and Qt's bridge on as a screen reader asks for it.
    QProcess& starter = desktop.starten(busStarter, {"--launch-immediately"});
    // Where the launcher can make no bus (no dbus-daemon it may start, a refused socket),
    // there is nothing to walk.
    const QDBusConnection sitzung = desktop.bus();
    QString zugangsbus;
    abwarten(
        [&] {
            const QDBusMessage antwort = sitzung.call(
                QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"),
                QDBus::Block, testfristMs(2));
            zugangsbus =
                antwort.type() == QDBusMessage::ReplyMessage ? antwort.arguments().value(0).toString() : QString();
            return !zugangsbus.isEmpty() || starter.state() == QProcess::NotRunning;
        },
        15);
    if (zugangsbus.isEmpty())
        GTEST_SKIP() << "kein Barrierefreiheitsbus zu haben: at-spi-bus-launcher nennt keinen ("
                     << zustand(starter).trimmed().toStdString() << ")";
    desktop.setzeUmgebung("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    desktop.setzeUmgebung("NO_AT_BRIDGE", "0");
    QProcess& probe =
        desktop.starten(QStringLiteral(KISTENWEG_VORLESEPROBE), {desktop.pfad("heim")}, QProcess::SeparateChannels);
    ASSERT_TRUE(abwarten([&] { return probe.canReadLine() && probe.readLine().trimmed() == "bereit"; }, 20))
        << zustand(probe).toStdString();

    // The walk, then the bus's events while "Warm" is ticked off with a click and on again
    // with Space; an event reads as an element of the window "event" whose role is the
    // event's type.
    QProcess& leser = desktop.starten(
        python, {QStringLiteral(KISTENWEG_VORLESER), QStringLiteral("vorleseprobe"), QStringLiteral("lauschen"), "5"},
        QProcess::SeparateChannels);
    QByteArray ausgabe;
    ASSERT_TRUE(abwarten(
        [&] {
            ausgabe += leser.readAllStandardOutput();
            return ausgabe.contains("lauscht\n");
        },
        40))
        << ausgabe.toStdString() << zustand(leser).toStdString();
    // The list outlives the pointer into it.
    const QList<Element> gelaufen = lesen(ausgabe);
    const Element* warmZeile = finden(gelaufen, "Warm");
    ASSERT_TRUE(warmZeile) << ausgabe.toStdString();
    const QStringList mitte = warmZeile->mitte.split(u',');
    ASSERT_EQ(mitte.size(), 2) << warmZeile->mitte.toStdString();
    desktop.ausfuehren("xdotool", {"mousemove", mitte[0], mitte[1], "click", "1"});
    desktop.ausfuehren("xdotool", {"key", "space"});
    // Out of the tree and back in by the keyboard, a tick there, and out again.
    for (const char* taste : {"Tab", "shift+Tab", "space", "Tab"})
        desktop.ausfuehren("xdotool", {"key", taste});
    ASSERT_TRUE(leser.waitForFinished(testfristMs(20)));
    ausgabe += leser.readAllStandardOutput();
    ASSERT_EQ(leser.exitCode(), 0) << ausgabe.toStdString() << leser.readAllStandardError().toStdString();
    const QList<Element> gelesen = lesen(ausgabe);
    std::cout << ausgabe.toStdString() << "\n";

    // The main window: each number with its caption, the status once, the pill as a status.
    for (const char* zahl : {"4.812 Titel", "87 Playlisten", "40.210 Hot Cues", "523 GB Musik"})
        EXPECT_TRUE(gehoert(gelesen, "label", QString::fromUtf8(zahl))) << zahl;
    for (const char* allein : {"Titel", "Hot Cues", "Musik", "4.812"})
        EXPECT_EQ(wieOft(gelesen, QString::fromUtf8(allein)), 0) << allein;
    EXPECT_EQ(wieOft(gelesen, "Bibliothek ist abgeglichen"), 1);
    // Nothing else carries the status title, not even where the walk does not go: the
    // symbol beside it adds nothing to what the title says.
    const QList<Element> ueberall = lesen(ausgabe, QStringLiteral("all"));
    EXPECT_EQ(std::count_if(ueberall.begin(), ueberall.end(),
                            [](const Element& e) {
                                return e.name == "Bibliothek ist abgeglichen"
                                       || e.beschreibung == "Bibliothek ist abgeglichen";
                            }),
              1);
    EXPECT_TRUE(gehoert(gelesen, "status bar", "Aktiv"));
    EXPECT_TRUE(gehoert(gelesen, "push button", "rekordbox starten")
                || wieOft(gelesen, "rekordbox nicht gefunden") == 1);
    EXPECT_TRUE(gehoert(gelesen, "push button", "Jetzt abgleichen"));

    // The sheet: the tree by its name, a row as its name with its check state and its count
    // with the unit.
    const bool baum = std::any_of(gelesen.begin(), gelesen.end(), [](const Element& e) {
        return e.name == "Playlisten" && (e.rolle == "tree table" || e.rolle == "tree" || e.rolle == "table");
    });
    EXPECT_TRUE(baum);
    const Element* warm = finden(gelesen, "Warm");
    ASSERT_TRUE(warm);
    EXPECT_TRUE(warm->zustand.contains("checked")) << warm->zustand.toStdString();
    // A reader takes a row for one it can tick by its action's name.
    EXPECT_EQ(warm->aktionen, "toggle");
    // The mark in words too: the bridge names a cell's mark only while it is set.
    EXPECT_EQ(warm->beschreibung, "angehakt");
    const Element* sets = finden(gelesen, "Sets");
    ASSERT_TRUE(sets);
    EXPECT_FALSE(sets->zustand.contains("checked")) << sets->zustand.toStdString();
    EXPECT_EQ(sets->aktionen, "toggle");
    EXPECT_EQ(sets->beschreibung, "nicht angehakt");
    EXPECT_TRUE(std::any_of(gelesen.begin(), gelesen.end(), [](const Element& e) { return e.name == "364 Titel"; }));
    EXPECT_EQ(wieOft(gelesen, "1"), 0) << "a column header read by its number";
    EXPECT_TRUE(gehoert(gelesen, "push button", "Sichern"));
    // A tick by a click, one by Space on the row the click made current and one by Space
    // after Tab left the tree and came back reach the bus as the row's new check state:
    // off, on again, off. Each comes from the element that has the focus, as a reader
    // wants it to speak of it: the row, which the tree announces when Tab brings the
    // focus back, after the tree itself. The row is one element on the bus, the same for
    // its focus and its ticks.
    QStringList haken;
    QString fokus;
    QString fokusOrt;
    QStringList fokusFolge;
    for (const Element& e : gelesen) {
        if (e.fenster != "event")
            continue;
        if (e.rolle == "object:state-changed:focused" && e.zustand == "1") {
            fokusFolge << (fokus = e.name);
            fokusOrt = e.beschreibung;
        }
        if (e.rolle == "object:state-changed:checked")
            haken << e.name + u' ' + e.zustand + QStringLiteral(" bei ") + fokus
                         + (e.beschreibung == fokusOrt ? QString() : QStringLiteral(" anderswo"));
    }
    EXPECT_EQ(haken, QStringList({"Warm 0 bei Warm", "Warm 1 bei Warm", "Warm 0 bei Warm"}))
        << fokusFolge.join(' ').toStdString();
    // The tick's words are read with the row; an event for them would carry no words.
    EXPECT_FALSE(std::any_of(gelesen.begin(), gelesen.end(), [](const Element& e) {
        return e.fenster == "event" && e.rolle == "object:property-change:accessible-description" && e.name == "Warm";
    }));
    // At the end the focus is on "Abbrechen": no row still reads as focused.
    const QList<Element> danach = lesen(ausgabe, QStringLiteral("after"));
    for (const Element& e : danach) {
        if (e.name == "Warm" || e.name == "Sets") {
            EXPECT_FALSE(e.zustand.contains("focused")) << e.name.toStdString();
        }
    }
    EXPECT_TRUE(std::any_of(danach.begin(), danach.end(), [](const Element& e) {
        return e.name == "Abbrechen" && e.zustand.contains("focused");
    })) << ausgabe.toStdString();
}

}  // namespace
