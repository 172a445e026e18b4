/*
 * Tests the search for rekordbox bundles, the shortening of their version text, the choice of one
 * bundle by the stored version and the checks for a running rekordbox. The search gets temporary
 * folders as its roots, filled with bundle trees and their Info.plist files. The choice works on a
 * list built by hand, with the newest version first as the search delivers it. The running checks
 * read process counts and bundle paths set in a SystemAttrappe, so they need no real process.
 */
#include "core/einstellungen.h"
#include "dateien.h"
#include "rekordbox/rekordbox.h"
#include "system_attrappe.h"
#include "testbundle.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A programs folder with every layout the search must tell apart.
class Installationen : public ::testing::Test {
protected:
    // Builds three kinds of entries: three bundles with a readable version, three without one that
    // must still be found, and four folders or bundles that must not appear.
    void SetUp() override
    {
        ASSERT_TRUE(ordner.isValid());
        const QString o = ordner.path();
        const auto version = [](const char* v, PlistForm form) {
            return infoPlist({{"CFBundleShortVersionString", QString::fromLatin1(v)}}, form);
        };
        dateiSchreiben(o + "/rekordbox 6/rekordbox.app/Contents/Info.plist", version("6.8.5", PlistForm::Xml));
        // The binary form and the fourth version part are tested together: this bundle has to come
        // out as 7.1.3.
        dateiSchreiben(o + "/rekordbox 7/rekordbox.app/Contents/Info.plist", version("7.1.3.20", PlistForm::Binaer));
        // Lies directly in the searched folder. Compared part by part, 10 is greater than 1, so
        // 7.10 ranks above 7.1.3 although it has fewer parts.
        dateiSchreiben(o + "/rekordbox.app/Contents/Info.plist", version("7.10", PlistForm::Xml));
        // This and the next two are decoys with versions above the real ones; one accepted by
        // mistake would raise the count above 6 and lead the list. Here the bundle itself carries
        // the number instead of being called rekordbox.app.
        dateiSchreiben(o + "/rekordbox 6.app/Contents/Info.plist", version("9.9.9", PlistForm::Xml));
        // The bundle name is matched with its case, unlike the folder around it: "Rekordbox X" and
        // "REKORDBOX Zahl" below are accepted.
        dateiSchreiben(o + "/rekordbox 8/Rekordbox.app/Contents/Info.plist", version("9.9.8", PlistForm::Xml));
        // The right bundle name is not enough when the folder around it has a name that does not
        // begin with rekordbox.
        dateiSchreiben(o + "/anderes/rekordbox.app/Contents/Info.plist", version("9.9.7", PlistForm::Xml));
        ASSERT_TRUE(QDir().mkpath(o + "/rekordbox leer"));
        // No Info.plist at all: the bundle folder alone is enough to be listed, with version "0".
        ASSERT_TRUE(QDir().mkpath(o + "/Rekordbox X/rekordbox.app/Contents"));
        // A well-formed plist whose version is a number instead of text; the 8 must not be taken
        // as the version.
        dateiSchreiben(o + "/REKORDBOX Zahl/rekordbox.app/Contents/Info.plist",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                       "<key>CFBundleShortVersionString</key><integer>8</integer></dict></plist>\n");
        dateiSchreiben(o + "/rekordbox kaputt/rekordbox.app/Contents/Info.plist", "kein plist");
    }

    QTemporaryDir ordner;
};

TEST_F(Installationen, FindetNurEchteBundlesNeuesteZuerst)
{
    const QList<Installation> liste = Rekordbox::installationen({ordner.path()});
    // Stops the test on a wrong size, because the fixed indexes below would otherwise read past
    // the end of the list.
    ASSERT_EQ(liste.size(), 6);
    const QString o = ordner.path();
    EXPECT_EQ(liste[0].version, QStringLiteral("7.10"));
    EXPECT_EQ(liste[0].pfad, o + "/rekordbox.app");
    EXPECT_EQ(liste[1].version, QStringLiteral("7.1.3"));
    EXPECT_EQ(liste[1].pfad, o + "/rekordbox 7/rekordbox.app");
    EXPECT_EQ(liste[2].version, QStringLiteral("6.8.5"));
    EXPECT_EQ(liste[2].pfad, o + "/rekordbox 6/rekordbox.app");

    // Without a readable text version: "0", still listed, last, in listing order.
    QStringList ohneVersion;
    for (qsizetype i = 3; i < liste.size(); ++i) {
        EXPECT_EQ(liste[i].version, QStringLiteral("0")) << liste[i].pfad.toStdString();
        ohneVersion << liste[i].pfad;
    }
    // The order in which a folder lists its entries is not fixed, so both sides are compared
    // sorted. The sort is case-sensitive and puts capitals first: "REKORDBOX", "Rekordbox",
    // "rekordbox".
    ohneVersion.sort();
    EXPECT_EQ(ohneVersion, QStringList({o + "/REKORDBOX Zahl/rekordbox.app", o + "/Rekordbox X/rekordbox.app",
                                        o + "/rekordbox kaputt/rekordbox.app"}));
}

TEST_F(Installationen, OhneLesbarenOrdnerLeer)
{
    EXPECT_TRUE(Rekordbox::installationen({ordner.path() + "/gibt es nicht"}).isEmpty());
    EXPECT_TRUE(Rekordbox::installationen({}).isEmpty());
}

// Every folder of the platform counts: the newest of all comes first, equal versions
// in the order of the folders, and a folder that is missing adds nothing.
TEST(InstallationenMehrererOrdner, NeuesteAusAllenInOrdnerfolge)
{
    const QTemporaryDir eigene, alle;
    // Returns the path as the search should report it, so the expected order can be written with
    // these names.
    const auto bundle = [](const QString& ort, const char* version) {
        dateiSchreiben(ort + "/rekordbox.app/Contents/Info.plist",
                       infoPlist({{"CFBundleShortVersionString", QString::fromLatin1(version)}}, PlistForm::Xml));
        return ort + "/rekordbox.app";
    };
    const QString alt = bundle(eigene.filePath("rekordbox 6"), "6.8.5");
    const QString neu = bundle(alle.filePath("rekordbox 7"), "7.1.3");
    // Created after its twin in the other folder but expected before it, so the order of creation
    // cannot produce the right result by chance.
    const QString gleichEigene = bundle(eigene.filePath("rekordbox 7"), "7.1.3");

    // The missing folder stands in the middle, so the search must also go on to the folder behind
    // it.
    const QList<Installation> liste = Rekordbox::installationen({eigene.path(), eigene.filePath("fehlt"), alle.path()});
    QStringList pfade;
    for (const Installation& i : liste)
        pfade << i.pfad;
    EXPECT_EQ(pfade, (QStringList{gleichEigene, neu, alt}));
}

TEST(VersionNormalisieren, HoechstensDreiTeileOhneLeere)
{
    const struct {
        const char* kurz;
        const char* erwartet;
    } faelle[] = {{"6.8.5", "6.8.5"}, {"7.1.3.20", "7.1.3"}, {"7..1", "7.1"},       {"7", "7"},
                  {"", ""},           {".7.", "7"},          {"1.2.3.4.5", "1.2.3"}};
    for (const auto& fall : faelle)
        EXPECT_EQ(Rekordbox::versionNormalisieren(QString::fromLatin1(fall.kurz)), QString::fromLatin1(fall.erwartet))
            << fall.kurz;
}

TEST(Gewaehlt, PasstGenauSonstNeueste)
{
    const QTemporaryDir leer;
    // Version 6.8.5 occurs twice, and the first match in list order is expected; the path under
    // /p/zweite must not be chosen.
    const QList<Installation> liste{{"7.1.3", "/p/rekordbox 7/rekordbox.app"},
                                    {"6.8.5", "/p/rekordbox 6/rekordbox.app"},
                                    {"6.8.5", "/p/zweite/rekordbox.app"}};
    const struct {
        const char* einstellung;
        const char* erwarteterPfad;
    } faelle[] = {{"6.8.5", "/p/rekordbox 6/rekordbox.app"},
                  {"7.1.3", "/p/rekordbox 7/rekordbox.app"},
                  {"", "/p/rekordbox 7/rekordbox.app"},
                  {"5.0.0", "/p/rekordbox 7/rekordbox.app"},
                  // Plain text equality: no numeric match of 6.8 or 06.8.5.
                  {"6.8", "/p/rekordbox 7/rekordbox.app"},
                  {"06.8.5", "/p/rekordbox 7/rekordbox.app"}};
    for (const auto& fall : faelle) {
        // Fresh settings for each row, so the version of one row cannot reach the next.
        Einstellungen einst(leer.path() + "/einstellungen.json");
        einst.version = QString::fromLatin1(fall.einstellung);
        const std::optional<Installation> wahl = Rekordbox::gewaehlt(liste, einst);
        // Has to stop the test when nothing was chosen, since reading through an empty optional is
        // undefined.
        ASSERT_TRUE(wahl.has_value()) << fall.einstellung;
        EXPECT_EQ(wahl->pfad, QString::fromLatin1(fall.erwarteterPfad)) << fall.einstellung;
    }
    // With no installation there is nothing to fall back to, even though a version is stored.
    Einstellungen einst(leer.path() + "/einstellungen.json");
    einst.version = QStringLiteral("6.8.5");
    EXPECT_FALSE(Rekordbox::gewaehlt({}, einst).has_value());
}

TEST(LaufendesRekordbox, ZaehltUndErkenntDasBundle)
{
    // The agent alone makes laeuft true but not hauptLaeuft, as in the row 0/1. Counts above one
    // mean the same as one.
    const struct {
        int haupt;
        int agent;
        bool hauptLaeuft;
        bool laeuft;
    } zaehlungen[] = {{0, 0, false, false}, {0, 1, false, true}, {1, 0, true, true}, {2, 3, true, true}};
    for (const auto& fall : zaehlungen) {
        SystemAttrappe system;
        system.prozesse = {{"rekordbox", fall.haupt}, {"rekordboxAgent", fall.agent}};
        EXPECT_EQ(Rekordbox::hauptLaeuft(system), fall.hauptLaeuft) << fall.haupt << "/" << fall.agent;
        EXPECT_EQ(Rekordbox::laeuft(system), fall.laeuft) << fall.haupt << "/" << fall.agent;
    }

    // The last part of a path must be exactly rekordbox.app, in any folder and at any place in the
    // list. An agent bundle nested inside rekordbox.app ends in another name and does not count.
    const struct {
        QStringList orte;
        bool offen;
    } anwendungen[] = {{{}, false},
                       {{"/Applications/Finder.app", "/opt/rekordbox 7/rekordbox.app"}, true},
                       {{"/Applications/rekordbox 7/Rekordbox.app"}, false},
                       {{"/Applications/rekordbox.app.alt"}, false},
                       {{"/Applications/rekordbox 6.app"}, false},
                       {{"/Applications/rekordbox.app/Contents/Helpers/rekordboxAgent.app"}, false}};
    for (const auto& fall : anwendungen) {
        SystemAttrappe system;
        system.orte = fall.orte;
        EXPECT_EQ(Rekordbox::offen(system), fall.offen) << fall.orte.join(", ").toStdString();
    }
}

}  // namespace
