// The device-independent bitmaps that metafile records carry: an info header of at least 40
// bytes, an optional palette and the rows, 1, 4, 8, 16 (5-5-5), 24 or 32 bits per pixel,
// uncompressed. The declared size goes through the image limits and every row must be there.
#pragma once

#include <QImage>
#include <cstddef>

struct MetafileDib {
    QImage image;          // top row first; Format_RGB32, or premultiplied ARGB32 with alpha
    bool bottomUp = false; // the rows were stored bottom row first
};

// Decodes a DIB whose header and palette are in info and whose rows are in bits. With alpha,
// 32-bit pixels keep their fourth byte as premultiplied alpha.
bool DecodeMetafileDib(const unsigned char* info, size_t infoSize, const unsigned char* bits,
                       size_t bitsSize, bool alpha, MetafileDib* out);
// Decodes a DIB whose rows follow its header and palette in one block.
bool DecodePackedMetafileDib(const unsigned char* data, size_t size, MetafileDib* out);
