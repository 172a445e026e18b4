#include "steuerung_umgebung.h"

#include "benannte_faelle.h"
#include "protokollzeilen.h"
#include "ui/main/hauptfenster.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>

namespace {

using benannt::PrintTo;

const QString warteAufsSpeichern = QStringLiteral("rekordbox beendet – warte aufs Speichern   (09:05)");

class Wache : public SteuerungUmgebung {
protected:
    // A controller in background mode whose start sync has been made; rekordbox is
    // open from the first watch step on.
    Steuerung& offen()
    {
        Steuerung& s = starten(true);
        uhr.vorspulen(15);
        EXPECT_TRUE(warteAufErgebnisse(1));
        rekordbox(true);
        schritt();
        EXPECT_TRUE(warteBis([&] { return !cloud.anfragen("/api/stand").empty(); }));
        return s;
    }
    // Moves on to the next watch step (every 3 s since construction).
    void schritt() { uhr.vorspulen(3); }
    // The syncs begun after the start sync.
    static QStringList nachAnlaessen() { return begonnen().mid(1); }
};

TEST_F(Wache, OeffnenMeldetStatusUndFragtNebenbeiNachWartendenAenderungen)
{
    Steuerung& s = starten(true);
    rekordbox(true);
    schritt();
    EXPECT_EQ(kopf(), QStringLiteral("rekordbox läuft   (09:05)"));
    EXPECT_EQ(desktop.statusplatz.symbole().last(), Symbol::Wolke);
    EXPECT_EQ(protokollzeilen().last(), QStringLiteral("rekordbox gestartet"));
    EXPECT_EQ(uhr.vorraenge(), QList<Vorrang>{Vorrang::Nebenbei});
    ASSERT_TRUE(warteBis([&] { return !cloud.anfragen("/api/stand").empty(); }));
    EXPECT_EQ(cloud.anfragen("/api/stand").at(0).pfad, "/api/stand?geraet=Mac%20S%C3%BCd");
    // Open stays open: no second check.
    schritt();
    schritt();
    EXPECT_EQ(cloud.anfragen("/api/stand").size(), 1u);
    EXPECT_EQ(s.fenster(), nullptr);
}

struct Standfall {
    const char* name;
    int status;
    const char* koerper;
    bool warnt;
};

class Standpruefung : public SteuerungUmgebung, public ::testing::WithParamInterface<Standfall> {};

TEST_P(Standpruefung, WarntNurBeiEinsOderTrue)
{
    cloud.antworte("GET", "/api/stand", GetParam().status, GetParam().koerper);
    starten(true);
    rekordbox(true);
    uhr.vorspulen(3);
    // The answer has come back through the event loop once the pool is done.
    abwarten();
    ASSERT_EQ(cloud.anfragen("/api/stand").size(), 1u);
    ASSERT_EQ(desktop.mitteilungen.gepostet.size(), GetParam().warnt ? 1 : 0);
    if (!GetParam().warnt)
        return;
    const auto& m = desktop.mitteilungen.gepostet[0];
    EXPECT_EQ(m.titel, QStringLiteral("Neue Änderungen warten"));
    EXPECT_EQ(m.text, QStringLiteral("rekordbox wurde geöffnet, bevor die neuesten Änderungen übernommen waren. "
                                     "Schließe rekordbox kurz – kistenweg übernimmt sie sofort."));
    EXPECT_FALSE(m.ziel);
}

INSTANTIATE_TEST_SUITE_P(Antworten, Standpruefung,
                         ::testing::Values(Standfall{"TextEins", 200, R"({"ausstehend": "1"})", true},
                                           Standfall{"TextTrue", 200, R"({"ausstehend": "true"})", true},
                                           Standfall{"Wahr", 200, R"({"ausstehend": true})", true},
                                           Standfall{"Null", 200, R"({"ausstehend": "0"})", false},
                                           Standfall{"Ja", 200, R"({"ausstehend": "ja"})", false},
                                           Standfall{"Fehlt", 200, "{}", false},
                                           Standfall{"Fehler", 500, R"({"ausstehend": "1"})", false}),
                         benannt::nachName);

TEST_F(Wache, BeideProzesseSchonFortGleichtImSelbenSchrittAb)
{
    offen();
    rekordbox(false);
    schritt();
    ASSERT_TRUE(warteAufErgebnisse(2));
    EXPECT_EQ(nachAnlaessen(), QStringList{"nachher"});
    const QStringList zeilen = protokollzeilen();
    EXPECT_EQ(zeilen.filter(QStringLiteral("rekordbox beendet")), QStringList{"rekordbox beendet"});
}

TEST_F(Wache, AgentBleibtAmLebenNachNeunzigSekundenTrotzdem)
{
    offen();
    rekordbox(false, true);
    schritt();
    EXPECT_EQ(kopf(), warteAufsSpeichern);
    EXPECT_EQ(desktop.statusplatz.tooltips.last(),
              QStringLiteral("kistenweg – rekordbox beendet – warte aufs Speichern"));
    // 90 s after the step that noticed the quit is not yet more than 90 s.
    uhr.vorspulen(90);
    QCoreApplication::processEvents();
    EXPECT_TRUE(nachAnlaessen().isEmpty());
    EXPECT_TRUE(kopf().startsWith(QStringLiteral("rekordbox beendet – warte aufs Speichern")));
    schritt();
    ASSERT_TRUE(warteAufErgebnisse(2));
    EXPECT_EQ(nachAnlaessen(), QStringList{"nachher"});
    // Back in Closed: the agent still running starts nothing more.
    uhr.vorspulen(30);
    EXPECT_EQ(nachAnlaessen(), QStringList{"nachher"});
}

TEST_F(Wache, WiederGeoeffnetInnerhalbDerFristVerwirftDenNachherAbgleich)
{
    offen();
    rekordbox(false, true);
    schritt();
    uhr.vorspulen(27);
    rekordbox(true);
    schritt();
    EXPECT_EQ(kopf(), QStringLiteral("rekordbox läuft   (09:05)"));
    ASSERT_TRUE(warteBis([&] { return cloud.anfragen("/api/stand").size() == 2u; }));
    uhr.vorspulen(120);
    QCoreApplication::processEvents();
    EXPECT_TRUE(nachAnlaessen().isEmpty());
    EXPECT_EQ(protokollzeilen().filter(QStringLiteral("rekordbox gestartet")).size(), 2);
}

// The DJ syncs by hand while rekordbox is open and quits during that sync: the sync
// began before rekordbox saved, so a "nachher" of its own follows. Opened again before
// that sync ends, and seen so by the watch, rekordbox's next quit brings it instead,
// once saving has ended. A rekordbox there for less than one watch step as the sync
// ends (a launch that crashes at once) is never seen to quit: the follow-up runs.
struct Folgefall {
    const char* name;
    bool wiederOffen;  // rekordbox is opened again during the hand sync
    bool nochmalZu;  // and quit again, its agent still saving when the hand sync ends
    bool kurzOffen;  // rekordbox is there, unseen by the watch, as the hand sync ends
    QStringList amEnde;  // the syncs begun when the hand sync has ended
};

class Nachfolge : public Wache, public ::testing::WithParamInterface<Folgefall> {};

TEST_P(Nachfolge, BeendetWaehrendEinesAbgleichs)
{
    offen();
    anhalten();
    punkt(QStringLiteral("Jetzt abgleichen"))->trigger();
    rekordbox(false);
    schritt();
    if (GetParam().wiederOffen) {
        uhr.vorspulen(30);
        rekordbox(true);
        schritt();
    }
    if (GetParam().nochmalZu) {
        uhr.vorspulen(30);
        rekordbox(false, true);
        schritt();
    }
    if (GetParam().kurzOffen)
        rekordbox(true);
    loslassen();
    if (GetParam().kurzOffen) {
        ASSERT_TRUE(warteAufErgebnisse(2));
        rekordbox(false);
    }
    ASSERT_TRUE(warteAufErgebnisse(int(GetParam().amEnde.size()) + 1));
    uhr.vorspulen(30);
    abwarten();
    EXPECT_EQ(nachAnlaessen(), GetParam().amEnde);

    rekordbox(false);
    schritt();
    ASSERT_TRUE(warteAufErgebnisse(3));
    uhr.vorspulen(120);
    abwarten();
    EXPECT_EQ(nachAnlaessen(), (QStringList{"hand", "nachher"}));
    // The DJ hears of the transfer once, from the sync that carried it.
    QStringList titel;
    for (const auto& m : desktop.mitteilungen.gepostet)
        titel << m.titel;
    EXPECT_EQ(titel, QStringList{"Bibliothek ist abgeglichen"});
}

INSTANTIATE_TEST_SUITE_P(Faelle, Nachfolge,
                         ::testing::Values(Folgefall{"Sofort", false, false, false, {"hand", "nachher"}},
                                           Folgefall{"WiederOffen", true, false, false, {"hand"}},
                                           Folgefall{"WiederOffenUndZuBeimSpeichern", true, true, false, {"hand"}},
                                           Folgefall{"KurzOffenAlsErEndet", false, false, true, {"hand", "nachher"}}),
                         benannt::nachName);

TEST_F(Wache, SichtbaresFensterZeigtRekordboxUndDasNachherErgebnis)
{
    Steuerung& s = offen();
    s.oeffnen(false);
    rekordbox(false);
    anhalten();
    schritt();
    auto* titel = s.fenster()->fenster()->findChild<QLabel*>(QStringLiteral("lblTitel"));
    ASSERT_NE(titel, nullptr);
    EXPECT_EQ(titel->text(), QStringLiteral("Änderungen werden übertragen …"));
    loslassen();
    ASSERT_TRUE(warteAufErgebnisse(2));
    ASSERT_TRUE(warteBis([&] { return titel->text() == QStringLiteral("Bibliothek ist abgeglichen"); }));
    // The window was visible: the result makes no notification.
    EXPECT_TRUE(desktop.mitteilungen.gepostet.isEmpty());

    rekordbox(true);
    schritt();
    EXPECT_EQ(titel->text(), QStringLiteral("rekordbox läuft"));
}

// Minimised, the window is off the screen: the DJ hears of the result, and the window
// still shows what happens for when it is brought back.
TEST_F(Wache, MinimiertesFensterBleibtAktuellUndDieMitteilungKommt)
{
    Steuerung& s = offen();
    s.oeffnen(false);
    s.fenster()->fenster()->showMinimized();
    auto* titel = s.fenster()->fenster()->findChild<QLabel*>(QStringLiteral("lblTitel"));
    ASSERT_NE(titel, nullptr);
    rekordbox(false);
    anhalten();
    schritt();
    EXPECT_EQ(titel->text(), QStringLiteral("Änderungen werden übertragen …"));
    loslassen();
    ASSERT_TRUE(warteAufErgebnisse(2));
    ASSERT_TRUE(warteBis([&] { return titel->text() == QStringLiteral("Bibliothek ist abgeglichen"); }));
    ASSERT_EQ(desktop.mitteilungen.gepostet.size(), 1);
    EXPECT_EQ(desktop.mitteilungen.gepostet[0].titel, QStringLiteral("Bibliothek ist abgeglichen"));

    rekordbox(true);
    schritt();
    EXPECT_EQ(titel->text(), QStringLiteral("rekordbox läuft"));
}

struct Nachholfall {
    const char* name;
    const char* antwort;  // answer of every sync; nullptr: the Cloud is unreachable
    bool agentBeimErsten;  // rekordboxAgent runs when the catch-up timer first fires
    QStringList nachErstem;
    QStringList nachZweitem;
};

// Background mode after its start sync, whose result the catch-ups go by.
class NachStartabgleich : public SteuerungUmgebung {
protected:
    // `antwort` answers every sync; without one the Cloud is unreachable.
    void startabgleich(const char* antwort)
    {
        if (antwort)
            abgleichAntwort(antwort);
        starten(true, antwort ? std::nullopt : std::optional<QString>(tot.adresse()));
        uhr.vorspulen(15);
        ASSERT_TRUE(warteAufErgebnisse(1));
    }

    ToterPort tot;
};

class Nachholen : public NachStartabgleich, public ::testing::WithParamInterface<Nachholfall> {};

TEST_P(Nachholen, AlleZehnMinutenSolangeRekordboxRuht)
{
    startabgleich(GetParam().antwort);
    rekordbox(false, GetParam().agentBeimErsten);
    uhr.vorspulen(600 - 15);
    ASSERT_TRUE(warteAufErgebnisse(1 + int(GetParam().nachErstem.size())));
    EXPECT_EQ(begonnen().mid(1), GetParam().nachErstem) << "nach 600 s";

    rekordbox(false);
    uhr.vorspulen(600);
    ASSERT_TRUE(warteAufErgebnisse(1 + int(GetParam().nachZweitem.size())));
    EXPECT_EQ(begonnen().mid(1), GetParam().nachZweitem) << "nach 1200 s";
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, Nachholen,
    ::testing::Values(Nachholfall{"Beschaeftigt",
                                  R"({"ergebnis": {"zustand": "laeuft_schon"}})",
                                  false,
                                  {"nachholen"},
                                  {"nachholen", "nachholen"}},
                      Nachholfall{"OfflineWaehrendRekordboxArbeitet", nullptr, true, {}, {"nachholen"}},
                      Nachholfall{"Abgeglichen", R"({"ergebnis": {"zustand": "aktuell"}})", false, {}, {}},
                      Nachholfall{"Verschoben", R"({"ergebnis": {"zustand": "verschoben"}})", false, {}, {}}),
    benannt::nachName);

struct Weckfall {
    const char* name;
    bool agent;  // rekordboxAgent runs 20 s after the wake
    bool gehalten;  // a sync still runs then
    QStringList begonnen;
};

class Aufwachen : public SteuerungUmgebung, public ::testing::WithParamInterface<Weckfall> {};

TEST_P(Aufwachen, ZwanzigSekundenDanachWennRekordboxRuht)
{
    Steuerung& s = starten(true);
    uhr.vorspulen(15);
    ASSERT_TRUE(warteAufErgebnisse(1));
    if (GetParam().gehalten) {
        anhalten();
        s.abgleich(Anlass::Hand, {});
    }
    desktop.aufwachmelder.aufwachen();
    rekordbox(false, GetParam().agent);
    uhr.vorspulen(19.9);
    EXPECT_EQ(begonnen().size(), GetParam().gehalten ? 2 : 1);
    uhr.vorspulen(0.1);
    rekordbox(false);
    loslassen();
    ASSERT_TRUE(warteAufErgebnisse(int(GetParam().begonnen.size())));
    // Nothing is made up for later.
    uhr.vorspulen(60);
    QCoreApplication::processEvents();
    EXPECT_EQ(begonnen(), GetParam().begonnen);
}

INSTANTIATE_TEST_SUITE_P(Faelle, Aufwachen,
                         ::testing::Values(Weckfall{"Ruhig", false, false, {"anmeldung", "aufgewacht"}},
                                           Weckfall{"RekordboxArbeitet", true, false, {"anmeldung"}},
                                           Weckfall{"AbgleichLaeuftNoch", false, true, {"anmeldung", "hand"}}),
                         benannt::nachName);

struct Netzfall {
    const char* name;
    const char* antwort;  // answer of the start sync; nullptr: the Cloud is unreachable
    bool agent;  // rekordboxAgent runs when the network comes back
    QStringList begonnen;
};

class NetzZurueck : public NachStartabgleich, public ::testing::WithParamInterface<Netzfall> {};

// Only a sync that could not reach the Cloud is made up when the network is back,
// within 5 s; everything else waits for the 10-minute catch-up, as before.
TEST_P(NetzZurueck, HoltNurDenAbgleichNachDerAmNetzScheiterte)
{
    startabgleich(GetParam().antwort);
    rekordbox(false, GetParam().agent);
    desktop.netzmelder.verbinden();
    uhr.vorspulen(5);
    abwarten();
    EXPECT_EQ(begonnen(), GetParam().begonnen);
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, NetzZurueck,
    ::testing::Values(Netzfall{"Offline", nullptr, false, {"anmeldung", "nachholen"}},
                      Netzfall{"OfflineWaehrendRekordboxArbeitet", nullptr, true, {"anmeldung"}},
                      Netzfall{"Beschaeftigt", R"({"ergebnis": {"zustand": "laeuft_schon"}})", false, {"anmeldung"}},
                      Netzfall{"Abgeglichen", R"({"ergebnis": {"zustand": "aktuell"}})", false, {"anmeldung"}}),
    benannt::nachName);

// A network that comes and goes every few seconds for ten minutes, the Cloud never
// reached: the syncs it brings beyond the catch-up come at least a minute apart, and
// they keep coming.
TEST_F(NachStartabgleich, FlatterndesNetzBringtHoechstensEinenAbgleichJeMinute)
{
    startabgleich(nullptr);
    QList<QDateTime> netzAbgleiche;
    for (int sekunde = 15; sekunde < 600 - 5; sekunde += 5) {
        desktop.netzmelder.verbinden();
        desktop.netzmelder.verbinden();
        const qsizetype vorher = begonnen().size();
        uhr.vorspulen(5);
        abwarten();
        if (begonnen().size() > vorher)
            netzAbgleiche << uhr.jetzt();
    }
    EXPECT_EQ(begonnen().size(), 1 + netzAbgleiche.size());
    EXPECT_EQ(begonnen().mid(1), QStringList(netzAbgleiche.size(), QStringLiteral("nachholen")));
    ASSERT_GE(netzAbgleiche.size(), 5);
    for (qsizetype i = 1; i < netzAbgleiche.size(); ++i)
        EXPECT_GE(netzAbgleiche[i - 1].secsTo(netzAbgleiche[i]), 60) << i;
}

}  // namespace
