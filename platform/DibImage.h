// Decoding of packed device-independent bitmaps (a BITMAPINFOHEADER or BITMAPCOREHEADER, the
// colour table and the pixel rows) into 32-bit images. Used by the DIB output of the device
// context and the DIB holder.
#pragma once

#include "platform/GdiDefs.h"

#include <QImage>
#include <cstddef>

// Header size, bit depth, width and height of a packed DIB header; false when the header is
// not one this layer reads (unknown size or compression, bit depth, zero or huge size, a
// colour count larger than the bit depth allows).
struct DibLayout {
    DWORD headerSize = 0;
    int width = 0;
    int height = 0; // always positive
    bool topDown = false;
    int bitCount = 0;
    int colors = 0;     // colour-table entries
    int colorBytes = 0; // colour-table size in bytes
    int rowBytes = 0;   // padded to 4 bytes
};
bool ReadDibLayout(const void* header, DibLayout* layout);

// The pixels as a top-down 32-bit image; bits null means they follow the colour table. A null
// image when the header cannot be read.
QImage DibToImage(const void* header, const void* bits = nullptr);
