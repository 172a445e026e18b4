/*
 * Checks the kit's labels, buttons and stacks on real widgets: their size hints, drawn text,
 * palette colours and reaction to clicks. Text sizes are held against font metrics measured in the
 * same test, so the limits follow whichever font is installed. A light and a dark palette stand
 * for the two appearances, and switching them on a parent or on the application shows whether a
 * colour is resolved again. Widgets without a parent are held by smart pointers, the others belong
 * to their parent.
 */
#include "paletten.h"
#include "tinte.h"
#include "ui/kit/bausteine.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Has no line breaks of its own, so a second line can only come from wrapping.
const QString langerText = QStringLiteral(
    "Die Bibliothek dieses Computers ist mit der Cloud abgeglichen, alle Änderungen an Titeln, Playlisten und "
    "Hot Cues sind gesichert.");

TEST(Schrift, EinPunktIstEinGeraeteunabhaengigesPixel)
{
    for (const int punkte : {11, 13, 20, 28}) {
        // QFontInfo reports the font really chosen, not the one asked for. A plain size of 13
        // points at 96 dots per inch would come out at about 17 pixels and fail here.
        EXPECT_EQ(QFontInfo(schrift(punkte)).pixelSize(), punkte) << punkte;
    }
    EXPECT_EQ(schrift(13, QFont::Bold).weight(), QFont::Bold);
}

TEST(Beschriftung, OhneUmbruchBleibtEsEineZeile)
{
    std::unique_ptr<QLabel> label(beschriftung(langerText, 13));
    const QFontMetrics metrik(label->font());
    EXPECT_FALSE(label->wordWrap());
    // One pixel of slack covers rounding in the label's height; a second line would add far more
    // than that.
    EXPECT_LE(label->sizeHint().height(), metrik.height() + 1);
    EXPECT_GE(label->sizeHint().width(), metrik.horizontalAdvance(langerText));
    EXPECT_EQ(label->textInteractionFlags(), Qt::NoTextInteraction);
}

TEST(Beschriftung, MitUmbruchBrichtGenauBeiDerBreite)
{
    std::unique_ptr<QLabel> label(
        beschriftung(langerText, 13, QFont::Normal, Farbe::system(Systemfarbe::Beschriftung), 240));
    const QFontMetrics metrik(label->font());
    EXPECT_TRUE(label->wordWrap());
    EXPECT_LE(label->sizeHint().width(), 240);
    // A line broken at the last possible gap falls short of the limit by less than the word that
    // no longer fitted. One of the text's longer words, with its space, serves as that margin; a
    // label that broke much too early would be narrower.
    EXPECT_GT(label->sizeHint().width(), 240 - metrik.horizontalAdvance(QStringLiteral("Änderungen ")));
    EXPECT_GE(label->sizeHint().height(), 2 * metrik.lineSpacing());

    label->show();
    label->resize(label->sizeHint());
    EXPECT_LE(label->width(), 240);
}

TEST(Beschriftung, TextKuerzerAlsDieBreiteBleibtEinzeilig)
{
    const QString satz = QStringLiteral("Bibliothek ist abgeglichen");
    // With a sentence 210 pixels wide the limit is 210 * 10 / 7 = 300: the sentence fits on one
    // line, but not in half the limit, 150.
    const int breite = QFontMetrics(schrift(13)).horizontalAdvance(satz);
    // A plain wrapping label would try half its width and break this sentence in two.
    const int umbruch = breite * 10 / 7;
    std::unique_ptr<QLabel> label(
        beschriftung(satz, 13, QFont::Normal, Farbe::system(Systemfarbe::Beschriftung), umbruch));
    const QFontMetrics metrik(label->font());
    EXPECT_LE(label->sizeHint().height(), metrik.height() + 1);
    EXPECT_GE(label->sizeHint().width(), breite);
    // The hint must hug the text; claiming the whole limit would leave empty space beside a short
    // label.
    EXPECT_LT(label->sizeHint().width(), umbruch);
}

// A word wider than the line breaks inside it (a Cloud text's long compound ran past the
// card's edge); before it the line still breaks between words.
TEST(Beschriftung, EinWortBreiterAlsDieZeileBrichtImWort)
{
    const QString wort = QStringLiteral("Mützenaufbewahrungsvorrichtungsverwaltungsgesellschaftsbeauftragte");
    // The first case has no gap to break at, so the word itself starts on line one. In the second
    // the space after "kurz" comes first, and the long word moves down whole before it is split.
    const struct {
        const char* name;
        QString text;
        bool ersteZeileVoll;  // the first line holds part of the long word
    } faelle[] = {{"NurDasWort", wort, true}, {"WortNachKurzem", QStringLiteral("kurz ") + wort, false}};
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::unique_ptr<QLabel> label(
            beschriftung(fall.text, 13, QFont::Normal, Farbe::system(Systemfarbe::Beschriftung), 240));
        const QFontMetrics metrik(label->font());
        // Were the word to fit into 240 pixels in the installed font, the checks below would prove
        // nothing, so the test ends here.
        ASSERT_GT(metrik.horizontalAdvance(wort), 240);
        label->resize(240, label->heightForWidth(240));
        EXPECT_GE(label->height(), 2 * metrik.lineSpacing());
        EXPECT_LE(label->sizeHint().width(), 240);
        // A layout does not shrink a widget below this hint, so a minimum as wide as the word
        // would push the card apart again.
        EXPECT_LE(label->minimumSizeHint().width(), 240);
        const int ersteZeile = tinteBis(label.get(), 0);
        // Half the width, 120 pixels, separates the cases: a split long word fills the first line
        // beyond it, while "kurz" alone ends well before.
        EXPECT_EQ(ersteZeile > 240 / 2, fall.ersteZeileVoll) << ersteZeile;
        // The rest of the word is on the lines below, not cut off at the edge.
        EXPECT_GT(tinteBis(label.get(), 1), 0);
    }
}

TEST(Beschriftung, FarbeFolgtDemWechselUndSpaeteremSetzen)
{
    QWidget eltern;
    eltern.setPalette(hellePalette());
    QLabel* label = beschriftung("Titel", 13, QFont::DemiBold, Farbe::gut());
    auto* ordnung = new QVBoxLayout(&eltern);
    // The layout makes the label a child of the parent widget, which then owns it and passes its
    // palette on.
    ordnung->addWidget(label);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(36, 138, 61));

    eltern.setPalette(dunklePalette());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(48, 209, 88));

    setzeFarbe(label, Farbe::system(Systemfarbe::Beschriftung));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    // The colour set later must have replaced the first one for good: on going back to light the
    // label turns black, not the green it was created with.
    eltern.setPalette(hellePalette());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST(Beschriftung, FarbeFolgtDemAnwendungsweitenWechsel)
{
    const QPalette vorher = QApplication::palette();
    QApplication::setPalette(hellePalette());
    {
        // The inner scope destroys the window before the former palette is restored. The labels
        // sit two levels deep, so the change has to reach them through the card.
        QWidget fenster;
        auto* karte = new QWidget(&fenster);
        QLabel* titel = beschriftung("Bibliothek ist abgeglichen", 15, QFont::DemiBold, Farbe::krit());
        QLabel* zeile =
            beschriftung("Stand der Cloud", 11, QFont::Normal, Farbe::system(Systemfarbe::Zweitbeschriftung));
        auto* ordnung = new QVBoxLayout(karte);
        ordnung->addWidget(titel);
        ordnung->addWidget(zeile);
        fenster.show();
        EXPECT_EQ(titel->palette().color(QPalette::WindowText), QColor(215, 0, 21));

        QApplication::setPalette(dunklePalette());
        QApplication::processEvents();

        EXPECT_EQ(titel->palette().color(QPalette::WindowText), QColor(255, 69, 58));
        QColor halbweiss(255, 255, 255);
        // Set as a fraction, because QColor keeps 16 bits a channel and an 8-bit alpha of 128
        // would not compare equal to 0.5.
        halbweiss.setAlphaF(0.5);
        EXPECT_EQ(zeile->palette().color(QPalette::WindowText), halbweiss);
    }
    QApplication::setPalette(vorher);
}

TEST(Verweis, FlacherKnopfInVerweisfarbeLoestDieAktionAus)
{
    QWidget eltern;
    eltern.setPalette(hellePalette());
    int gedrueckt = 0;
    QPushButton* knopf = verweis("Jetzt abgleichen", &eltern, [&] { ++gedrueckt; });
    // The object passed to verweis() does not become the button's parent; only this call lets it
    // inherit the palette and be deleted with the widget.
    knopf->setParent(&eltern);

    EXPECT_TRUE(knopf->isFlat());
    EXPECT_EQ(knopf->text(), "Jetzt abgleichen");
    EXPECT_EQ(knopf->cursor().shape(), Qt::PointingHandCursor);
    // 12.5 pixels are 9.375 points at 96 dots per inch. QFont takes pixel sizes as whole numbers
    // only, so the half pixel has to be expressed in points.
    EXPECT_DOUBLE_EQ(knopf->font().pointSizeF(), 12.5 * 0.75);
    EXPECT_EQ(knopf->palette().color(QPalette::ButtonText), QColor(0, 104, 218));

    knopf->click();
    EXPECT_EQ(gedrueckt, 1);
    eltern.setPalette(dunklePalette());
    EXPECT_EQ(knopf->palette().color(QPalette::ButtonText), QColor(65, 156, 255));
}

// While a sync runs the link cannot be pressed, and it must look so: the secondary text
// colour and no pointing hand; enabled again, it is a link again.
TEST(Verweis, GesperrtInZweitfarbeOhneZeigehand)
{
    QWidget eltern;
    eltern.setPalette(hellePalette());
    QPushButton* knopf = verweis("Jetzt abgleichen", &eltern, [] {});
    knopf->setParent(&eltern);
    const QColor zweitfarbe = Farbe::system(Systemfarbe::Zweitbeschriftung).aufloesen(hellePalette());

    knopf->setEnabled(false);
    EXPECT_EQ(knopf->palette().color(QPalette::Disabled, QPalette::ButtonText), zweitfarbe);
    // The link colour stays in the active group while the button is disabled, so the two states do
    // not overwrite each other.
    EXPECT_EQ(knopf->palette().color(QPalette::Active, QPalette::ButtonText), QColor(0, 104, 218));
    // The cursor is unset rather than set to an arrow, so the button shows whatever its parent
    // has.
    EXPECT_FALSE(knopf->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(knopf->cursor().shape(), Qt::ArrowCursor);

    // A change of appearance while the button is disabled must recolour the disabled group too.
    eltern.setPalette(dunklePalette());
    EXPECT_EQ(knopf->palette().color(QPalette::Disabled, QPalette::ButtonText),
              Farbe::system(Systemfarbe::Zweitbeschriftung).aufloesen(dunklePalette()));

    knopf->setEnabled(true);
    EXPECT_EQ(knopf->cursor().shape(), Qt::PointingHandCursor);
}

TEST(Knopf, RegulaereSteuergroesse)
{
    // The leading :: is needed, since the new variable already hides the function of the same name
    // in its own initializer.
    std::unique_ptr<QPushButton> knopf(::knopf("Sichern"));
    EXPECT_EQ(QFontInfo(knopf->font()).pixelSize(), 13);
    EXPECT_EQ(knopf->text(), "Sichern");
    EXPECT_FALSE(knopf->isFlat());
}

TEST(Verweis, NachDemEndeDesZielsGeschiehtNichts)
{
    int gedrueckt = 0;
    auto ziel = std::make_unique<QObject>();
    std::unique_ptr<QPushButton> knopf(verweis("Einstellungen …", ziel.get(), [&] { ++gedrueckt; }));
    // The target dies before the click, while the button lives on in its own pointer. The action
    // must be bound to the target's life, or it would run with a dead receiver.
    ziel.reset();
    knopf->click();
    EXPECT_EQ(gedrueckt, 0);
}

TEST(Stapel, LeereStelleWirdDehnbarerRaum)
{
    auto* links = new QLabel("links");
    auto* rechts = new QLabel("rechts");
    std::unique_ptr<QWidget> zeile(stapel({links, nullptr, rechts}, Qt::Horizontal, 12));
    QBoxLayout* ordnung = stapelLayout(zeile.get());
    ASSERT_NE(ordnung, nullptr);
    EXPECT_EQ(ordnung->direction(), QBoxLayout::LeftToRight);
    EXPECT_EQ(ordnung->spacing(), 12);
    EXPECT_EQ(ordnung->contentsMargins(), QMargins());
    ASSERT_EQ(ordnung->count(), 3);
    // The null entry became a layout item of its own, a spacer, which is why three items are
    // counted for two labels.
    EXPECT_NE(ordnung->itemAt(1)->spacerItem(), nullptr);

    zeile->resize(400, 30);
    zeile->show();
    EXPECT_EQ(links->x(), 0);
    // QRect::right() is left + width - 1, so a label flush with the edge of a 400 pixel row ends
    // at 399. The spacer takes up what the labels leave.
    EXPECT_EQ(rechts->geometry().right(), 399);
}

TEST(Stapel, AusrichtungNurWennGegeben)
{
    auto* a = new QLabel("a");
    auto* b = new QLabel("b");
    std::unique_ptr<QWidget> ohne(stapel({a}, Qt::Vertical));
    std::unique_ptr<QWidget> mit(stapel({b}, Qt::Vertical, 4, Qt::AlignLeft));
    EXPECT_EQ(stapelLayout(ohne.get())->direction(), QBoxLayout::TopToBottom);
    EXPECT_EQ(stapelLayout(ohne.get())->spacing(), 8);
    // An empty alignment lets the item fill the width of the column; with AlignLeft the label
    // keeps its own width, below 300 in the check at the end.
    EXPECT_EQ(stapelLayout(ohne.get())->itemAt(0)->alignment(), Qt::Alignment());
    EXPECT_EQ(stapelLayout(mit.get())->itemAt(0)->alignment(), Qt::AlignLeft);

    mit->resize(300, 100);
    mit->show();
    EXPECT_EQ(b->x(), 0);
    EXPECT_LT(b->width(), 300);
}

}  // namespace
