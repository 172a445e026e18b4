/*
 * Drives the main window through opening, syncing, counting down, launching, settings and closing,
 * with doubles in place of the world around it. A test sets settings, processes and installations
 * first, then builds the window with fenster(), answers its sync through steuerung, moves time
 * with uhr and reads the widgets and what system, steuerung and cloud recorded.
 * Hauptfenster::oeffnen() returns while the search for installations still runs, whereas after the
 * fixture's oeffnen() its result is in; which of the two a test calls decides what it proves. A
 * window from fenster(false) has no controller and sends its sync to the test Cloud itself.
 */
#include "hauptfenster_umgebung.h"

#include "benannte_faelle.h"
#include "laufende_anfrage.h"
#include "ui/kit/dialoge.h"
#include "ui/settings/einstellungen_fenster.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

namespace {

using benannt::PrintTo;

class Ablauf : public HauptfensterUmgebung {
protected:
    // Opens with the automatic start on and lets the controller answer with a startable "gut".
    Hauptfenster& imCountdown()
    {
        // Set before the window opens. The fixture's oeffnen() below leaves the search finished,
        // so the controller's answer starts the countdown at once and callers get a window already
        // at 5 s.
        einst->autostart = true;
        Hauptfenster& h = fenster();
        oeffnen(h, true);
        steuerung.antworte(bewertung(Art::Gut, true));
        return h;
    }
};

// The end of the countdown is not yet the launch: the fifth second clears the countdown and asks
// the Cloud for a last check, and rekordbox starts when that answer is in.
TEST_F(Ablauf, CountdownZaehltFuenfBisEinsUndStartetBeimFuenftenSchlag)
{
    Hauptfenster& h = imCountdown();
    EXPECT_EQ(steuerung.anlaesse, QStringList{QStringLiteral("vorstart")});

    // The first text is read before time moves, so four steps give five texts: 5 at 0 s, then 4,
    // 3, 2 and 1 after one to four seconds.
    QStringList gelesen{teil<QLabel>(h, "lblCountdown")->text()};
    for (int i = 0; i < 4; ++i) {
        uhr.vorspulen(1.0);
        gelesen << teil<QLabel>(h, "lblCountdown")->text();
        EXPECT_FALSE(teil<QPushButton>(h, "knCountdown")->isHidden());
        EXPECT_EQ(teil<QPushButton>(h, "knCountdown")->text(), QStringLiteral("Abbrechen"));
    }
    EXPECT_EQ(gelesen,
              (QStringList{QStringLiteral("rekordbox startet in 5 s  ·"), QStringLiteral("rekordbox startet in 4 s  ·"),
                           QStringLiteral("rekordbox startet in 3 s  ·"), QStringLiteral("rekordbox startet in 2 s  ·"),
                           QStringLiteral("rekordbox startet in 1 s  ·")}));
    // Four seconds are over and the label still says 1, so a launch recorded here would be a
    // second early.
    EXPECT_TRUE(system.gestartet.isEmpty());

    // The check's answer waits at the Cloud until its title has been read: time moving
    // on runs the event loop, which would otherwise take a quick answer in already.
    Schleuse schleuse;
    // The handler holds the gate by reference, so the request has to be over before the gate goes
    // out of scope at the end of the test.
    cloud.bei("GET", "/api/stand", [&schleuse](const httplib::Request&, httplib::Response& r) {
        schleuse.warten();
        r.set_content("{}", "application/json");
    });
    // The fifth second. Label, button and countdown state must all be gone while the check is
    // still held at the gate.
    uhr.vorspulen(1.0);
    EXPECT_TRUE(teil<QLabel>(h, "lblCountdown")->text().isEmpty());
    EXPECT_TRUE(teil<QPushButton>(h, "knCountdown")->isHidden());
    EXPECT_FALSE(teil<Startkarte>(h, "karteStart")->countdownArt().has_value());
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("Letzter Blick in die Cloud …"));
    // Only now can the check be answered. The launch takes the bundle of 7.1.3, the newest one
    // installed, and one request to the Cloud was enough.
    schleuse.oeffnen();
    ASSERT_TRUE(warteAufStartpruefung());
    EXPECT_EQ(system.gestartet, QStringList{bundle7});
    EXPECT_EQ(cloud.anfragen("/api/stand").size(), 1u);
}

// The menu's launch syncs first in a window just opened: the start after the sync's
// answer waits for the installations the window is still looking for.
TEST_F(Ablauf, StartNachDemAbgleichWartetAufDieSuche)
{
    // The window's own oeffnen() is needed here: with the fixture's, the installations would be
    // known before the sync's answer and there would be nothing to wait for.
    Hauptfenster& h = fenster();
    h.oeffnen(false);
    h.startenNachAbgleich();
    steuerung.antworte(bewertung(Art::Gut, true));
    // The launch comes from the search's result, not from the answer above, so the test has to
    // wait for it.
    ASSERT_TRUE(warteBis([this] { return !system.gestartet.isEmpty(); }));
    EXPECT_EQ(system.gestartet, QStringList{bundle7});
}

// One way to stop an automatic start. The same table serves a countdown that is running and one
// that still waits for the search.
struct Unterbrechung {
    const char* name;
    // Acts on the window; it gets the controller's double as well because a sync asked for by hand
    // needs an answer.
    std::function<void(Hauptfenster&, SteuerungDouble&)> tun;
};

class CountdownUnterbrochen : public Ablauf, public ::testing::WithParamInterface<Unterbrechung> {};

// Stopping must be final: the display goes at once, and neither a launch nor the check before it
// comes later.
TEST_P(CountdownUnterbrochen, StartetNichtMehr)
{
    Hauptfenster& h = imCountdown();
    // Proves there is a countdown to stop. Without this the expectations below would also hold for
    // a window that never counted.
    ASSERT_TRUE(teil<Startkarte>(h, "karteStart")->countdownArt().has_value());
    GetParam().tun(h, steuerung);

    EXPECT_FALSE(teil<Startkarte>(h, "karteStart")->countdownArt().has_value());
    EXPECT_TRUE(teil<QPushButton>(h, "knCountdown")->isHidden());
    EXPECT_TRUE(teil<QLabel>(h, "lblCountdown")->text().isEmpty());
    // Twice the length of the countdown, so a tick left behind would have reached the launch by
    // now.
    uhr.vorspulen(10.0);
    EXPECT_TRUE(system.gestartet.isEmpty());
    // The fifth second would ask the Cloud before launching, so no request means that the end of
    // the countdown was not reached either.
    EXPECT_TRUE(cloud.anfragen("/api/stand").empty());
}

// The countdown, and a countdown still waiting for the installations: a window reopened
// at once sees the sync's answer before the search's.
const Unterbrechung unterbrechungen[] = {
    Unterbrechung{"Abbrechen", [](Hauptfenster& h, SteuerungDouble&) { teil<QPushButton>(h, "knCountdown")->click(); }},
    Unterbrechung{"Haekchen", [](Hauptfenster& h, SteuerungDouble&) { teil<QCheckBox>(h, "cbAuto")->click(); }},
    Unterbrechung{"Einstellungen",
                  [](Hauptfenster& h, SteuerungDouble&) {
                      // Opening the sheet is what stops the countdown. Closing it with 0, as on
                      // cancel, must not bring it back.
                      h.einstellungenOeffnen();
                      // ASSERT_TRUE returns from this lambda only: it keeps done() from being
                      // called on null, while the test body goes on with its own checks.
                      ASSERT_TRUE(h.einstellungen());
                      h.einstellungen()->done(0);
                  }},
    Unterbrechung{"Verstecken", [](Hauptfenster& h, SteuerungDouble&) { h.verstecken(); }},
    Unterbrechung{"JetztAbgleichen", [](Hauptfenster& h, SteuerungDouble& s) {
                      // The click needs a running window without a sync under way, because the
                      // link is disabled during one.
                      teil<QPushButton>(h, "lnkAbgleich")->click();
                      // The hand sync's result allows a start, yet starts no new countdown.
                      s.antworte(bewertung(Art::Gut, true));
                  }}};

INSTANTIATE_TEST_SUITE_P(Wege, CountdownUnterbrochen, ::testing::ValuesIn(unterbrechungen), benannt::nachName);

// Before the installations are found there is no countdown to stop with its button yet.
class VorDerSucheUnterbrochen : public CountdownUnterbrochen {};

// Deriving the fixture hands over imCountdown() and the parameter, not the test above: googletest
// runs a TEST_P only for the suite it names.
TEST_P(VorDerSucheUnterbrochen, StartetKeinenCountdown)
{
    // Spelled out instead of calling imCountdown(), which leaves the search finished. Here the
    // sync's answer comes first and the interruption hits a start that is merely pending.
    einst->autostart = true;
    Hauptfenster& h = fenster();
    h.oeffnen(true);
    steuerung.antworte(bewertung(Art::Gut, true));
    GetParam().tun(h, steuerung);
    // A pending countdown begins with the search's result, so its absence proves nothing until
    // that work has ended. Checked earlier, the expectation below would hold even without the
    // interruption.
    ASSERT_TRUE(warteBis([this] { return uhr.unterwegs() == 0; }));

    EXPECT_FALSE(teil<Startkarte>(h, "karteStart")->countdownArt().has_value());
    uhr.vorspulen(10.0);
    EXPECT_TRUE(system.gestartet.isEmpty());
}

// std::next drops the first row, "Abbrechen", whose button is hidden while nothing counts; the
// other four run. That row therefore has to stay first in the table.
INSTANTIATE_TEST_SUITE_P(Wege, VorDerSucheUnterbrochen,
                         ::testing::ValuesIn(std::next(std::begin(unterbrechungen)), std::end(unterbrechungen)),
                         benannt::nachName);

// Opening lists the installations off the main thread: the window is in front and its
// sync asked for while the search runs, with what the last search found; then the
// button follows what this one finds, and a countdown the sync's answer allows waits
// for it.
TEST_F(Ablauf, OeffnenWartetNichtAufDieSucheUndIhrErgebnisKommt)
{
    // The first search must come back empty, so that the second opening has an old result which
    // differs from the new one.
    keineInstallation();
    einst->autostart = true;
    Hauptfenster& h = fenster();
    oeffnen(h, true);
    steuerung.antworte(bewertung(Art::Gut, true));
    auto* knopf = teil<QPushButton>(h, "knStart");
    EXPECT_EQ(knopf->text(), QStringLiteral("rekordbox nicht gefunden"));
    h.verstecken();

    // Installed while the window is hidden: the window cannot know of it until it searches again.
    installiere(QStringLiteral("rekordbox 7"), QStringLiteral("7.1.3"));
    // The second "vorstart" is already recorded when this returns, although the button still shows
    // the result of the first search.
    h.oeffnen(true);
    EXPECT_TRUE(h.fenster()->isVisible());
    EXPECT_EQ(steuerung.anlaesse, (QStringList{QStringLiteral("vorstart"), QStringLiteral("vorstart")}));
    EXPECT_EQ(knopf->text(), QStringLiteral("rekordbox nicht gefunden"));
    // The answer allows a countdown and the setting is on, yet the only known result is "not
    // found", so the countdown stays pending.
    steuerung.antworte(bewertung(Art::Gut, true));
    EXPECT_FALSE(teil<Startkarte>(h, "karteStart")->countdownArt().has_value());

    // The new text marks the arrival of the search's result. Button and countdown must follow in
    // the same step, which is why they are checked without further waiting.
    ASSERT_TRUE(warteBis([&] { return knopf->text() == QStringLiteral("rekordbox 7.1.3 starten"); }));
    EXPECT_TRUE(knopf->isEnabled());
    EXPECT_TRUE(teil<Startkarte>(h, "karteStart")->countdownArt().has_value());
}

// Both clicks are checked by reading the file into a fresh Einstellungen, so it is the stored
// value that counts and not the one in memory. Switching the setting on again saves it but does
// not resume the countdown the first click ended.
TEST_F(Ablauf, HaekchenAbSpeichertUndAnStartetNichts)
{
    Hauptfenster& h = imCountdown();
    teil<QCheckBox>(h, "cbAuto")->click();
    EXPECT_FALSE(Einstellungen(ablage.filePath(QStringLiteral("einstellungen.json"))).autostart);
    teil<QCheckBox>(h, "cbAuto")->click();
    EXPECT_TRUE(Einstellungen(ablage.filePath(QStringLiteral("einstellungen.json"))).autostart);
    EXPECT_FALSE(teil<Startkarte>(h, "karteStart")->countdownArt().has_value());
}

TEST_F(Ablauf, HaekchenDasNichtGespeichertWirdNenntDenGrund)
{
    Hauptfenster& h = fenster();
    oeffnen(h, false);
    const QString datei = ablage.filePath(QStringLiteral("einstellungen.json"));
    // A folder in the file's place makes the write fail. It is created after the window has
    // opened, so the failure belongs to the click.
    ASSERT_TRUE(QDir().mkpath(datei));
    teil<QCheckBox>(h, "cbAuto")->click();
    // Exactly one message is shown, and its text carries the path and the reason.
    EXPECT_EQ(Dialoge::gezeigt(),
              (QList<Dialoge::Meldung>{
                  {QStringLiteral("Einstellung nicht gespeichert"),
                   datei + QStringLiteral(" lässt sich nicht schreiben: an dieser Stelle steht ein Ordner")}}));
    // The failed write must not have removed or replaced what stood there.
    EXPECT_TRUE(QFileInfo(datei).isDir());
}

// The three conditions for a countdown after a sync: the setting, a result that allows a start,
// and something to start.
struct Ohne {
    const char* name;
    bool autostart;
    bool startbar;
    bool installiert;
};

class KeinCountdown : public HauptfensterUmgebung, public ::testing::WithParamInterface<Ohne> {};

TEST_P(KeinCountdown, NachDemAbgleich)
{
    // Has to come before the window opens, because opening searches for the installations.
    if (!GetParam().installiert)
        keineInstallation();
    einst->autostart = GetParam().autostart;
    Hauptfenster& h = fenster();
    oeffnen(h, true);
    steuerung.antworte(bewertung(Art::Gut, GetParam().startbar));
    EXPECT_FALSE(teil<Startkarte>(h, "karteStart")->countdownArt().has_value());
    EXPECT_TRUE(teil<QPushButton>(h, "knCountdown")->isHidden());
}

// Each row switches off one condition and leaves the other two on, so any of the three alone
// prevents the countdown.
INSTANTIATE_TEST_SUITE_P(Faelle, KeinCountdown,
                         ::testing::Values(Ohne{"AutostartAus", false, true, true},
                                           Ohne{"NichtStartbar", true, false, true},
                                           Ohne{"KeineInstallation", true, true, false}),
                         benannt::nachName);

// A running process and what the start button makes of it: its text and whether it can be pressed.
struct Laufend {
    const char* name;
    const char* prozess;
    const char* knopf;
    bool knopfAn;
};

class RekordboxLaeuft : public HauptfensterUmgebung, public ::testing::WithParamInterface<Laufend> {};

// A running rekordbox process stops the sync before it begins. The window was opened with a sync
// wanted, yet the controller is never asked.
TEST_P(RekordboxLaeuft, KeinAbgleichSondernLaeuftAnzeige)
{
    system.prozesse[QString::fromUtf8(GetParam().prozess)] = 1;
    Hauptfenster& h = fenster();
    oeffnen(h, true);
    EXPECT_TRUE(steuerung.anlaesse.isEmpty());
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("rekordbox läuft"));
    EXPECT_EQ(teil<QLabel>(h, "lblDetail")->text(),
              QStringLiteral("Nach dem Beenden überträgt kistenweg deine Änderungen automatisch."));
    EXPECT_EQ(teil<QPushButton>(h, "knStart")->text(), QString::fromUtf8(GetParam().knopf));
    EXPECT_EQ(teil<QPushButton>(h, "knStart")->isEnabled(), GetParam().knopfAn);

    int fertig = 0;
    // A sync that is refused still reports its end, once and before abgleichen() returns, so a
    // caller that continues in the callback does not hang. The window must not stay busy either.
    h.abgleichen(Anlass::Hand, false, [&] { ++fertig; });
    EXPECT_EQ(fertig, 1);
    EXPECT_TRUE(steuerung.anlaesse.isEmpty());
    EXPECT_FALSE(h.beschaeftigt());
    EXPECT_TRUE(teil<QPushButton>(h, "lnkAbgleich")->isEnabled());
}

// Both processes prevent the sync, but they differ at the button: the main program disables it,
// while the agent alone leaves rekordbox 7.1.3 to be started.
INSTANTIATE_TEST_SUITE_P(Prozesse, RekordboxLaeuft,
                         ::testing::Values(Laufend{"Hauptprogramm", "rekordbox", "rekordbox läuft", false},
                                           Laufend{"NurAgent", "rekordboxAgent", "rekordbox 7.1.3 starten", true}),
                         benannt::nachName);

// While one sync runs, a second is dropped rather than queued, and its callback still comes at
// once.
TEST_F(Ablauf, ZweiterAbgleichWaehrendDesErstenWirdVerworfen)
{
    Hauptfenster& h = fenster();
    oeffnen(h, false);
    EXPECT_TRUE(steuerung.anlaesse.isEmpty());

    h.jetztAbgleichen();
    EXPECT_FALSE(teil<QPushButton>(h, "lnkAbgleich")->isEnabled());
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("Bibliothek wird abgeglichen …"));
    EXPECT_EQ(teil<QLabel>(h, "lblDetail")->text(),
              QStringLiteral("kistenweg vergleicht diesen Computer mit der Cloud"));
    int zweiter = 0;
    // Another reason than the first, so a sync that got through would show: in the list of
    // reasons, and by the title "Änderungen werden übertragen …".
    h.abgleichen(Anlass::Nachher, true, [&] { ++zweiter; });
    EXPECT_EQ(zweiter, 1);
    EXPECT_EQ(steuerung.anlaesse, QStringList{QStringLiteral("hand")});
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("Bibliothek wird abgeglichen …"));

    // A warning ends the sync just as a success does: the link works again, and letzte() keeps the
    // result that the title shows.
    steuerung.antworte(bewertung(Art::Warn, false, QStringLiteral("Cloud ist beschäftigt")));
    EXPECT_TRUE(teil<QPushButton>(h, "lnkAbgleich")->isEnabled());
    EXPECT_FALSE(h.beschaeftigt());
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("Cloud ist beschäftigt"));
    ASSERT_TRUE(h.letzte());
    EXPECT_EQ(h.letzte()->titel, QStringLiteral("Cloud ist beschäftigt"));
}

// The title while loading depends on the reason for the sync, and it is set even though the window
// was never opened.
TEST_F(Ablauf, NachherZeigtUebertragen)
{
    Hauptfenster& h = fenster();
    h.abgleichen(Anlass::Nachher, false);
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("Änderungen werden übertragen …"));
}

// The choice of version and the state of the computer, with the text, state and tool tip of the
// start button that follow from them.
struct Titelfall {
    const char* name;
    const char* gewaehlt;  // einst.version
    bool installiert;
    bool laeuft;
    const char* titel;
    bool an;
    const char* tipp;  // "%p": the programs folder; "%7": the bundle of 7.1.3
};

class Startknopf : public HauptfensterUmgebung, public ::testing::WithParamInterface<Titelfall> {};

TEST_P(Startknopf, Titel)
{
    if (!GetParam().installiert)
        keineInstallation();
    // Choice and process are set before the window is opened, since the button is expected to be
    // right straight after it.
    einst->version = QString::fromUtf8(GetParam().gewaehlt);
    if (GetParam().laeuft)
        system.prozesse[QStringLiteral("rekordbox")] = 1;
    Hauptfenster& h = fenster();
    oeffnen(h, false);
    EXPECT_EQ(teil<QPushButton>(h, "knStart")->text(), QString::fromUtf8(GetParam().titel));
    EXPECT_EQ(teil<QPushButton>(h, "knStart")->isEnabled(), GetParam().an);
    // Where the button leads, or where kistenweg looked.
    EXPECT_EQ(teil<QPushButton>(h, "knStart")->toolTip(),
              QString::fromUtf8(GetParam().tipp).replace("%p", programme.path()).replace("%7", bundle7));
}

// An empty choice means the newest installation, and so does one that is not installed: "5.0"
// leads to 7.1.3. While rekordbox runs the button is disabled but keeps its tool tip.
INSTANTIATE_TEST_SUITE_P(Faelle, Startknopf,
                         ::testing::Values(Titelfall{"NichtGefunden", "", false, false, "rekordbox nicht gefunden",
                                                     false, "Keine rekordbox.app gefunden in: %p"},
                                           Titelfall{"Neueste", "", true, false, "rekordbox 7.1.3 starten", true, "%7"},
                                           Titelfall{"Gewaehlt", "6.8.5", true, false, "rekordbox 6.8.5 starten", true,
                                                     "%p/rekordbox 6/rekordbox.app"},
                                           Titelfall{"GewaehltFehlt", "5.0", true, false, "rekordbox 7.1.3 starten",
                                                     true, "%7"},
                                           Titelfall{"Laeuft", "", true, true, "rekordbox läuft", false, "%7"}),
                         benannt::nachName);

TEST_F(Ablauf, EinstellungenGesichertUebernehmenAutostartUndVersion)
{
    Hauptfenster& h = fenster();
    oeffnen(h, false);
    h.einstellungenOeffnen();
    ASSERT_TRUE(h.einstellungen());
    // Parent and modality together tie the sheet to this window and block input to it alone, not
    // to the whole application.
    EXPECT_EQ(h.einstellungen()->parentWidget(), h.fenster());
    EXPECT_EQ(h.einstellungen()->windowModality(), Qt::WindowModal);

    einst->autostart = true;
    einst->version = QStringLiteral("6.8.5");
    // The qualified call runs QDialog's own done() and goes past any override in the sheet. The
    // window is told 1 and takes over the values set directly above.
    h.einstellungen()->QDialog::done(1);
    EXPECT_TRUE(teil<QCheckBox>(h, "cbAuto")->isChecked());
    EXPECT_EQ(teil<QPushButton>(h, "knStart")->text(), QStringLiteral("rekordbox 6.8.5 starten"));
    // The window lets go of the sheet once it has finished, so einstellungen() is null until the
    // next opening.
    EXPECT_FALSE(h.einstellungen());
}

TEST_F(Ablauf, EinstellungenAbgebrochenLassenAllesStehen)
{
    Hauptfenster& h = fenster();
    oeffnen(h, false);
    h.einstellungenOeffnen();
    ASSERT_TRUE(h.einstellungen());
    // Changed behind the window's back: after the result 0 it must not read the settings again, so
    // its check box stays off.
    einst->autostart = true;
    h.einstellungen()->done(0);
    EXPECT_FALSE(teil<QCheckBox>(h, "cbAuto")->isChecked());
    EXPECT_FALSE(h.einstellungen());
}

TEST_F(Ablauf, OeffnenMachtRegulaerVerstecktMachtZubehoer)
{
    Hauptfenster& h = fenster();
    oeffnen(h, false);
    EXPECT_TRUE(h.fenster()->isVisible());
    h.verstecken();
    EXPECT_FALSE(h.fenster()->isVisible());
    // False is a regular application with a Dock icon, true an accessory without one. Opening and
    // hiding each add one entry.
    EXPECT_EQ(system.zubehoerVerlauf, (QList<bool>{false, true}));
}

TEST_F(Ablauf, SchliessenMitSteuerungVersteckt)
{
    Hauptfenster& h = fenster();
    oeffnen(h, false);
    // close() returns false because the window refuses to close and hides itself instead; the
    // program keeps running.
    EXPECT_FALSE(h.fenster()->close());
    EXPECT_FALSE(h.fenster()->isVisible());
    EXPECT_EQ(system.zubehoerVerlauf.last(), true);
    EXPECT_TRUE(system.beendet.isEmpty());

    // Opening again shows the window with a Dock icon and syncs.
    oeffnen(h, true);
    EXPECT_TRUE(h.fenster()->isVisible());
    EXPECT_EQ(system.zubehoerVerlauf.last(), false);
    // One entry in all, from the second opening: the first was made without a sync.
    EXPECT_EQ(steuerung.anlaesse, QStringList{QStringLiteral("vorstart")});
    steuerung.antworte(bewertung(Art::Warn, true, QStringLiteral("Abgleich verschoben")));

    // Opening without a sync keeps what the window showed.
    h.verstecken();
    oeffnen(h, false);
    EXPECT_EQ(steuerung.anlaesse.size(), 1);
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("Abgleich verschoben"));

    // From here on close() goes through, but the window still does not end the program by itself.
    h.setzeEndgueltig();
    EXPECT_TRUE(h.fenster()->close());
    EXPECT_FALSE(h.fenster()->isVisible());
    EXPECT_TRUE(system.beendet.isEmpty());
}

// Without a controller nothing else would keep the program going, so closing the window ends it
// with status 0.
TEST_F(Ablauf, SchliessenOhneSteuerungBeendet)
{
    Hauptfenster& h = fenster(false);
    h.fenster()->show();
    EXPECT_TRUE(h.fenster()->close());
    EXPECT_EQ(system.beendet, QList<int>{0});
}

// The window of image mode goes, and with it the last owner of its Cloud client but the
// sync waiting at the Cloud: the request keeps the client until it is done and its
// result goes to nobody.
TEST_F(Ablauf, GehtWaehrendSeinAbgleichInDerCloudWartet)
{
    Schleuse schleuse;
    cloud.bei("POST", "/api/abgleich", [&schleuse](const httplib::Request&, httplib::Response& r) {
        schleuse.warten();
        r.set_content(R"({"ergebnis": {"zustand": "aktuell"}})", "application/json");
    });
    fenster(false).jetztAbgleichen();
    // Waits until the request has reached the Cloud. If the window went earlier, the test might
    // not meet a request under way.
    ASSERT_TRUE(warteBis([this] { return !cloud.anfragen("/api/abgleich").empty(); }));

    hf.reset();
    // The fixture's zentrale owns the client too, so it is handed over together with the gate that
    // still holds the request.
    ohneBesitzerZuEnde(zentrale, schleuse);
    EXPECT_EQ(cloud.anfragen("/api/abgleich").size(), 1u);
}

}  // namespace
