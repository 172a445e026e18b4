/*
 * Checks what the main window does between a request to start rekordbox and the program running or
 * not. A start first fetches /api/stand from the fake cloud; the answer leads straight to the
 * start, to a start with a notification, or to a sync through steuerung whose verdict then
 * decides. A rekordbox process that turns up in the meantime ends the attempt without a second
 * start. Each test prepares answers, processes and installations, triggers the start, waits for
 * the check to end and then reads the result off the labels, system.gestartet and the recorded
 * calls to steuerung.
 */
#include "hauptfenster_umgebung.h"

#include "benannte_faelle.h"
#include "protokollzeilen.h"
#include "ui/kit/dialoge.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

namespace {

using benannt::PrintTo;

// Expected word for word when /api/stand names Studio with rekordbox_offen set.
const QString hinweisStudio =
    QStringLiteral("Auf „Studio“ ist rekordbox noch offen – Änderungen von dort fehlen hier noch.");

class Start : public HauptfensterUmgebung {
protected:
    // The window after a startable sync, ready for the start button.
    Hauptfenster& bereit(bool mitSteuerung = true)
    {
        Hauptfenster& h = fenster(mitSteuerung);
        // Opening without a sync leaves steuerung.anlaesse empty, so whatever a test finds there
        // was requested by the start itself.
        oeffnen(h, false);
        h.bewertungZeigen(bewertung(Art::Gut, true));
        return h;
    }
};

// The cloud answers with the fixture's default {}, which calls for neither a sync nor a
// notification.
TEST_F(Start, StandPasstOhneHinweisStartetStill)
{
    Hauptfenster& h = bereit();
    teil<QPushButton>(h, "knStart")->click();
    // No events have been processed since the click, so these expectations see the window while
    // the answer is still outstanding: both buttons are locked against a second action.
    EXPECT_TRUE(h.beschaeftigt());
    EXPECT_FALSE(teil<QPushButton>(h, "knStart")->isEnabled());
    EXPECT_FALSE(teil<QPushButton>(h, "lnkAbgleich")->isEnabled());
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("Letzter Blick in die Cloud …"));
    EXPECT_EQ(teil<QLabel>(h, "lblDetail")->text(),
              QStringLiteral("kistenweg prüft, ob seit dem Abgleich etwas dazukam"));

    ASSERT_TRUE(warteAufStartpruefung());
    EXPECT_EQ(system.gestartet, QStringList{bundle7});
    // Starting silently means that steuerung was asked for neither a notification nor a sync.
    EXPECT_TRUE(steuerung.mitteilungen.empty());
    EXPECT_TRUE(steuerung.anlaesse.isEmpty());
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("rekordbox läuft"));
    EXPECT_EQ(teil<QPushButton>(h, "knStart")->text(), QStringLiteral("rekordbox läuft"));
    EXPECT_FALSE(teil<QPushButton>(h, "knStart")->isEnabled());
    EXPECT_TRUE(teil<QPushButton>(h, "lnkAbgleich")->isEnabled());
    EXPECT_FALSE(h.fenster()->isVisible());
    EXPECT_EQ(system.zubehoerVerlauf.last(), true);
    EXPECT_TRUE(protokollzeilen().contains(QStringLiteral("rekordbox 7.1.3 gestartet")));
    // The device name comes from the fixture's account and must arrive percent-encoded as UTF-8:
    // the space in "Mac Süd" becomes %20 and the ü becomes %C3%BC.
    EXPECT_EQ(cloud.anfragen("/api/stand").at(0).pfad, "/api/stand?geraet=Mac%20S%C3%BCd");
}

TEST_F(Start, StandPasstMitHinweisMeldetUndStartet)
{
    // An open rekordbox on another device is no reason to sync first; it only adds the
    // notification, and the start goes ahead.
    cloud.antworte("GET", "/api/stand", 200,
                   R"({"ausstehend": false, "andere": [{"name": "Studio", "rekordbox_offen": true}]})");
    Hauptfenster& h = bereit();
    h.rekordboxStarten();
    ASSERT_TRUE(warteAufStartpruefung());
    // Fatal on purpose, because the lines below index element 0 and would read past the end of an
    // empty list.
    ASSERT_EQ(steuerung.mitteilungen.size(), 1u);
    EXPECT_EQ(steuerung.mitteilungen[0].titel, QStringLiteral("rekordbox startet"));
    EXPECT_EQ(steuerung.mitteilungen[0].text, hinweisStudio);
    EXPECT_FALSE(steuerung.mitteilungen[0].ziel.has_value());
    EXPECT_EQ(system.gestartet, QStringList{bundle7});
}

// An answer from /api/stand that requires a sync before the start. It lives in this unnamed
// namespace, so the using-declaration above lets GoogleTest's argument-dependent lookup find
// benannt::PrintTo for it.
struct Noetig {
    const char* name;
    const char* stand;
};

class ErstAbgleichen : public Start, public ::testing::WithParamInterface<Noetig> {};

TEST_P(ErstAbgleichen, DannStartWennStartbar)
{
    cloud.antworte("GET", "/api/stand", 200, GetParam().stand);
    Hauptfenster& h = bereit();
    h.rekordboxStarten();
    ASSERT_TRUE(warteAufStartpruefung());
    // The check has ended, yet rekordbox is not running: the window has passed on to a sync with
    // its own occasion, and the start hangs on that sync's verdict.
    EXPECT_EQ(steuerung.anlaesse, QStringList{QStringLiteral("vorstart")});
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("Bibliothek wird abgeglichen …"));
    EXPECT_TRUE(system.gestartet.isEmpty());

    // The verdict is delivered inside this call, so the start can be expected on the next line
    // without waiting. No countdown is left behind either, since the start was already requested.
    steuerung.antworte(bewertung(Art::Gut, true));
    EXPECT_EQ(system.gestartet, QStringList{bundle7});
    EXPECT_FALSE(h.fenster()->isVisible());
    EXPECT_FALSE(teil<Startkarte>(h, "karteStart")->countdownArt().has_value());
}

// Either reason is enough alone: changes pending for this device, or another device whose laeuft
// flag is set.
INSTANTIATE_TEST_SUITE_P(Antworten, ErstAbgleichen,
                         ::testing::Values(Noetig{"Ausstehend", R"({"ausstehend": true})"},
                                           Noetig{"AndererUebertraegt",
                                                  R"({"andere": [{"name": "Studio", "laeuft": true}]})"}),
                         benannt::nachName);

TEST_F(Start, AbgleichVorDemStartNichtStartbarBleibtOffen)
{
    cloud.antworte("GET", "/api/stand", 200, R"({"ausstehend": true})");
    Hauptfenster& h = bereit();
    h.rekordboxStarten();
    ASSERT_TRUE(warteAufStartpruefung());
    // A verdict that is not startable cancels the requested start. The window stays open with the
    // verdict's title, and the start button remains enabled.
    steuerung.antworte(bewertung(Art::Krit, false, QStringLiteral("Abgleich angehalten")));
    EXPECT_TRUE(system.gestartet.isEmpty());
    EXPECT_TRUE(h.fenster()->isVisible());
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("Abgleich angehalten"));
    EXPECT_TRUE(teil<QPushButton>(h, "knStart")->isEnabled());
}

TEST_F(Start, RekordboxStartetWaehrendDerPruefung)
{
    cloud.antworte("GET", "/api/stand", 200, R"({"ausstehend": true})");
    Hauptfenster& h = bereit();
    h.rekordboxStarten();
    // Set only after the check has begun; set earlier, the start would end at once, as in
    // LaeuftSchonZeigtUndverstecktOhneNeuenStart.
    system.prozesse[QStringLiteral("rekordbox")] = 1;
    ASSERT_TRUE(warteAufStartpruefung());
    // The answer asks for a sync, but the running rekordbox takes precedence, so none is
    // requested. The window stays visible here, whereas it hides when no sync was needed.
    EXPECT_TRUE(steuerung.anlaesse.isEmpty());
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("rekordbox läuft"));
    EXPECT_TRUE(h.fenster()->isVisible());
    EXPECT_TRUE(system.gestartet.isEmpty());
}

TEST_F(Start, RekordboxStartetWaehrendDerPruefungOhneNoetigenAbgleich)
{
    Hauptfenster& h = bereit();
    h.rekordboxStarten();
    system.prozesse[QStringLiteral("rekordbox")] = 1;
    ASSERT_TRUE(warteAufStartpruefung());
    EXPECT_TRUE(steuerung.anlaesse.isEmpty());
    EXPECT_TRUE(system.gestartet.isEmpty());
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("rekordbox läuft"));
    EXPECT_FALSE(h.fenster()->isVisible());
}

TEST_F(Start, ZweiterStartWaehrendDerPruefungWirdIgnoriert)
{
    Hauptfenster& h = bereit();
    h.rekordboxStarten();
    h.rekordboxStarten();
    // Starting after a sync must not slip past a running check either; all three calls together
    // yield one request and one start.
    h.startenNachAbgleich();
    ASSERT_TRUE(warteAufStartpruefung());
    EXPECT_EQ(cloud.anfragen("/api/stand").size(), 1u);
    EXPECT_EQ(system.gestartet.size(), 1);
    EXPECT_TRUE(steuerung.anlaesse.isEmpty());
}

TEST_F(Start, LaeuftSchonZeigtUndverstecktOhneNeuenStart)
{
    system.prozesse[QStringLiteral("rekordbox")] = 1;
    Hauptfenster& h = bereit();
    h.rekordboxStarten();
    // Checked without waiting: with rekordbox already running, the start never becomes busy and
    // sends no request to /api/stand.
    EXPECT_FALSE(h.beschaeftigt());
    EXPECT_TRUE(cloud.anfragen("/api/stand").empty());
    EXPECT_TRUE(system.gestartet.isEmpty());
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("rekordbox läuft"));
    EXPECT_FALSE(h.fenster()->isVisible());
}

TEST_F(Start, FehlschlagZeigtDenHinweisMitDemGrund)
{
    system.startFehler = QStringLiteral("Keine Berechtigung zum Ausführen");
    Hauptfenster& h = bereit();
    // Starts without the cloud check, so the label and log can be examined right after the call.
    h.rekordboxJetztStarten();
    // The display has switched and the window is hidden before the alert comes up.
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("rekordbox läuft"));
    EXPECT_FALSE(h.fenster()->isVisible());
    EXPECT_TRUE(protokollzeilen().contains(QStringLiteral("rekordbox 7.1.3 gestartet")));
    // The alert arrives later, through the event loop, so it has to be waited for.
    ASSERT_TRUE(warteBis([] { return !Dialoge::gezeigt().isEmpty(); }));
    EXPECT_EQ(Dialoge::gezeigt(), (QList<Dialoge::Meldung>{{QStringLiteral("rekordbox ließ sich nicht starten"),
                                                            QStringLiteral("Keine Berechtigung zum Ausführen")}}));
    // The log line of the request stands, and the failure follows it with its reason.
    EXPECT_EQ(
        protokollzeilen().mid(protokollzeilen().indexOf(QStringLiteral("rekordbox 7.1.3 gestartet"))),
        (QStringList{QStringLiteral("rekordbox 7.1.3 gestartet"),
                     QStringLiteral("rekordbox 7.1.3 ließ sich nicht starten: Keine Berechtigung zum Ausführen")}));
}

TEST_F(Start, ErfolgZeigtKeinenHinweis)
{
    Hauptfenster& h = bereit();
    h.rekordboxJetztStarten();
    // Gives a delayed alert its chance to appear; without this the list could be empty merely
    // because it was read too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Dialoge::gezeigt().isEmpty());
    EXPECT_EQ(system.gestartet, QStringList{bundle7});
    // The filter keeps lines that contain the text, so a failure line for 7.1.3 would show up here
    // too.
    EXPECT_EQ(protokollzeilen().filter(QStringLiteral("rekordbox 7.1.3")),
              QStringList{QStringLiteral("rekordbox 7.1.3 gestartet")});
}

// With no steuerung there is nobody to pass the notification to; rekordbox still starts, and the
// window is minimized.
TEST_F(Start, OhneSteuerungWirdMinimiert)
{
    cloud.antworte("GET", "/api/stand", 200, R"({"andere": [{"name": "Studio", "rekordbox_offen": true}]})");
    Hauptfenster& h = bereit(false);
    h.rekordboxStarten();
    ASSERT_TRUE(warteAufStartpruefung());
    EXPECT_EQ(system.gestartet, QStringList{bundle7});
    EXPECT_TRUE(h.fenster()->isMinimized());
}

TEST_F(Start, OhneInstallationPassiertNichts)
{
    // Must come before the window is built and shown the verdict, so that both start calls find
    // nothing to launch.
    keineInstallation();
    Hauptfenster& h = bereit();
    h.rekordboxStarten();
    EXPECT_FALSE(h.beschaeftigt());
    h.rekordboxJetztStarten();
    EXPECT_TRUE(system.gestartet.isEmpty());
    EXPECT_TRUE(h.fenster()->isVisible());
}

// The button shows the verdict's start, or that there is nothing to start; only with
// something to start is it worth a pass over every process to know whether rekordbox runs.
TEST_F(Start, KnopfFragtNurMitInstallationObRekordboxLaeuft)
{
    struct Fall {
        bool installiert;
        bool laeuft;
        QString knopf;
        // Whether showing the verdict may look up the rekordbox process.
        bool gefragt;
    };
    // Rows with an installation must come first: keineInstallation empties the directory, and
    // nothing in the loop fills it again.
    const Fall faelle[] = {
        {true, false, QStringLiteral("rekordbox 7.1.3 starten"), true},
        {true, true, QStringLiteral("rekordbox läuft"), true},
        {false, false, QStringLiteral("rekordbox nicht gefunden"), false},
        {false, true, QStringLiteral("rekordbox nicht gefunden"), false},
    };
    for (const Fall& fall : faelle) {
        // The last two rows expect the same button text, so the suffix tells them apart in a
        // failure message.
        SCOPED_TRACE(qPrintable(fall.knopf + (fall.laeuft ? QStringLiteral(", läuft") : QString())));
        if (!fall.installiert)
            keineInstallation();
        system.prozesse[QStringLiteral("rekordbox")] = fall.laeuft ? 1 : 0;
        Hauptfenster& h = fenster(false);
        oeffnen(h, false);
        // Drops the lookups made while opening, leaving only those caused by bewertungZeigen.
        system.gefragt.clear();
        h.bewertungZeigen(bewertung(Art::Gut, true));
        auto* knopf = teil<QPushButton>(h, "knStart");
        ASSERT_NE(knopf, nullptr);
        EXPECT_EQ(knopf->text(), fall.knopf);
        EXPECT_EQ(system.gefragt.contains(QStringLiteral("rekordbox")), fall.gefragt)
            << qPrintable(system.gefragt.join(u','));
    }
}

}  // namespace
