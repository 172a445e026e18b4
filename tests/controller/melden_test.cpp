/*
 * Drives a controller from the shared fixture and checks what reaches the user: posted
 * notifications, the tray symbol, the status heading and the offer of a new version. The
 * table-driven half passes a series of results to melden() and compares the outward state after
 * the last one. The other half calls updateAnbieten() and follows an offer through the menu item,
 * the notification, the log and the settings file. The final test starts from a Cloud answer
 * instead, so that one sync goes through both paths. Dates and times come from the fixture's
 * clock, which a test can move forward.
 */
#include "steuerung_umgebung.h"

#include "benannte_faelle.h"
#include "core/einstellungen.h"
#include "core/konstanten.h"
#include "protokollzeilen.h"
#include "ui/main/hauptfenster.h"

#include <QAction>
#include <QHash>
#include <QMainWindow>
#include <QUrl>

namespace {

using benannt::PrintTo;

// The detail is derived from the title, so the test can work out the expected text of a
// notification from its title alone.
Bewertung ergebnis(Art art, const QString& titel, bool offline = false)
{
    Bewertung b;
    b.art = art;
    b.titel = titel;
    b.detail = QStringLiteral("Detail zu ") + titel;
    b.offline = offline;
    return b;
}

struct Meldeschritt {
    Bewertung b;
    Anlass anlass;
};

// One row of the table. An empty mitgeteilt demands that nothing is posted. minimiert needs
// fensterSichtbar as well, since the window is opened first and minimised afterwards.
struct Meldefall {
    const char* name;
    bool fensterSichtbar;
    std::vector<Meldeschritt> schritte;
    QStringList mitgeteilt;  // titles posted, oldest first
    Symbol symbol;  // in the tray after the last step
    const char* kopf;
    bool minimiert = false;  // the window, shown, was minimised: not on the screen
};

class Melden : public SteuerungUmgebung, public ::testing::WithParamInterface<Meldefall> {};

TEST_P(Melden, MitteilungSymbolUndStatuszeile)
{
    Steuerung& s = starten(true);
    if (GetParam().fensterSichtbar)
        s.oeffnen(false);
    if (GetParam().minimiert)
        s.fenster()->fenster()->showMinimized();
    for (const Meldeschritt& schritt : GetParam().schritte)
        s.melden(schritt.b, schritt.anlass);
    // The urgency check below finds the kind of a result by its title. A title that occurs twice
    // in a row of steps, like that of krit2, must keep the same kind, because a later insert
    // replaces the earlier one.
    QHash<QString, Art> artZumTitel;
    for (const Meldeschritt& schritt : GetParam().schritte)
        artZumTitel.insert(schritt.b.titel, schritt.b.art);
    QStringList titel;
    for (const auto& m : desktop.mitteilungen.gepostet) {
        titel << m.titel;
        EXPECT_EQ(m.text, QStringLiteral("Detail zu ") + m.titel);
        // A plain result has nothing to open; a target belongs to the offer of a new version,
        // tested further down.
        EXPECT_FALSE(m.ziel);
        // A critical result stays until the user closes it.
        EXPECT_EQ(m.dringlichkeit,
                  artZumTitel.value(m.titel) == Art::Krit ? Dringlichkeit::Kritisch : Dringlichkeit::Normal)
            << m.titel.toStdString();
    }
    EXPECT_EQ(titel, GetParam().mitgeteilt);
    // Earlier steps may have set other symbols, so only the last entry of the history is compared.
    EXPECT_EQ(desktop.statusplatz.symbole().last(), GetParam().symbol);
    EXPECT_EQ(kopf(), QString::fromUtf8(GetParam().kopf));
}

// krit1 and krit2 differ in title and detail only, so a case can tell which of two critical
// results was posted. gut is also the basis of the offers in the Update tests.
const Bewertung gut = ergebnis(Art::Gut, QStringLiteral("Bibliothek ist abgeglichen"));
const Bewertung krit1 = ergebnis(Art::Krit, QStringLiteral("Abgleich angehalten"));
const Bewertung krit2 = ergebnis(Art::Krit, QStringLiteral("Abgleich gestört"));
const Bewertung warn = ergebnis(Art::Warn, QStringLiteral("Abgleich verschoben"));
const Bewertung offline = ergebnis(Art::Warn, QStringLiteral("Nicht abgeglichen"), true);

// In NurDerErsteEinerKritReihe krit1 is posted, krit2 is not because it follows a critical result,
// warn ends the series without a notification, and the second krit2 starts a new one: two titles
// from four steps. KritMinimiert shows that the symbol and heading follow the latest result even
// when it isn't posted: only krit1 is, yet the heading names krit2. A minimised window counts as
// not visible, so both minimised cases expect a notification where their visible twins expect
// none.
INSTANTIATE_TEST_SUITE_P(Regeln, Melden,
                         ::testing::Values(Meldefall{"NachherVerborgen",
                                                     false,
                                                     {{gut, Anlass::Nachher}},
                                                     {"Bibliothek ist abgeglichen"},
                                                     Symbol::WolkeHaken,
                                                     "Bibliothek ist abgeglichen   (09:05)"},
                                           Meldefall{"NachherSichtbar",
                                                     true,
                                                     {{gut, Anlass::Nachher}},
                                                     {},
                                                     Symbol::WolkeHaken,
                                                     "Bibliothek ist abgeglichen   (09:05)"},
                                           Meldefall{"AndererAnlassGut",
                                                     false,
                                                     {{gut, Anlass::Hand}, {warn, Anlass::Nachholen}},
                                                     {},
                                                     Symbol::WolkeAusruf,
                                                     "Abgleich verschoben   (09:05)"},
                                           Meldefall{"NurDerErsteEinerKritReihe",
                                                     false,
                                                     {{krit1, Anlass::Hand},
                                                      {krit2, Anlass::Aufgewacht},
                                                      {warn, Anlass::Hand},
                                                      {krit2, Anlass::Nachholen}},
                                                     {"Abgleich angehalten", "Abgleich gestört"},
                                                     Symbol::WolkeAusrufVoll,
                                                     "Abgleich gestört   (09:05)"},
                                           Meldefall{"KritSichtbar",
                                                     true,
                                                     {{krit1, Anlass::Hand}},
                                                     {},
                                                     Symbol::WolkeAusrufVoll,
                                                     "Abgleich angehalten   (09:05)"},
                                           Meldefall{"NachherMinimiert",
                                                     true,
                                                     {{gut, Anlass::Nachher}},
                                                     {"Bibliothek ist abgeglichen"},
                                                     Symbol::WolkeHaken,
                                                     "Bibliothek ist abgeglichen   (09:05)",
                                                     true},
                                           Meldefall{"KritMinimiert",
                                                     true,
                                                     {{krit1, Anlass::Hand}, {krit2, Anlass::Aufgewacht}},
                                                     {"Abgleich angehalten"},
                                                     Symbol::WolkeAusrufVoll,
                                                     "Abgleich gestört   (09:05)",
                                                     true},
                                           Meldefall{"OfflineNachher",
                                                     false,
                                                     {{offline, Anlass::Nachher}},
                                                     {},
                                                     Symbol::WolkeStrich,
                                                     "Nicht abgeglichen (offline)   (09:05)"}),
                         benannt::nachName);

// Tests of the offer of a new version. The helpers read back the two traces it leaves besides the
// notification: the log line and the key in the settings file.
class Update : public SteuerungUmgebung {
protected:
    // Sets both the version and the address, since an offer needs the two together. For "2.0.1"
    // the address ends in kistenweg-2.0.1.pkg.
    static Bewertung angebot(const char* version)
    {
        Bewertung b = gut;
        b.neueVersion = QString::fromUtf8(version);
        b.updateAdresse = QStringLiteral("https://example.org/kistenweg-") + b.neueVersion.value() + ".pkg";
        return b;
    }
    QStringList gemeldet() const { return protokollzeilen().filter(QStringLiteral("neue Version")); }
    // Loads the settings file anew on each call, so the tests see what was really written and not
    // what the running controller holds in memory.
    static QString gespeichert()
    {
        return Einstellungen(appOrdner() + QStringLiteral("einstellungen.json")).updateGemeldet;
    }
};

TEST_F(Update, EinmalJeVersionUndKalendertag)
{
    Steuerung& s = starten(true);
    // The update item is the second entry of the tray menu; inserting an entry before it breaks
    // this index here and in the tests below. The pointer is kept across several offers, so the
    // same action has to be changed in place.
    QAction* punkt = s.leiste().menue()->actions().at(1);
    s.updateAnbieten(angebot("2.0.1"));
    s.updateAnbieten(angebot("2.0.1"));
    EXPECT_TRUE(punkt->isVisible());
    EXPECT_EQ(punkt->text(), QStringLiteral("Version 2.0.1 herunterladen …"));
    // Has to be an ASSERT, because the next line reads element 0.
    ASSERT_EQ(desktop.mitteilungen.gepostet.size(), 1);
    // This reference is used only up to the next offer. A further post may move the elements of
    // the list and leave it dangling.
    const auto& m = desktop.mitteilungen.gepostet[0];
    EXPECT_EQ(m.titel, QStringLiteral("Neue kistenweg-Version 2.0.1"));
    EXPECT_EQ(m.text,
              QStringLiteral("Das Paket ersetzt beim Installieren die alte Version, deine Einstellungen bleiben "
                             "erhalten."));
    ASSERT_TRUE(m.ziel);
    EXPECT_EQ(m.ziel->adresse, QStringLiteral("https://example.org/kistenweg-2.0.1.pkg"));
    EXPECT_EQ(m.ziel->aktion, QStringLiteral("Herunterladen"));
    EXPECT_EQ(m.ziel->ohneAktion, QStringLiteral("Zum Herunterladen kistenweg öffnen."));
    EXPECT_EQ(m.dringlichkeit, Dringlichkeit::Normal);
    EXPECT_EQ(gemeldet(), QStringList{"neue Version 2.0.1 gemeldet"});
    // The key joins version and day. A repeated offer with the same key updates the menu but posts
    // nothing.
    EXPECT_EQ(gespeichert(), QStringLiteral("2.0.1|2026-03-02"));

    // Later results without a version leave the item as it is.
    s.updateAnbieten(gut);
    EXPECT_TRUE(punkt->isVisible());

    // Just before midnight it is still the same day; just after it is the next.
    uhr.vorspulen(QTime(9, 5).secsTo(QTime(23, 59, 59)));
    s.updateAnbieten(angebot("2.0.1"));
    EXPECT_EQ(desktop.mitteilungen.gepostet.size(), 1);
    uhr.vorspulen(1);
    s.updateAnbieten(angebot("2.0.1"));
    EXPECT_EQ(desktop.mitteilungen.gepostet.size(), 2);
    EXPECT_EQ(gespeichert(), QStringLiteral("2.0.1|2026-03-03"));

    // A newer version the same day is reported at once.
    s.updateAnbieten(angebot("2.1"));
    EXPECT_EQ(punkt->text(), QStringLiteral("Version 2.1 herunterladen …"));
    // Of the five offers with a version three are logged: 2.0.1 once on each of the two days, then
    // 2.1. The suppressed ones leave no line.
    EXPECT_EQ(gemeldet(),
              (QStringList{"neue Version 2.0.1 gemeldet", "neue Version 2.0.1 gemeldet", "neue Version 2.1 gemeldet"}));
}

TEST_F(Update, GemeldetUeberlebtDenNeustartAmSelbenTag)
{
    starten(true).updateAnbieten(angebot("2.0.1"));
    // Ends the first controller, so the second has to learn from the settings file that 2.0.1 was
    // already reported today. The fixture's desktop lives on and counts the notifications of both
    // runs.
    st.reset();
    starten(true).updateAnbieten(angebot("2.0.1"));
    EXPECT_EQ(desktop.mitteilungen.gepostet.size(), 1);
    // Only the notification is held back after a restart; the menu item has to come back with the
    // new offer.
    EXPECT_TRUE(st->leiste().menue()->actions().at(1)->isVisible());
}

TEST_F(Update, OhneAdresseWirdNichtsAngeboten)
{
    Steuerung& s = starten(true);
    Bewertung b = gut;
    b.neueVersion = QStringLiteral("2.0.1");
    s.updateAnbieten(b);
    EXPECT_FALSE(s.leiste().menue()->actions().at(1)->isVisible());
    EXPECT_TRUE(desktop.mitteilungen.gepostet.isEmpty());
    // Called directly because the hidden item can't be chosen. With no address offered, nothing
    // may be opened.
    s.leiste().menueUpdate();
    EXPECT_TRUE(system.geoeffnet.isEmpty());
}

TEST_F(Update, KlickAufMitteilungUndMenuepunktOeffnenDieAdresse)
{
    Steuerung& s = starten(true);
    s.updateAnbieten(angebot("2.0.1"));
    // Posted second and without a target, so it has index 1 and clicking it must open nothing.
    // Index 0 is the offer.
    s.mitteilen(QStringLiteral("Neue Änderungen warten"), QStringLiteral("…"), std::nullopt);
    desktop.mitteilungen.klicken(1);
    EXPECT_TRUE(system.geoeffnet.isEmpty());
    desktop.mitteilungen.klicken(0);
    s.leiste().menue()->actions().at(1)->trigger();
    const QUrl adresse(QStringLiteral("https://example.org/kistenweg-2.0.1.pkg"));
    // The address is expected twice: once from the click on the notification and once from the
    // menu item.
    EXPECT_EQ(system.geoeffnet, (QList<QUrl>{adresse, adresse}));
}

// The whole way from a Cloud answer: melden and the offer both run, in that order.
TEST_F(Update, SyncMitAngebotMeldetErgebnisUndVersion)
{
    // The answer has to be in place before the sync asks for it.
    abgleichAntwort(R"({"ergebnis": {"zustand": "aktuell"},
                        "app": {"version": "2.0.1", "url": "https://example.org/kistenweg-2.0.1.pkg"}})");
    Steuerung& s = starten(true);
    s.abgleich(Anlass::Nachher, {});
    // The result arrives asynchronously, so the notifications can be read only after this wait.
    ASSERT_TRUE(warteAufErgebnisse(1));
    QStringList titel;
    for (const auto& m : desktop.mitteilungen.gepostet)
        titel << m.titel;
    EXPECT_EQ(titel, (QStringList{"Bibliothek ist abgeglichen", "Neue kistenweg-Version 2.0.1"}));
}

}  // namespace
