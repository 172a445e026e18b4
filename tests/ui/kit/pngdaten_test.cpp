/*
 * Compares the PNG bytes made by pngDaten with those of Qt's own writer. A test image is drawn in
 * a given format, written both ways and read back through the same Qt decoder, so a difference can
 * only come from the writing. Size, alpha channel, resolution and each pixel have to agree.
 */
#include "benannte_faelle.h"
#include "ui/kit/pngdaten.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using benannt::PrintTo;

// Smooth gradients, antialiased text and, where the format has one, a graded alpha: every
// byte of every pixel differs from its neighbours somewhere.
QImage bild(QImage::Format format, QSize groesse, qreal pixelverhaeltnis)
{
    QImage b(groesse, format);
    // A new QImage has undefined contents, and the translucent gradient would blend with them.
    b.fill(Qt::transparent);
    // Set before the painter starts, which from then on works in device-independent units: an
    // image of 462 by 114 pixels at ratio 2 is filled by a rectangle of 231 by 57.
    b.setDevicePixelRatio(pixelverhaeltnis);
    QPainter maler(&b);
    maler.setRenderHint(QPainter::Antialiasing);
    QLinearGradient verlauf(0, 0, groesse.width(), groesse.height());
    verlauf.setColorAt(0, QColor(250, 10, 120, 255));
    verlauf.setColorAt(0.5, QColor(20, 200, 90, 90));
    verlauf.setColorAt(1, QColor(40, 60, 255, 0));
    maler.fillRect(QRectF(QPointF(0, 0), QSizeF(groesse) / pixelverhaeltnis), verlauf);
    maler.setPen(QColor(0, 0, 0, 170));
    maler.drawText(QPointF(3, 12), QStringLiteral("Hot Cues 1.234.567 · 82,3 GB"));
    return b;
}

QImage gelesen(const QByteArray& png)
{
    return QImage::fromData(png, "PNG");
}

// What Qt's own writer makes of the image, read back: the reference for every pixel.
QImage vonQt(const QImage& b)
{
    QByteArray png;
    QBuffer puffer(&png);
    // The buffer must be open for writing before save can put anything into the byte array.
    puffer.open(QIODevice::WriteOnly);
    b.save(&puffer, "PNG");
    return gelesen(png);
}

struct Bildfall {
    const char* name;
    QImage::Format format;
    QSize groesse;
    qreal pixelverhaeltnis;
};

class PngDaten : public ::testing::TestWithParam<Bildfall> {};

TEST_P(PngDaten, LiestSichPixelFuerPixelWieQtsEigenesPng)
{
    const Bildfall& fall = GetParam();
    const QImage quelle = bild(fall.format, fall.groesse, fall.pixelverhaeltnis);
    const std::optional<QByteArray> png = pngDaten(quelle);
    // Stops here when there is no data, since the lines below dereference the optional.
    ASSERT_TRUE(png);
    ASSERT_TRUE(png->startsWith("\x89PNG\r\n\x1a\n"));
    const QImage unseres = gelesen(*png);
    const QImage qts = vonQt(quelle);
    ASSERT_FALSE(unseres.isNull());
    ASSERT_EQ(unseres.size(), fall.groesse);
    EXPECT_EQ(unseres.hasAlphaChannel(), quelle.hasAlphaChannel());
    // Resolution is stored beside the pixels, so equal pixels alone would not show that it was
    // lost.
    EXPECT_EQ(unseres.dotsPerMeterX(), qts.dotsPerMeterX());
    EXPECT_EQ(unseres.dotsPerMeterY(), qts.dotsPerMeterY());
    // The decoder may pick different formats for the two files, so both are brought to one before
    // comparing. PNG keeps straight alpha, so a premultiplied source is converted on writing, and
    // even the rounding of that step has to match Qt's.
    const QImage a = unseres.convertToFormat(QImage::Format_ARGB32);
    const QImage b = qts.convertToFormat(QImage::Format_ARGB32);
    // Counted first and checked once, so a broken image gives one failure with a number instead of
    // one for each pixel.
    int abweichend = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            abweichend += a.pixel(x, y) != b.pixel(x, y);
    EXPECT_EQ(abweichend, 0);
}

INSTANTIATE_TEST_SUITE_P(Formate, PngDaten,
                         ::testing::Values(Bildfall{"Deckend", QImage::Format_RGB32, {231, 57}, 1},
                                           Bildfall{"DeckendDoppelt", QImage::Format_RGB32, {462, 114}, 2},
                                           Bildfall{
                                               "Vormultipliziert", QImage::Format_ARGB32_Premultiplied, {231, 57}, 1},
                                           Bildfall{"MitAlpha", QImage::Format_ARGB32, {97, 33}, 1},
                                           Bildfall{"EinPixel", QImage::Format_RGB32, {1, 1}, 1}),
                         benannt::nachName);

// A null image has nothing to write, and the empty optional tells the caller so.
TEST(PngDatenOhneBild, EinLeeresBildGibtKeineDaten)
{
    EXPECT_FALSE(pngDaten(QImage()));
}

}  // namespace
