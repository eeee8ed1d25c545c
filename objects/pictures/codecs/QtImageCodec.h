// BMP, GIF, ICO and TGA through Qt's image readers (TGA from Qt's image-format plugins), and
// BMP writing. The size a reader announces is checked before decoding, and Qt's own
// allocation limit stops readers that cannot announce one. Qt's BMP and GIF readers accept
// files that end early (the missing pixels come out black), so those files are checked for
// completeness first.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstddef>

// qtFormat is Qt's format name: "bmp", "gif", "ico" or "tga". The first image of a
// multi-image file is taken.
bool DecodeWithQt(const unsigned char* data, size_t size, const char* qtFormat, QImage* out);
// Qt reads only version 2 TGA files (with their footer); an older file gets the footer
// appended before it is decoded.
bool DecodeTga(const unsigned char* data, size_t size, QImage* out);
bool EncodeBmp(const QImage& image, QByteArray* out);
