/*
 * Loads small JSON answers into the playlist tree model and checks the resulting order, nesting,
 * ticks, signals and summary text. An answer is first read for one device name, which picks the
 * stored choice out of "lokal", and the result then builds the tree and sets the first ticks. Most
 * checks flatten the tree into a list of names, so one comparison covers order and completeness
 * together. Nodes are found by name and turned into indexes when a tick is to be changed.
 */
#include "ui/settings/playlistbaum.h"

#include "core/format.h"

#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Two top-level groups ("0" and "wurzel"), numbers and texts mixed as ids, equal seq
// values, a nested folder and an entry that names a playlist as its parent.
const char* const bibliothek = R"({
  "playlisten": [
    {"id": 10, "eltern": 0, "uuid": "u-sets", "name": "Sets", "ordner": true, "seq": 2},
    {"id": 11, "eltern": 0, "uuid": "u-warm", "name": "Warm", "ordner": false, "titel": 1234, "seq": 1},
    {"id": 12, "eltern": "wurzel", "uuid": "u-neu", "name": "Neu", "titel": 7},
    {"id": 13, "eltern": 10, "uuid": "u-club", "name": "Club", "ordner": false, "titel": 3.9, "seq": 1},
    {"id": "14", "eltern": "10", "uuid": "u-bar", "name": "Bar", "ordner": false, "titel": 1, "seq": 1},
    {"id": 15, "eltern": 10, "uuid": "u-alt", "name": "Alt", "ordner": true, "seq": 0},
    {"id": 16, "eltern": 15, "uuid": "u-2019", "name": "2019", "ordner": false, "titel": 40, "seq": 0},
    {"id": 17, "eltern": 15, "uuid": "u-2020", "name": "2020", "ordner": false, "titel": 60, "seq": 1},
    {"id": 18, "eltern": 11, "uuid": "u-waise", "name": "Waise", "ordner": false, "titel": 9}
  ],
  "lokal": {"mac-a": ["u-bar"], "mac-b": ["u-sets"]}
})";

// Flattens the tree in the order of the walk, a folder directly before its contents, so the
// expected lists show nesting as well as order.
QStringList namen(const Playlistbaum& modell)
{
    QStringList ergebnis;
    for (const Knoten* k : Playlistbaum::alle(modell.wurzeln()))
        ergebnis << k->name;
    return ergebnis;
}

// Uses the same walk as namen() but keeps only ticked nodes, so a folder appears here only if it
// carries a tick itself.
QStringList angehakt(const Playlistbaum& modell)
{
    QStringList ergebnis;
    for (const Knoten* k : Playlistbaum::alle(modell.wurzeln()))
        if (k->haken)
            ergebnis << k->name;
    return ergebnis;
}

// Returns the first match of the walk, which for repeated names is the outermost or topmost one. A
// missing name marks the test as failed but does not stop it, so a caller that dereferences the
// result must allow for null.
Knoten* finde(const Playlistbaum& modell, const QString& name)
{
    for (Knoten* k : Playlistbaum::alle(modell.wurzeln()))
        if (k->name == name)
            return k;
    ADD_FAILURE() << "kein Knoten " << name.toStdString();
    return nullptr;
}

// Google Test creates a new fixture object for each test, so ticks and entries do not carry over
// from one test to the next.
class PlaylistbaumTest : public ::testing::Test {
protected:
    // May be called repeatedly within a test; the new answer replaces the entries and ticks of the
    // one before.
    void laden(const char* roh, const QString& geraet) { modell.einlesen(Playlistantwort::lesen(roh, geraet)); }
    // Calls the model's tick handling directly, without going through setData(), which has a test
    // of its own.
    void haken(const QString& name, bool an) { modell.hakenGeaendert(modell.indexVon(finde(modell, name)), an); }

    Playlistbaum modell;
};

TEST_F(PlaylistbaumTest, OrdnetGruppenSeqUndEltern)
{
    laden(bibliothek, QStringLiteral("mac-a"));
    // "0" before "wurzel"; inside "0" by seq; "Club" and "Bar" tie and keep answer order;
    // "Waise" hangs under a playlist and is not shown.
    EXPECT_EQ(namen(modell), QStringList({"Warm", "Sets", "Alt", "2019", "2020", "Club", "Bar", "Neu"}));
    const Knoten* alt = finde(modell, "Alt");
    ASSERT_NE(alt, nullptr);
    EXPECT_EQ(alt->eltern, finde(modell, "Sets"));
    EXPECT_EQ(finde(modell, "Sets")->eltern, nullptr);
    // "Waise" names id 11 as its parent, but "Warm" is not a folder and so takes no children.
    EXPECT_TRUE(finde(modell, "Warm")->kinder.empty());
    // The count 3.9 is cut to 3, not rounded to 4.
    EXPECT_EQ(finde(modell, "Club")->titel, 3);
    // "Neu" has no "ordner" member at all, which reads as a playlist.
    EXPECT_FALSE(finde(modell, "Neu")->ordner);
}

TEST_F(PlaylistbaumTest, ModellSchnittstelleFolgtDenKnoten)
{
    laden(bibliothek, QStringLiteral("mac-a"));
    // The three top rows are "Warm", "Sets" and "Neu"; the two parent groups "0" and "wurzel" get
    // no rows of their own.
    ASSERT_EQ(modell.rowCount(), 3);
    const QModelIndex sets = modell.index(1, 0);
    EXPECT_EQ(sets.data().toString(), QStringLiteral("Sets"));
    // The count stands in a column of its own, right-aligned, read with its unit; a
    // folder has none.
    EXPECT_EQ(modell.columnCount(), 2);
    EXPECT_EQ(modell.index(0, 0).data().toString(), QStringLiteral("Warm"));
    EXPECT_EQ(modell.index(0, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("Warm"));
    EXPECT_EQ(modell.index(0, 1).data().toString(), QStringLiteral("1.234"));
    EXPECT_EQ(modell.index(0, 1).data(Qt::AccessibleTextRole).toString(), QStringLiteral("1.234 Titel"));
    EXPECT_EQ(modell.index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_TRUE(modell.index(1, 1).data().toString().isEmpty());
    EXPECT_FALSE(modell.flags(modell.index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(modell.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Titel"));
    ASSERT_EQ(modell.rowCount(sets), 3);
    const QModelIndex bar = modell.index(2, 0, sets);
    EXPECT_EQ(bar.data().toString(), QStringLiteral("Bar"));
    EXPECT_EQ(modell.index(2, 1, sets).data().toString(), QStringLiteral("1"));
    // A cell of the count column has the same parent index as the name cell of its row, which tree
    // views rely on.
    EXPECT_EQ(modell.parent(modell.index(2, 1, sets)), sets);
    EXPECT_EQ(modell.parent(bar), sets);
    // Goes from "Sets" to its first child "Alt" and on to "2020", so two steps up must lead back
    // to "Sets".
    const QModelIndex jahr = modell.index(1, 0, modell.index(0, 0, sets));
    EXPECT_EQ(modell.parent(modell.parent(jahr)), sets);
    EXPECT_FALSE(modell.parent(sets).isValid());
    EXPECT_TRUE(modell.hasChildren(sets));
    EXPECT_FALSE(modell.hasChildren(bar));
    EXPECT_EQ(bar.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(sets.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(modell.flags(bar) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(sets.data(Qt::FontRole).value<QFont>().weight() > bar.data(Qt::FontRole).value<QFont>().weight());
    // Row 3 is one past the last of the three top rows and must give an invalid index.
    EXPECT_FALSE(modell.index(3, 0).isValid());
}

// A row shows the name as the Cloud sent it; 5 MB of it would be measured and laid
// out on the main thread with every paint of the tree.
TEST_F(PlaylistbaumTest, LangerNameWirdBegrenzt)
{
    const QJsonObject antwort{
        {"playlisten",
         QJsonArray{QJsonObject{
             {"id", 1}, {"eltern", 0}, {"uuid", "u"}, {"name", QString(5'000'000, u'n')}, {"ordner", true}}}}};
    modell.einlesen(Playlistantwort::lesen(QJsonDocument(antwort).toJson(), {}));
    // The shown text is the first textGrenze characters followed by a space and an ellipsis, so
    // its length no longer depends on the answer.
    EXPECT_EQ(modell.index(0, 0).data().toString(), QString(textGrenze, u'n') + QStringLiteral(" …"));
}

TEST_F(PlaylistbaumTest, GespeicherteWahlHaktAn)
{
    // The stored playlist inside an unchecked folder checks only itself.
    laden(bibliothek, QStringLiteral("mac-a"));
    EXPECT_EQ(angehakt(modell), QStringList({"Bar"}));
    // A stored folder checks everything below it.
    laden(bibliothek, QStringLiteral("mac-b"));
    EXPECT_EQ(angehakt(modell), QStringList({"Sets", "Alt", "2019", "2020", "Club", "Bar"}));
    // The choice also holds the uuids of ticked folders: the single stored "u-sets" grows to six,
    // two folders below and including it and four playlists.
    EXPECT_EQ(modell.gewaehlt(), QSet<QString>({"u-sets", "u-alt", "u-2019", "u-2020", "u-club", "u-bar"}));
    // The answer has no list for "mac-c", so nothing is ticked, and the ticks of the previous load
    // are gone too.
    laden(bibliothek, QStringLiteral("mac-c"));
    EXPECT_TRUE(angehakt(modell).isEmpty());
}

// One element that is not a text voids the whole list: ["x", 3] gives an empty choice, not "x"
// alone. A list stored for another device does not count either.
TEST_F(PlaylistbaumTest, VorherNurAusEinerTextliste)
{
    struct Fall {
        const char* antwort;
        QSet<QString> vorher;
    };
    const Fall faelle[] = {
        {R"({"lokal": {"mac-a": ["x", "y"]}})", {"x", "y"}},
        {R"({"lokal": {"mac-a": ["x", 3]}})", {}},
        {R"({"lokal": {"mac-a": "x"}})", {}},
        {R"({"lokal": ["x"]})", {}},
        {R"({"lokal": {"mac-b": ["x"]}})", {}},
        {R"({})", {}},
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(Playlistantwort::lesen(fall.antwort, QStringLiteral("mac-a")).vorher, fall.vorher) << fall.antwort;
}

// None of these parents matches an id, so each entry forms a top group of its own and the groups
// alone decide the order. They compare as text, not as numbers or by dictionary: "10" comes before
// "9", and "B" before "a". By UTF-16 units "note" would come before "ausruf", as its first unit
// 0xD83C is smaller than 0xFF01.
TEST_F(PlaylistbaumTest, ObereEbeneNachCodepunkten)
{
    // "！" (U+FF01) lies above a surrogate pair in UTF-16 but below U+1F3B5 as a code point.
    laden(R"({"playlisten": [
        {"id": 1, "eltern": "b", "uuid": "1", "name": "b"},
        {"id": 2, "eltern": "\ud83c\udfb5", "uuid": "2", "name": "note"},
        {"id": 3, "eltern": "\uff01", "uuid": "3", "name": "ausruf"},
        {"id": 4, "eltern": "B", "uuid": "4", "name": "B"},
        {"id": 5, "eltern": "10", "uuid": "5", "name": "10"},
        {"id": 6, "eltern": "9", "uuid": "6", "name": "9"},
        {"id": 7, "eltern": "a", "uuid": "7", "name": "a"}
      ]})",
          QStringLiteral("mac-a"));
    EXPECT_EQ(namen(modell), QStringList({"10", "9", "B", "a", "b", "ausruf", "note"}));
}

// "id" and "eltern" match when the texts the answer wrote do, whatever mix of numbers
// and texts it uses; a number is the text of its token, and a truth value or null is no
// key at all.
TEST_F(PlaylistbaumTest, IdUndElternVergleichenIhrenText)
{
    // The first two fields are raw JSON tokens, quotes included where the value is a text; darin
    // says whether the child must end up inside the folder.
    struct Fall {
        const char* id;
        const char* eltern;
        bool darin;
    };
    const Fall faelle[] = {
        {"12", R"("12")", true},
        {R"("12")", "12", true},
        {"-7", R"("-7")", true},
        {"2.5", R"("2.5")", true},
        {"1e20", R"("1e20")", true},
        {"9007199254740993", R"("9007199254740993")", true},
        {"0", R"("0")", true},
        {"12.0", "12", false},
        {"1e20", R"("100000000000000000000")", false},
        {"9007199254740993", R"("9007199254740992")", false},
        {"true", R"("1")", false},
        {"true", "true", false},
        {"null", "null", false},
        {"12", R"("012")", false},
        {"0", R"("-0")", false},
        {"12", R"("12.0")", false},
        {"12", R"(" 12")", false},
        {"12", "13", false},
        {R"("a")", R"("A")", false},
    };
    for (const Fall& fall : faelle) {
        // Splices the tokens in unchanged, so spellings such as 12.0 or 1e20 reach the reader
        // exactly as written in the table.
        const std::string antwort = std::string(R"({"playlisten": [{"id": )") + fall.id
                                    + R"(, "eltern": "wurzel", "uuid": "o", "name": "Ordner", "ordner": true},
            {"id": "k", "eltern": )" + fall.eltern
                                    + R"(, "uuid": "k", "name": "Kind"}]})";
        laden(antwort.c_str(), QStringLiteral("mac-a"));
        const Knoten* kind = finde(modell, "Kind");
        // A child whose parent matches no id must still be in the tree, at the top. Without this
        // check, a missing child would be dereferenced in the next line.
        ASSERT_NE(kind, nullptr) << fall.id << " / " << fall.eltern;
        EXPECT_EQ(kind->eltern == finde(modell, "Ordner"), fall.darin) << fall.id << " / " << fall.eltern;
    }
}

// Two folders whose ids differ only past 2^53 keep their own playlists, and a playlist
// whose parent is a truth value stands at the top, not in the folder with the id 1.
TEST_F(PlaylistbaumTest, GrosseIdsUndWahrheitswertAlsEltern)
{
    // As a double, 9007199254740993 rounds to 9007199254740992, so ids compared that way would put
    // "InB" into the wrong folder or make the two folders one.
    laden(R"({"playlisten": [
        {"id": 9007199254740992, "eltern": 0, "uuid": "a", "name": "A", "ordner": true, "seq": 1},
        {"id": 9007199254740993, "eltern": 0, "uuid": "b", "name": "B", "ordner": true, "seq": 2},
        {"id": 1, "eltern": 0, "uuid": "e", "name": "Eins", "ordner": true, "seq": 3},
        {"id": 2, "eltern": 9007199254740993, "uuid": "k", "name": "InB"},
        {"id": 3, "eltern": true, "uuid": "w", "name": "Oben"}
      ]})",
          QStringLiteral("mac-a"));
    // "Oben" comes first because the group of its parent value sorts ahead of group "0".
    EXPECT_EQ(namen(modell), QStringList({"Oben", "A", "B", "InB", "Eins"}));
    EXPECT_TRUE(finde(modell, "A")->kinder.empty());
    EXPECT_EQ(finde(modell, "InB")->eltern, finde(modell, "B"));
    EXPECT_EQ(finde(modell, "Oben")->eltern, nullptr);
    EXPECT_TRUE(finde(modell, "Eins")->kinder.empty());
}

TEST_F(PlaylistbaumTest, KreisUeberOrdnerEndet)
{
    // "Innen" repeats the id of "Aussen", its own grandparent: attached without a guard
    // this would nest without end. Every entry appears once.
    laden(R"({"playlisten": [
        {"id": 1, "eltern": "x", "uuid": "u1", "name": "Aussen", "ordner": true},
        {"id": 2, "eltern": 1, "uuid": "u2", "name": "Mitte", "ordner": true, "seq": 0},
        {"id": 1, "eltern": 2, "uuid": "u3", "name": "Innen", "ordner": true},
        {"id": 4, "eltern": 1, "uuid": "u4", "name": "Liste", "seq": 1}
      ], "lokal": {"mac-a": ["u1"]}})",
          QStringLiteral("mac-a"));
    EXPECT_EQ(namen(modell), QStringList({"Aussen", "Mitte", "Innen", "Liste"}));
    // Both "Mitte" and "Liste" name parent 1, which two folders carry; they hang under the first,
    // "Aussen", and the repeated one stays empty.
    EXPECT_TRUE(finde(modell, "Innen")->kinder.empty());
    // The stored "u1" ticks "Aussen" and everything below it, so a count of four also shows that
    // the tick reached each entry once.
    EXPECT_EQ(modell.gewaehlt().size(), 4);
}

TEST_F(PlaylistbaumTest, KeineEintraegeOhneObjektliste)
{
    const char* const faelle[] = {
        R"({"playlisten": []})",
        R"({"playlisten": [{"id": 1, "eltern": 0, "uuid": "u", "name": "n"}, 5]})",
        R"({"playlisten": {"id": 1}})",
        R"({})",
    };
    for (const char* fall : faelle) {
        // Fills the model first, so that the second load has to clear real rows and ticks; on an
        // empty model the row count would prove nothing.
        laden(bibliothek, QStringLiteral("mac-b"));
        laden(fall, QStringLiteral("mac-b"));
        // In the second case the entry before the 5 is well formed, yet it is dropped with the
        // rest: the list counts only as a whole.
        EXPECT_EQ(modell.rowCount(), 0) << fall;
        EXPECT_EQ(modell.zusammenfassung({}),
                  QStringLiteral("Keine Playlist ausgewählt – alle Titel kommen von der Musikplatte."));
    }
}

TEST_F(PlaylistbaumTest, OrdnerHakenGiltFuerAllesDarin)
{
    laden(bibliothek, QStringLiteral("mac-c"));
    haken("Sets", true);
    EXPECT_EQ(angehakt(modell), QStringList({"Sets", "Alt", "2019", "2020", "Club", "Bar"}));
    // Unticking a folder clears everything below it, just as ticking it set everything.
    haken("Sets", false);
    EXPECT_TRUE(angehakt(modell).isEmpty());
}

// With "mac-b" all six nodes under and including "Sets" start ticked. Unticking "2019" clears
// "Alt" and "Sets" above it, while "2020", "Club" and "Bar" keep their ticks.
TEST_F(PlaylistbaumTest, AbhakenLoestAlleOrdnerDarueber)
{
    laden(bibliothek, QStringLiteral("mac-b"));
    haken("2019", false);
    EXPECT_EQ(angehakt(modell), QStringList({"2020", "Club", "Bar"}));
}

// Ticks spread downwards only: with both playlists of "Alt" ticked one by one, the folder stays
// unticked and its uuid stays out of the choice.
TEST_F(PlaylistbaumTest, AlleKinderEinzelnMachenDenOrdnerNichtAn)
{
    laden(bibliothek, QStringLiteral("mac-c"));
    haken("2019", true);
    haken("2020", true);
    EXPECT_EQ(angehakt(modell), QStringList({"2019", "2020"}));
}

TEST_F(PlaylistbaumTest, SetDataMeldetJedeGeaenderteZeile)
{
    laden(bibliothek, QStringLiteral("mac-c"));
    QSignalSpy geaendert(&modell, &QAbstractItemModel::dataChanged);
    QSignalSpy auswahl(&modell, &Playlistbaum::auswahlGeaendert);
    const QModelIndex sets = modell.indexVon(finde(modell, "Sets"));
    ASSERT_TRUE(modell.setData(sets, Qt::Checked, Qt::CheckStateRole));
    // Six rows change with this tick, but the selection signal comes once for the whole action.
    EXPECT_EQ(auswahl.count(), 1);

    // A row counts as reported when some signal has the same parent and its row range includes the
    // row. Rows under another parent need a signal of their own, since one range covers only
    // siblings.
    auto gemeldet = [&](const Knoten* k) {
        const QModelIndex i = modell.indexVon(k);
        for (const QList<QVariant>& signal : geaendert) {
            const QModelIndex von = signal[0].value<QModelIndex>();
            const QModelIndex bis = signal[1].value<QModelIndex>();
            if (von.parent() == i.parent() && von.row() <= i.row() && i.row() <= bis.row())
                return true;
        }
        return false;
    };
    // Equality checks both directions: each ticked row is reported, and unchanged ones such as
    // "Warm" and "Neu", right beside "Sets", are not.
    for (const Knoten* k : Playlistbaum::alle(modell.wurzeln()))
        EXPECT_EQ(gemeldet(k), k->haken) << k->name.toStdString();

    // The earlier signals already cover these three rows and would hide a missing report for the
    // unticking.
    geaendert.clear();
    ASSERT_TRUE(modell.setData(modell.indexVon(finde(modell, "2020")), Qt::Unchecked, Qt::CheckStateRole));
    for (const char* name : {"2020", "Alt", "Sets"})
        EXPECT_TRUE(gemeldet(finde(modell, name))) << name;
    // Only the check state can be written; an attempt under the display role is refused.
    EXPECT_FALSE(modell.setData(sets, QStringLiteral("x"), Qt::DisplayRole));
}

TEST_F(PlaylistbaumTest, Zusammenfassung)
{
    struct Fall {
        QStringList haken;
        Betrieb betrieb;
        QString text;
    };
    // There is no "lokal" member, so each load starts without ticks. The counts 1000 and 234 add
    // up to 1.234, which also brings the thousands separator into the text.
    const char* const zwei = R"({"playlisten": [
        {"id": 1, "eltern": 0, "uuid": "a", "name": "A", "titel": 1000},
        {"id": 2, "eltern": 0, "uuid": "b", "name": "B", "titel": 234},
        {"id": 3, "eltern": 0, "uuid": "c", "name": "Leer", "ordner": true}
      ]})";
    // The state Schatten changes only the last sentence, the one about when copying starts;
    // Unbekannt reads the same as Scharf.
    const Fall faelle[] = {
        {{}, Betrieb::Unbekannt, "Keine Playlist ausgewählt – alle Titel kommen von der Musikplatte."},
        {{"A", "B"},
         Betrieb::Unbekannt,
         "2 Playlisten ausgewählt (1.234 Einträge). Kopiert wird beim nächsten Abgleich."},
        {{"A", "B"}, Betrieb::Scharf, "2 Playlisten ausgewählt (1.234 Einträge). Kopiert wird beim nächsten Abgleich."},
        {{"B"}, Betrieb::Schatten, "1 Playlist ausgewählt (234 Einträge). Kopiert wird ab dem Ende des Probebetriebs."},
        // A checked folder with nothing in it chooses no playlist.
        {{"Leer"}, Betrieb::Unbekannt, "Keine Playlist ausgewählt – alle Titel kommen von der Musikplatte."},
    };
    for (const Fall& fall : faelle) {
        // Loading again for each case removes the ticks set by the case before.
        laden(zwei, QStringLiteral("mac-a"));
        for (const QString& name : fall.haken)
            haken(name, true);
        EXPECT_EQ(modell.zusammenfassung(fall.betrieb), fall.text) << fall.haken.join(',').toStdString();
    }
    laden(zwei, QStringLiteral("mac-a"));
    haken("Leer", true);
    // The empty folder is still part of the choice, though the summary counts no playlist for it.
    EXPECT_EQ(modell.gewaehlt(), QSet<QString>({"c"}));
}

TEST_F(PlaylistbaumTest, AnzahlOhneTausenderpunkt)
{
    QByteArray roh = R"({"playlisten": [)";
    // The parent "w" matches none of the ids 0 to 1199, so all the entries stand side by side at
    // the top. The comma is left out before the first one to keep the JSON valid.
    for (int i = 0; i < 1200; ++i)
        roh += (i ? "," : "") + QByteArray(R"({"id": )") + QByteArray::number(i) + R"(, "eltern": "w", "uuid": "u)"
               + QByteArray::number(i) + R"(", "name": "n", "titel": 2})";
    roh += R"(], "lokal": {"mac-a": [)";
    // Stores each uuid as chosen, so loading alone ticks all 1200 playlists.
    for (int i = 0; i < 1200; ++i)
        roh += (i ? ",\"u" : "\"u") + QByteArray::number(i) + "\"";
    roh += "]}}";
    laden(roh.constData(), QStringLiteral("mac-a"));
    // The number of playlists appears as 1200 without a separator, while the 1200 × 2 entries
    // appear as 2.400 with one.
    EXPECT_EQ(modell.zusammenfassung({}),
              QStringLiteral("1200 Playlisten ausgewählt (2.400 Einträge). Kopiert wird beim nächsten Abgleich."));
}

TEST_F(PlaylistbaumTest, TiefeOrdnerketteOhneRekursion)
{
    // Building, walking and dropping a 50 000-level chain must not use the call stack per level.
    constexpr int tiefe = 50000;
    QByteArray roh = R"({"playlisten": [)";
    // Entry i has the id i + 1 and the parent i, so each folder lies in the one before it. The
    // first names parent 0, which no entry has as its id, and stands at the top.
    for (int i = 0; i < tiefe; ++i)
        roh += (i ? "," : "") + QByteArray(R"({"id": )") + QByteArray::number(i + 1) + R"(, "eltern": )"
               + QByteArray::number(i) + R"(, "uuid": "u", "name": "n", "ordner": true})";
    roh += "]}";
    laden(roh.constData(), QStringLiteral("mac-a"));
    EXPECT_EQ(Playlistbaum::alle(modell.wurzeln()).size(), std::size_t(tiefe));
    // All the folders are named "n", so the search returns the first of the walk, the outermost,
    // and the tick has to travel down through all 50 000 levels.
    haken("n", true);
    // All the entries share the uuid "u", so the set of chosen uuids holds one element however
    // many folders are ticked.
    EXPECT_EQ(modell.gewaehlt().size(), 1);
}

}  // namespace
