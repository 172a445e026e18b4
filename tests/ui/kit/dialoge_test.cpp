/*
 * Tests the alerts in two ways: in test mode, where a call only adds to a list, and with the real
 * message box, whose modal loop holds up the caller. For the real box a zero timer is queued
 * first; it fires inside that loop, notes what the box looks like and closes it, so that the call
 * can return. Mode and list are static and outlive a test, so they are put back after use.
 */
#include "ui/kit/dialoge.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Clears the list on both sides of a test, so entries neither come in from an earlier test nor
// leak into a later one.
class DialogeTest : public ::testing::Test {
protected:
    void SetUp() override { Dialoge::zuruecksetzen(); }
    void TearDown() override { Dialoge::zuruecksetzen(); }
};

TEST_F(DialogeTest, TestmodusZeichnetAufInReihenfolgeOhneModaleSchleife)
{
    QWidget fenster;
    fenster.show();
    Dialoge::hinweis(nullptr, "kistenweg ist auf diesem Computer noch nicht eingerichtet.", "Datei fehlt");
    Dialoge::hinweis(&fenster, "rekordbox ließ sich nicht starten", "Grund");
    Dialoge::ueber(&fenster, "kistenweg", "Version 1.4");

    const QList<Dialoge::Meldung> erwartet{
        {"kistenweg ist auf diesem Computer noch nicht eingerichtet.", "Datei fehlt"},
        {"rekordbox ließ sich nicht starten", "Grund"},
        {"kistenweg", "Version 1.4"}};
    EXPECT_EQ(Dialoge::gezeigt(), erwartet);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // activeModalWidget() would miss a box that was created but not shown modally; the list of
    // top-level widgets includes hidden ones as well.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QMessageBox*>(w), nullptr);
}

TEST_F(DialogeTest, ZuruecksetzenLeertDieListe)
{
    Dialoge::hinweis(nullptr, "a", "b");
    Dialoge::zuruecksetzen();
    EXPECT_TRUE(Dialoge::gezeigt().isEmpty());
}

TEST(DialogeEcht, ZeigtFenstermodaleMeldungUndKehrtNachDemSchliessenZurueck)
{
    // Every other test answers alerts in advance; this one shows the real box.
    Dialoge::testModus(false);
    // Runs on every way out of the test, so later tests do not meet a real box that nobody
    // answers.
    const auto zurueck = qScopeGuard([] { Dialoge::testModus(true); });
    QWidget fenster;
    fenster.show();
    QString text, info;
    Qt::WindowModality modalitaet = Qt::NonModal;
    bool vorgabeknopf = false;
    // Starts as true because the loop below combines the labels with "and"; the other values start
    // as what the checks reject.
    bool reinerText = true;
    // Answers the box from inside its own loop, as a user pressing Return would.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        text = box->text();
        info = box->informativeText();
        modalitaet = box->windowModality();
        vorgabeknopf = box->defaultButton() != nullptr;
        // The box shows its texts in child labels. Under Qt's default, AutoText, the "<b>" in the
        // second text would be taken for markup.
        for (auto* label : box->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                reinerText = reinerText && label->textFormat() == Qt::PlainText;
        box->accept();
    });
    Dialoge::hinweis(&fenster, "rekordbox ließ sich nicht starten", "Grund <b>ohne</b> Format");

    EXPECT_EQ(text, "rekordbox ließ sich nicht starten");
    EXPECT_EQ(info, "Grund <b>ohne</b> Format");
    EXPECT_EQ(modalitaet, Qt::WindowModal);
    EXPECT_TRUE(vorgabeknopf);
    EXPECT_TRUE(reinerText) << "texts from outside must not be read as markup";
    // An alert that was really shown is not recorded.
    EXPECT_TRUE(Dialoge::gezeigt().isEmpty());
}

}  // namespace

namespace {

// A desktop icon theme of two icons, each filled with one colour.
class Symbolthema {
public:
    // Writes a complete theme to a temporary folder and only then makes it current. The folder
    // named in "Directories" must match the path of the images, or Qt finds no icon there.
    Symbolthema()
    {
        QDir(ordner.path()).mkpath(QStringLiteral("probe/48x48/status"));
        QFile index(ordner.path() + QStringLiteral("/probe/index.theme"));
        EXPECT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("[Icon Theme]\nName=probe\nDirectories=48x48/status\n\n[48x48/status]\nSize=48\nType=Fixed\n");
        index.close();
        // The two colours tell the icons apart: red can only come from the warning, blue only from
        // the information icon.
        for (const auto& [name, farbe] : {std::pair{"dialog-warning", Qt::red}, {"dialog-information", Qt::blue}}) {
            QImage bild(48, 48, QImage::Format_ARGB32);
            bild.fill(farbe);
            EXPECT_TRUE(bild.save(ordner.path() + QStringLiteral("/probe/48x48/status/") + QLatin1String(name)
                                  + QStringLiteral(".png")));
        }
        // Both settings are global to the application, so they are read before they are replaced.
        vorherPfade_ = QIcon::themeSearchPaths();
        vorherName_ = QIcon::themeName();
        QIcon::setThemeSearchPaths({ordner.path()});
        QIcon::setThemeName(QStringLiteral("probe"));
    }
    ~Symbolthema()
    {
        QIcon::setThemeSearchPaths(vorherPfade_);
        QIcon::setThemeName(vorherName_);
    }

private:
    // Members are destroyed after the destructor's body, so the search paths are reset before the
    // folder is deleted.
    QTemporaryDir ordner;
    QStringList vorherPfade_;
    QString vorherName_;
};

// The defaults are an invalid colour and zero widths; if no box was seen, the colour checks fail.
struct Gesehen {
    QColor mitte;
    int breite = 0;
    int titelbreite = 0;
};

// Shows the alert that `zeigen` makes and notes what its box looked like.
Gesehen ansehen(const std::function<void()>& zeigen)
{
    Gesehen gesehen;
    // Capturing by reference is sound here because the alert blocks inside zeigen() and closes
    // before this function returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        const QImage symbol = box->iconPixmap().toImage();
        gesehen.mitte = symbol.pixelColor(symbol.width() / 2, symbol.height() / 2);
        gesehen.breite = box->width();
        QFont fett = box->font();
        // Bold usually runs wider than regular type, so the width measured covers a title bar that
        // sets its title in bold.
        fett.setBold(true);
        gesehen.titelbreite = QFontMetrics(fett).horizontalAdvance(box->windowTitle());
        box->accept();
    });
    zeigen();
    return gesehen;
}

// Alerts take their icons from the desktop's theme (Qt's own stood in for them), and a
// short one such as the about box is wide enough for its title beside the title bar's
// icon and buttons ("kistenwe…" was cut).
TEST(DialogeEcht, SymbolAusDemThemaUndPlatzFuerDenTitel)
{
    Dialoge::testModus(false);
    const auto zurueck = qScopeGuard([] { Dialoge::testModus(true); });
    // Needs a name: a temporary would restore the old theme at the end of this line, before an
    // alert is shown.
    const Symbolthema thema;
    const int titelleiste = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);

    const Gesehen warnung = ansehen([] { Dialoge::hinweis(nullptr, "rekordbox ließ sich nicht starten", "Grund"); });
    EXPECT_EQ(warnung.mitte, QColor(Qt::red));
    const Gesehen ueber = ansehen([] { Dialoge::ueber(nullptr, "kistenweg", "Version 1.4"); });
    EXPECT_EQ(ueber.mitte, QColor(Qt::blue));
    // With a title of 60 pixels and a title bar 24 high, the box has to be at least 60 + 4 * 24 =
    // 156 wide.
    EXPECT_GE(ueber.breite, ueber.titelbreite + 4 * titelleiste);
}

}  // namespace
