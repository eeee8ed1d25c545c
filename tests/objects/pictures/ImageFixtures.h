// Tiny picture files of each format, built in memory for the picture tests: a 4 x 2 image
// whose top row is red, green, blue, white and whose bottom row is black, grey 0x80, yellow,
// cyan (formats without colour carry their own patterns, described at each builder).
#pragma once

#include "TestSupport.h"

#include <QImage>

namespace vzxtest {

QImage SampleImage();
Bytes ToBytes(const QByteArray& bytes);
QByteArray ToQBytes(const Bytes& bytes);

Bytes MakeBmp();
Bytes MakePng();
Bytes MakeJpeg();
// 16 x 16 Adobe CMYK JPEG: cyan left half, black right half (inverted samples, as Adobe
// writes them).
Bytes MakeCmykJpeg();
// 4 x 2, palette of the sample's eight colours.
Bytes MakeGif();
Bytes MakeIco();
// Uncompressed 24-bit, top-left origin.
Bytes MakeTga();
// The same with the footer of version 2 files appended.
Bytes WithTgaFooter(const Bytes& tga);
// 8-bit palette, run-length encoded, with the 256-entry palette at the end.
Bytes MakePcx8();
// Three 8-bit planes.
Bytes MakePcx24();
// Greyscale TIFF (photometric 1) of width x height, 8 or 16 bits per sample, pixel (x, y)
// has grey x * 40 + y * 10 (as the high byte for 16 bits), in strips of rowsPerStrip rows.
Bytes MakeGreyTiff(int width, int height, int bits, int rowsPerStrip);
// 10 x 10, left half red, right half white.
QImage HalfRedImage();
// Writes the bytes to a file and returns its path.
CString WriteTempFile(const Bytes& bytes, const char* name);

} // namespace vzxtest
