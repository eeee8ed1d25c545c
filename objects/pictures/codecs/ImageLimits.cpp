/*
 * Tests the sides before multiplying them, so the byte count cannot overflow.
 */
#include "objects/pictures/codecs/ImageLimits.h"

bool IsImageSizeAllowed(long long width, long long height) {
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    return width * height * 4 <= kMaxImagePixelBytes;
}
