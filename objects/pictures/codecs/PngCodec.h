// PNG through libpng, read from and written to memory. libpng's errors return to the caller;
// the declared size is checked before any row is allocated.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstddef>

bool DecodePng(const unsigned char* data, size_t size, QImage* out);
// Writes the image as RGBA when it has an alpha channel, else as RGB.
bool EncodePng(const QImage& image, QByteArray* out);
