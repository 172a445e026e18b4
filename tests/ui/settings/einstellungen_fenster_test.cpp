/*
 * Drives the settings sheet against a local HTTP server and real files, and checks what it shows,
 * sends and stores. Building the sheet reads the local settings and the login entry; `laden` then
 * fetches the playlists, and their arrival fills the tree and the summary. `sichern` writes the
 * local choices and posts the playlist choice if it differs from the loaded one, ending the sheet
 * at once without a request and otherwise when the answer comes. Most tests therefore set the
 * server's answer first, open the sheet, change something and watch `finished`, whose argument is
 * 1 for saved and 0 for cancelled.
 */
#include "ui/settings/einstellungen_fenster.h"

#include "cloud/zentrale.h"
#include "core/anmeldestart.h"
#include "core/einstellungen.h"
#include "dateien.h"
#include "desktop_attrappe.h"
#include "laufende_anfrage.h"
#include "platform/pools.h"
#include "protokollzeilen.h"
#include "system_attrappe.h"
#include "test_uhr.h"
#include "testfrist.h"
#include "testserver.h"
#include "ui/kit/farbbindung.h"
#include "ui/settings/playlistansicht.h"
#include "ui/settings/playlistbaum.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Two root rows: the folder Sets with Club and Bar, and Warm. This computer is "mac-a", so u-warm
// is its stored choice, and u-club of "mac-b" must not show up in it. The title counts give the
// sums in the summaries: 5 for Warm alone, 1000 + 234 + 5 = 1239 for all three.
const std::string bibliothek = R"({
  "playlisten": [
    {"id": 1, "eltern": 0, "uuid": "u-sets", "name": "Sets", "ordner": true, "seq": 0},
    {"id": 2, "eltern": 1, "uuid": "u-club", "name": "Club", "titel": 1000, "seq": 0},
    {"id": 3, "eltern": 1, "uuid": "u-bar", "name": "Bar", "titel": 234, "seq": 1},
    {"id": 4, "eltern": 0, "uuid": "u-warm", "name": "Warm", "titel": 5, "seq": 1}
  ],
  "lokal": {"mac-a": ["u-warm"], "mac-b": ["u-club"]}
})";

// Has to match the sheet's text to the letter: the tests wait until the label shows something
// else, and with another wording that wait would end before the answer is there.
const QString laedt = QStringLiteral("Playlisten werden geladen …");

// Compares the colour role bound to the label's text, so the result does not depend on rendering.
bool kritisch(const QLabel* label)
{
    return Farbbindung::gebunden(label, QPalette::WindowText) == Farbe::krit();
}

// Shared ground of the tests: server, account, Cloud client, settings file and the platform
// doubles. The sheet works on `einst` itself, so a save shows both in that object and in the file.
class EinstellungenFensterTest : public ::testing::Test {
protected:
    // The default answer, in place before a test body runs; a test that needs another library or a
    // failure replaces it before it calls `laden`.
    EinstellungenFensterTest() { server.antworte("GET", "/api/playlisten", 200, bibliothek); }
    // The login entry has a path of its own, apart from the temporary folder, so it would outlive
    // a test. Removing it before and after keeps an entry left by one test from ticking the box in
    // the next.
    void SetUp() override { QFile::remove(Anmeldestart::pfad()); }
    void TearDown() override { QFile::remove(Anmeldestart::pfad()); }

    // Builds the sheet without opening or loading it. That is enough for tests of the local
    // choices, and it lets others act before the playlists arrive.
    std::unique_ptr<EinstellungenFenster> bauen(QList<Installation> installationen = {},
                                                Betrieb betrieb = Betrieb::Unbekannt)
    {
        return std::make_unique<EinstellungenFenster>(konto, zentrale, einst, std::move(installationen), betrieb,
                                                      desktop.plattform(uhr, system), nullptr);
    }
    // Opens the sheet as the main window does and waits for the tree or its failure.
    std::unique_ptr<EinstellungenFenster> geoeffnet(Betrieb betrieb = Betrieb::Unbekannt)
    {
        auto fenster = bauen({}, betrieb);
        fenster->open();
        fenster->laden();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return the sheet. After a timeout the caller gets a sheet that is still loading.
        EXPECT_TRUE(warteBis([&] { return fenster->lblInfo->text() != laedt; }));
        return fenster;
    }
    // Searches the whole tree, children included, and returns the first node of that name, or
    // nullptr. Callers dereference the result, so the name has to be in the playlists the server
    // answered with.
    Knoten* knoten(EinstellungenFenster& fenster, const QString& name)
    {
        for (Knoten* k : Playlistbaum::alle(fenster.modell().wurzeln()))
            if (k->name == name)
                return k;
        return nullptr;
    }
    // Ticks through the model with Qt's check state role, without a click. The row need not be
    // visible, so children of a collapsed folder can be ticked as well.
    void haken(EinstellungenFenster& fenster, const QString& name, bool an)
    {
        Playlistbaum& modell = fenster.modell();
        modell.setData(modell.indexVon(knoten(fenster, name)), an ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    // The playlists of the POST with this index, counted from 0 in the order of arrival. If there
    // was none, the result is a marker no expectation contains: an empty set would look like a
    // choice of nothing. As a set it ignores the order in which the sheet lists them.
    QSet<QString> gesendet(std::size_t nummer = 0)
    {
        const auto anfragen = server.anfragen("/api/einstellungen");
        if (anfragen.size() <= nummer)
            return {{"keine Anfrage"}};
        const QJsonObject koerper =
            QJsonDocument::fromJson(QByteArray::fromStdString(anfragen[nummer].koerper)).object();
        // Exactly the two keys checked below; a further field in the request fails here.
        EXPECT_EQ(koerper.size(), 2);
        EXPECT_EQ(koerper.value("geraet").toString(), QStringLiteral("mac-a"));
        EXPECT_TRUE(koerper.value("lokal").isArray());
        QSet<QString> lokal;
        for (const QJsonValue& v : koerper.value("lokal").toArray())
            lokal.insert(v.toString());
        return lokal;
    }
    // Reads the file anew, so a test sees what was written and not what `einst` holds in memory.
    Einstellungen gespeichert() const { return Einstellungen(ordner.filePath("einstellungen.json")); }

    // The order of the members matters: `konto` takes the server's address, `zentrale` takes
    // `konto`, and `einst` needs the path of `ordner`. Members are initialised in the order of
    // declaration, so moving one up would use another before it exists.
    Testserver server;
    Konto konto{QStringLiteral("Studio"), QStringLiteral("mac-a"), QStringLiteral("geheim"), {server.adresse()}};
    std::shared_ptr<Zentrale> zentrale = std::make_shared<Zentrale>(konto);
    QTemporaryDir ordner;
    Einstellungen einst{ordner.filePath("einstellungen.json")};
    TestUhr uhr;
    SystemAttrappe system;
    DesktopAttrappe desktop;
};

// A load makes one GET and yields three things: the tree, the stored choice of this computer and
// the summary of that choice.
TEST_F(EinstellungenFensterTest, LaedtBaumUndWahl)
{
    auto fenster = geoeffnet();
    ASSERT_TRUE(fenster->geladen());
    EXPECT_EQ(fenster->vorher(), QSet<QString>({"u-warm"}));
    // Root rows, namely Sets and Warm; Club and Bar count as rows of their parent.
    EXPECT_EQ(fenster->modell().rowCount(), 2);
    EXPECT_EQ(fenster->lblInfo->text(),
              QStringLiteral("1 Playlist ausgewählt (5 Einträge). Kopiert wird beim nächsten Abgleich."));
    EXPECT_FALSE(kritisch(fenster->lblInfo));
    ASSERT_EQ(server.anfragen("/api/playlisten").size(), 1u);
    EXPECT_EQ(server.anfragen("/api/playlisten")[0].methode, "GET");

    // The summary follows every click.
    haken(*fenster, "Sets", true);
    // Sets takes Club and Bar with it and Warm was ticked before: 1000 + 234 + 5 = 1239. The
    // folder itself is not counted, hence three and not four.
    EXPECT_EQ(fenster->lblInfo->text(),
              QStringLiteral("3 Playlisten ausgewählt (1.239 Einträge). Kopiert wird beim nächsten Abgleich."));
}

// The sheet goes, and with it the last owner of the Cloud client but the playlist
// request waiting at the Cloud: the request keeps the client until it is done and its
// answer goes to nobody.
TEST_F(EinstellungenFensterTest, GehtWaehrendDiePlaylistenNochKommen)
{
    // The handler waits at this gate on the server's side, which holds the answer back while the
    // sheet is destroyed.
    Schleuse schleuse;
    server.bei("GET", "/api/playlisten", [&schleuse](const httplib::Request&, httplib::Response& r) {
        schleuse.warten();
        r.set_content(bibliothek, "application/json");
    });
    auto fenster = bauen();
    fenster->laden();
    // The request must have reached the server before the sheet goes; otherwise the test could
    // pass without a request ever being under way.
    ASSERT_TRUE(warteBis([this] { return !server.anfragen("/api/playlisten").empty(); }));

    fenster.reset();
    ohneBesitzerZuEnde(zentrale, schleuse);
}

// A click on the check box itself, with the cascade in both directions: down from the folder to
// its children, and up from a child to the folder.
TEST_F(EinstellungenFensterTest, KlickAufsKaestchenHaktAn)
{
    auto fenster = geoeffnet();
    QTreeView* baum = fenster->baum;
    // Asks the style where the box lies instead of assuming pixels. `visualRect` is in viewport
    // coordinates, so the click has to go to the viewport and not to the tree.
    auto klicken = [&](const QModelIndex& index) {
        QStyleOptionViewItem option;
        option.initFrom(baum);
        option.rect = baum->visualRect(index);
        // Without the check indicator feature the style lays out no box, and there would be no
        // place to click.
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        const QRect kaestchen = baum->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, baum);
        QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, kaestchen.center());
    };
    const QModelIndex sets = fenster->modell().index(0, 0);
    // A child in a collapsed folder has no visible rectangle; the click on Bar further down needs
    // the folder open.
    baum->expand(sets);
    klicken(sets);
    EXPECT_TRUE(knoten(*fenster, "Sets")->haken);
    EXPECT_TRUE(knoten(*fenster, "Bar")->haken);
    EXPECT_EQ(fenster->lblInfo->text(),
              QStringLiteral("3 Playlisten ausgewählt (1.239 Einträge). Kopiert wird beim nächsten Abgleich."));
    klicken(fenster->modell().index(1, 0, sets));
    EXPECT_FALSE(knoten(*fenster, "Bar")->haken);
    // A folder is ticked only while all its children are: Bar takes the tick from Sets, but Club
    // keeps its own.
    EXPECT_FALSE(knoten(*fenster, "Sets")->haken);
    EXPECT_TRUE(knoten(*fenster, "Club")->haken);
}

// A row is one check box: a click on the name ticks it with the cascade, a click on
// the arrow only opens the folder, Space ticks the focused row, and no selection bar
// is ever drawn.
TEST_F(EinstellungenFensterTest, KlickAufDieZeileHaktAn)
{
    auto fenster = geoeffnet();
    QTreeView* baum = fenster->baum;
    Playlistbaum& modell = fenster->modell();
    const QModelIndex sets = modell.index(0, 0);
    // Twenty pixels in from the right end of the name column, well away from the arrow and the
    // check box at its left.
    auto aufDenNamen = [&](const QModelIndex& index) {
        const QRect zeile = baum->visualRect(index);
        QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, QPoint(zeile.right() - 20, zeile.center().y()));
    };

    // The row's rectangle begins after the indentation, where the arrow is drawn. Half an
    // indentation to its left is the middle of the arrow.
    const QRect setsZeile = baum->visualRect(sets);
    QTest::mouseClick(baum->viewport(), Qt::LeftButton, {},
                      QPoint(setsZeile.left() - baum->indentation() / 2, setsZeile.center().y()));
    EXPECT_TRUE(baum->isExpanded(sets));
    EXPECT_FALSE(knoten(*fenster, "Sets")->haken);

    aufDenNamen(sets);
    EXPECT_TRUE(knoten(*fenster, "Sets")->haken);
    EXPECT_TRUE(knoten(*fenster, "Club")->haken);
    EXPECT_TRUE(knoten(*fenster, "Bar")->haken);
    EXPECT_EQ(fenster->lblInfo->text(),
              QStringLiteral("3 Playlisten ausgewählt (1.239 Einträge). Kopiert wird beim nächsten Abgleich."));

    aufDenNamen(modell.index(1, 0, sets));
    EXPECT_FALSE(knoten(*fenster, "Bar")->haken);
    EXPECT_FALSE(knoten(*fenster, "Sets")->haken);
    EXPECT_TRUE(knoten(*fenster, "Club")->haken);
    EXPECT_TRUE(baum->selectionModel()->selectedIndexes().isEmpty());

    baum->setFocus();
    // Warm is ticked from the stored choice, so the first Space takes the tick away and the second
    // puts it back.
    baum->setCurrentIndex(modell.index(1, 0));
    QTest::keyClick(baum, Qt::Key_Space);
    EXPECT_FALSE(knoten(*fenster, "Warm")->haken);
    QTest::keyClick(baum, Qt::Key_Space);
    EXPECT_TRUE(knoten(*fenster, "Warm")->haken);
    EXPECT_TRUE(baum->selectionModel()->selectedIndexes().isEmpty());
}

// The summary may need two lines where "Playlisten werden geladen …" needed one; the
// sheet keeps its size and its buttons their place when it arrives.
TEST_F(EinstellungenFensterTest, ZusammenfassungLaesstDieKnoepfeStehen)
{
    // Trial mode has the longer closing sentence, which is what pushes the summary onto a second
    // line.
    auto fenster = bauen({}, Betrieb::Schatten);
    fenster->open();
    // Pending layout requests are carried out before measuring; otherwise a shift still waiting in
    // the event queue would go unnoticed.
    auto lage = [&] {
        QCoreApplication::sendPostedEvents();
        fenster->layout()->activate();
        return std::pair{fenster->height(), fenster->knSichern->mapTo(fenster.get(), QPoint()).y()};
    };
    const auto vorher = lage();
    fenster->laden();
    ASSERT_TRUE(warteBis([&] { return fenster->lblInfo->text() != laedt; }));
    haken(*fenster, "Sets", true);
    const QLabel* info = fenster->lblInfo;
    ASSERT_EQ(info->text(),
              QStringLiteral("3 Playlisten ausgewählt (1.239 Einträge). Kopiert wird ab dem Ende des Probebetriebs."));
    // Guards the test itself: if the text fitted on one line, unchanged positions would prove
    // nothing. With a line height of 16 the limit is 24, so one line fails and two lines with 32
    // pass.
    ASSERT_GT(info->heightForWidth(info->width()), info->fontMetrics().height() * 3 / 2) << "passt auf eine Zeile";
    EXPECT_EQ(lage(), vorher);
}

// The words of a Linux desktop: the computer, and the panel's bar for the tray symbol.
TEST_F(EinstellungenFensterTest, TexteNennenComputerUndLeiste)
{
    // These texts stand as soon as the sheet is built, so nothing is loaded.
    auto fenster = bauen();
    EXPECT_EQ(fenster->cbAnmeldung->text(),
              QStringLiteral("kistenweg beim Anmelden im Hintergrund starten\n"
                             "(Symbol in der Leiste – gleicht nach rekordbox sofort ab)"));
    QStringList texte;
    for (const QLabel* label : fenster->findChildren<QLabel*>())
        texte << label->text();
    EXPECT_TRUE(texte.contains(QStringLiteral("Angehakte Playlisten werden auf diesen Computer kopiert und spielen "
                                              "dann auch ohne Verbindung zur Musikplatte. Ein Ordner nimmt alle "
                                              "seine Playlisten mit.")))
        << texte.join(u'|').toStdString();
}

// The same choice as in LaedtBaumUndWahl; only the closing sentence depends on the mode.
TEST_F(EinstellungenFensterTest, ProbebetriebImHinweis)
{
    auto fenster = geoeffnet(Betrieb::Schatten);
    EXPECT_EQ(fenster->lblInfo->text(),
              QStringLiteral("1 Playlist ausgewählt (5 Einträge). Kopiert wird ab dem Ende des Probebetriebs."));
}

// Fixes the sheet's measures and window flags. Other tests lean on them: a tree of 280 pixels with
// rows of 22 shows twelve rows whole and 16 pixels of a thirteenth, the cut row that
// KlickMachtDieZeileZurAktuellen needs.
TEST_F(EinstellungenFensterTest, BaumGestalt)
{
    auto fenster = geoeffnet();
    EXPECT_EQ(fenster->windowTitle(), QStringLiteral("Einstellungen"));
    EXPECT_EQ(fenster->width(), 480);
    EXPECT_TRUE(fenster->baum->isHeaderHidden());
    EXPECT_EQ(fenster->baum->height(), 280);
    EXPECT_EQ(fenster->baum->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(fenster->baum->visualRect(fenster->modell().index(0, 0)).height(), 22);
    // The program opens no folder itself.
    EXPECT_FALSE(fenster->baum->isExpanded(fenster->modell().index(0, 0)));
    EXPECT_FALSE(fenster->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(fenster->windowModality(), Qt::WindowModal);
    // Buttons, check boxes and the pop-up in the regular control size, not the small face.
    for (const QWidget* steuer : std::initializer_list<const QWidget*>{
             fenster->knSichern, fenster->knAbbrechen, fenster->cbAuto, fenster->cbAnmeldung, fenster->popVersion})
        EXPECT_EQ(QFontInfo(steuer->font()).pixelSize(), 13) << steuer->metaObject()->className();
}

// A refused request and an oversized answer end alike: a critical message, no tree, and a sheet
// that can still save the local choices.
TEST_F(EinstellungenFensterTest, LadefehlerInKritischerFarbe)
{
    // One entry stands here and the loop adds `hoechstens` more, so the list is exactly one over
    // the limit: 200,001 entries for a limit of 200,000.
    std::string zuViele = R"({"playlisten":[{})";
    for (std::size_t i = 0; i < Playlistantwort::hoechstens; ++i)
        zuViele += ",{}";
    zuViele += "]}";
    const struct {
        const char* name;
        int status;
        std::string koerper;
        QString meldung;
    } faelle[] = {
        {"Fehler", 500, R"({"fehler": "Bibliothek gesperrt"})",
         QStringLiteral("Playlisten nicht ladbar: Die Cloud antwortet mit 500: Bibliothek gesperrt")},
        // More entries than any library holds build no tree at all.
        {"ZuViele", 200, zuViele,
         QStringLiteral("Playlisten nicht ladbar: Die Cloud nennt mehr als 200.000 Playlisten.")},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        server.antworte("GET", "/api/playlisten", fall.status, fall.koerper);
        // The first round saves autostart as true, in the file and in `einst`. Both are reset
        // here, or the second round would find true without having saved anything.
        QFile::remove(ordner.filePath("einstellungen.json"));
        einst.autostart = false;
        auto fenster = geoeffnet();
        EXPECT_EQ(fenster->lblInfo->text(), fall.meldung);
        EXPECT_TRUE(kritisch(fenster->lblInfo));
        EXPECT_FALSE(fenster->geladen());
        EXPECT_EQ(fenster->modell().rowCount(), 0);

        // The local choices are still stored; the Cloud is not asked, and its stored
        // choice is not replaced.
        QSignalSpy ende(fenster.get(), &QDialog::finished);
        fenster->cbAuto->setChecked(true);
        fenster->sichern();
        // No waiting before this check: without a request to the Cloud, `sichern` ends the sheet
        // before it returns.
        ASSERT_EQ(ende.count(), 1);
        EXPECT_EQ(ende[0][0].toInt(), 1);
        EXPECT_TRUE(gespeichert().autostart);
        EXPECT_TRUE(server.anfragen("/api/einstellungen").empty());
    }
}

// What counts is the difference between the final choice and the loaded one, not whether something
// was clicked. Without a difference the sheet ends at once and the Cloud receives nothing.
TEST_F(EinstellungenFensterTest, UnveraendertSendetNichts)
{
    auto fenster = geoeffnet();
    QSignalSpy ende(fenster.get(), &QDialog::finished);
    // Checking and unchecking again leaves the choice as it was.
    haken(*fenster, "Bar", true);
    haken(*fenster, "Bar", false);
    fenster->sichern();
    ASSERT_EQ(ende.count(), 1);
    EXPECT_EQ(ende[0][0].toInt(), 1);
    EXPECT_FALSE(fenster->isVisible());
    EXPECT_TRUE(server.anfragen("/api/einstellungen").empty());
}

TEST_F(EinstellungenFensterTest, GeaenderteWahlWirdGesendet)
{
    server.antworte("POST", "/api/einstellungen", 200, "{}");
    auto fenster = geoeffnet();
    QSignalSpy ende(fenster.get(), &QDialog::finished);
    haken(*fenster, "Sets", true);
    fenster->sichern();
    // Between the click and the answer the sheet stays open with "Sichern" disabled, so a second
    // click cannot send the choice again.
    EXPECT_FALSE(fenster->knSichern->isEnabled());
    EXPECT_EQ(fenster->lblInfo->text(), QStringLiteral("Wird an die Cloud übertragen …"));
    EXPECT_TRUE(ende.isEmpty());
    ASSERT_TRUE(warteBis([&] { return !ende.isEmpty(); }));
    EXPECT_EQ(ende[0][0].toInt(), 1);
    // The ticked folder is sent along with its playlists. That is why four entries go out, and the
    // log says 4, where the summary counts three playlists.
    EXPECT_EQ(gesendet(), QSet<QString>({"u-sets", "u-club", "u-bar", "u-warm"}));
    EXPECT_TRUE(protokolltext().contains("  lokal gespeicherte Playlisten: 4\n"));
}

// Choosing nothing is a choice too: the empty list has to be sent, or the Cloud would keep Warm
// for this computer.
TEST_F(EinstellungenFensterTest, AllesAbgehaktSendetLeereListe)
{
    server.antworte("POST", "/api/einstellungen", 200, "{}");
    auto fenster = geoeffnet();
    QSignalSpy ende(fenster.get(), &QDialog::finished);
    haken(*fenster, "Warm", false);
    fenster->sichern();
    ASSERT_TRUE(warteBis([&] { return !ende.isEmpty(); }));
    // An empty set proves a request with an empty list; had none been sent, `gesendet` would
    // return its marker instead.
    EXPECT_EQ(gesendet(), QSet<QString>());
    const auto anfragen = server.anfragen("/api/einstellungen");
    ASSERT_EQ(anfragen.size(), 1u);
    EXPECT_EQ(anfragen[0].methode, "POST");
    EXPECT_TRUE(protokolltext().contains("  lokal gespeicherte Playlisten: 0\n"));
}

// Neither file can be written: the sheet names both and stays open; once they can, the
// next "Sichern" ends it.
TEST_F(EinstellungenFensterTest, LokalNichtGespeichertBleibtOffenUndNenntJedeDatei)
{
    const QString datei = ordner.filePath("einstellungen.json");
    // A folder in the place of the settings file blocks writing without relying on file
    // permissions, which would not stop a privileged user.
    ASSERT_TRUE(QDir().mkpath(datei));
    // The same for the login entry, the other way round: its parent folder gives way to an empty
    // file, so the path below it cannot exist.
    const QString autostart = QFileInfo(Anmeldestart::pfad()).absolutePath();
    QDir(autostart).removeRecursively();
    dateiSchreiben(autostart, {});
    auto fenster = geoeffnet();
    QSignalSpy ende(fenster.get(), &QDialog::finished);
    fenster->cbAuto->setChecked(true);
    // The login entry is written only on a change, so the box has to be ticked for this write to
    // be tried at all.
    fenster->cbAnmeldung->setChecked(true);
    fenster->sichern();
    // Both files appear in one message, so the failure of the first does not keep the sheet from
    // trying the second.
    EXPECT_EQ(fenster->lblInfo->text(),
              QStringLiteral("Nicht gespeichert: ") + datei
                  + QStringLiteral(" lässt sich nicht schreiben: an dieser Stelle steht ein Ordner\n")
                  + Anmeldestart::pfad()
                  + QStringLiteral(" lässt sich nicht schreiben: ein Teil des Pfads ist kein Ordner"));
    EXPECT_TRUE(kritisch(fenster->lblInfo));
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_TRUE(ende.isEmpty());

    ASSERT_TRUE(QDir(datei).removeRecursively());
    ASSERT_TRUE(QFile::remove(autostart));
    // Nothing is ticked again in between: a failed write must leave the change pending, or this
    // save would skip the login entry.
    fenster->sichern();
    ASSERT_EQ(ende.count(), 1);
    EXPECT_TRUE(gespeichert().autostart);
    EXPECT_TRUE(Anmeldestart::an());
}

TEST_F(EinstellungenFensterTest, FehlgeschlagenesSendenBleibtOffen)
{
    server.antworte("POST", "/api/einstellungen", 503, R"({"fehler": "Wartung"})");
    auto fenster = geoeffnet();
    QSignalSpy ende(fenster.get(), &QDialog::finished);
    haken(*fenster, "Bar", true);
    fenster->sichern();
    // `sichern` disables the button while it sends, so its being enabled again marks the failed
    // answer as handled.
    ASSERT_TRUE(warteBis([&] { return fenster->knSichern->isEnabled(); }));
    EXPECT_EQ(fenster->lblInfo->text(), QStringLiteral("Nicht gespeichert: Die Cloud antwortet mit 503: Wartung"));
    EXPECT_TRUE(kritisch(fenster->lblInfo));
    EXPECT_TRUE(fenster->isVisible());
    EXPECT_TRUE(ende.isEmpty());
    // The loaded choice stays the point of comparison after a failure. Were it replaced by the
    // unsent one, the second try would see no difference and send nothing.
    EXPECT_EQ(fenster->vorher(), QSet<QString>({"u-warm"}));

    // A second try that succeeds ends the sheet.
    server.antworte("POST", "/api/einstellungen", 200, "{}");
    fenster->sichern();
    ASSERT_TRUE(warteBis([&] { return !ende.isEmpty(); }));
    EXPECT_EQ(ende[0][0].toInt(), 1);
    // Index 1 is the second POST; index 0 is the one answered with 503.
    EXPECT_EQ(gesendet(1), QSet<QString>({"u-bar", "u-warm"}));
}

// Cancelling ends the sheet while its request is under way; the answer that follows must not end
// it a second time.
TEST_F(EinstellungenFensterTest, AbbrechenWaehrendDesSendensEndetEinmal)
{
    server.antworte("POST", "/api/einstellungen", 200, "{}");
    auto fenster = geoeffnet();
    QSignalSpy ende(fenster.get(), &QDialog::finished);
    haken(*fenster, "Bar", true);
    fenster->sichern();
    EXPECT_TRUE(fenster->knAbbrechen->isEnabled());
    fenster->knAbbrechen->click();
    ASSERT_EQ(ende.count(), 1);
    EXPECT_EQ(ende[0][0].toInt(), 0);
    // Waits for the request's worker and then delivers what it posted to this thread. The second
    // round takes events that were posted while the first was handled. Without this the last check
    // would run before the answer had a chance to do harm.
    netzpool().waitForDone(testfristMs(10));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(ende.count(), 1);
}

// The sheet is destroyed with its answer still to come. Here the fixture keeps the Cloud client,
// so the case is the reverse of GehtWaehrendDiePlaylistenNochKommen: the client lives on and just
// the receiver is gone. The test passes if delivering the answer touches nothing of the sheet.
TEST_F(EinstellungenFensterTest, AntwortNachDemFensterWirdVerworfen)
{
    auto fenster = bauen();
    fenster->open();
    fenster->laden();
    fenster.reset();
    netzpool().waitForDone(testfristMs(10));
    QCoreApplication::processEvents();
    EXPECT_EQ(server.anfragen("/api/playlisten").size(), 1u);
}

TEST_F(EinstellungenFensterTest, TastenEscapeUndReturn)
{
    struct Fall {
        Qt::Key taste;
        int ergebnis;
    };
    for (const Fall fall : {Fall{Qt::Key_Escape, 0}, Fall{Qt::Key_Return, 1}}) {
        auto fenster = geoeffnet();
        QSignalSpy ende(fenster.get(), &QDialog::finished);
        // In a dialog the focused button can take Return for itself. With the focus on
        // "Abbrechen", the result 1 shows that Return saves all the same.
        fenster->knAbbrechen->setFocus();
        QTest::keyClick(fenster.get(), fall.taste);
        ASSERT_EQ(ende.count(), 1) << fall.taste;
        EXPECT_EQ(ende[0][0].toInt(), fall.ergebnis);
    }
}

// Changes all three kinds of choice, autostart, login entry and playlists, and expects none of
// them to leave the sheet.
TEST_F(EinstellungenFensterTest, AbbrechenSpeichertNichts)
{
    einst.autostart = true;
    // Stored as true beforehand, so that the unticked box would show in the file if cancelling
    // wrote it.
    einst.speichern();
    auto fenster = geoeffnet();
    fenster->cbAuto->setChecked(false);
    fenster->cbAnmeldung->setChecked(true);
    haken(*fenster, "Sets", true);
    fenster->abbrechen();
    EXPECT_TRUE(gespeichert().autostart);
    EXPECT_FALSE(Anmeldestart::an());
    EXPECT_TRUE(server.anfragen("/api/einstellungen").empty());
}

TEST_F(EinstellungenFensterTest, VersionsauswahlUndSpeichern)
{
    // Newest first, as the first item of the pop-up names the version at the front of the list.
    const QList<Installation> zwei{{"7.1.3", "/A/7/rekordbox.app"}, {"6.8.5", "/A/6/rekordbox.app"}};
    struct Fall {
        QList<Installation> installationen;
        QString version;
        QStringList eintraege;
        int auswahl;
    };
    // The first item stands for the newest, so an installation sits one place further down than in
    // the list: 6.8.5 is second there and has index 2. A version that is not installed falls back
    // to index 0, and of two installations with the same version the last is selected.
    const Fall faelle[] = {
        {zwei, "6.8.5", {"Immer die neueste (7.1.3)", "rekordbox 7.1.3", "rekordbox 6.8.5"}, 2},
        {zwei, "7.1.3", {"Immer die neueste (7.1.3)", "rekordbox 7.1.3", "rekordbox 6.8.5"}, 1},
        {zwei, "", {"Immer die neueste (7.1.3)", "rekordbox 7.1.3", "rekordbox 6.8.5"}, 0},
        {zwei, "5.0.0", {"Immer die neueste (7.1.3)", "rekordbox 7.1.3", "rekordbox 6.8.5"}, 0},
        {{{"7.1.3", "/A/x/rekordbox.app"}, {"7.1.3", "/A/y/rekordbox.app"}},
         "7.1.3",
         {"Immer die neueste (7.1.3)", "rekordbox 7.1.3", "rekordbox 7.1.3"},
         2},
        {{}, "6.8.5", {"Immer die neueste"}, 0},
    };
    for (const Fall& fall : faelle) {
        // Set before building, since the constructor makes the selection.
        einst.version = fall.version;
        auto fenster = bauen(fall.installationen);
        QStringList eintraege;
        for (int i = 0; i < fenster->popVersion->count(); ++i)
            eintraege << fenster->popVersion->itemText(i);
        EXPECT_EQ(eintraege, fall.eintraege) << fall.version.toStdString();
        EXPECT_EQ(fenster->popVersion->currentIndex(), fall.auswahl) << fall.version.toStdString();

        // Saving stores the installation shown, and "" for the first item.
        fenster->sichern();
        // Index 0 stores an empty version. Saving therefore also drops a stored 5.0.0 that is no
        // longer installed.
        EXPECT_EQ(gespeichert().version, fall.auswahl == 0 ? QString() : fall.version);
    }

    einst.version.clear();
    auto fenster = bauen(zwei);
    fenster->popVersion->setCurrentIndex(2);
    fenster->sichern();
    EXPECT_EQ(gespeichert().version, QStringLiteral("6.8.5"));
    EXPECT_EQ(einst.version, QStringLiteral("6.8.5"));
}

// Both directions, so neither a box that is always ticked nor a save that always writes true would
// pass.
TEST_F(EinstellungenFensterTest, AutostartAusDenEinstellungen)
{
    for (const bool an : {true, false}) {
        einst.autostart = an;
        auto fenster = bauen();
        EXPECT_EQ(fenster->cbAuto->isChecked(), an);
        fenster->cbAuto->setChecked(!an);
        fenster->sichern();
        EXPECT_EQ(gespeichert().autostart, !an);
    }
}

TEST_F(EinstellungenFensterTest, AnmeldestartNurBeiAenderung)
{
    // Another program the user chose: an entry that is on, and not ours to rewrite.
    const QByteArray fremd = "[Desktop Entry]\nExec=/bin/sh\n";
    // Whether an entry exists before the sheet is built, and how often the box is clicked; an even
    // number of clicks leaves it as it was.
    struct Fall {
        bool dateiVorher;
        int klicks;
    };
    for (const Fall fall :
         {Fall{false, 0}, Fall{false, 2}, Fall{true, 0}, Fall{true, 2}, Fall{false, 1}, Fall{true, 1}}) {
        QFile::remove(Anmeldestart::pfad());
        if (fall.dateiVorher)
            dateiSchreiben(Anmeldestart::pfad(), fremd);
        auto fenster = bauen();
        EXPECT_EQ(fenster->cbAnmeldung->isChecked(), fall.dateiVorher);
        for (int i = 0; i < fall.klicks; ++i)
            fenster->cbAnmeldung->click();
        fenster->sichern();
        // An odd number of clicks flips the state. An entry and one click give off, no entry and
        // one click give on, and two clicks change nothing.
        const bool erwartet = fall.dateiVorher != (fall.klicks % 2 == 1);
        EXPECT_EQ(Anmeldestart::an(), erwartet) << fall.dateiVorher << fall.klicks;
        if (fall.dateiVorher && fall.klicks % 2 == 0) {
            // Compares the bytes: an entry that is merely still on could have been replaced by the
            // program's own.
            EXPECT_EQ(dateiLesen(Anmeldestart::pfad()), fremd) << "der Eintrag wurde neu geschrieben";
        }
    }
}

// A long name elides alone: the count keeps its own right-aligned column and shows
// whole, and the name's tool tip has all of it.
TEST_F(EinstellungenFensterTest, LangerNameKuerztNurSichDieZahlBleibtInIhrerSpalte)
{
    const QString lang = QStringLiteral("Sommerfest Vereinsheim Abschlussveranstaltung mit Tombola und Tanz bis "
                                        "in den Morgen 2026");
    server.antworte("GET", "/api/playlisten", 200,
                    QStringLiteral(R"({"playlisten": [{"id": 1, "eltern": 0, "uuid": "u-1", "name": "%1", )"
                                   R"("titel": 36477, "seq": 0}]})")
                        .arg(lang)
                        .toStdString());
    auto fenster = geoeffnet();
    fenster->show();
    // Lets the layout settle, since the column widths are measured next.
    QCoreApplication::processEvents();
    QTreeView* baum = fenster->baum;
    const QModelIndex name = fenster->modell().index(0, Playlistbaum::spalteName);
    const QModelIndex zahl = fenster->modell().index(0, Playlistbaum::spalteTitel);
    const QRect nameFeld = baum->visualRect(name);
    const QRect zahlFeld = baum->visualRect(zahl);
    EXPECT_LE(nameFeld.right(), zahlFeld.left());
    // The count's column ends at the viewport's edge. QRect::right() is the last pixel inside,
    // hence the minus one.
    EXPECT_EQ(zahlFeld.right(), baum->viewport()->width() - 1);
    EXPECT_GE(zahlFeld.width(), QFontMetrics(zahl.data(Qt::FontRole).value<QFont>()).horizontalAdvance("36.477"));
    // Makes sure the name really is too long for its column; otherwise nothing would be elided and
    // the test would be empty.
    EXPECT_LT(nameFeld.width(), QFontMetrics(name.data(Qt::FontRole).value<QFont>()).horizontalAdvance(lang));
    EXPECT_EQ(name.data(Qt::ToolTipRole).toString(), lang);
}

// Read aloud the tree is "Playlisten", a row reads as its name with its check state and
// its count with the unit, and a click anywhere on the row ticks it.
TEST_F(EinstellungenFensterTest, BaumLiestSichVorMitNameZahlUndHaken)
{
    auto fenster = geoeffnet();
    fenster->show();
    QCoreApplication::processEvents();
    QTreeView* baum = fenster->baum;
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(baum);
    ASSERT_TRUE(zugang);
    EXPECT_EQ(zugang->text(QAccessible::Name), QStringLiteral("Playlisten"));
    QAccessibleTableInterface* tabelle = zugang->tableInterface();
    ASSERT_TRUE(tabelle);
    EXPECT_EQ(tabelle->columnDescription(Playlistbaum::spalteTitel), QStringLiteral("Titel"));
    // The second root row: Warm, 5 titles, chosen for this computer.
    QAccessibleInterface* name = tabelle->cellAt(1, Playlistbaum::spalteName);
    QAccessibleInterface* zahl = tabelle->cellAt(1, Playlistbaum::spalteTitel);
    ASSERT_TRUE(name && zahl);
    EXPECT_EQ(name->text(QAccessible::Name), QStringLiteral("Warm"));
    EXPECT_TRUE(name->state().checkable);
    EXPECT_TRUE(name->state().checked);
    EXPECT_EQ(name->text(QAccessible::Description), QStringLiteral("angehakt"));
    EXPECT_EQ(zahl->text(QAccessible::Name), QStringLiteral("5 Titel"));
    // The version pop-up is named by its label.
    QStringList beschriftet;
    // Each relation is a pair of the labelling element and the kind of relation; the element's
    // name is what gets read.
    for (const auto& [label, art] :
         QAccessible::queryAccessibleInterface(fenster->popVersion)->relations(QAccessible::Label))
        beschriftet << label->text(QAccessible::Name);
    EXPECT_EQ(beschriftet, QStringList{QStringLiteral("Diese Version starten:")});

    const QRect zeile = baum->visualRect(fenster->modell().index(1, Playlistbaum::spalteTitel));
    QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, zeile.center());
    EXPECT_FALSE(knoten(*fenster, "Warm")->haken) << "a click on the count ticks the row too";
    // The cell is fetched again, so the state comes from after the click.
    EXPECT_FALSE(tabelle->cellAt(1, Playlistbaum::spalteName)->state().checked);
    EXPECT_EQ(tabelle->cellAt(1, Playlistbaum::spalteName)->text(QAccessible::Description),
              QStringLiteral("nicht angehakt"));
}

// The clicked row becomes the current one, so Space and a screen reader go on from
// there; it stays under the pointer, also when the tree shows only part of it.
TEST_F(EinstellungenFensterTest, KlickMachtDieZeileZurAktuellen)
{
    QStringList eintraege;
    // Twenty rows of 22 pixels need 440, more than the 280 of the tree, so one row is bound to be
    // cut off.
    for (int i = 1; i <= 20; ++i)
        eintraege << QStringLiteral(R"({"id": %1, "eltern": 0, "uuid": "u-%1", "name": "Liste %1", "titel": %1, )"
                                    R"("seq": %1})")
                         .arg(i);
    server.antworte(
        "GET", "/api/playlisten", 200,
        (QStringLiteral(R"({"playlisten": [)") + eintraege.join(u',') + QStringLiteral("]}")).toStdString());
    auto fenster = geoeffnet();
    fenster->show();
    QCoreApplication::processEvents();
    QTreeView* baum = fenster->baum;
    // The last row the tree shows, cut off at its lower edge.
    const QModelIndex unten = baum->indexAt(QPoint(4, baum->viewport()->height() - 2));
    ASSERT_TRUE(unten.isValid());
    ASSERT_GT(baum->visualRect(unten).bottom(), baum->viewport()->height()) << "die Zeile ist ganz zu sehen";
    const QString name = unten.data().toString();

    const QRect zahl = baum->visualRect(unten.siblingAtColumn(Playlistbaum::spalteTitel));
    // Close to the row's top edge, in the part that is not cut off.
    QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, QPoint(zahl.center().x(), zahl.top() + 4));
    EXPECT_TRUE(knoten(*fenster, name)->haken);
    // The click hit the count, yet the current index is the row's cell in the name column.
    EXPECT_EQ(baum->currentIndex(), unten);
    baum->setFocus();
    // The click has ticked the row, so Space, acting on the same row, takes the tick away again.
    QTest::keyClick(baum, Qt::Key_Space);
    EXPECT_FALSE(knoten(*fenster, name)->haken);

    // The focus mark goes round the whole row, the count included: along the row's top
    // edge the count's cell looks as the name's does, and not as a row without focus.
    QApplication::setActiveWindow(fenster.get());
    baum->setFocus();
    const QImage bild = baum->viewport()->grab().toImage();
    // The row above has no focus and serves as the counterexample.
    const QRect darueber = baum->visualRect(unten.siblingAtRow(unten.row() - 1));
    const QRect nameFeld = baum->visualRect(unten);
    auto kante = [&](const QRect& feld, int x) { return bild.pixelColor(x, feld.top() + 1); };
    // `zahl` still holds the rectangle from before the click and `nameFeld` is measured afresh;
    // they share a top edge only if the tree has not scrolled.
    EXPECT_EQ(kante(zahl, zahl.center().x()), kante(nameFeld, nameFeld.center().x()));
    EXPECT_NE(kante(zahl, zahl.center().x()), kante(darueber, zahl.center().x()));
}

}  // namespace
