// The TIFF reader module: libtiff behind one C function, loaded with the first TIFF picture
// (platform/LoadableModule.h), so that only a program that reads a TIFF picture loads libtiff
// and the libraries of its codecs.
#pragma once

#include "platform/GdiDefs.h"

#include <cstddef>

extern "C" {

// The bitmap the reader fills, the caller's: dib is handed back to each function.
struct VzxTiffBitmap {
    void* dib;
    // Makes an empty bitmap of 1, 4, 8 or 24 bits per pixel and the given resolution (dots per
    // inch); returns its bottom-up pixel rows of *bytesPerRow bytes each, or null when the size
    // is refused or memory is short.
    BYTE* (*create)(void* dib, int width, int height, int bitsPerPixel, int xDpi, int yDpi,
                    int* bytesPerRow);
    void (*setPalette)(void* dib, const RGBQUAD* entries, int count);
};
}

// The module's one entry point, a C function of this name: reads the first page of the TIFF
// bytes into the bitmap; null, or why the bytes could not be read.
using VzxReadTiff = const char16_t* (*)(const unsigned char* data, size_t size,
                                        const VzxTiffBitmap* bitmap);
inline constexpr char kReadTiffSymbol[] = "vzx_read_tiff";
