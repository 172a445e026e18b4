/*
 * Checks that the style puts off loading the overflow icons of tool bars and menu bars until one
 * is drawn, while it passes other icons on at once. A counting base style under it notes each icon
 * it is asked for, and the tests compare that list before and after drawing. The last test does
 * the same with a real menu bar under an application-wide style.
 */
#include "ui/kit/stil.h"

#include <QApplication>
#include <QCommonStyle>
#include <QMenuBar>
#include <QPointer>
#include <QStyleFactory>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The base style, counting which icons it was asked for.
class ZaehlenderStil final : public QCommonStyle {
public:
    explicit ZaehlenderStil(std::shared_ptr<QList<StandardPixmap>> gefragt) : gefragt_(std::move(gefragt)) {}
    QIcon standardIcon(StandardPixmap welches, const QStyleOption* option, const QWidget* widget) const override
    {
        *gefragt_ << welches;
        return QCommonStyle::standardIcon(welches, option, widget);
    }

private:
    // Shared with the test, which still reads the list after handing the style over. The pointer
    // also lets the const method standardIcon add to it.
    std::shared_ptr<QList<StandardPixmap>> gefragt_;
};

TEST(Stil, UeberlaufsymbolWirdErstGelesenWennEsGebrauchtWird)
{
    for (const QStyle::StandardPixmap welches :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        SCOPED_TRACE(int(welches));
        auto gefragt = std::make_shared<QList<QStyle::StandardPixmap>>();
        Stil stil(new ZaehlenderStil(gefragt));
        const QIcon symbol = stil.standardIcon(welches);
        EXPECT_FALSE(symbol.isNull());
        // Neither the null check nor copying the icon may trigger the read, so the list is checked
        // only after both.
        const QIcon kopie = symbol;
        EXPECT_TRUE(gefragt->isEmpty());

        const QImage bild = kopie.pixmap(QSize(16, 16)).toImage();
        EXPECT_EQ(gefragt->size(), 1);
        // A separate style supplies the expected image without adding to the count.
        QCommonStyle eigen;
        EXPECT_EQ(bild, eigen.standardIcon(welches).pixmap(QSize(16, 16)).toImage());
        // Two null images would compare equal, so the match above is not enough by itself.
        EXPECT_FALSE(bild.isNull());
        // A second size must come from the icon already read.
        kopie.pixmap(QSize(8, 8));
        EXPECT_EQ(gefragt->size(), 1);
    }
}

TEST(Stil, AndereSymboleKommenSofortVonDerBasis)
{
    auto gefragt = std::make_shared<QList<QStyle::StandardPixmap>>();
    Stil stil(new ZaehlenderStil(gefragt));
    const QIcon symbol = stil.standardIcon(QStyle::SP_MessageBoxWarning);
    EXPECT_EQ(*gefragt, QList<QStyle::StandardPixmap>{QStyle::SP_MessageBoxWarning});
    EXPECT_FALSE(symbol.isNull());
}

// A menu bar reads its overflow icon once its menus do not fit and the button shows.
TEST(Stil, MenueleisteLiestDasUeberlaufsymbolErstWennSieUeberlaeuft)
{
    // QApplication owns its style and drops the old one on setStyle, so only the name is kept, and
    // a new style is made from it at the end.
    const QString vorher = QApplication::style()->name();
    auto gefragt = std::make_shared<QList<QStyle::StandardPixmap>>();
    QApplication::setStyle(new Stil(new ZaehlenderStil(gefragt)));
    {
        QMenuBar leiste;
        for (const char* name : {"kistenweg", "Fenster", "Bearbeiten", "Ansicht", "Hilfe"})
            leiste.addMenu(QString::fromLatin1(name));
        leiste.resize(400, 30);
        leiste.show();
        // Grabbing lays out and paints the bar. At 400 px the five menus fit, so the icon must not
        // have been requested; at 60 px they do not.
        leiste.grab();
        EXPECT_FALSE(gefragt->contains(QStyle::SP_ToolBarHorizontalExtensionButton));

        leiste.resize(60, 30);
        leiste.grab();
        // This is the object name Qt gives the menu bar's own overflow button.
        auto* knopf = leiste.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        ASSERT_NE(knopf, nullptr);
        EXPECT_TRUE(knopf->isVisible());
        knopf->grab();
        EXPECT_EQ(gefragt->count(QStyle::SP_ToolBarHorizontalExtensionButton), 1);
    }
    QApplication::setStyle(QStyleFactory::create(vorher));
}

}  // namespace
