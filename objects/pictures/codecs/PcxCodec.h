// PCX (ZSoft Paintbrush) decoding of our own: 1 to 4 bit planes of 1 bit, 2, 4 and 8 bit
// palette images, and 24 and 32 bit images as three or four 8-bit planes, run-length encoded
// or not. Files that end early, announce a size beyond the limits or lack the palette they
// need are refused.
#pragma once

#include <QImage>
#include <cstddef>

bool DecodePcx(const unsigned char* data, size_t size, QImage* out);
