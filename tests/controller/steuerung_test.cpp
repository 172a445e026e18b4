#include "steuerung_umgebung.h"

#include "benannte_faelle.h"
#include "core/anmeldestart.h"
#include "core/json.h"
#include "dateien.h"
#include "jsontext.h"
#include "protokollzeilen.h"
#include "ui/main/hauptfenster.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>

namespace {

using Steuerungstest = SteuerungUmgebung;

const QString bereit = QStringLiteral("bereit   (09:05)");

TEST_F(Steuerungstest, MenueInSeinerOrdnung)
{
    Steuerung& s = starten();
    QStringList texte;
    for (QAction* a : s.leiste().menue()->actions())
        texte << (a->isSeparator() ? QStringLiteral("–") : a->text());
    EXPECT_EQ(texte, (QStringList{bereit, "Neue Version herunterladen …", "–", "kistenweg öffnen", "Jetzt abgleichen",
                                  "rekordbox starten", "–", "Beim Anmelden starten", "–", "kistenweg beenden"}));
    EXPECT_FALSE(s.leiste().menue()->actions().at(0)->isEnabled());
    EXPECT_FALSE(s.leiste().menue()->actions().at(1)->isVisible());
    EXPECT_TRUE(punkt("Beim Anmelden starten")->isCheckable());
    EXPECT_EQ(desktop.statusplatz.menue, s.leiste().menue());
    EXPECT_EQ(desktop.statusplatz.symbole(), QList<std::optional<Symbol>>{Symbol::Wolke});
    EXPECT_EQ(desktop.statusplatz.tooltips, (QStringList{"kistenweg", "kistenweg – bereit"}));
}

// One sync at a time: whoever asks while it runs gets its result, nobody's occasion
// but the first reaches the Cloud or the log.
TEST_F(Steuerungstest, SperreBedientDieWartendenInIhrerReihenfolge)
{
    Steuerung& s = starten();
    anhalten();
    QStringList reihenfolge;
    QStringList kopfBeimErsten;
    s.abgleich(Anlass::Hand, [&](const Bewertung& b) {
        reihenfolge << QStringLiteral("erster: ") + b.titel;
        kopfBeimErsten << kopf();
    });
    EXPECT_EQ(kopf(), QStringLiteral("gleicht ab …   (09:05)"));
    EXPECT_EQ(desktop.statusplatz.symbole().last(), Symbol::WolkePfeile);
    s.abgleich(Anlass::Nachholen, {});
    s.abgleich(Anlass::Aufgewacht, [&](const Bewertung&) { reihenfolge << QStringLiteral("zweiter"); });
    s.abgleich(Anlass::Hand, [&](const Bewertung&) {
        reihenfolge << QStringLiteral("dritter");
        // Idle again by now: the next sync starts at once.
        s.abgleich(Anlass::Vorstart, {});
        reihenfolge << protokollzeilen().last();
    });
    loslassen();
    ASSERT_TRUE(warteAufErgebnisse(2));

    EXPECT_EQ(reihenfolge,
              (QStringList{"erster: Bibliothek ist abgeglichen", "zweiter", "dritter", "Abgleich (vorstart) ..."}));
    // The result was reported before the waiting requesters ran.
    EXPECT_EQ(kopfBeimErsten, QStringList{"Bibliothek ist abgeglichen   (09:05)"});
    EXPECT_EQ(anlaesse(), (QStringList{"hand", "vorstart"}));
    const QStringList zeilen = protokollzeilen();
    EXPECT_EQ(zeilen.filter(QStringLiteral("Abgleich (")),
              (QStringList{"Abgleich (hand) ...", "Abgleich (vorstart) ..."}));
    EXPECT_TRUE(zeilen.contains(QStringLiteral(
        "  -> gut: Bibliothek ist abgeglichen | Auf dem neuesten Stand – es gab nichts zu übertragen.")));
}

// A sync that was running when rekordbox had saved cannot carry what it saved: "nachher"
// gets one sync of its own right after, reported as "nachher", however often it asks.
TEST_F(Steuerungstest, NachherWaehrendEinesAbgleichsBekommtEinenEigenenDanach)
{
    // The first sync still sees rekordbox open.
    cloud.bei("POST", "/api/abgleich", [this](const httplib::Request& anfrage, httplib::Response& r) {
        schleuse();
        const bool nachher = text(jsonObjekt(anfrage.body.c_str()), QStringLiteral("anlass")) == "nachher";
        r.set_content(nachher ? R"({"ergebnis": {"zustand": "aktuell"}})"
                              : R"({"ergebnis": {"zustand": "rekordbox_offen"}})",
                      "application/json");
    });
    Steuerung& s = starten();
    anhalten();
    QStringList ergebnisse;
    s.abgleich(Anlass::Hand, [&](const Bewertung& b) { ergebnisse << QStringLiteral("hand: ") + b.titel; });
    for (int i = 0; i < 2; ++i)
        s.abgleich(Anlass::Nachher, [&](const Bewertung& b) { ergebnisse << QStringLiteral("nachher: ") + b.titel; });
    // Other requesters still only wait for the running sync.
    s.abgleich(Anlass::Nachholen, [&](const Bewertung& b) { ergebnisse << QStringLiteral("nachholen: ") + b.titel; });
    loslassen();
    ASSERT_TRUE(warteAufErgebnisse(2));
    abwarten();

    EXPECT_EQ(anlaesse(), (QStringList{"hand", "nachher"}));
    EXPECT_EQ(ergebnisse, (QStringList{"hand: rekordbox läuft", "nachholen: rekordbox läuft",
                                       "nachher: Bibliothek ist abgeglichen", "nachher: Bibliothek ist abgeglichen"}));
    ASSERT_EQ(desktop.mitteilungen.gepostet.size(), 1);
    EXPECT_EQ(desktop.mitteilungen.gepostet[0].titel, QStringLiteral("Bibliothek ist abgeglichen"));
    EXPECT_EQ(kopf(), QStringLiteral("Bibliothek ist abgeglichen   (09:05)"));
}

TEST_F(Steuerungstest, StatuszeileMitUhrzeitUndTooltipMitGedankenstrich)
{
    Steuerung& s = starten();
    EXPECT_EQ(kopf(), bereit);
    uhr.vorspulen(17 * 60);
    s.leiste().setzeStatus(QStringLiteral("rekordbox läuft"));
    EXPECT_EQ(kopf(), QStringLiteral("rekordbox läuft   (09:22)"));
    EXPECT_EQ(desktop.statusplatz.tooltips.last(), QStringLiteral("kistenweg – rekordbox läuft"));
}

TEST_F(Steuerungstest, FenstermodusOeffnetMitAbgleichUndOhneStartabgleich)
{
    Steuerung& s = starten(false);
    ASSERT_NE(s.fenster(), nullptr);
    EXPECT_TRUE(s.fensterSichtbar());
    ASSERT_TRUE(warteAufErgebnisse(1));
    uhr.vorspulen(60);
    EXPECT_EQ(anlaesse(), QStringList{"vorstart"});
}

struct Startfall {
    const char* name;
    bool offen;  // rekordbox open at construction
    bool agent;  // only the agent runs 15 s later
    QStringList anlaesse;
    const char* kopf;
};

class Hintergrundstart : public SteuerungUmgebung, public ::testing::WithParamInterface<Startfall> {};

TEST_P(Hintergrundstart, NachFuenfzehnSekundenWennRekordboxRuht)
{
    rekordbox(GetParam().offen);
    Steuerung& s = starten(true);
    EXPECT_EQ(s.fenster(), nullptr);
    EXPECT_EQ(kopf(), QString::fromUtf8(GetParam().kopf));
    if (GetParam().agent)
        rekordbox(false, true);
    uhr.vorspulen(14.9);
    EXPECT_TRUE(anlaesse().isEmpty());
    // Reaching the Cloud takes real time; a sync then shows in the log first.
    uhr.vorspulen(0.1);
    if (!GetParam().anlaesse.isEmpty()) {
        ASSERT_TRUE(warteAufErgebnisse(1));
    }
    EXPECT_EQ(anlaesse(), GetParam().anlaesse);
    // Open at the start counts as Open without a check or a notification.
    EXPECT_TRUE(cloud.anfragen("/api/stand").empty());
    EXPECT_TRUE(desktop.mitteilungen.gepostet.isEmpty());
    EXPECT_EQ(s.fenster(), nullptr);
}

using benannt::PrintTo;
INSTANTIATE_TEST_SUITE_P(Faelle, Hintergrundstart,
                         ::testing::Values(Startfall{"Ruhig", false, false, {"anmeldung"}, "bereit   (09:05)"},
                                           Startfall{"NurAgent", false, true, {}, "bereit   (09:05)"},
                                           Startfall{"RekordboxOffen", true, false, {}, "rekordbox läuft   (09:05)"}),
                         benannt::nachName);

// The menu line and a click on the icon open the window alike.
TEST_F(Steuerungstest, OeffnenAusDemMenueOderPerKlickNimmtDasselbeFensterUndGleichtJedesMalAb)
{
    Steuerung& s = starten();
    punkt("kistenweg öffnen")->trigger();
    Hauptfenster* erstes = s.fenster();
    ASSERT_NE(erstes, nullptr);
    ASSERT_TRUE(warteAufErgebnisse(1));
    erstes->fenster()->close();
    // With a controller the close button only hides.
    EXPECT_FALSE(s.fensterSichtbar());
    desktop.statusplatz.anklicken(Klick::Haupt);
    EXPECT_EQ(s.fenster(), erstes);
    EXPECT_TRUE(s.fensterSichtbar());
    ASSERT_TRUE(warteAufErgebnisse(2));
    EXPECT_EQ(anlaesse(), (QStringList{"vorstart", "vorstart"}));
}

// Visible means on the screen: minimised or closed it is not; opening brings a
// minimised window back.
TEST_F(Steuerungstest, FensterSichtbarHeisstAufDemSchirm)
{
    Steuerung& s = starten(false);
    ASSERT_TRUE(warteAufErgebnisse(1));
    QMainWindow* fenster = s.fenster()->fenster();
    EXPECT_TRUE(s.fensterSichtbar());
    fenster->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(s.fensterSichtbar());
    fenster->showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(s.fensterSichtbar());

    fenster->showMinimized();
    punkt("kistenweg öffnen")->trigger();
    EXPECT_FALSE(fenster->isMinimized());
    EXPECT_TRUE(s.fensterSichtbar());
    ASSERT_TRUE(warteAufErgebnisse(2));

    fenster->close();
    EXPECT_FALSE(s.fensterSichtbar());
    // Closed while minimised, it comes back onto the screen as well.
    fenster->showMinimized();
    fenster->close();
    punkt("kistenweg öffnen")->trigger();
    EXPECT_TRUE(s.fensterSichtbar());
    ASSERT_TRUE(warteAufErgebnisse(3));
}

TEST_F(Steuerungstest, JetztAbgleichenAusDemMenueOderMitDerMittlerenTasteAuchWennRekordboxOffenIst)
{
    starten();
    rekordbox(true);
    punkt("Jetzt abgleichen")->trigger();
    ASSERT_TRUE(warteAufErgebnisse(1));
    // The middle button on the icon does the same.
    desktop.statusplatz.anklicken(Klick::Mitte);
    ASSERT_TRUE(warteAufErgebnisse(2));
    EXPECT_EQ(anlaesse(), (QStringList{"hand", "hand"}));
}

TEST_F(Steuerungstest, AnmeldehaekchenFolgtDerDateiBeimOeffnen)
{
    Anmeldestart::setzen(true);
    starten();
    QAction* anmeldung = punkt("Beim Anmelden starten");
    desktop.statusplatz.klicken();
    EXPECT_TRUE(anmeldung->isChecked());
    anmeldung->trigger();
    EXPECT_FALSE(Anmeldestart::an());
    desktop.statusplatz.klicken();
    EXPECT_FALSE(anmeldung->isChecked());
    // A change made elsewhere, as in the settings sheet, shows the next time.
    Anmeldestart::setzen(true);
    desktop.statusplatz.klicken();
    EXPECT_TRUE(anmeldung->isChecked());
    anmeldung->trigger();
    EXPECT_FALSE(Anmeldestart::an());
}

// The menu is gone once clicked: a notification says that the login start stayed off.
TEST_F(Steuerungstest, AnmeldestartDerSichNichtSchreibenLaesstWirdMitgeteilt)
{
    const QString ordner = QFileInfo(Anmeldestart::pfad()).absolutePath();
    QDir(ordner).removeRecursively();
    dateiSchreiben(ordner, {});
    starten();
    desktop.statusplatz.klicken();
    punkt("Beim Anmelden starten")->trigger();
    EXPECT_TRUE(QFile::remove(ordner));
    ASSERT_EQ(desktop.mitteilungen.gepostet.size(), 1);
    EXPECT_EQ(desktop.mitteilungen.gepostet[0].titel, QStringLiteral("Start beim Anmelden nicht geändert"));
    EXPECT_EQ(desktop.mitteilungen.gepostet[0].text,
              Anmeldestart::pfad() + QStringLiteral(" lässt sich nicht schreiben: ein Teil des Pfads ist kein Ordner"));
    desktop.statusplatz.klicken();
    EXPECT_FALSE(punkt("Beim Anmelden starten")->isChecked());
}

TEST_F(Steuerungstest, BeendenSchliesstDasFensterEndgueltigAuchWaehrendEinesAbgleichs)
{
    Steuerung& s = starten(false);
    anhalten();
    ASSERT_TRUE(s.fensterSichtbar());
    punkt("kistenweg beenden")->trigger();
    EXPECT_FALSE(s.fensterSichtbar());
    EXPECT_EQ(system.beendet, QList<int>{0});
    EXPECT_EQ(protokollzeilen().last(), QStringLiteral("beendet"));
    // The window really closed: a closed window refuses no second close.
    EXPECT_TRUE(s.fenster()->fenster()->close());
}

// The controller goes for good while its window's sync waits at the Cloud: the request
// keeps the Cloud client until it is done, and its result goes to nobody.
TEST_F(Steuerungstest, GehtWaehrendEinAbgleichInDerCloudWartet)
{
    anhalten();
    starten(false);
    ASSERT_TRUE(warteBis([this] { return !cloud.anfragen("/api/abgleich").empty(); }));
    st.reset();
    loslassen();
    abwarten();
    EXPECT_EQ(begonnen(), QStringList{"vorstart"});
    EXPECT_TRUE(protokollzeilen().filter(QStringLiteral("  -> ")).isEmpty());
}

}  // namespace
