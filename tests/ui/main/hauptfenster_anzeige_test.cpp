/*
 * Checks what the main window shows: texts, colours, sizes and the pixels themselves. Most tests
 * hand a Bewertung to bewertungZeigen(), often with figures read from a Cloud answer by
 * Abgleichsantwort::lesen(), and then look up widgets by object name with teil(). What depends on
 * layout needs an open window and, after a change, a turn of the event loop before it is measured.
 * Times come from uhr, so seconds and delays pass when a test moves them on. The last tests cover
 * image mode, where fenster(false, pfad) and starten() lead through a sync to a PNG and the end of
 * the program.
 */
#include "hauptfenster_umgebung.h"

#include "cloud/zentrale.h"
#include "core/format.h"
#include "jsontext.h"
#include "platform/ablage.h"
#include "ui/kit/farbbindung.h"
#include "ui/kit/farbe.h"
#include "ui/kit/karte.h"
#include "ui/kit/kurzbeschriftung.h"
#include "ui/kit/pille.h"
#include "ui/kit/rad.h"
#include "ui/kit/symbol.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextLayout>
#include <QUrl>

namespace {

using Anzeige = HauptfensterUmgebung;

// Keeps the order of the labels. With zahlen(h) that is titles, playlists, hot cues and file size,
// so a whole row can be compared at once.
QStringList texte(const QList<QLabel*>& labels)
{
    QStringList ergebnis;
    for (const QLabel* l : labels)
        ergebnis << l->text();
    return ergebnis;
}

// The window is loading from the moment it is built, without being opened: the wheel turns in
// place of the sign, and a dash stands for each figure not yet known.
TEST_F(Anzeige, BeginntMitVerbindeUndLaufendenSekunden)
{
    Hauptfenster& h = fenster();
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("Verbinde mit der Cloud …"));
    EXPECT_EQ(teil<QLabel>(h, "lblDetail")->text(), QStringLiteral("Einen Moment"));
    EXPECT_TRUE(teil<Rad>(h, "rad")->dreht());
    EXPECT_TRUE(teil<Symbolbild>(h, "bildZeichen")->isHidden());
    EXPECT_EQ(texte(zahlen(h)), QStringList(4, QStringLiteral("–")));
    EXPECT_TRUE(teil<Pille>(h, "pille")->isHidden());
    EXPECT_TRUE(teil<Karte>(h, "karteUpdate")->isHidden());
    EXPECT_TRUE(teil<QPushButton>(h, "knCountdown")->isHidden());
    EXPECT_EQ(h.fenster()->windowTitle(), QStringLiteral("kistenweg"));

    // Half a second shows no count. The suffix appears with the first full second, 0.5 + 0.5 = 1,
    // and two more make it 3.
    uhr.vorspulen(0.5);
    EXPECT_EQ(teil<QLabel>(h, "lblDetail")->text(), QStringLiteral("Einen Moment"));
    uhr.vorspulen(0.5);
    EXPECT_EQ(teil<QLabel>(h, "lblDetail")->text(), QStringLiteral("Einen Moment  (1 s)"));
    uhr.vorspulen(2.0);
    EXPECT_EQ(teil<QLabel>(h, "lblDetail")->text(), QStringLiteral("Einen Moment  (3 s)"));
}

TEST_F(Anzeige, ZweitesLadenBeginntBeiNullUndErgebnisHaeltDieSekundenAn)
{
    Hauptfenster& h = fenster();
    // Three seconds of the first loading. If the count went on instead of starting afresh, the
    // text after the next second would say 4 s and not 1 s.
    uhr.vorspulen(3.0);
    h.ladenZeigen(QStringLiteral("Bibliothek wird abgeglichen …"));
    EXPECT_EQ(teil<QLabel>(h, "lblDetail")->text(),
              QStringLiteral("kistenweg vergleicht diesen Computer mit der Cloud"));
    uhr.vorspulen(1.0);
    EXPECT_EQ(teil<QLabel>(h, "lblDetail")->text(),
              QStringLiteral("kistenweg vergleicht diesen Computer mit der Cloud  (1 s)"));

    h.bewertungZeigen(bewertung(Art::Gut, true));
    // Long enough for five more ticks, none of which may write over the result's text.
    uhr.vorspulen(5.0);
    EXPECT_EQ(teil<QLabel>(h, "lblDetail")->text(),
              QStringLiteral("Auf dem neuesten Stand – es gab nichts zu übertragen."));
    EXPECT_FALSE(teil<Rad>(h, "rad")->dreht());
    EXPECT_TRUE(teil<Rad>(h, "rad")->isHidden());
    EXPECT_FALSE(teil<Symbolbild>(h, "bildZeichen")->isHidden());
    // Nothing is left scheduled on the clock: the counting was stopped, not merely hidden.
    EXPECT_EQ(uhr.geplant(), 0);
}

// A status and the look it gives the card.
struct Artfall {
    const char* art;
    Status status;
    // Empty for a status that shows no sign.
    std::optional<Symbol> symbol;
    Farbe fuellung;
    Farbe titel;
};

// googletest prints a parameter with this; without it a failing case would show up as raw bytes.
void PrintTo(const Artfall& fall, std::ostream* os)
{
    *os << fall.art;
}

class Artanzeige : public HauptfensterUmgebung, public ::testing::WithParamInterface<Artfall> {};

TEST_P(Artanzeige, SymbolFuellungUndTitelfarbe)
{
    Hauptfenster& h = fenster();
    // Goes straight to the card, past the window's rating, so that each status can be set without
    // a Bewertung that leads to it.
    teil<Statuskarte>(h, "karteStatus")->zeigen(GetParam().status, QStringLiteral("Titel"), QStringLiteral("Detail"));
    EXPECT_EQ(teil<Symbolbild>(h, "bildZeichen")->symbol(), GetParam().symbol);
    EXPECT_TRUE(teil<Karte>(h, "karteStatus")->fuellung() == GetParam().fuellung);
    // Compares the colour the label is bound to, not the one it resolves to, so the result does
    // not depend on the palette in force.
    EXPECT_EQ(Farbbindung::gebunden(teil<QLabel>(h, "lblTitel"), QPalette::WindowText),
              std::optional<Farbe>(GetParam().titel));
    // The wheel has been turning since the window was built; showing any of these states must stop
    // it.
    EXPECT_FALSE(teil<Rad>(h, "rad")->dreht());
}

// The fill and title colour for the two states without a colour of their own. Both name a system
// colour, which becomes an actual colour only when resolved against a palette.
const Farbe neutral = Farbe::system(Systemfarbe::Steuerhintergrund);
const Farbe schwarz = Farbe::system(Systemfarbe::Beschriftung);

// "aus" and "grau" share their colours and differ in the sign alone: one has the play circle, the
// other none.
INSTANTIATE_TEST_SUITE_P(
    Arten, Artanzeige,
    ::testing::Values(Artfall{"gut", Status::Gut, Symbol::KreisHaken, Farbe::gutWeich(), Farbe::gut()},
                      Artfall{"warn", Status::Warn, Symbol::KreisAusruf, Farbe::warnWeich(), Farbe::warn()},
                      Artfall{"krit", Status::Krit, Symbol::AchteckAusruf, Farbe::kritWeich(), Farbe::krit()},
                      Artfall{"aus", Status::Aus, Symbol::KreisPlay, neutral, schwarz},
                      Artfall{"grau", Status::Grau, std::nullopt, neutral, schwarz}),
    [](const auto& info) { return std::string(info.param.art); });

TEST_F(Anzeige, ZahlenUndZeilenMitStatistik)
{
    Hauptfenster& h = fenster();
    Bewertung b = bewertung(Art::Gut, true);
    b.statistik =
        Abgleichsantwort::lesen(jsonBytes(R"({"statistik": {"titel": 12345, "playlisten": 87, "hot_cues": 40210,
        "dateigroesse": 523400000000, "analysiert": 12001, "analysegroesse": 3260000000,
        "stand": "2026-03-01 21:05:00"}})"))
            .statistik;
    h.bewertungZeigen(b);

    // Thousands are grouped with dots and sizes count 1,000,000,000 bytes to the GB:
    // 523,400,000,000 becomes 523 GB. The smaller 3,260,000,000 in the line below keeps one
    // decimal, 3,3 GB.
    EXPECT_EQ(texte(zahlen(h)), (QStringList{QStringLiteral("12.345"), QStringLiteral("87"), QStringLiteral("40.210"),
                                             QStringLiteral("523 GB")}));
    // Inside each part the blanks do not break (U+00A0); between parts they are ordinary.
    EXPECT_EQ(teil<QLabel>(h, "lblZeile1")->text(),
              QStringLiteral("Analysiert:\u00a012.001\u00a0Titel   ·   Analysedaten:\u00a03,3\u00a0GB   ·   "
                             "Frei\u00a0auf\u00a0dem\u00a0Computer:\u00a0")
                  + fGB(Ablage::frei()).replace(u' ', QChar::Nbsp));
    // The Cloud's time appears without year and seconds, so 2026-03-01 21:05:00 becomes 01.03.
    // 21:05. The time of the check is the test clock's.
    EXPECT_EQ(teil<QLabel>(h, "lblZeile2")->text(),
              QStringLiteral("Stand\u00a0der\u00a0Cloud:\u00a001.03.\u00a021:05   ·   geprüft\u00a0heute\u00a0")
                  + uhr.jetzt().toString(QStringLiteral("HH:mm")));
}

// A large library: the numbers are wider than the 22-point face allows in their column.
const char* const grosseBibliothek = R"({"statistik": {"titel": 123456, "playlisten": 2345, "hot_cues": 1234567,
    "dateigroesse": 12345678901234, "analysiert": 123400, "analysegroesse": 82345678901,
    "stand": "2026-03-01 21:05:00"}})";

// The open window showing the large library, laid out.
class GrosseBibliothek : public HauptfensterUmgebung {
protected:
    // Opens the window before the rating goes in and then lets the event loop run, so that widths
    // and faces have settled when the caller measures them.
    Hauptfenster& grosseBibliothekAnzeigen()
    {
        Hauptfenster& h = fenster();
        oeffnen(h, false);
        Bewertung b = bewertung(Art::Gut, true);
        b.statistik = Abgleichsantwort::lesen(jsonBytes(grosseBibliothek)).statistik;
        h.bewertungZeigen(b);
        QCoreApplication::processEvents();
        return h;
    }
};

// Where the label has ink: the lowest row, and whether its outermost columns are touched.
struct Tinte {
    // Counted in pixels of the image, not of the widget, and -1 when nothing was drawn.
    int unten = -1;
    bool amRand = false;
};

// Draws the label without its background on a transparent image, so whatever is opaque is text.
// Pixels with an alpha below 96 of 255 count as empty, which leaves out the faint edges of
// smoothed glyphs.
Tinte tinte(QWidget* label, qreal verhaeltnis)
{
    // The image holds more pixels at a higher scale, and the device pixel ratio set on it makes
    // the label draw in that resolution. At 2.0 a label 100 wide gives 200 columns.
    QImage bild(label->size() * verhaeltnis, QImage::Format_ARGB32_Premultiplied);
    bild.setDevicePixelRatio(verhaeltnis);
    bild.fill(Qt::transparent);
    label->render(&bild, QPoint(), QRegion(), QWidget::DrawChildren);
    Tinte t;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            if (qAlpha(bild.pixel(x, y)) < 96)
                continue;
            // Rows run from top to bottom, so the last assignment leaves the lowest one.
            t.unten = y;
            // Ink in an outermost column means that a digit touches the border of the label and
            // may go on beyond it.
            if (x == 0 || x == bild.width() - 1)
                t.amRand = true;
        }
    }
    return t;
}

// Every number shows whole at scale 1 and 2 (".234.567" and "2.346 GE" were wrong figures
// on screen), and the four stand on one baseline whatever face each one needed.
TEST_F(GrosseBibliothek, ZahlenBleibenGanzUndAufEinerGrundlinie)
{
    Hauptfenster& h = grosseBibliothekAnzeigen();
    // The labels hold the full text even when part of it is not painted, so this checks the
    // figures and the ink below checks what is seen. 12,345,678,901,234 bytes are 12,345.7 GB,
    // rounded to 12.346.
    EXPECT_EQ(texte(zahlen(h)), (QStringList{QStringLiteral("123.456"), QStringLiteral("2.345"),
                                             QStringLiteral("1.234.567"), QStringLiteral("12.346 GB")}));
    for (const qreal verhaeltnis : {1.0, 2.0}) {
        QList<int> grundlinien;
        for (QLabel* zahl : zahlen(h)) {
            const Tinte t = tinte(zahl, verhaeltnis);
            // A label without ink would have no row to compare and would pass the check for a cut
            // digit.
            EXPECT_GE(t.unten, 0) << zahl->text().toStdString() << " bei " << verhaeltnis;
            EXPECT_FALSE(t.amRand) << zahl->text().toStdString() << " abgeschnitten bei " << verhaeltnis;
            // Digits, dots and "GB" all stand on the baseline, so the lowest inked row can be
            // taken for it.
            grundlinien << t.unten;
        }
        for (int unten : grundlinien)
            EXPECT_NEAR(unten, grundlinien.front(), verhaeltnis) << "bei " << verhaeltnis;
    }
}

// The line under the numbers wraps between its parts only, never inside one.
TEST_F(GrosseBibliothek, ZeilenBrechenNurZwischenDenTeilen)
{
    // QLabel does not tell where it breaks its lines, so the text is laid out again with the
    // label's font, its width and word wrap.
    Hauptfenster& h = grosseBibliothekAnzeigen();
    const QLabel* zeile = teil<QLabel>(h, "lblZeile1");
    QTextLayout satz(zeile->text(), zeile->font());
    QTextOption umbruch;
    umbruch.setWrapMode(QTextOption::WordWrap);
    satz.setTextOption(umbruch);
    satz.beginLayout();
    QStringList zeilen;
    // createLine() gives an invalid line once the text is used up. The width has to be set before
    // the next call, because it decides how much text the line takes.
    for (QTextLine z = satz.createLine(); z.isValid(); z = satz.createLine()) {
        z.setLineWidth(zeile->contentsRect().width());
        // Trimmed because the blank at which a line breaks belongs to its end and would hide the
        // dot there.
        zeilen << zeile->text().mid(z.textStart(), z.textLength()).trimmed();
    }
    satz.endLayout();
    // With a single line the loop below would compare nothing and the test would pass without
    // having seen a break.
    ASSERT_GE(zeilen.size(), 2) << "passt auf eine Zeile";
    // A break is right when the dot between two parts ends the upper line and the lower line
    // begins with the next part.
    for (qsizetype i = 1; i < zeilen.size(); ++i)
        EXPECT_TRUE(zeilen[i - 1].endsWith(u'·') && !zeilen[i].startsWith(u'·')) << zeilen.join(u'|').toStdString();
}

// A long account name is cut with "…" before the pill, which stays whole; the tool tip
// has the whole name.
TEST_F(Anzeige, LangerKontonameMitAuslassung)
{
    const QString name = QStringLiteral("Studio-Mac im Keller mit einem sehr langen Namen für das Konto");
    // Replaced before fenster() builds the window, which takes the account's name from it.
    zentrale = std::make_shared<Zentrale>(Konto{name, QStringLiteral("Mac Süd"), QStringLiteral("geheim"), {}});
    Hauptfenster& h = fenster();
    oeffnen(h, false);
    Bewertung b = bewertung(Art::Gut, true);
    // Without a known mode the pill stays hidden and the name would have the row to itself.
    b.betrieb = Betrieb::Schatten;
    h.bewertungZeigen(b);
    QCoreApplication::processEvents();
    auto* zeile = teil<Kurzbeschriftung>(h, "lblKonto");
    ASSERT_NE(zeile, nullptr);
    EXPECT_EQ(zeile->text(), QStringLiteral("rekordbox-Bibliothek · ") + name);
    EXPECT_TRUE(zeile->gezeigt().endsWith(QStringLiteral("…"))) << zeile->gezeigt().toStdString();
    EXPECT_TRUE(zeile->gezeigt().startsWith(QStringLiteral("rekordbox-Bibliothek · Studio-Mac")))
        << zeile->gezeigt().toStdString();
    // The shortened text must fit the label, otherwise the ellipsis itself would be cut off.
    EXPECT_LE(zeile->fontMetrics().horizontalAdvance(zeile->gezeigt()), zeile->width());
    EXPECT_EQ(zeile->toolTip(), name);
    const auto* pille = teil<Pille>(h, "pille");
    // Both edges are mapped to the window, since the two widgets need not share a parent: the
    // line's right edge must not pass the pill's left one.
    EXPECT_LE(zeile->mapTo(h.fenster(), QPoint(zeile->width(), 0)).x(), pille->mapTo(h.fenster(), QPoint()).x());
    EXPECT_GE(pille->width(), pille->sizeHint().width());
}

// The start button is the window's default action: accent fill and white text; disabled,
// the style's own disabled look.
TEST_F(Anzeige, StartknopfImAkzent)
{
    Hauptfenster& h = fenster();
    oeffnen(h, false);
    auto* knopf = teil<QPushButton>(h, "knStart");
    // Taken from the parent, because the button's own palette is the one being changed. It serves
    // to resolve the accent colour and as the measure for the disabled colours.
    const QPalette umgebung = knopf->parentWidget()->palette();
    EXPECT_EQ(knopf->palette().color(QPalette::Active, QPalette::Button),
              Farbe::system(Systemfarbe::Akzent).aufloesen(umgebung));
    EXPECT_EQ(knopf->palette().color(QPalette::Active, QPalette::ButtonText), QColor(Qt::white));
    // The accent is set for the active state and must not reach the disabled one, or a button that
    // cannot be pressed would look as if it could.
    EXPECT_EQ(knopf->palette().color(QPalette::Disabled, QPalette::Button),
              umgebung.color(QPalette::Disabled, QPalette::Button));
    EXPECT_EQ(knopf->palette().color(QPalette::Disabled, QPalette::ButtonText),
              umgebung.color(QPalette::Disabled, QPalette::ButtonText));
    // The update card's button and the check box in the regular control size.
    EXPECT_EQ(QFontInfo(teil<QCheckBox>(h, "cbAuto")->font()).pixelSize(), 13);
    // Records that the button was found. It is looked up by its text, and with no match the size
    // check in the loop would be skipped unnoticed.
    bool herunterladen = false;
    for (const QPushButton* k : teil<Karte>(h, "karteUpdate")->findChildren<QPushButton*>()) {
        if (k->text() == QStringLiteral("Herunterladen")) {
            herunterladen = true;
            EXPECT_EQ(QFontInfo(k->font()).pixelSize(), 13);
        }
    }
    EXPECT_TRUE(herunterladen);
}

// A time the Cloud sends that is no date is shown as it came, but cut to textGrenze characters
// with " …" behind it, so that five million digits cannot blow up the line. Its label has ordinary
// blanks here, unlike the one in front of a proper date.
TEST_F(Anzeige, LangerStandDerCloudWirdBegrenzt)
{
    Hauptfenster& h = fenster();
    Bewertung b = bewertung(Art::Gut, true);
    b.statistik =
        Abgleichsantwort::lesen(
            jsonBytes(QJsonObject{{"statistik", QJsonObject{{"titel", 1}, {"stand", QString(5'000'000, u'7')}}}}))
            .statistik;
    h.bewertungZeigen(b);
    EXPECT_EQ(teil<QLabel>(h, "lblZeile2")->text(), QStringLiteral("Stand der Cloud: ") + QString(textGrenze, u'7')
                                                        + QStringLiteral(" …   ·   geprüft\u00a0heute\u00a0")
                                                        + uhr.jetzt().toString(QStringLiteral("HH:mm")));
}

// Figures once shown stay until better ones arrive, and the second line gives the reason why none
// came: the Cloud sent none, could not be reached, or refused the key.
TEST_F(Anzeige, OhneStatistikBleibenDieZahlenStehen)
{
    Hauptfenster& h = fenster();
    Bewertung mit = bewertung(Art::Gut, true);
    // Two of the four figures. The missing ones show a dash, not a zero.
    mit.statistik = Abgleichsantwort::lesen(jsonBytes(R"({"statistik": {"titel": 5, "hot_cues": 2}})")).statistik;
    h.bewertungZeigen(mit);
    EXPECT_EQ(texte(zahlen(h)),
              (QStringList{QStringLiteral("5"), QStringLiteral("–"), QStringLiteral("2"), QStringLiteral("–")}));

    // Three answers that bring no usable figures. Even the 9 playlists are not taken over when the
    // number of titles is missing: the second column keeps its dash.
    for (const char* antwort : {R"({"statistik": {"playlisten": 9}})", R"({"ergebnis": {}})", "{}"}) {
        Bewertung ohne = bewertung(Art::Warn, true);
        ohne.statistik = Abgleichsantwort::lesen(jsonBytes(antwort)).statistik;
        h.bewertungZeigen(ohne);
        EXPECT_EQ(texte(zahlen(h)),
                  (QStringList{QStringLiteral("5"), QStringLiteral("–"), QStringLiteral("2"), QStringLiteral("–")}))
            << antwort;
        // What the Cloud would have told drops out of the line; the free space is measured on this
        // computer and stays.
        EXPECT_EQ(teil<QLabel>(h, "lblZeile1")->text(), QStringLiteral("Frei\u00a0auf\u00a0dem\u00a0Computer:\u00a0")
                                                            + fGB(Ablage::frei()).replace(u' ', QChar::Nbsp));
        // The Cloud answered: it sent no figures, the connection is not to blame.
        EXPECT_EQ(teil<QLabel>(h, "lblZeile2")->text(),
                  QStringLiteral("Die Cloud hat diesmal keine Zahlen geschickt – sie folgen beim nächsten Abgleich."));
    }
    Bewertung offline = bewertung(Art::Warn, true, QStringLiteral("Nicht abgeglichen"));
    // The flag alone changes the reason: being offline blames the connection and still promises
    // figures for the next sync.
    offline.offline = true;
    h.bewertungZeigen(offline);
    EXPECT_EQ(zahlen(h)[0]->text(), QStringLiteral("5"));
    EXPECT_EQ(teil<QLabel>(h, "lblZeile2")->text(),
              QStringLiteral("Keine Verbindung zur Cloud – Zahlen folgen beim nächsten Abgleich."));

    // A turned-down key brings no figures at the next sync either: no promise.
    h.bewertungZeigen(bewertenErgebnis(
        Zentrale::auswerten<Abgleichsantwort>(403, R"({"fehler":"Schlüssel fehlt oder stimmt nicht"})")));
    EXPECT_EQ(zahlen(h)[0]->text(), QStringLiteral("5"));
    EXPECT_EQ(teil<QLabel>(h, "lblZeile2")->text(),
              QStringLiteral("Ohne gültigen Schlüssel schickt die Cloud keine Zahlen."));
}

// The order of the steps matters, as an unknown mode means two things: before any known one the
// pill stays hidden, afterwards it keeps what it showed last.
TEST_F(Anzeige, PilleWechseltMitDemBetrieb)
{
    Hauptfenster& h = fenster();
    Bewertung b = bewertung(Art::Gut, true);
    b.betrieb = Betrieb::Unbekannt;
    h.bewertungZeigen(b);
    EXPECT_TRUE(teil<Pille>(h, "pille")->isHidden());

    b.betrieb = Betrieb::Schatten;
    h.bewertungZeigen(b);
    EXPECT_FALSE(teil<Pille>(h, "pille")->isHidden());
    EXPECT_EQ(teil<Pille>(h, "pille")->label()->text(), QStringLiteral("Probebetrieb"));
    EXPECT_TRUE(teil<Pille>(h, "pille")->fuellung() == Farbe::warnWeich());
    EXPECT_EQ(Farbbindung::gebunden(teil<Pille>(h, "pille")->label(), QPalette::WindowText),
              std::optional<Farbe>(Farbe::warn()));

    b.betrieb = Betrieb::Scharf;
    h.bewertungZeigen(b);
    EXPECT_EQ(teil<Pille>(h, "pille")->label()->text(), QStringLiteral("Aktiv"));
    EXPECT_TRUE(teil<Pille>(h, "pille")->fuellung() == Farbe::gutWeich());
    EXPECT_EQ(Farbbindung::gebunden(teil<Pille>(h, "pille")->label(), QPalette::WindowText),
              std::optional<Farbe>(Farbe::gut()));

    // After "Aktiv" an answer without a mode changes nothing, so the pill does not vanish for one
    // odd answer.
    b.betrieb = Betrieb::Unbekannt;
    h.bewertungZeigen(b);
    EXPECT_FALSE(teil<Pille>(h, "pille")->isHidden());
    EXPECT_EQ(teil<Pille>(h, "pille")->label()->text(), QStringLiteral("Aktiv"));
}

TEST_F(Anzeige, UpdateKarteErscheintEinmalUndLaesstDasFensterWachsen)
{
    Hauptfenster& h = fenster();
    h.oeffnen(false);
    // Taken before the card appears, as the base for the growth measured below.
    const int vorher = h.fenster()->height();

    Bewertung b = bewertung(Art::Gut, true);
    b.neueVersion = QStringLiteral("1.5");
    b.updateAdresse = QStringLiteral("https://example.org/kistenweg-1.5.zip");
    h.bewertungZeigen(b);
    EXPECT_FALSE(teil<Karte>(h, "karteUpdate")->isHidden());
    EXPECT_EQ(teil<QLabel>(h, "lblUpdate")->text(), QStringLiteral("Neue Version 1.5 verfügbar"));
    const int gewachsen = h.fenster()->height();
    EXPECT_EQ(gewachsen, vorher + teil<Karte>(h, "karteUpdate")->height() + 14);
    EXPECT_EQ(h.fenster()->width(), 520);

    // A newer version replaces text and address in the card that is already there, so the window
    // must not grow a second time.
    b.neueVersion = QStringLiteral("1.6");
    b.updateAdresse = QStringLiteral("https://example.org/kistenweg-1.6.zip");
    h.bewertungZeigen(b);
    // A rating without an update does not take the card away, and the address it holds stays as
    // well.
    h.bewertungZeigen(bewertung(Art::Gut, true));
    EXPECT_EQ(teil<QLabel>(h, "lblUpdate")->text(), QStringLiteral("Neue Version 1.6 verfügbar"));
    EXPECT_EQ(h.fenster()->height(), gewachsen);

    // Opens the address of 1.6, the last one given, even though the latest rating came without
    // any.
    teil<Updatekarte>(h, "karteUpdate")->herunterladen();
    EXPECT_EQ(system.geoeffnet, QList<QUrl>{QUrl(QStringLiteral("https://example.org/kistenweg-1.6.zip"))});
}

// No rating has brought an address yet, so the call must return without asking the system to open
// an empty one.
TEST_F(Anzeige, UpdateKnopfOhneAdresseTutNichts)
{
    Hauptfenster& h = fenster();
    teil<Updatekarte>(h, "karteUpdate")->herunterladen();
    EXPECT_TRUE(system.geoeffnet.isEmpty());
}

TEST_F(Anzeige, FensterIst520BreitUndDieZahlenspaltenTeilenSichDieBreite)
{
    Hauptfenster& h = fenster();
    h.oeffnen(false);
    EXPECT_EQ(h.fenster()->centralWidget()->width(), 520);
    EXPECT_EQ(teil<QWidget>(h, "ganz")->width(), 520);
    EXPECT_EQ(teil<Karte>(h, "karteStatus")->width(), 480);
    EXPECT_GE(teil<Karte>(h, "karteStatus")->height(), 96);
    // The first column is the measure for the others. One pixel of difference is allowed, because
    // the width need not divide evenly by four.
    const int breite = zahlen(h)[0]->parentWidget()->width();
    for (QLabel* zahl : zahlen(h))
        EXPECT_NEAR(zahl->parentWidget()->width(), breite, 1);
    EXPECT_EQ(teil<QPushButton>(h, "knStart")->width(), 480 - 36);
    // Equal limits make the size fixed for the user, so the window itself has to change them when
    // its content grows.
    EXPECT_EQ(h.fenster()->minimumSize(), h.fenster()->maximumSize());

    // A long detail wraps at 360 and the card grows instead of cutting it off.
    const QString lang =
        QStringLiteral("Keine Verbindung zur Cloud – rekordbox startet mit dem Stand dieses Computers. "
                       "(Die Cloud ist unter keiner ihrer Adressen zu erreichen, bitte später "
                       "noch einmal versuchen.)");
    teil<Statuskarte>(h, "karteStatus")->zeigen(Status::Warn, QStringLiteral("Nicht abgeglichen"), lang);
    // The new text alters the height the label needs, and the layout takes that up in the event
    // loop.
    QCoreApplication::processEvents();
    EXPECT_LE(teil<QLabel>(h, "lblDetail")->width(), 360);
    // heightForWidth() is what the wrapped text needs at the label's present width; anything less
    // would cut off the last line.
    EXPECT_GE(teil<QLabel>(h, "lblDetail")->height(),
              teil<QLabel>(h, "lblDetail")->heightForWidth(teil<QLabel>(h, "lblDetail")->width()));
    EXPECT_EQ(h.fenster()->width(), 520);
}

TEST_F(Anzeige, ReturnDruecktDenStartknopf)
{
    Hauptfenster& h = fenster();
    oeffnen(h, false);
    // The key goes to the window and not to the button, so what is tested is that Return finds the
    // default button.
    QApplication::setActiveWindow(h.fenster());
    QTest::keyClick(h.fenster(), Qt::Key_Return);
    EXPECT_TRUE(h.beschaeftigt());
    // The title of the last check before a launch shows that the start button was pressed and not,
    // say, the link for a sync.
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("Letzter Blick in die Cloud …"));
    // The check is still under way; waiting for it keeps it from running on after the test.
    ASSERT_TRUE(warteAufStartpruefung());
}

// Image mode: one "hand" sync against the Cloud, the PNG 0.4 s after the result, then the end.
class Bildbetrieb : public HauptfensterUmgebung {
protected:
    // The base sets up the fixture first, then the Cloud gets the one answer these tests need: a
    // library up to date, with figures.
    void SetUp() override
    {
        HauptfensterUmgebung::SetUp();
        cloud.antworte("POST", "/api/abgleich", 200,
                       R"({"betrieb": "scharf", "ergebnis": {"zustand": "aktuell"},
                           "statistik": {"titel": 812, "playlisten": 31, "hot_cues": 2048,
                                         "dateigroesse": 41000000000}})");
    }
};

// Counts the paints of the widgets it watches.
class Malzaehler : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        // The comparison adds 1 for a paint event and 0 for any other.
        paints += ereignis->type() == QEvent::Paint;
        // The base returns false, so the event goes on to the widget and counting does not
        // suppress the painting.
        return QObject::eventFilter(objekt, ereignis);
    }
};

TEST_F(Bildbetrieb, SchreibtDasBildUndBeendet)
{
    const QString pfad = ablage.filePath(QStringLiteral("fenster.png"));
    Hauptfenster& h = fenster(false, pfad);
    // The grab is the window's only paint: loading, result and new size go unpainted.
    Malzaehler titel;
    // Title and whole content are counted apart, because a change of text repaints a label without
    // having to repaint its surroundings. Qt drops a filter that is destroyed, so the counters may
    // go before the window.
    teil<QLabel>(h, "lblTitel")->installEventFilter(&titel);
    Malzaehler inhalt;
    teil<QWidget>(h, "ganz")->installEventFilter(&inhalt);
    h.starten();
    // The result comes over the network in real time; the delay that starts with it runs on the
    // test clock and stands still until it is moved.
    ASSERT_TRUE(warteBis([&] { return h.letzte().has_value(); }));
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("Bibliothek ist abgeglichen"));
    ASSERT_EQ(cloud.anfragen("/api/abgleich").size(), 1u);
    // The Cloud must see this sync as one asked for by hand, not as the one before a start.
    EXPECT_NE(cloud.anfragen("/api/abgleich")[0].koerper.find(R"("anlass":"hand")"), std::string::npos);

    // Short of the 0.4 s: no picture and no end yet.
    uhr.vorspulen(0.3);
    EXPECT_FALSE(QFile::exists(pfad));
    EXPECT_TRUE(system.beendet.isEmpty());
    // Gives paints that are already due their chance, so the zeros below mean that none was
    // waiting.
    QCoreApplication::processEvents();
    EXPECT_EQ(titel.paints, 0);
    EXPECT_EQ(inhalt.paints, 0);
    // 0.3 and 0.1 make the 0.4 s. The picture is written and the program ended within this step,
    // and the grab accounts for the single paint.
    uhr.vorspulen(0.1);
    EXPECT_EQ(system.beendet, QList<int>{0});
    EXPECT_EQ(titel.paints, 1);
    EXPECT_EQ(inhalt.paints, 1);

    QImage bild(pfad);
    ASSERT_FALSE(bild.isNull());
    // The picture has the pixels of the screen, so 520 becomes 1040 at a scale of 2. Its height is
    // that of the content, without the window's frame.
    EXPECT_EQ(bild.width(), qRound(520 * h.fenster()->devicePixelRatioF()));
    EXPECT_EQ(bild.height(), qRound(h.fenster()->centralWidget()->height() * h.fenster()->devicePixelRatioF()));
    // Not blank: the background and at least the dark title text.
    QSet<QRgb> farben;
    // Every third pixel in both directions is plenty to tell text from a blank area and spares
    // eight of nine reads.
    for (int y = 0; y < bild.height(); y += 3)
        for (int x = 0; x < bild.width(); x += 3)
            farben.insert(bild.pixel(x, y));
    EXPECT_GT(farben.size(), 10);
}

TEST_F(Bildbetrieb, UnbeschreibbarerPfadEndetMitEigenemStatus)
{
    // The folders in this path do not exist and are not created, so writing the picture fails.
    const QString pfad = ablage.filePath(QStringLiteral("fehlt/ordner/fenster.png"));
    Hauptfenster& h = fenster(false, pfad);
    h.starten();
    ASSERT_TRUE(warteBis([&] { return h.letzte().has_value(); }));
    uhr.vorspulen(0.4);
    // The program still ends after the delay, but with a status of its own, so a caller can tell a
    // missing picture from a success.
    EXPECT_EQ(system.beendet, QList<int>{Hauptfenster::bildNichtGeschrieben});
    EXPECT_FALSE(QFile::exists(pfad));
}

// With rekordbox running there is no sync whose result could set off the picture, so the running
// state has to do it: the same delay, a picture and status 0.
TEST_F(Bildbetrieb, WaehrendRekordboxLaeuftOhneAbgleich)
{
    system.prozesse[QStringLiteral("rekordbox")] = 1;
    const QString pfad = ablage.filePath(QStringLiteral("fenster.png"));
    Hauptfenster& h = fenster(false, pfad);
    h.starten();
    // Read without waiting, as this state is known without asking the Cloud.
    EXPECT_EQ(teil<QLabel>(h, "lblTitel")->text(), QStringLiteral("rekordbox läuft"));
    uhr.vorspulen(0.4);
    EXPECT_EQ(system.beendet, QList<int>{0});
    EXPECT_TRUE(QFile::exists(pfad));
    EXPECT_TRUE(cloud.anfragen("/api/abgleich").empty());
}

}  // namespace
