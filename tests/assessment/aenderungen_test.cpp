/*
 * Checks the German sentences made from the change counts and the list of other computers in a
 * sync answer. The helpers wrap a fragment into a whole answer and send it through
 * Abgleichsantwort::lesen, so the tests cover the tolerant reading of odd JSON together with the
 * wording. menge words one direction, richtungen joins both, and andereHinweise reports on the
 * other computers. The last test feeds huge input to check the length limit.
 */
#include "assessment/aenderungen.h"

#include "core/format.h"
#include "jsontext.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The change object `wert` as the sync answer's "aendert_geraet"; "" leaves it out.
Aenderungen aenderungenAus(const char* wert)
{
    // The fragment is spliced in raw: "[3]" becomes {"ergebnis":{"aendert_geraet":[3]}}. For ""
    // the answer is a bare {}, and value_or puts a default result in place of a missing one, so
    // the caller gets changes to word in either case.
    const QByteArray antwort = *wert ? QByteArray(R"({"ergebnis":{"aendert_geraet":)") + wert + "}}" : "{}";
    return Abgleichsantwort::lesen(antwort).ergebnis.value_or(Abgleichsergebnis{}).aenderungen.geraet;
}

// The result object `ergebnis` as the sync answer's "ergebnis"; "" leaves it out.
Aenderungsrichtungen richtungenAus(const char* ergebnis)
{
    // Unlike aenderungenAus this takes the whole result object and returns both directions, device
    // and Cloud.
    const QByteArray antwort = *ergebnis ? QByteArray(R"({"ergebnis":)") + ergebnis + "}" : "{}";
    return Abgleichsantwort::lesen(antwort).ergebnis.value_or(Abgleichsergebnis{}).aenderungen;
}

QList<AndererRechner> andereAus(const QByteArray& antwort)
{
    return Abgleichsantwort::lesen(antwort).andere;
}

// wert is a change object in the Menge test but a complete answer in the AndereHinweise test.
struct Fall {
    const char* wert;
    const char* erwartet;
};

TEST(Menge, ZaehltTitelUndPlaylisten)
{
    // A count may come as a number or as digits in a string: "7" gives "7 Titeln". Zero, negative
    // numbers, words and values that are no object add nothing, and djmdCue is left out of the
    // sentence. The noun follows the count, "1 Titel" but "1.234 Titeln", with a dot between the
    // thousands.
    const Fall faelle[] = {
        {R"({"djmdContent":1,"djmdPlaylist":2})", "1 Titel und 2 Playlisten"},
        {R"({"djmdContent":1234})", "1.234 Titeln"},
        {R"({"djmdPlaylist":1,"djmdCue":50})", "1 Playlist"},
        {R"({"djmdContent":"7","djmdPlaylist":0})", "7 Titeln"},
        {R"({"djmdCue":3})", ""},
        {R"({"djmdContent":0})", ""},
        {R"({"djmdContent":-4,"djmdPlaylist":-1})", ""},
        {R"({"djmdContent":"viele"})", ""},
        {"[3]", ""},
        {"5", ""},
        {"null", ""},
        {"", ""},
    };
    // All rows share one test, so the input printed on failure tells which of them broke.
    for (const Fall& fall : faelle)
        EXPECT_EQ(menge(aenderungenAus(fall.wert)), QString::fromUtf8(fall.erwartet)) << fall.wert;
}

// probe picks the wording: false reports what was transferred, true what a transfer would bring.
struct Richtungsfall {
    const char* ergebnis;
    bool probe;
    const char* erwartet;
};

TEST(Richtungen, SatzJeRichtungOderKleinigkeiten)
{
    // The device's direction comes first, and a direction without titles or playlists gets no
    // sentence. If that leaves neither, as with 4 cues one way and 9 history entries the other,
    // the sentence on minor changes stands in. An absent result ends there too.
    const Richtungsfall faelle[] = {
        {R"({"aendert_geraet":{"djmdContent":3},"aendert_zentrale":{"djmdPlaylist":1}})", false,
         "Übernommen: Änderungen an 3 Titeln. Gesichert: Änderungen an 1 Playlist."},
        {R"({"aendert_geraet":{"djmdContent":5},"aendert_zentrale":{"djmdPlaylist":1}})", true,
         "Diesem Computer fehlen Änderungen an 5 Titeln. Von hier kämen Änderungen an 1 Playlist."},
        {R"({"aendert_zentrale":{"djmdContent":2,"djmdPlaylist":3}})", false,
         "Gesichert: Änderungen an 2 Titeln und 3 Playlisten."},
        {R"({"aendert_geraet":{"djmdPlaylist":1}})", true, "Diesem Computer fehlen Änderungen an 1 Playlist."},
        {R"({"aendert_geraet":{"djmdCue":4},"aendert_zentrale":{"djmdHistory":9}})", false,
         "Kleinere Änderungen (Cues, Verlauf, Analysen) übertragen."},
        {R"({"aendert_geraet":{"djmdCue":4},"aendert_zentrale":{"djmdHistory":9}})", true,
         "Nur kleinere Unterschiede (Cues, Verlauf, Analysen)."},
        {"", false, "Kleinere Änderungen (Cues, Verlauf, Analysen) übertragen."},
    };
    for (const Richtungsfall& fall : faelle)
        EXPECT_EQ(richtungen(richtungenAus(fall.ergebnis), fall.probe), QString::fromUtf8(fall.erwartet))
            << fall.ergebnis;
}

TEST(AndereHinweise, EinHinweisJeMacInListenfolge)
{
    // A computer gets at most one note: "Studio" in the first row has both flags set, and the open
    // rekordbox outranks the running sync. The number 1 counts as a set flag, "Still" without
    // flags is passed over, and a missing name leaves empty quotation marks.
    const Fall faelle[] = {
        {R"({"andere":[{"name":"Studio","rekordbox_offen":true,"laeuft":true}]})",
         "Auf „Studio“ ist rekordbox noch offen – Änderungen von dort fehlen hier noch."},
        {R"({"andere":[{"name":"Studio","laeuft":true},{"name":"Club","rekordbox_offen":1}]})",
         "„Studio“ überträgt gerade noch – dessen Änderungen fehlen hier noch. "
         "Auf „Club“ ist rekordbox noch offen – Änderungen von dort fehlen hier noch."},
        {R"({"andere":[{"name":"Still"},{"name":"Bar","laeuft":true}]})",
         "„Bar“ überträgt gerade noch – dessen Änderungen fehlen hier noch."},
        {R"({"andere":[{"laeuft":true}]})", "„“ überträgt gerade noch – dessen Änderungen fehlen hier noch."},
    };
    for (const Fall& fall : faelle)
        EXPECT_EQ(andereHinweise(andereAus(fall.wert)), QString::fromUtf8(fall.erwartet)) << fall.wert;
}

TEST(AndereHinweise, OhneHinweisAbwesendStattLeer)
{
    // Without a note the result is nullopt, not an empty string, so a caller can tell by the
    // optional whether there is text to append. An "andere" that is an object or a string is
    // treated like an empty list, even if the object describes a running sync.
    const char* faelle[] = {
        R"({"andere":[]})",
        R"({"andere":[{"name":"Studio","laeuft":false,"rekordbox_offen":false}]})",
        R"({"andere":{"name":"Studio","laeuft":true}})",
        R"({"andere":"Studio"})",
        "{}",
        "",
    };
    for (const char* fall : faelle)
        EXPECT_EQ(andereHinweise(andereAus(fall)), std::nullopt) << fall;
}

// 100 000 computers, or one with a name of 5 MB: the notes fill one text of at most
// textGrenze characters and end in " …".
TEST(AndereHinweise, BegrenztAufEinenAnzeigbarenText)
{
    QJsonArray viele;
    for (int i = 0; i < 100'000; ++i)
        viele.append(QJsonObject{{"name", QStringLiteral("Mac %1").arg(i)}, {"laeuft", true}});
    const std::optional<QString> hinweise = andereHinweise(andereAus(jsonBytes(QJsonObject{{"andere", viele}})));
    ASSERT_TRUE(hinweise);
    // The limit applies to the joined text; the 2 extra characters are the space and the ellipsis.
    EXPECT_EQ(hinweise->size(), textGrenze + 2);
    EXPECT_TRUE(hinweise->startsWith(
        QStringLiteral("„Mac 0“ überträgt gerade noch – dessen Änderungen fehlen hier noch. „Mac 1“")));
    EXPECT_TRUE(hinweise->endsWith(QStringLiteral(" …")));

    // Here a single note exceeds the limit, so cutting between notes would not do: the cut has to
    // fall inside the name.
    const QJsonArray langerName{QJsonObject{{"name", QString(5'000'000, u'n')}, {"rekordbox_offen", true}}};
    const std::optional<QString> einer = andereHinweise(andereAus(jsonBytes(QJsonObject{{"andere", langerName}})));
    ASSERT_TRUE(einer);
    EXPECT_EQ(einer->size(), textGrenze + 2);
    EXPECT_TRUE(einer->startsWith(QStringLiteral("Auf „nnn")));
}

}  // namespace
