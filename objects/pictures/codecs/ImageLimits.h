// Limits that every decoder checks against the size an image declares, before it allocates
// anything for the pixels. Pictures come from the peer, the clipboard and files, so a header
// can announce any size; anything beyond these limits is refused.
#pragma once

#include <cstddef>

// Neither side may exceed 16384 pixels.
constexpr long long kMaxImageSide = 16384;
// The decoded pixels (4 bytes each) may take at most 256 MB.
constexpr long long kMaxImagePixelBytes = 256LL * 1024 * 1024;
// Files larger than this are not read into memory for decoding.
constexpr long long kMaxImageFileBytes = 256LL * 1024 * 1024;

// True when an image of width x height pixels (both at least 1) is within the limits.
inline bool IsImageSizeAllowed(long long width, long long height) {
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    return width * height * 4 <= kMaxImagePixelBytes;
}

// Little-endian header fields, as the image headers announce their sizes.
inline long long ReadLe16(const unsigned char* p) {
    return p[0] | (p[1] << 8);
}
inline long long ReadLe32(const unsigned char* p) {
    return ReadLe16(p) | (ReadLe16(p + 2) << 16);
}
