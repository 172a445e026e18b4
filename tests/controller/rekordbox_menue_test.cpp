/*
 * Clicks the menu entry that starts rekordbox and checks what comes of it: a launch, a
 * notification, a sync in the window first, or nothing at all. The faked Cloud's answer to
 * /api/stand picks the path, so each test sets up that answer and the processes before the click.
 * Tests that look at a state in between call anhalten() first and loslassen() afterwards. Results
 * come back through the event loop, so expectations follow a wait, and those that expect nothing
 * let pending work run first.
 */
#include "steuerung_umgebung.h"

#include "protokollzeilen.h"
#include "ui/kit/dialoge.h"
#include "ui/main/hauptfenster.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMainWindow>

namespace {

// Must match the agent's text to the character; the name in it is the one the Cloud's answer lists
// under "andere".
const QString hinweisStudio =
    QStringLiteral("Auf „Studio“ ist rekordbox noch offen – Änderungen von dort fehlen hier noch.");

class RekordboxMenue : public SteuerungUmgebung {
protected:
    void starte() { punkt(QStringLiteral("rekordbox starten"))->trigger(); }
    // For paths that end without a launch there is no start to wait for, so the log line of the
    // check serves as the sign. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    void warteAufStartpruefung()
    {
        ASSERT_TRUE(warteBis([] { return !protokollzeilen().filter(QStringLiteral("Startprüfung")).isEmpty(); }));
        abwarten();
    }
};

// Two clicks in a row count as one: the second falls into the check still under way, so there is
// one request and one launch.
TEST_F(RekordboxMenue, StandPasstStartetStillOhneFenster)
{
    Steuerung& s = starten(true);
    starte();
    starte();
    ASSERT_TRUE(warteBis([&] { return !system.gestartet.isEmpty(); }));
    EXPECT_EQ(system.gestartet, QStringList{bundle7});
    EXPECT_EQ(cloud.anfragen("/api/stand").size(), 1u);
    EXPECT_EQ(uhr.vorraenge(), QList<Vorrang>{Vorrang::Benutzer});
    EXPECT_TRUE(protokollzeilen().contains(QStringLiteral("rekordbox 7.1.3 gestartet")));
    EXPECT_TRUE(desktop.mitteilungen.gepostet.isEmpty());
    EXPECT_EQ(s.fenster(), nullptr);
    EXPECT_TRUE(anlaesse().isEmpty());

    // The check is over: the next click checks again.
    system.gestartet.clear();
    starte();
    // Works only because the list was cleared above; the first launch would satisfy it at once.
    // The Cloud's count is not cleared, hence 2 below.
    ASSERT_TRUE(warteBis([&] { return !system.gestartet.isEmpty(); }));
    EXPECT_EQ(cloud.anfragen("/api/stand").size(), 2u);
}

TEST_F(RekordboxMenue, HinweisWirdMitgeteiltUndEinFehlschlagVerschluckt)
{
    cloud.antworte("GET", "/api/stand", 200, R"({"andere": [{"name": "Studio", "rekordbox_offen": true}]})");
    // The fake lists the attempt in `gestartet` even when it fails, which is what the wait below
    // relies on.
    system.startFehler = QStringLiteral("Keine Berechtigung zum Ausführen");
    starten(true);
    starte();
    ASSERT_TRUE(warteBis([&] { return !system.gestartet.isEmpty(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(desktop.mitteilungen.gepostet.size(), 1);
    EXPECT_EQ(desktop.mitteilungen.gepostet[0].titel, QStringLiteral("rekordbox startet"));
    EXPECT_EQ(desktop.mitteilungen.gepostet[0].text, hinweisStudio);
    EXPECT_FALSE(desktop.mitteilungen.gepostet[0].ziel);
    EXPECT_TRUE(Dialoge::gezeigt().isEmpty());
    // Silent for the user, but the log says why rekordbox did not come up.
    EXPECT_TRUE(protokollzeilen().contains(
        QStringLiteral("rekordbox 7.1.3 ließ sich nicht starten: Keine Berechtigung zum Ausführen")));
}

TEST_F(RekordboxMenue, NoetigerAbgleichOeffnetDasFensterUndStartetDanach)
{
    cloud.antworte("GET", "/api/stand", 200, R"({"ausstehend": true})");
    Steuerung& s = starten(true);
    // The window shows while the sync runs and hides for the launch once its answer is
    // in: the Cloud holds the answer while the test looks.
    anhalten();
    starte();
    // From here the sync is held at the Cloud, so the window's state and the missing launch can be
    // checked without a race.
    ASSERT_TRUE(warteBis([&] { return !cloud.anfragen("/api/abgleich").empty(); }));
    ASSERT_NE(s.fenster(), nullptr);
    EXPECT_TRUE(s.fensterSichtbar());
    EXPECT_TRUE(system.gestartet.isEmpty());
    loslassen();
    ASSERT_TRUE(warteAufErgebnisse(1));
    // The window's own sync on opening is left out: the one sync is the launch's.
    EXPECT_EQ(anlaesse(), QStringList{"vorstart"});
    // The sync's result alone does not prove the launch, so that gets a wait of its own.
    ASSERT_TRUE(warteBis([&] { return !system.gestartet.isEmpty(); }));
    EXPECT_EQ(system.gestartet, QStringList{bundle7});
    EXPECT_FALSE(s.fensterSichtbar());
}

// A click during a sync of the window's own only brings the window back; it neither adds a sync
// nor leaves a launch behind for when the sync ends.
TEST_F(RekordboxMenue, FensterBeschaeftigtStartetNichtsWeiter)
{
    cloud.antworte("GET", "/api/stand", 200, R"({"ausstehend": true})");
    Steuerung& s = starten(true);
    anhalten();
    s.oeffnen(true);
    ASSERT_TRUE(s.fenster()->beschaeftigt());
    // Hidden first, so that the wait for a visible window proves the click showed it.
    s.fenster()->verstecken();
    starte();
    ASSERT_TRUE(warteBis([&] { return s.fensterSichtbar(); }));
    loslassen();
    ASSERT_TRUE(warteAufErgebnisse(1));
    // Gives a launch wrongly queued behind the result the chance to show before the check for
    // none.
    QCoreApplication::processEvents();
    EXPECT_EQ(anlaesse(), QStringList{"vorstart"});
    EXPECT_TRUE(system.gestartet.isEmpty());
}

// The menu is gone once clicked: without an installation a notification says where
// none was found, as the window's start button does in its tool tip.
void nichtGefundenGemeldet(const DesktopAttrappe& desktop, const QString& ordner)
{
    const QString text = QStringLiteral("Keine rekordbox.app gefunden in: ") + ordner;
    ASSERT_EQ(desktop.mitteilungen.gepostet.size(), 1);
    EXPECT_EQ(desktop.mitteilungen.gepostet[0].titel, QStringLiteral("rekordbox nicht gefunden"));
    EXPECT_EQ(desktop.mitteilungen.gepostet[0].text, text);
    EXPECT_FALSE(desktop.mitteilungen.gepostet[0].ziel);
    // Being the last line also shows that nothing was logged after the failure.
    EXPECT_EQ(protokollzeilen().last(), text);
}

// Each case has one reason to stop before the Cloud is asked; `name` becomes part of the test's
// name, so it may hold only letters, digits and underscores.
struct Nichtsfall {
    const char* name;
    bool laeuft;
    bool installiert;
};

class MenueStartetNichts : public RekordboxMenue, public ::testing::WithParamInterface<Nichtsfall> {};

TEST_P(MenueStartetNichts, OhneAnfrage)
{
    if (GetParam().laeuft)
        rekordbox(true);
    if (!GetParam().installiert) {
        ASSERT_TRUE(QDir(programme.path()).removeRecursively());
    }
    starten(true);
    starte();
    abwarten();
    EXPECT_TRUE(cloud.anfragen("/api/stand").empty());
    EXPECT_TRUE(system.gestartet.isEmpty());
    if (GetParam().installiert)
        EXPECT_TRUE(desktop.mitteilungen.gepostet.isEmpty());
    else
        nichtGefundenGemeldet(desktop, programme.path());
}

INSTANTIATE_TEST_SUITE_P(Faelle, MenueStartetNichts,
                         ::testing::Values(Nichtsfall{"RekordboxLaeuft", true, true},
                                           Nichtsfall{"NichtInstalliert", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// While the Cloud is asked, rekordbox is started elsewhere (the menu path stops
// silently) or its installation goes (it says where none is left).
struct Zwischenfall {
    const char* name;
    bool gestartet;
};

class InzwischenGeaendert : public RekordboxMenue, public ::testing::WithParamInterface<Zwischenfall> {};

TEST_P(InzwischenGeaendert, StopptDenMenuepfad)
{
    Steuerung& s = starten(true);
    anhalten();
    // The held answer is "{}", with neither a sync due nor a notice, so only the change made
    // meanwhile can stop the launch.
    cloud.bei("GET", "/api/stand", [this](const httplib::Request&, httplib::Response& r) {
        schleuse();
        r.set_content("{}", "application/json");
    });
    starte();
    // The change must come after the request has arrived; any earlier, the click would stop before
    // asking, as in the cases above.
    ASSERT_TRUE(warteBis([&] { return !cloud.anfragen("/api/stand").empty(); }));
    if (GetParam().gestartet)
        rekordbox(true);
    else
        ASSERT_TRUE(QDir(programme.path()).removeRecursively());
    loslassen();
    warteAufStartpruefung();
    EXPECT_TRUE(system.gestartet.isEmpty());
    EXPECT_EQ(s.fenster(), nullptr);
    if (GetParam().gestartet)
        EXPECT_TRUE(desktop.mitteilungen.gepostet.isEmpty());
    else
        nichtGefundenGemeldet(desktop, programme.path());
}

INSTANTIATE_TEST_SUITE_P(Faelle, InzwischenGeaendert,
                         ::testing::Values(Zwischenfall{"Gestartet", true}, Zwischenfall{"Entfernt", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
