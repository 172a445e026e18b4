#include "ui/kit/pngdaten.h"

#include <QSysInfo>
#include <png.h>

namespace {

void anhaengen(png_structp png, png_bytep daten, png_size_t laenge)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(laenge));
}

void leeren(png_structp) {}

// The caller says why it failed; libpng's own words would only be noise on stderr.
[[noreturn]] void fehler(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void warnung(png_structp, png_const_charp) {}

// libpng leaves this frame by longjmp when it fails, so nothing here needs destroying.
bool schreiben(png_structp png, png_infop info, const QImage& zeilen, bool alpha, bool bgrx, QByteArray* ziel)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, ziel, anhaengen, leeren);
    // zlib's fastest level compresses flat fills almost as well as its default, in half the time.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(zeilen.width()), static_cast<png_uint_32>(zeilen.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    if (zeilen.dotsPerMeterX() > 0 || zeilen.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(zeilen.dotsPerMeterX()),
                     static_cast<png_uint_32>(zeilen.dotsPerMeterY()), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    if (bgrx) {
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    for (int y = 0; y < zeilen.height(); ++y)
        png_write_row(png, zeilen.constScanLine(y));
    png_write_end(png, info);
    return true;
}

}  // namespace

std::optional<QByteArray> pngDaten(const QImage& bild)
{
    if (bild.isNull())
        return std::nullopt;
    const bool alpha = bild.hasAlphaChannel();
    // The grab of an opaque window is RGB32, on a little-endian machine the bytes blue, green,
    // red and a filler: libpng reorders them and drops the filler row by row, without a copy
    // of the image. Any other image becomes one of two formats that hold their bytes in PNG's
    // order on every machine.
    const bool bgrx = bild.format() == QImage::Format_RGB32 && QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    const QImage zeilen = bgrx ? bild : bild.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, fehler, warnung);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    QByteArray daten;
    daten.reserve(zeilen.sizeInBytes() / 8);
    const bool geschrieben = info && schreiben(png, info, zeilen, alpha, bgrx, &daten);
    png_destroy_write_struct(&png, &info);
    if (!geschrieben)
        return std::nullopt;
    return daten;
}
