#pragma once
// An image as PNG data, written with libpng directly. Qt's own writer leaves libpng to try
// all five row filters on every row and keep the best guess; on a window of flat fills
// that guessing costs more than the compression itself, and the rows compress smaller
// unfiltered.
#include <QByteArray>
#include <QImage>
#include <optional>

// The image at 8 bits per channel, with an alpha channel only where the image has one,
// and its resolution as Qt's writer records it. Nothing for a null image or when libpng
// fails.
std::optional<QByteArray> pngDaten(const QImage& bild);
