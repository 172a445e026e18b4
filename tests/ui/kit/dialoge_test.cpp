#include "ui/kit/dialoge.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class DialogeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dialoge::testModus(true);
        Dialoge::zuruecksetzen();
    }
    void TearDown() override
    {
        Dialoge::zuruecksetzen();
        Dialoge::testModus(false);
    }
};

TEST_F(DialogeTest, TestmodusZeichnetAufInReihenfolgeOhneModaleSchleife)
{
    QWidget fenster;
    fenster.show();
    Dialoge::hinweis(nullptr, "kistenweg ist auf diesem Mac noch nicht eingerichtet.", "Datei fehlt");
    Dialoge::hinweis(&fenster, "rekordbox ließ sich nicht starten", "Grund");
    Dialoge::ueber(&fenster, "kistenweg", "Version 1.4");

    const QList<Dialoge::Meldung> erwartet{
        {"kistenweg ist auf diesem Mac noch nicht eingerichtet.", "Datei fehlt"},
        {"rekordbox ließ sich nicht starten", "Grund"},
        {"kistenweg", "Version 1.4"}};
    EXPECT_EQ(Dialoge::gezeigt(), erwartet);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QMessageBox*>(w), nullptr);
}

TEST_F(DialogeTest, ZuruecksetzenLeertDieListe)
{
    Dialoge::hinweis(nullptr, "a", "b");
    Dialoge::zuruecksetzen();
    EXPECT_TRUE(Dialoge::gezeigt().isEmpty());
}

} // namespace
