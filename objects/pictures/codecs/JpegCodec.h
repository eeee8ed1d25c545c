// JPEG pictures read and written through the JPEG module (JpegCoder.h); when the module cannot
// be loaded, every picture fails.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstddef>

bool DecodeJpeg(const unsigned char* data, size_t size, QImage* out);
// Writes the image (alpha ignored) as a baseline JPEG at the given quality (1..100).
bool EncodeJpeg(const QImage& image, int quality, QByteArray* out);
