#include "ui/kit/dialoge.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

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
    const auto zurueck = qScopeGuard([] { Dialoge::testModus(true); });
    QWidget fenster;
    fenster.show();
    QString text, info;
    Qt::WindowModality modalitaet = Qt::NonModal;
    bool vorgabeknopf = false;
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
    EXPECT_TRUE(Dialoge::gezeigt().isEmpty());
}

}  // namespace
