#include "app/qteinrichtung.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

qsizetype fadenzahl()
{
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// The window's translucent cards, each a few hundred rows of antialiased spans, which
// Qt's raster engine hands to its global pool in slices: at most one helper thread
// comes for them (the test runs in a process of its own, so no earlier thread serves).
TEST(Qteinrichtung, DurchscheinendeFlaechenMaltHoechstensEinHelfer)
{
    qtEinrichten();
    const qsizetype vorher = fadenzahl();
    QImage bild(520, 700, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::white);
    {
        QPainter maler(&bild);
        maler.setRenderHint(QPainter::Antialiasing);
        maler.setPen(Qt::NoPen);
        maler.setBrush(QColor(20, 40, 60, 128));
        for (int i = 0; i < 4; ++i)
            maler.drawRoundedRect(QRectF(10.5 + i, 10 + i, 500, 680), 12, 12);
    }
    EXPECT_LE(fadenzahl() - vorher, 1);
    EXPECT_NE(bild.pixel(260, 350), QColor(Qt::white).rgb());
}

}  // namespace
