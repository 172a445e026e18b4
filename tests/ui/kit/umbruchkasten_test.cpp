#include "tinte.h"
#include "ui/kit/bausteine.h"
#include "ui/kit/umbruchkasten.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A label longer than the check box may be wide breaks into lines beside the box
// ("…gleicht nach rekordbox sofort a" was cut in the settings sheet); it keeps its text,
// and a click on any of its lines ticks the box.
TEST(Umbruchkasten, LangerTextBrichtUndBleibtAnklickbar)
{
    const struct {
        const char* name;
        QString text;
        int zeilen;  // at least; 1: exactly
    } faelle[] = {
        {"EineLangeZeile",
         QStringLiteral("kistenweg beim Anmelden im Hintergrund starten und gleich danach sofort abgleichen"), 2},
        {"ZweiteZeileZuLang",
         QStringLiteral("kistenweg beim Anmelden starten\n(Symbol in der Menüleiste – gleicht nach rekordbox sofort "
                        "ab)"),
         3},
        {"KurzBleibtEinzeilig", QStringLiteral("Kurz"), 1},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Umbruchkasten kasten(fall.text, 240);
        kasten.setFont(steuerschrift());
        const QFontMetrics metrik(kasten.font());
        EXPECT_EQ(kasten.text(), fall.text);
        EXPECT_LE(kasten.sizeHint().width(), 240);
        kasten.resize(kasten.sizeHint());
        EXPECT_GE(kasten.height(), fall.zeilen * metrik.height());
        if (fall.zeilen == 1) {
            EXPECT_LT(kasten.height(), 2 * metrik.height());
        }
        const int letzte = fall.zeilen - 1;
        EXPECT_GT(tinteBis(&kasten, letzte), 0) << "the last line is drawn";

        kasten.show();
        QTest::mouseClick(&kasten, Qt::LeftButton, {}, QPoint(kasten.width() / 2, kasten.height() - 2));
        EXPECT_TRUE(kasten.isChecked());
        QTest::mouseClick(&kasten, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_FALSE(kasten.isChecked());
    }
}

}  // namespace
