/*
 * Runs the check that precedes a start against a local server and records which callbacks it
 * makes, and in what order. A table row gives the Cloud's answer, whether to search afresh and
 * whether anything is installed. The callbacks append one string per step to a list that is
 * compared whole, so a missing, extra or misplaced step fails the row. The check is asynchronous:
 * the test starts it, waits until it reports itself done and reads the results after that.
 */
#include "hauptfenster_umgebung.h"

#include "benannte_faelle.h"
#include "ui/main/startablauf.h"

namespace {

using benannt::PrintTo;

struct Startfall {
    const char* name;
    const char* stand;  // the Cloud's answer to the start check
    bool frischSuchen;
    bool installiert;
    bool weiter;  // what the path answers when the check is back
    // "%p" stands for the programs folder, whose path is not known until the test runs.
    QStringList schritte;  // the path's steps, in order
    std::size_t anfragen;  // start checks the Cloud received
};

// WithParamInterface adds just the parameter; TestWithParam would bring in ::testing::Test a
// second time beside the fixture's own.
class Startablaeufe : public HauptfensterUmgebung, public ::testing::WithParamInterface<Startfall> {};

// The one procedure of both paths: which of its steps it takes for each answer.
TEST_P(Startablaeufe, NimmtDieSchritteDerAntwort)
{
    const Startfall& fall = GetParam();
    cloud.antworte("GET", "/api/stand", 200, fall.stand);
    if (!fall.installiert)
        keineInstallation();
    Startablauf ablauf(zentrale, uhr);
    QStringList schritte;
    QList<Installation> gefunden;
    ablauf.pruefen({.frischSuchen = fall.frischSuchen,
                    .nichtGefunden =
                        [&](const QStringList& ordner) {
                            schritte << QStringLiteral("nicht gefunden in ") + ordner.join(QStringLiteral(", "));
                        },
                    .weiter =
                        [&](const QList<Installation>& frisch) {
                            schritte << QStringLiteral("weiter");
                            gefunden = frisch;
                            return fall.weiter;
                        },
                    .erstAbgleichen = [&] { schritte << QStringLiteral("abgleichen"); },
                    .mitteilen = [&](const QString& titel,
                                     const QString& text) { schritte << titel + QStringLiteral(": ") + text; },
                    .jetztStarten = [&](const QList<Installation>&) { schritte << QStringLiteral("starten"); }});
    // Expected in all rows, also where the Cloud is not asked: the check ends through the event
    // loop, not inside the call.
    EXPECT_TRUE(ablauf.prueft());
    ASSERT_TRUE(warteBis([&] { return !ablauf.prueft(); }));

    QStringList erwartet = fall.schritte;
    erwartet.replaceInStrings(QStringLiteral("%p"), programme.path());
    EXPECT_EQ(schritte, erwartet);
    EXPECT_EQ(cloud.anfragen("/api/stand").size(), fall.anfragen);
    EXPECT_EQ(uhr.vorraenge(), QList<Vorrang>{Vorrang::Benutzer});
    // Found afresh only when asked, newest first.
    if (fall.frischSuchen && fall.installiert) {
        ASSERT_EQ(gefunden.size(), 2);
        EXPECT_EQ(gefunden[0].version, QStringLiteral("7.1.3"));
    } else {
        EXPECT_TRUE(gefunden.isEmpty());
    }
}

// Title, colon and text in one string, as the `mitteilen` callback above joins them; "Studio"
// comes from the answer in the row MitHinweis.
const QString hinweis = QStringLiteral("rekordbox startet: Auf „Studio“ ist rekordbox noch offen – Änderungen von "
                                       "dort fehlen hier noch.");

// ErstAbgleichen and WegHoertAuf get the same answer, `ausstehend`: with `weiter` returning true
// the path goes on to "abgleichen", with false it stops after "weiter".
INSTANTIATE_TEST_SUITE_P(
    Antworten, Startablaeufe,
    ::testing::Values(Startfall{"StandPasst", "{}", false, true, true, {"weiter", "starten"}, 1},
                      Startfall{"MitHinweis",
                                R"({"andere": [{"name": "Studio", "rekordbox_offen": true}]})",
                                true,
                                true,
                                true,
                                {"weiter", hinweis, "starten"},
                                1},
                      Startfall{
                          "ErstAbgleichen", R"({"ausstehend": true})", true, true, true, {"weiter", "abgleichen"}, 1},
                      Startfall{"WegHoertAuf", R"({"ausstehend": true})", false, true, false, {"weiter"}, 1},
                      // Nothing to start: the Cloud is not asked, the path hears where nothing was.
                      Startfall{"FrischNichtsGefunden", "{}", true, false, true, {"nicht gefunden in %p"}, 0},
                      Startfall{"OhneFrischeSucheFragtTrotzdem", "{}", false, false, true, {"weiter", "starten"}, 1}),
    benannt::nachName);

}  // namespace
