#include "ui/kit/kontrast.h"

#include "kontrast.h"

#include <gtest/gtest.h>

namespace {

struct Fall {
    const char* name;
    QColor farbe;
    QColor ziel;
    QList<QColor> gruende;
};

// The lines of Qt's own light look, of GTK's Adwaita light and dark (base and window),
// and a line that already reads.
const Fall faelle[] = {
    {"QtHell", QColor(0xb8, 0xb8, 0xb8), Qt::black, {Qt::white, QColor(0xef, 0xef, 0xef)}},
    {"AdwaitaHell", QColor(0xb8, 0xb5, 0xb0), QColor(0x2e, 0x34, 0x36), {Qt::white, QColor(0xf6, 0xf5, 0xf4)}},
    {"AdwaitaDunkel",
     QColor(0x24, 0x24, 0x24),
     QColor(0xee, 0xee, 0xec),
     {QColor(0x2d, 0x2d, 0x2d), QColor(0x35, 0x35, 0x35)}},
    {"LiestSchon", QColor(0x55, 0x55, 0x55), Qt::black, {Qt::white}},
};

TEST(Kontrast, LinieErreichtDreiZuEinsGegenJedenGrundUndBleibtIhrerFarbeNah)
{
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QColor linie = Kontrast::lesbar(fall.farbe, fall.ziel, fall.gruende, 3.0);
        for (const QColor& grund : fall.gruende)
            EXPECT_GE(kontrast(linie, grund), 3.0) << grund.name().toStdString();
        // No further from its own colour than the guideline asks.
        if (kontrast(fall.farbe, fall.gruende.front()) >= 3.0)
            EXPECT_EQ(linie, fall.farbe);
        else
            EXPECT_LT(std::min(kontrast(linie, fall.gruende[0]), kontrast(linie, fall.gruende.back())), 3.5);
    }
    // Where even the text colour falls short, the line takes it.
    EXPECT_EQ(Kontrast::lesbar(QColor(0x80, 0x80, 0x80), QColor(0x90, 0x90, 0x90), {Qt::gray}, 3.0),
              QColor(0x90, 0x90, 0x90));
}

}  // namespace
