#include "app/programm.h"

#include "benannte_faelle.h"
#include "controller/leistenmenue.h"
#include "controller/steuerung.h"
#include "core/konstanten.h"
#include "dateien.h"
#include "desktop_attrappe.h"
#include "platform/pools.h"
#include "protokollzeilen.h"
#include "system_attrappe.h"
#include "test_uhr.h"
#include "testserver.h"
#include "ui/kit/dialoge.h"
#include "ui/main/hauptfenster.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

using benannt::PrintTo;

const QString nichtEingerichtet = QStringLiteral("kistenweg ist auf diesem Computer noch nicht eingerichtet.");
// The leading spaces and the newline tie the match to the end of a log line, so a line with more
// text after the bracket does not count.
const QString startzeile = QStringLiteral("  gestartet (1.4, Gerät Studio-Mac)\n");

// The derived fixtures call this SetUp first and this TearDown last, because their own steps write
// the account file that is removed here.
class ProgrammStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dialoge::zuruecksetzen();
        // Set by a window an earlier test in this process made.
        QApplication::setWindowIcon(QIcon());
        // A file left by another test would turn the case without an account into a normal start.
        QFile::remove(kontoPfad());
        protokollLeeren();
    }

    void TearDown() override
    {
        QFile::remove(kontoPfad());
        Dialoge::zuruecksetzen();
    }

    static QString kontoPfad() { return appOrdner() + "konto.json"; }

    // The account points at the test server, which answers the probe and the sync.
    static void cloudAntwortet(Testserver& server, const std::string& zustand)
    {
        server.antworte("GET", "/api/status", 200, "{}");
        // The state is spliced between two raw strings: "aktuell" gives {"ergebnis": {"zustand":
        // "aktuell"}}. It is not escaped, so it must not contain quotes or backslashes.
        server.antworte("POST", "/api/abgleich", 200, R"({"ergebnis": {"zustand": ")" + zustand + R"("}})");
        dateiSchreiben(kontoPfad(),
                       QByteArray(R"({"geraet": "Studio-Mac", "server": [")") + server.adresse().toUtf8() + R"("]})");
    }

    // Only builds the object; tests call anlaufen() themselves, so the account file can still be
    // written before that.
    std::unique_ptr<Programm> programm(Startoptionen optionen)
    {
        auto p = std::make_unique<Programm>(std::move(optionen), desktop.plattform(uhr, system));
        return p;
    }

    TestUhr uhr;
    SystemAttrappe system;
    DesktopAttrappe desktop;
};

struct Kontofall {
    const char* name;
    const char* inhalt;  // nullptr: no file
    // True where the file is valid JSON but lacks a usable value; only then is the exact reason
    // compared, otherwise it just has to be non-empty.
    bool unvollstaendig;
};

class ProgrammOhneKonto : public ProgrammStart, public ::testing::WithParamInterface<Kontofall> {};

TEST_P(ProgrammOhneKonto, ZeigtDenHinweisUndEndetOhneStartzeile)
{
    if (GetParam().inhalt)
        dateiSchreiben(kontoPfad(), GetParam().inhalt);
    // Image mode is asked for, so the null bildFenster() checked below shows that the account
    // stopped the start before any window was made.
    auto p = programm({QStringLiteral("/tmp/bild.png"), false});
    p->anlaufen();

    ASSERT_EQ(Dialoge::gezeigt().size(), 1);
    EXPECT_EQ(Dialoge::gezeigt().front().meldung, nichtEingerichtet);
    // The reason, then one sentence with the next step and the path on a line of its own.
    const QStringList teile = Dialoge::gezeigt().front().info.split(QStringLiteral("\n\n"));
    // The path follows its sentence after a single newline, so splitting at the blank line gives
    // two parts, not three.
    ASSERT_EQ(teile.size(), 2);
    if (GetParam().unvollstaendig)
        EXPECT_EQ(teile[0], kontoPfad() + " ist unvollständig.");
    else
        EXPECT_FALSE(teile[0].isEmpty());
    const QString schritt = GetParam().inhalt
                                ? QStringLiteral("Eine neue Datei konto.json bekommst du von dem, der die Cloud "
                                                 "betreut: ersetze die Datei hier damit und starte kistenweg neu:")
                                : QStringLiteral("Die Datei konto.json bekommst du von dem, der die Cloud betreut: "
                                                 "leg sie hier ab und starte kistenweg neu:");
    EXPECT_EQ(teile[1], schritt + u'\n' + kontoPfad());
    // This is the exit status, not the message text of the same name above. Comparing the whole
    // list also proves that the end was asked for exactly once.
    EXPECT_EQ(system.beendet, QList<int>{Programm::nichtEingerichtet});
    EXPECT_EQ(p->bildFenster(), nullptr);
    EXPECT_FALSE(protokolltext().contains("gestartet ("));
}

// The first case has no file and the second fails in the parser. The others parse but have an
// empty name, a number as the name, no server, or a list where an object is expected. Both cases
// with a bad name do give a server, so the name alone is at fault.
const Kontofall kontofaelle[] = {
    {"fehlt", nullptr, false},
    {"keinJson", "{geraet", false},
    {"geraetLeer", R"({"geraet": "", "server": ["http://127.0.0.1:1"]})", true},
    {"geraetZahl", R"({"geraet": 7, "server": ["http://127.0.0.1:1"]})", true},
    {"ohneServer", R"({"geraet": "Studio-Mac"})", true},
    {"obersteEbeneListe", R"(["Studio-Mac"])", true},
};

INSTANTIATE_TEST_SUITE_P(Konto, ProgrammOhneKonto, ::testing::ValuesIn(kontofaelle), benannt::nachName);

// Window and background mode in process: the controller against a Cloud that answers.
class ProgrammMitSteuerung : public ProgrammStart {
protected:
    void SetUp() override
    {
        ProgrammStart::SetUp();
        cloudAntwortet(server, "aktuell");
    }

    void TearDown() override
    {
        // A sync under way holds the controller's Cloud client.
        netzpool().waitForDone();
        // Delivers what the finished sync may have queued for this thread while the controller
        // still exists.
        QCoreApplication::processEvents();
        p.reset();
        ProgrammStart::TearDown();
    }

    Steuerung& anlaufen(bool hintergrund)
    {
        p = programm({std::nullopt, hintergrund});
        p->anlaufen();
        EXPECT_NE(p->steuerung(), nullptr);
        return *p->steuerung();
    }
    // Waits for both ends of a sync: the request at the server and its result line in the log, as
    // the request arrives before the result is handled. Both counts run from the start of the
    // test, so 2 means two requests and two result lines in total. More than that also passes.
    bool warteAufAbgleiche(size_t anzahl)
    {
        return warteBis([&] {
            return server.anfragen("/api/abgleich").size() >= anzahl
                   && protokollzeilen().filter(QStringLiteral("  -> ")).size() >= qsizetype(anzahl);
        });
    }

    Testserver server;
    std::unique_ptr<Programm> p;
};

TEST_F(ProgrammMitSteuerung, FensterbetriebOeffnetDasFensterMitDerMenueleiste)
{
    Steuerung& s = anlaufen(false);
    EXPECT_TRUE(protokolltext().contains(startzeile));
    EXPECT_EQ(p->bildFenster(), nullptr);
    ASSERT_NE(s.fenster(), nullptr);
    EXPECT_TRUE(s.fensterSichtbar());
    EXPECT_EQ(s.fenster()->fenster()->menuBar(), p->menueleiste());
    // Made while the controller was being built, and still given its update offer.
    EXPECT_TRUE(p->menueleiste()->actions().at(0)->menu()->actions().contains(s.leiste().updatePunkt()));
    // The setting belongs to the process-wide QApplication. It has to be off here, or closing the
    // window would end an agent that should stay in the tray.
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    ASSERT_TRUE(warteAufAbgleiche(1));

    // The close button only hides; the agent keeps running.
    s.fenster()->fenster()->close();
    EXPECT_FALSE(s.fensterSichtbar());
    EXPECT_TRUE(system.beendet.isEmpty());
}

// Follows one window through its life: absent after a background start, made by the first
// wiederOeffnen(), hidden, then shown again as the same object.
TEST_F(ProgrammMitSteuerung, HintergrundWiederOeffnenLegtDasFensterMitMenueleisteEinmalAnUndGleichtJedesMalAb)
{
    Steuerung& s = anlaufen(true);
    EXPECT_EQ(s.fenster(), nullptr);
    // The background builds nothing only a window needs.
    EXPECT_EQ(p->menueleiste(), nullptr);
    EXPECT_TRUE(QApplication::windowIcon().isNull());
    p->wiederOeffnen();
    Hauptfenster* fenster = s.fenster();
    ASSERT_NE(fenster, nullptr);
    EXPECT_TRUE(s.fensterSichtbar());
    EXPECT_EQ(fenster->fenster()->menuBar(), p->menueleiste());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // The first sync has to be over before the window is hidden, so that the second one can be put
    // down to the second opening.
    ASSERT_TRUE(warteAufAbgleiche(1));
    fenster->verstecken();
    p->wiederOeffnen();
    EXPECT_EQ(s.fenster(), fenster);
    EXPECT_TRUE(s.fensterSichtbar());
    ASSERT_TRUE(warteAufAbgleiche(2));
    for (const auto& anfrage : server.anfragen("/api/abgleich"))
        EXPECT_NE(anfrage.koerper.find(R"("anlass":"vorstart")"), std::string::npos);
}

TEST_F(ProgrammMitSteuerung, BeendenAusDemHauptmenueSchliesstEndgueltig)
{
    Steuerung& s = anlaufen(false);
    QAction* ende = nullptr;
    for (QAction* a : p->menueleiste()->actions().at(0)->menu()->actions())
        if (a->text() == QStringLiteral("kistenweg beenden"))
            ende = a;
    ASSERT_NE(ende, nullptr);
    // Ending from the menu hides the window, asks for status 0 once and leaves "beendet" as the
    // last log line, whereas the close button only hides.
    ende->trigger();
    EXPECT_FALSE(s.fensterSichtbar());
    EXPECT_EQ(system.beendet, QList<int>{0});
    EXPECT_EQ(protokollzeilen().last(), QStringLiteral("beendet"));
}

// On a desktop whose tray shows no menu, the window's menu offers the new version too.
TEST_F(ProgrammMitSteuerung, DasUpdateAngebotStehtAuchImHauptmenue)
{
    // In background mode the menu bar comes with the window, after the controller.
    Steuerung& s = anlaufen(true);
    p->wiederOeffnen();
    ASSERT_NE(p->menueleiste(), nullptr);
    QMenu* app = p->menueleiste()->actions().at(0)->menu();
    QAction* angebot = s.leiste().updatePunkt();
    ASSERT_TRUE(app->actions().contains(angebot));
    // The entry is in the menu from the beginning and merely hidden; updateAnbieten() fills in its
    // text and shows it.
    EXPECT_FALSE(angebot->isVisible());

    // The offer is handed straight to the controller, so no server answer has to carry it. Version
    // 2.0.1 becomes "Version 2.0.1 herunterladen …", and triggering the entry opens the address
    // given here.
    Bewertung b;
    b.neueVersion = QStringLiteral("2.0.1");
    b.updateAdresse = QStringLiteral("https://example.org/kistenweg-2.0.1.pkg");
    s.updateAnbieten(b);
    EXPECT_TRUE(angebot->isVisible());
    EXPECT_EQ(angebot->text(), QStringLiteral("Version 2.0.1 herunterladen …"));
    angebot->trigger();
    EXPECT_EQ(system.geoeffnet, QList<QUrl>{QUrl(QStringLiteral("https://example.org/kistenweg-2.0.1.pkg"))});
}

// Image mode in process: a server that answers, the manual clock holding the export.
class ProgrammBild : public ProgrammStart {
protected:
    void SetUp() override
    {
        ProgrammStart::SetUp();
        cloudAntwortet(server, "abgeglichen");
        bild = appOrdner() + "programm_test.png";
        QFile::remove(bild);
        p = programm({bild, false});
        p->anlaufen();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // bildFenster() unchecked.
        ASSERT_NE(p->bildFenster(), nullptr);
    }

    void TearDown() override
    {
        // The sync holds the account's client until it is done.
        EXPECT_TRUE(warteBis([&] { return !p->bildFenster()->beschaeftigt(); }));
        p.reset();
        QFile::remove(bild);
        ProgrammStart::TearDown();
    }

    // Searches the menus in order and returns the first entry whose text matches exactly, or
    // nullptr if there is none.
    QAction* eintrag(const QString& text) const
    {
        for (QAction* menue : p->menueleiste()->actions())
            for (QAction* a : menue->menu()->actions())
                if (a->text() == text)
                    return a;
        return nullptr;
    }

    Testserver server;
    QString bild;
    std::unique_ptr<Programm> p;
};

TEST_F(ProgrammBild, StartetDasFensterMitDerMenueleisteUndSchreibtDasBild)
{
    EXPECT_TRUE(protokolltext().contains(startzeile));
    QMainWindow* fenster = p->bildFenster()->fenster();
    EXPECT_EQ(fenster->menuBar(), p->menueleiste());
    EXPECT_TRUE(fenster->isVisible());
    // The opposite of window mode: no agent stays behind, so closing the last window may end the
    // application.
    EXPECT_TRUE(QApplication::quitOnLastWindowClosed());

    ASSERT_TRUE(
        warteBis([&] { return !server.anfragen("/api/abgleich").empty() && !p->bildFenster()->beschaeftigt(); }));
    // The sync is done, yet nothing has ended: the export waits on the manual clock. Moving it on
    // by 0.4 seconds writes the picture, and the end with status 0 follows.
    EXPECT_TRUE(system.beendet.isEmpty());
    uhr.vorspulen(0.4);
    EXPECT_TRUE(QFile::exists(bild));
    EXPECT_EQ(system.beendet, QList<int>{0});
}

TEST_F(ProgrammBild, MenueHatGenauZweiMenuesMitIhrenTasten)
{
    QStringList menues;
    for (QAction* a : p->menueleiste()->actions())
        menues << a->text();
    EXPECT_EQ(menues, (QStringList{"kistenweg", "Fenster"}));

    struct Zeile {
        int menue;
        QStringList eintraege;  // "" is a separator
    };
    const Zeile zeilen[] = {
        // A Linux application's menu: nothing hides the application as a whole, and the
        // window is minimised, not put into a dock.
        {0, {"Über kistenweg", "", "kistenweg beenden"}},
        {1, {"Minimieren", "Schließen"}},
    };
    // Whole lists are compared, so an extra, missing or moved entry fails. A separator yields a
    // null QString, which compares equal to the "" in the table.
    for (const Zeile& z : zeilen) {
        QStringList texte;
        for (QAction* a : p->menueleiste()->actions().at(z.menue)->menu()->actions())
            texte << (a->isSeparator() ? QString() : a->text());
        EXPECT_EQ(texte, z.eintraege);
    }

    // An empty QKeySequence states that the entry must have no shortcut.
    const std::pair<const char*, QKeySequence> tasten[] = {
        {"Über kistenweg", QKeySequence()},
        {"kistenweg beenden", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"Minimieren", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"Schließen", QKeySequence(Qt::CTRL | Qt::Key_W)},
    };
    for (const auto& [text, taste] : tasten) {
        QAction* a = eintrag(QString::fromUtf8(text));
        ASSERT_NE(a, nullptr) << text;
        EXPECT_EQ(a->shortcut(), taste) << text;
    }
}

TEST_F(ProgrammBild, UeberZeigtNameUndVersion)
{
    eintrag("Über kistenweg")->trigger();
    ASSERT_EQ(Dialoge::gezeigt().size(), 1);
    EXPECT_EQ(Dialoge::gezeigt().front().meldung, "kistenweg");
    EXPECT_EQ(Dialoge::gezeigt().front().info, "Version 1.4");
}

TEST_F(ProgrammBild, BeendenEndetMitNull)
{
    eintrag("kistenweg beenden")->trigger();
    EXPECT_EQ(system.beendet, QList<int>{0});
}

TEST_F(ProgrammBild, FenstermenueWirktAufDasAktiveFenster)
{
    QMainWindow* fenster = p->bildFenster()->fenster();
    // The entries of this menu act on the active window, so the test sets it itself instead of
    // relying on the window system for focus.
    QApplication::setActiveWindow(fenster);
    ASSERT_EQ(QApplication::activeWindow(), fenster);

    eintrag("Minimieren")->trigger();
    EXPECT_TRUE(fenster->isMinimized());

    // Minimising can cost the window its active state, so it is restored and activated again
    // before the next entry is triggered.
    fenster->showNormal();
    QApplication::setActiveWindow(fenster);
    eintrag("Schließen")->trigger();
    // Without a controller a closed main window ends the application.
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_EQ(system.beendet, QList<int>{0});
}

}  // namespace
