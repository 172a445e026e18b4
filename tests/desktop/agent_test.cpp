// kistenweg in background mode on a real Linux desktop, driven as a user would: the
// icon in a real XEmbed tray, its menu opened and chosen from with the mouse, a real
// notification server showing what the agent posts and invoking its action, and the
// development Cloud on 127.0.0.1 answering the sync.
#include "dateien.h"
#include "kontrast.h"
#include "schreibtisch.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

namespace {

// The development Cloud answers every sync as up to date and offers version 1.5.
const QString updateSzenario = QStringLiteral(KISTENWEG_SZENARIEN "/update.json");
const QString updateAdresse = QStringLiteral("https://example.org/kistenweg-1.5.dmg");

// Where `vorlage` appears in `bild` pixel for pixel, the first from the top.
std::optional<QRect> finden(const QImage& bild, const QImage& vorlage)
{
    const qsizetype zeilenbytes = vorlage.width() * qsizetype(sizeof(QRgb));
    for (int y = 0; y + vorlage.height() <= bild.height(); ++y)
        for (int x = 0; x + vorlage.width() <= bild.width(); ++x) {
            int zeile = 0;
            while (zeile < vorlage.height()
                   && std::memcmp(reinterpret_cast<const QRgb*>(bild.constScanLine(y + zeile)) + x,
                                  vorlage.constScanLine(zeile), zeilenbytes)
                          == 0)
                ++zeile;
            if (zeile == vorlage.height())
                return QRect(QPoint(x, y), vorlage.size());
        }
    return std::nullopt;
}

// How a tray icon stands out on its panel: the panel's colour is the commonest one of the
// picture; counted are the pixels that stand out at least `schwelle` : 1 against it.
struct Lesbarkeit {
    QColor grund;
    int deutlich = 0;
    double hoechstens = 1.0;
};

Lesbarkeit lesbarkeit(const QImage& bild, double schwelle)
{
    QHash<QRgb, int> haeufigkeit;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            ++haeufigkeit[bild.pixel(x, y)];
    Lesbarkeit l;
    int meiste = 0;
    for (auto it = haeufigkeit.cbegin(); it != haeufigkeit.cend(); ++it)
        if (it.value() > meiste)
            std::tie(meiste, l.grund) = std::pair(it.value(), QColor(it.key()));
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const double k = kontrast(bild.pixelColor(x, y), l.grund);
            l.deutlich += k >= schwelle;
            l.hoechstens = std::max(l.hoechstens, k);
        }
    return l;
}

// trayer blends its tint a little with what lies behind.
bool ungefaehr(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 4 && qAbs(a.green() - b.green()) <= 4 && qAbs(a.blue() - b.blue()) <= 4;
}

// A status symbol of 16 to 22 pixels: its outline alone is longer than this.
constexpr int deutlichGenug = 30;

// Screenshots stay in the build tree, to be looked at.
void ablegen(const QImage& bild, const QString& name)
{
    QDir().mkpath(QStringLiteral(KISTENWEG_BILDORDNER));
    bild.save(QStringLiteral(KISTENWEG_BILDORDNER "/") + name + QStringLiteral(".png"), "PNG");
}

class Agentlauf : public ::testing::Test {
protected:
    // The desktop of `sitzung`, or the test is skipped where this machine cannot have it.
    void aufbauen(Sitzung sitzung)
    {
        FEHLENDES_UEBERGEHEN(Schreibtisch::fehlendeWerkzeuge(sitzung));
        if (const QString grund = Schreibtisch::unmoeglich(sitzung); !grund.isEmpty())
            GTEST_SKIP() << grund.toStdString();
        desktop = std::make_unique<Schreibtisch>();
        // The icons as the package installs them, the symbolic ones and the application's the
        // notification servers show, before the tray and the servers look for them.
        const QString quelle = QStringLiteral(KISTENWEG_SYMBOLORDNER "/hicolor/");
        const QString thema = desktop->pfad("heim/.local/share/icons/hicolor/");
        for (QDirIterator it(quelle, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString datei = it.next().mid(quelle.size());
            ASSERT_TRUE(QDir().mkpath(QFileInfo(thema + datei).path()));
            ASSERT_TRUE(QFile::copy(quelle + datei, thema + datei)) << datei.toStdString();
        }
        // The desktop entry as the package installs it, before the desktop reads the entries;
        // its "kistenweg" is the build's, first on the session's PATH.
        const QString eintraege = desktop->pfad("heim/.local/share/applications/");
        ASSERT_TRUE(QDir().mkpath(eintraege) && QDir().mkpath(desktop->pfad("bin")));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(KISTENWEG_DESKTOPEINTRAG), eintraege + "de.kistenweg.kistenweg.desktop"));
        ASSERT_TRUE(QFile::link(QStringLiteral(KISTENWEG_PROGRAMM), desktop->pfad("bin/kistenweg")));
        const QString fehler = desktop->aufbauen(sitzung);
        ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    }

    // The development Cloud answering from `szenario`, and kistenweg on its account.
    void agentStarten(const QString& szenario, const QStringList& argumente)
    {
        cloud = &desktop->starten(QStringLiteral(KISTENWEG_CLOUD), {"--port", "0", "--szenario", szenario});
        ASSERT_TRUE(abwarten([&] { return !cloudzeilen().isEmpty(); }, 10)) << cloudausgabe.toStdString();
        const QString adresse = cloudzeilen().first().section(' ', -1);
        ASSERT_TRUE(adresse.startsWith("http://127.0.0.1:")) << adresse.toStdString();

        const QJsonObject konto{
            {"name", "Bank"}, {"geraet", "Bank"}, {"schluessel", ""}, {"server", QJsonArray{adresse}}};
        dateiSchreiben(desktop->pfad("heim/.local/share/kistenweg/konto.json"), QJsonDocument(konto).toJson());
        ASSERT_TRUE(QDir().mkpath(desktop->pfad("programme")));
        desktop->setzeUmgebung("KISTENWEG_PROGRAMME", desktop->pfad("programme"));
        agent = &desktop->starten(QStringLiteral(KISTENWEG_PROGRAMM), argumente);
    }

    void TearDown() override
    {
        if (HasFailure() && desktop) {
            if (agent)
                std::cerr << "kistenweg " << zustand(*agent).toStdString() << "\n";
            std::cerr << "Cloud:\n" << cloudausgabe.toStdString() << "Protokoll:\n" << protokoll().toStdString();
        }
        desktop.reset();
    }

    // The one status-notifier item registered with the tray's watcher ("<bus name>/<path>"),
    // empty when none registers.
    QString itemAbwarten()
    {
        const QDBusConnection bus = desktop->bus();
        QStringList items;
        abwarten(
            [&] {
                QDBusMessage frage =
                    QDBusMessage::createMethodCall("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                                                   "org.freedesktop.DBus.Properties", "Get");
                frage << QStringLiteral("org.kde.StatusNotifierWatcher")
                      << QStringLiteral("RegisteredStatusNotifierItems");
                const QDBusMessage antwort = bus.call(frage, QDBus::Block, 2000);
                items = antwort.arguments().value(0).value<QDBusVariant>().variant().toStringList();
                return items.size() == 1;
            },
            20);
        return items.size() == 1 ? items.first() : QString();
    }

    // The symbol on the panel in `bereich` stands out at least `schwelle` : 1; the picture
    // is kept as `name`.
    Lesbarkeit lesbarAufDerLeiste(const QRect& bereich, const QString& name, double schwelle = 3.0)
    {
        return lesbarAufDerLeiste([&] { return bereich; }, name, schwelle);
    }

    // The same where the host may still move the symbol while it lays out its panel: the
    // place is asked again for every look.
    Lesbarkeit lesbarAufDerLeiste(const std::function<QRect()>& bereich, const QString& name, double schwelle = 3.0)
    {
        Lesbarkeit l;
        QImage bild;
        // Registered or docked is not yet drawn: the panel is looked at until the symbol shows.
        abwarten(
            [&] {
                const QRect ort = bereich();
                if (ort.isNull())
                    return false;
                bild = desktop->bildschirmfoto(ort);
                l = lesbarkeit(bild, schwelle);
                return l.deutlich >= deutlichGenug;
            },
            10);
        ablegen(bild, name);
        std::cout << name.toStdString() << ": Leiste " << l.grund.name().toStdString() << ", " << l.deutlich
                  << " Pixel mit mindestens " << schwelle << " : 1, bis " << l.hoechstens << " : 1\n";
        EXPECT_GE(l.deutlich, deutlichGenug) << name.toStdString();
        return l;
    }

    // The host's click on the item (`methode` Activate or SecondaryActivate) as a call on the bus.
    void aufrufen(const QString& item, const char* methode)
    {
        const qsizetype trennung = item.indexOf(QLatin1Char('/'));
        QDBusMessage aufruf = QDBusMessage::createMethodCall(item.left(trennung), item.mid(trennung),
                                                             "org.kde.StatusNotifierItem", methode);
        aufruf << 0 << 0;
        desktop->bus().call(aufruf, QDBus::NoBlock);
    }

    QStringList cloudzeilen()
    {
        cloudausgabe += QString::fromUtf8(cloud->readAll());
        return cloudausgabe.split('\n', Qt::SkipEmptyParts);
    }

    QString protokoll() const
    {
        return QString::fromUtf8(dateiLesen(desktop->pfad("heim/.local/share/kistenweg/kistenweg.log")));
    }

    std::unique_ptr<Schreibtisch> desktop;
    QProcess* cloud = nullptr;
    QProcess* agent = nullptr;
    QString cloudausgabe;
};

// The X11 desktop: Xvfb, trayer, dunst.
class Agent : public Agentlauf {
protected:
    void SetUp() override { aufbauen(Sitzung::X11); }

    unsigned long symbolAbwarten()
    {
        unsigned long icon = 0;
        abwarten([&] { return (icon = desktop->trayIcon("kistenweg")) != 0; }, 20);
        return icon;
    }

    // dunst's record of the notifications closed so far, the newest first.
    QJsonArray verlauf()
    {
        QJsonArray eintraege;
        abwarten(
            [&] {
                const Aufrufergebnis e = desktop->ausfuehren("dunstctl", {"history"});
                eintraege = QJsonDocument::fromJson(e.ausgabe).object().value("data").toArray().at(0).toArray();
                return !eintraege.isEmpty();
            },
            10);
        return eintraege;
    }

    // The text of one menu line as this display draws it, cut to its pixels.
    QImage vorlage(const QString& text, bool aktiv)
    {
        const QString datei = desktop->pfad(QStringLiteral("vorlage-%1.png").arg(++vorlagenzahl));
        const Aufrufergebnis e =
            desktop->ausfuehren(QStringLiteral(KISTENWEG_MENUEZEILE), {text, aktiv ? "aktiv" : "inaktiv", datei});
        EXPECT_EQ(e.status, 0) << text.toStdString();
        return QImage(datei, "PNG").convertToFormat(QImage::Format_RGB32);
    }

    // Opens the icon's menu with the right button, as a user would, and returns its
    // window, 0 when none opens.
    unsigned long menueOeffnen(unsigned long icon)
    {
        desktop->klicken(icon, 4, 4, 3);
        unsigned long menue = 0;
        abwarten(
            [&] {
                const auto offen = desktop->fenster("kistenweg", icon);
                menue = offen.size() == 1 ? offen.front() : 0;
                return menue != 0;
            },
            10);
        // Away from the menu, so no line is highlighted in the screenshot.
        desktop->ausfuehren("xdotool", {"mousemove", "0", "799"});
        return menue;
    }

    // Where the menu shows the first of `eineVon` it finds; a fresh menu may not be drawn
    // yet, so it looks again until the wait is over.
    std::optional<QRect> zeile(unsigned long menue, const std::vector<QImage>& eineVon)
    {
        std::optional<QRect> ort;
        abwarten(
            [&] {
                const QImage bild = desktop->bildschirmfoto(menue);
                for (const QImage& v : eineVon)
                    if ((ort = finden(bild, v)))
                        break;
                return ort.has_value();
            },
            10);
        return ort;
    }

    int dunstZahl(const QString& welche)
    {
        const Aufrufergebnis e = desktop->ausfuehren("dunstctl", {"count", welche});
        return e.status == 0 ? e.ausgabe.trimmed().toInt() : -1;
    }

    int vorlagenzahl = 0;
};

TEST_F(Agent, JetztAbgleichenImTraymenueUndDieUpdateMitteilungOeffnetDieAdresse)
{
    agentStarten(updateSzenario, {"--hintergrund"});
    const unsigned long icon = symbolAbwarten();
    ASSERT_NE(icon, 0u) << "kein Symbol im Tray";

    const QImage abgleichen = vorlage("Jetzt abgleichen", true);
    const QImage oeffnen = vorlage("kistenweg öffnen", true);
    const QDateTime gewaehlt = QDateTime::currentDateTime();
    {
        const unsigned long menue = menueOeffnen(icon);
        ASSERT_NE(menue, 0u) << "kein Menü";
        const auto ort = zeile(menue, {abgleichen});
        ASSERT_TRUE(ort) << "„Jetzt abgleichen“ nicht im Menü";
        const QPoint mitte = ort->center();
        desktop->klicken(menue, mitte.x(), mitte.y(), 1);
    }

    ASSERT_TRUE(abwarten([&] { return cloudzeilen().contains("POST /api/abgleich 200 (hand)"); }, 20));
    ASSERT_TRUE(abwarten([&] { return protokoll().contains("  -> gut: Bibliothek ist abgeglichen | "); }, 20));
    EXPECT_TRUE(protokoll().contains("  Abgleich (hand) ...\n"));

    // The first line shows the result's title and the time of the sync.
    QStringList minuten;
    const QDateTime fertig = QDateTime::currentDateTime();
    for (QDateTime t = gewaehlt; t < fertig; t = t.addSecs(60))
        minuten << t.toString("HH:mm");
    minuten << fertig.toString("HH:mm");
    minuten.removeDuplicates();
    std::vector<QImage> status;
    for (const QString& minute : minuten)
        status.push_back(vorlage("Bibliothek ist abgeglichen   (" + minute + ")", false));
    {
        const unsigned long menue = menueOeffnen(icon);
        ASSERT_NE(menue, 0u) << "kein Menü";
        const auto statuszeile = zeile(menue, status);
        const auto oeffnenZeile = zeile(menue, {oeffnen});
        desktop->taste("Escape");
        ASSERT_TRUE(statuszeile) << "Status nicht im Menü";
        ASSERT_TRUE(oeffnenZeile);
        EXPECT_LT(statuszeile->bottom(), oeffnenZeile->top()) << "Status steht nicht in der ersten Zeile";
    }

    // The update offer reaches the notification server; its action opens the address.
    ASSERT_TRUE(abwarten([&] { return dunstZahl("displayed") >= 1; }, 20)) << "keine Mitteilung bei dunst";
    ASSERT_EQ(desktop->ausfuehren("dunstctl", {"action", "0"}).status, 0);
    ASSERT_TRUE(abwarten([&] { return !desktop->geoeffnet().isEmpty(); }, 20)) << "nichts geöffnet";
    EXPECT_EQ(desktop->geoeffnet(), QStringList{updateAdresse});
    EXPECT_TRUE(protokoll().contains("  neue Version 1.5 gemeldet\n"));

    // What dunst got: once, from kistenweg, title and text as posted; a normal one, which
    // goes after the time dunst gives normal notifications.
    ASSERT_EQ(desktop->ausfuehren("dunstctl", {"close-all"}).status, 0);
    const QJsonArray gezeigt = verlauf();
    ASSERT_EQ(gezeigt.size(), 1);
    const QJsonObject mitteilung = gezeigt.at(0).toObject();
    const auto feld = [&](const char* name) { return mitteilung.value(name).toObject().value("data").toString(); };
    EXPECT_EQ(feld("appname"), "kistenweg");
    EXPECT_EQ(feld("summary"), "Neue kistenweg-Version 1.5");
    EXPECT_EQ(feld("body"),
              "Das Paket ersetzt beim Installieren die alte Version, deine Einstellungen bleiben erhalten.");
    EXPECT_GT(mitteilung.value("timeout").toObject().value("data").toInteger(), 0);
}

// A click on the icon opens the window, the middle button syncs; the symbol stands out on
// a dark panel and on a light one.
TEST_F(Agent, KlickOeffnetDasFensterUndDasSymbolIstAufDunklerUndHellerLeisteLesbar)
{
    agentStarten(updateSzenario, {"--hintergrund"});
    for (const auto& [farbe, name] : {std::pair{QColor(0x2b, 0x2b, 0x2b), "x11-trayer-dunkel"},
                                      std::pair{QColor(0xec, 0xec, 0xec), "x11-trayer-hell"}}) {
        if (farbe != QColor(0x2b, 0x2b, 0x2b)) {
            const QString fehler = desktop->leisteWechseln(farbe);
            ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
        }
        ASSERT_NE(symbolAbwarten(), 0u) << "kein Symbol im Tray " << name;
        // trayer stands at the top right, 160 × 24.
        const Lesbarkeit l = lesbarAufDerLeiste(QRect(1280 - 160, 0, 160, 24), QString::fromLatin1(name));
        EXPECT_TRUE(ungefaehr(l.grund, farbe)) << name << ": " << l.grund.name().toStdString();
    }

    const unsigned long icon = symbolAbwarten();
    ASSERT_FALSE(desktop->zeigtFensterNamens("kistenweg"));
    desktop->klicken(icon, 4, 4, 1);
    EXPECT_TRUE(abwarten([&] { return desktop->zeigtFensterNamens("kistenweg"); }, 20)) << "kein Fenster";
    // Opening syncs as "kistenweg öffnen" does.
    EXPECT_TRUE(abwarten([&] { return cloudzeilen().contains("POST /api/abgleich 200 (vorstart)"); }, 20));
    desktop->klicken(icon, 4, 4, 2);
    EXPECT_TRUE(abwarten([&] { return cloudzeilen().contains("POST /api/abgleich 200 (hand)"); }, 20));
}

// A critical result stays until the user closes it: dunst gives it no time to go.
TEST_F(Agent, KritischesErgebnisBleibtBisZumSchliessen)
{
    agentStarten(QStringLiteral(KISTENWEG_SZENARIEN "/angehalten.json"), {"--hintergrund"});
    const unsigned long icon = symbolAbwarten();
    ASSERT_NE(icon, 0u) << "kein Symbol im Tray";
    desktop->klicken(icon, 4, 4, 2);
    ASSERT_TRUE(abwarten([&] { return dunstZahl("displayed") >= 1; }, 20)) << "keine Mitteilung bei dunst";
    ASSERT_EQ(desktop->ausfuehren("dunstctl", {"close-all"}).status, 0);
    const QJsonArray gezeigt = verlauf();
    ASSERT_EQ(gezeigt.size(), 1);
    const QJsonObject mitteilung = gezeigt.at(0).toObject();
    EXPECT_EQ(mitteilung.value("summary").toObject().value("data").toString(), "Abgleich angehalten");
    EXPECT_EQ(mitteilung.value("timeout").toObject().value("data").toInteger(-1), 0);
}

// Xfce's panel, a status-notifier host that draws a symbolic icon it finds by name in its
// own text colour, dark as Xfce's own configuration starts it, then light; xfce4-notifyd,
// which shows every action of a notification as a button.
class AgentXfce : public Agentlauf {
protected:
    void SetUp() override { aufbauen(Sitzung::Xfce); }
};

TEST_F(AgentXfce, SymbolAufDunklerUndHellerLeiste)
{
    agentStarten(updateSzenario, {"--hintergrund"});
    ASSERT_FALSE(itemAbwarten().isEmpty()) << "kein Eintrag beim StatusNotifierWatcher";
    // The panel is 26 pixels high at the top, its notification area at the left.
    const QRect bereich(0, 0, 120, 26);
    const Lesbarkeit dunkel = lesbarAufDerLeiste(bereich, QStringLiteral("xfce-dunkel"));
    const QString fehler = desktop->xfceLeisteNeu(false);
    ASSERT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    ASSERT_FALSE(itemAbwarten().isEmpty()) << "kein Eintrag beim neuen StatusNotifierWatcher";
    const Lesbarkeit hell = lesbarAufDerLeiste(bereich, QStringLiteral("xfce-hell"));
    EXPECT_LT(leuchtdichte(dunkel.grund), 0.2) << dunkel.grund.name().toStdString();
    EXPECT_GT(leuchtdichte(hell.grund), 0.6) << hell.grund.name().toStdString();

    // The panel's middle button syncs; the update notification it brings has one button,
    // "Herunterladen", at its bottom right, which opens the address.
    aufrufen(itemAbwarten(), "SecondaryActivate");
    std::vector<unsigned long> mitteilung;
    ASSERT_TRUE(abwarten([&] { return !(mitteilung = desktop->fenster("xfce4-notifyd", 0)).empty(); }, 20))
        << "keine Mitteilung bei xfce4-notifyd";
    const QImage bild = desktop->bildschirmfoto(mitteilung.front());
    ablegen(bild, QStringLiteral("xfce-mitteilung"));
    desktop->klicken(mitteilung.front(), bild.width() - 60, bild.height() - 30, 1);
    ASSERT_TRUE(abwarten([&] { return !desktop->geoeffnet().isEmpty(); }, 20)) << "nichts geöffnet";
    EXPECT_EQ(desktop->geoeffnet(), QStringList{updateAdresse});
}

// The Wayland desktop: sway with swaybar as the status-notifier tray, mako.
class AgentWayland : public Agentlauf {
protected:
    void SetUp() override { aufbauen(Sitzung::Wayland); }
};

// The window
// appears, the item registers and its Activate opens the window, the update notification
// reaches mako and its action opens the address, a second start opens the window again,
// and the symbol the bar draws by its name stands out on the bar.
TEST_F(AgentWayland, FensterSymbolMitteilungUndZweiterStart)
{
    agentStarten(updateSzenario, {});
    const QString appId = QStringLiteral("de.kistenweg.kistenweg");
    ASSERT_TRUE(abwarten([&] { return desktop->zeigtFenster(appId); }, 20)) << "kein Fenster";

    // The item is registered with the bar's watcher.
    const QString item = itemAbwarten();
    ASSERT_FALSE(item.isEmpty()) << "kein Eintrag beim StatusNotifierWatcher";

    // The update notification reaches mako; its default action, a click on it, opens the address.
    QString nummer;
    ASSERT_TRUE(abwarten(
        [&] {
            const QJsonArray liste = QJsonDocument::fromJson(desktop->ausfuehren("makoctl", {"list"}).ausgabe)
                                         .object()
                                         .value("data")
                                         .toArray()
                                         .at(0)
                                         .toArray();
            for (const QJsonValue m : liste)
                if (m["summary"]["data"].toString() == "Neue kistenweg-Version 1.5")
                    nummer = QString::number(m["id"]["data"].toInteger());
            return !nummer.isEmpty();
        },
        20))
        << "keine Mitteilung bei mako";
    ASSERT_EQ(desktop->ausfuehren("makoctl", {"invoke", "-n", nummer}).status, 0);
    ASSERT_TRUE(abwarten([&] { return !desktop->geoeffnet().isEmpty(); }, 20)) << "nichts geöffnet";
    EXPECT_EQ(desktop->geoeffnet(), QStringList{updateAdresse});

    // The symbol on the bar: swaybar draws the symbolic icon it finds by name, as it is,
    // and text on the bar reads at 4.5 : 1. The bar ends where the middle of the screen's
    // top changes colour.
    const QImage oben = desktop->bildschirmfoto(QRect(0, 0, 1280, 40));
    int hoehe = 1;
    while (hoehe < oben.height() && oben.pixel(640, hoehe) == oben.pixel(640, 0))
        ++hoehe;
    lesbarAufDerLeiste(QRect(1280 - 120, 0, 120, hoehe), QStringLiteral("wayland-swaybar"), 4.5);
    ablegen(desktop->bildschirmfoto(QRect(0, 0, 1280, 800)), QStringLiteral("wayland-schreibtisch"));

    // Closed, the window only hides; the item's Activate, a click on it, opens it again.
    desktop->fensterSchliessen(appId);
    ASSERT_TRUE(abwarten([&] { return !desktop->zeigtFenster(appId); }, 20)) << "das Fenster bleibt";
    const auto klick = [&](const char* methode) { aufrufen(item, methode); };
    klick("Activate");
    EXPECT_TRUE(abwarten([&] { return desktop->zeigtFenster(appId); }, 20)) << "Activate öffnet kein Fenster";
    // The host's secondary activation, its middle button, syncs.
    ASSERT_TRUE(abwarten([&] { return cloudzeilen().count("POST /api/abgleich 200 (vorstart)") == 2; }, 20));
    klick("SecondaryActivate");
    EXPECT_TRUE(abwarten([&] { return cloudzeilen().contains("POST /api/abgleich 200 (hand)"); }, 20))
        << "SecondaryActivate gleicht nicht ab";

    // A second start hands "reopen" to the running agent and ends with 0.
    desktop->fensterSchliessen(appId);
    ASSERT_TRUE(abwarten([&] { return !desktop->zeigtFenster(appId); }, 20)) << "das Fenster bleibt";
    EXPECT_EQ(desktop->ausfuehren(QStringLiteral(KISTENWEG_PROGRAMM), {}, 20000).status, 0);
    EXPECT_TRUE(abwarten([&] { return desktop->zeigtFenster(appId); }, 20)) << "der zweite Start öffnet kein Fenster";
}

// On a small output at scale 2 the bar leaves less room than the screen Qt is told of:
// the window lies inside that room, title bar and all, and the content scrolls.
TEST_F(AgentWayland, FensterNebenDerLeisteBeiSkalaZwei)
{
    ASSERT_EQ(desktop->ausfuehren("swaymsg", {"output", "HEADLESS-1", "resolution", "1024x600", "scale", "2"}).status,
              0);
    agentStarten(updateSzenario, {});
    const QString appId = QStringLiteral("de.kistenweg.kistenweg");
    QRect lage;
    const QRect frei = desktop->freieFlaeche();
    ASSERT_EQ(frei.size().width(), 512) << "die Ausgabe ist nicht 1024 × 600 bei Skala 2";
    ASSERT_LT(frei.height(), 300) << "keine Leiste";
    // sway places the window once it knows its size, and may change it once more as Qt
    // takes the new bounds.
    EXPECT_TRUE(abwarten(
        [&] {
            lage = desktop->fensterLage(appId);
            return !lage.isNull() && frei.contains(lage);
        },
        20))
        << "Fenster bei " << lage.x() << "," << lage.y() << " " << lage.width() << "×" << lage.height() << ", frei bei "
        << frei.x() << "," << frei.y() << " " << frei.width() << "×" << frei.height();
    ablegen(desktop->bildschirmfoto(QRect(0, 0, 512, 300)), QStringLiteral("wayland-skala2"));
}

// A point of the screen, the way a user's mouse gets there.
void klickenBei(Schreibtisch& desktop, QPointF punkt, int knopf = 1)
{
    desktop.ausfuehren("xdotool", {"mousemove", QString::number(qRound(punkt.x())), QString::number(qRound(punkt.y())),
                                   "click", QString::number(knopf)});
}

// The lines of the tray menu as the agent builds them, after its status line.
const QStringList menuezeilen{"kistenweg öffnen", "Jetzt abgleichen", "rekordbox starten", "Beim Anmelden starten",
                              "kistenweg beenden"};

// GNOME Shell as the X compositor, its top bar and its notification server, asked what they
// show through the shell's Eval.
class AgentGnomeLauf : public Agentlauf {
protected:
    // What the shell returns for `js`, as JSON.
    QJsonValue shell(const QString& js)
    {
        const QString antwort = desktop->gnome(js);
        return antwort.isNull() ? QJsonValue() : QJsonDocument::fromJson("[" + antwort.toUtf8() + "]").array().at(0);
    }

    // The notifications GNOME holds, each as [title, body, [button labels]].
    QJsonArray gnomeMitteilungen()
    {
        return shell("Main.messageTray.getSources().flatMap(q => q.notifications)"
                     ".map(n => [n.title, n.bannerBodyText, n.actions.map(a => a.label)])")
            .toArray();
    }

    // The update notification reaches GNOME's own server with its button, and a click on
    // its banner opens the address.
    void updateMitteilungOeffnen()
    {
        QJsonArray gezeigt;
        ASSERT_TRUE(abwarten([&] { return !(gezeigt = gnomeMitteilungen()).isEmpty(); }, 20))
            << "keine Mitteilung bei GNOME";
        ASSERT_EQ(gezeigt.size(), 1);
        EXPECT_EQ(gezeigt.at(0).toArray().at(0).toString(), "Neue kistenweg-Version 1.5");
        EXPECT_EQ(gezeigt.at(0).toArray().at(1).toString(),
                  "Das Paket ersetzt beim Installieren die alte Version, deine Einstellungen bleiben erhalten.");
        EXPECT_EQ(gezeigt.at(0).toArray().at(2).toArray(), QJsonArray{"Herunterladen"});
        // The banner at the top, a click on it once it has come in: its default action.
        QJsonArray banner;
        ASSERT_TRUE(abwarten(
            [&] {
                banner = shell("(() => { const t = Main.messageTray, b = t._banner;"
                               " if (!b || t._notificationState !== 2) return null;"
                               " const [x, y] = b.get_transformed_position();"
                               " return [x + b.width / 2, y + b.height / 2]; })()")
                             .toArray();
                return banner.size() == 2;
            },
            20))
            << "kein Banner";
        ablegen(desktop->bildschirmfoto(QRect(0, 0, 1280, 800)), QStringLiteral("gnome-mitteilung"));
        klickenBei(*desktop, QPointF(banner.at(0).toDouble(), banner.at(1).toDouble()));
        ASSERT_TRUE(abwarten([&] { return !desktop->geoeffnet().isEmpty(); }, 20)) << "nichts geöffnet";
        EXPECT_EQ(desktop->geoeffnet(), QStringList{updateAdresse});
    }
};

// With the AppIndicator extension (Ubuntu's default): the icon in the top bar.
class AgentGnome : public AgentGnomeLauf {
protected:
    void SetUp() override { aufbauen(Sitzung::Gnome); }

    // Where the extension shows the item, on the right of the top bar, with the symbolic icon
    // the theme holds for its name; null while it shows none there (before its first layout
    // it stands at the left end, and until the icon is loaded it shows three dots).
    QRect symbol()
    {
        const QJsonArray ort =
            shell("(() => { const a = Object.entries(Main.panel.statusArea)"
                  ".find(([k]) => k.startsWith('appindicator-'))?.[1]; if (!a || !a.mapped) return null;"
                  " const g = a._icon.gicon; if (!g || !g.get_icon || !String(g.get_icon().to_string())"
                  ".includes('/status/kistenweg-wolke')) return null;"
                  " const [x, y] = a.get_transformed_position();"
                  " return x > Main.panel.width / 2 ? [x, y, a.width, a.height] : null; })()")
                .toArray();
        // The shell's coordinates may fall between pixels.
        return ort.size() == 4
                   ? QRectF(ort[0].toDouble(), ort[1].toDouble(), ort[2].toDouble(), ort[3].toDouble()).toAlignedRect()
                   : QRect();
    }
};

// The item in the top bar, drawn by GNOME in the bar's own colours; a click opens its menu,
// whose "Jetzt abgleichen" syncs; the update notification comes from GNOME's own server.
TEST_F(AgentGnome, SymbolMenueUndMitteilung)
{
    agentStarten(updateSzenario, {"--hintergrund"});
    ASSERT_FALSE(itemAbwarten().isEmpty()) << "kein Eintrag beim StatusNotifierWatcher";
    QRect ort;
    ASSERT_TRUE(abwarten([&] { return !(ort = symbol()).isNull(); }, 20)) << "kein Symbol in der Leiste";
    // The extension widens the item once its icon has loaded, which moves it along the bar.
    lesbarAufDerLeiste(
        [&] {
            const QRect jetzt = symbol();
            if (!jetzt.isNull())
                ort = jetzt;
            return jetzt;
        },
        QStringLiteral("gnome-leiste"));

    // One click opens the menu, with every line the agent builds.
    klickenBei(*desktop, QRectF(ort).center());
    QJsonArray zeilen;
    ASSERT_TRUE(abwarten(
        [&] {
            zeilen = shell("(() => { const a = Object.entries(Main.panel.statusArea)"
                           ".find(([k]) => k.startsWith('appindicator-'))[1]; if (!a.menu.isOpen) return null;"
                           " return a.menu._getMenuItems().filter(i => i.visible && i.label && i.label.text)"
                           ".map(i => { const [x, y] = i.get_transformed_position();"
                           " return [i.label.text, x + i.width / 2, y + i.height / 2]; }); })()")
                         .toArray();
            return !zeilen.isEmpty();
        },
        10))
        << "kein Menü";
    ablegen(desktop->bildschirmfoto(QRect(0, 0, 1280, 800)), QStringLiteral("gnome-menue"));
    // The status line first; on a slow machine the sync 15 seconds after the start may have
    // come before, and with it the update's line.
    QStringList texte;
    QJsonArray abgleichen;
    for (const QJsonValue z : zeilen) {
        texte << z[0].toString();
        if (texte.last() == "Jetzt abgleichen")
            abgleichen = z.toArray();
    }
    texte.removeOne("Version 1.5 herunterladen …");
    ASSERT_EQ(texte.size(), menuezeilen.size() + 1) << texte.join(" | ").toStdString();
    EXPECT_EQ(texte.mid(1), menuezeilen);
    klickenBei(*desktop, QPointF(abgleichen.at(1).toDouble(), abgleichen.at(2).toDouble()));
    ASSERT_TRUE(abwarten([&] { return cloudzeilen().contains("POST /api/abgleich 200 (hand)"); }, 20))
        << "„Jetzt abgleichen“ gleicht nicht ab";

    updateMitteilungOeffnen();
}

// Without the extension GNOME has no tray: the window comes from the application grid, and
// notifications work all the same.
class AgentGnomeOhneErweiterung : public AgentGnomeLauf {
protected:
    void SetUp() override { aufbauen(Sitzung::GnomeOhneErweiterung); }
};

TEST_F(AgentGnomeOhneErweiterung, FensterAusDemProgrammgitterUndMitteilungen)
{
    agentStarten(updateSzenario, {});
    ASSERT_TRUE(abwarten([&] { return desktop->zeigtFensterNamens("kistenweg"); }, 20)) << "kein Fenster";
    EXPECT_FALSE(desktop->bus().interface()->isServiceRegistered("org.kde.StatusNotifierWatcher").value());
    updateMitteilungOeffnen();

    // Closed, the window only hides; the application grid's icon opens it again through a
    // second start, which hands "reopen" to the running agent.
    ASSERT_EQ(shell("global.get_window_actors().map(a => a.meta_window).filter(w => w.get_wm_class() === "
                    "'kistenweg').map(w => w.delete(global.get_current_time())).length"),
              QJsonValue(1));
    ASSERT_TRUE(abwarten([&] { return !desktop->zeigtFensterNamens("kistenweg"); }, 20)) << "das Fenster bleibt";
    ASSERT_EQ(shell("(() => { const app = imports.gi.Shell.AppSystem.get_default()"
                    ".lookup_app('de.kistenweg.kistenweg.desktop'); if (!app) return false; app.activate();"
                    " return true; })()"),
              QJsonValue(true))
        << "kistenweg fehlt im Programmgitter";
    EXPECT_TRUE(abwarten([&] { return desktop->zeigtFensterNamens("kistenweg"); }, 20))
        << "das Programmgitter öffnet kein Fenster";
    EXPECT_TRUE(abwarten([&] { return cloudzeilen().count("POST /api/abgleich 200 (vorstart)") == 2; }, 20));
}

// KDE Plasma: kwin, plasmashell with its panel at the bottom (44 pixels on this screen), its
// system tray and its notifications.
class AgentPlasma : public Agentlauf {
protected:
    void SetUp() override { aufbauen(Sitzung::Plasma); }

    // The visible windows of plasmashell with their places.
    std::vector<QRect> plasmaFenster()
    {
        std::vector<QRect> orte;
        for (const unsigned long f : desktop->fenster("plasmashell", 0)) {
            const QByteArray a =
                desktop->ausfuehren("xdotool", {"getwindowgeometry", "--shell", QString::number(f)}).ausgabe;
            QHash<QByteArray, int> wert;
            for (const QByteArray& zeile : a.split('\n'))
                if (const qsizetype gleich = zeile.indexOf('='); gleich > 0)
                    wert.insert(zeile.left(gleich), zeile.mid(gleich + 1).toInt());
            orte.emplace_back(wert.value("X"), wert.value("Y"), wert.value("WIDTH"), wert.value("HEIGHT"));
        }
        return orte;
    }

    const QRect leiste{0, 800 - 44, 1280, 44};
};

// The item in the tray, recoloured by Plasma through its class ColorScheme-Text; a click
// activates it, its menu syncs, and the update notification's button opens the address.
TEST_F(AgentPlasma, SymbolMenueActivateUndMitteilung)
{
    // The tray's symbols move over when the item comes: its own is the one drawn on the
    // right of the panel now that was nowhere there before.
    const QRect rechts(leiste.right() - 320, leiste.top(), 320, leiste.height());
    const QImage vorher = desktop->bildschirmfoto(rechts);
    ASSERT_FALSE(vorher.isNull());
    agentStarten(updateSzenario, {"--hintergrund"});
    ASSERT_FALSE(itemAbwarten().isEmpty()) << "kein Eintrag beim StatusNotifierWatcher";
    QRect symbol;
    ASSERT_TRUE(abwarten(
        [&] {
            const QImage jetzt = desktop->bildschirmfoto(rechts);
            symbol = QRect();
            // Runs of columns with something drawn, up to a gap of three; the clock's digits
            // stand closer and make one run wider than a symbol. The panel is its left end's
            // colour row by row: its edge is a line of another.
            QRect lauf;
            for (int x = 0; x <= jetzt.width() && symbol.isNull(); ++x) {
                QRect spalte;
                for (int y = 0; x < jetzt.width() && y < jetzt.height(); ++y)
                    if (jetzt.pixel(x, y) != jetzt.pixel(0, y))
                        spalte |= QRect(x, y, 1, 1);
                if (!spalte.isNull()) {
                    lauf |= spalte;
                    continue;
                }
                if (lauf.isNull() || x - lauf.right() <= 3)
                    continue;
                if (lauf.width() >= 10 && lauf.width() <= 32 && !finden(vorher, jetzt.copy(lauf)))
                    symbol = lauf;
                lauf = QRect();
            }
            return !symbol.isNull() && lesbarkeit(jetzt.copy(symbol), 4.5).deutlich >= deutlichGenug;
        },
        20))
        << "kein Symbol im Tray";
    symbol.translate(rechts.topLeft());
    // Drawn in the panel's text colour: of the pixmap's light glyph on its dark rim nothing
    // is there, nothing is lighter than the light panel.
    const QImage bild = desktop->bildschirmfoto(symbol.adjusted(-2, -2, 2, 2));
    const Lesbarkeit l = lesbarAufDerLeiste(symbol.adjusted(-2, -2, 2, 2), QStringLiteral("plasma-tray"), 4.5);
    EXPECT_GT(leuchtdichte(l.grund), 0.6) << l.grund.name().toStdString();
    double hellstes = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            hellstes = std::max(hellstes, leuchtdichte(bild.pixelColor(x, y)));
    EXPECT_LE(hellstes, leuchtdichte(l.grund) + 0.02) << "ein heller Strich: Plasma zeigt das Bild, nicht das Symbol";

    // A click activates the item: the window opens and syncs.
    klickenBei(*desktop, QRectF(symbol).center());
    ASSERT_TRUE(abwarten([&] { return desktop->zeigtFensterNamens("kistenweg"); }, 20)) << "kein Fenster";
    ASSERT_TRUE(abwarten([&] { return cloudzeilen().contains("POST /api/abgleich 200 (vorstart)"); }, 20));

    // The update notification comes as Plasma's popup above the panel.
    const auto popup = [&] {
        for (const QRect& f : plasmaFenster())
            if (f.width() < 600 && f.height() >= 100 && f.height() < 150 && f.bottom() < leiste.top())
                return f;
        return QRect();
    };
    ASSERT_TRUE(abwarten([&] { return !popup().isNull(); }, 20)) << "keine Mitteilung bei Plasma";

    // The menu, opened with the other button, offers the update first and then the agent's
    // lines: three steps down is "Jetzt abgleichen".
    klickenBei(*desktop, QRectF(symbol).center(), 3);
    // The menu: a window of Plasma's taller than the popup, and not the whole screen.
    const auto menueOffen = [&] {
        const auto orte = plasmaFenster();
        return std::any_of(orte.begin(), orte.end(),
                           [](const QRect& f) { return f.height() >= 150 && f.height() < 700; });
    };
    ASSERT_TRUE(abwarten(menueOffen, 10)) << "kein Menü";
    ablegen(desktop->bildschirmfoto(QRect(0, 0, 1280, 800)), QStringLiteral("plasma-menue"));
    for (const char* taste : {"Down", "Down", "Down", "Return"})
        desktop->taste(QString::fromLatin1(taste));
    ASSERT_TRUE(abwarten([&] { return cloudzeilen().contains("POST /api/abgleich 200 (hand)"); }, 20))
        << "„Jetzt abgleichen“ gleicht nicht ab";
    // A click while the menu is still open would only close it.
    ASSERT_TRUE(abwarten([&] { return !menueOffen(); }, 10)) << "das Menü bleibt";

    // The popup's button "Herunterladen", at its bottom right, opens the address and closes
    // the popup. Now and then the popup lets a click pass that comes right after the menu:
    // a user clicks again while it is still there, as the test does.
    ablegen(desktop->bildschirmfoto(QRect(0, 0, 1280, 800)), QStringLiteral("plasma-mitteilung"));
    QElapsedTimer seitDemKlick;
    ASSERT_TRUE(abwarten(
        [&] {
            if (!desktop->geoeffnet().isEmpty())
                return true;
            const QRect ort = popup();
            if (!ort.isNull() && (!seitDemKlick.isValid() || seitDemKlick.elapsed() > 1000)) {
                desktop->ausfuehren(
                    "xdotool", {"mousemove", QString::number(ort.right() - 50), QString::number(ort.bottom() - 20)});
                desktop->ausfuehren("xdotool", {"click", "1"});
                seitDemKlick.start();
            }
            return false;
        },
        20))
        << "nichts geöffnet";
    EXPECT_EQ(desktop->geoeffnet(), QStringList{updateAdresse});
}

}  // namespace
