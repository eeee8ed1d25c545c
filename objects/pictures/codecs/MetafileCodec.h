// Windows metafiles (WMF, with or without the placeable header, and EMF) drawn into an image
// at 96 pixels per inch of the picture's own size: the EMF frame (or bounds), the placeable
// box, or the window extent of a plain WMF in pixels. The drawing covers the common subset of
// records (see CWmfPlayer, CEmfPlayer); the image starts white.
#pragma once

#include <QImage>
#include <cstddef>

// A Format_RGB32 image of the picture; false and a null image when the bytes are not a
// metafile we can size, the size is beyond the image limits, or a record is malformed.
bool DecodeMetafile(const unsigned char* data, size_t size, QImage* out);
