// JPEG through libjpeg (libjpeg-turbo). The library's default error handler ends the process;
// ours returns to the caller instead, and a file that ends early is refused rather than
// padded with grey.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstddef>

bool DecodeJpeg(const unsigned char* data, size_t size, QImage* out);
// Writes the image (alpha ignored) as a baseline JPEG at the given quality (1..100).
bool EncodeJpeg(const QImage& image, int quality, QByteArray* out);
