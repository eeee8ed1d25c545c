// The JPEG module: libjpeg (libjpeg-turbo) behind a table of two functions, loaded with the
// first JPEG picture read or written (platform/LoadableModule.h), so that only a program that
// uses JPEG loads libjpeg. The library's default error handler ends the process; ours returns
// to the caller instead, and a file that ends early is refused rather than padded with grey.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstddef>

extern "C" {

struct VzxJpegCoder {
    bool (*decode)(const unsigned char* data, size_t size, QImage* out);
    // Writes the image (alpha ignored) as a baseline JPEG at the given quality (1..100).
    bool (*encode)(const QImage& image, int quality, QByteArray* out);
};
}

// The module's one entry point, a C function of this name: the coder's functions.
using VzxGetJpegCoder = const VzxJpegCoder* (*)();
inline constexpr char kGetJpegCoderSymbol[] = "vzx_get_jpeg_coder";
