// CImageCompressor: shrinks a large picture file before it is inserted: files over 50 KB are
// redrawn at most 1280 pixels on their longer side and written as JPEG, and the JPEG is used
// when it is smaller than the original.
#pragma once

#include "platform/String.h"

class CPictureObject;

class CImageCompressor {
public:
    virtual ~CImageCompressor() = default;

    // The path of the file to insert: the given one, or a new temporary JPEG (left for the
    // caller, whose image store copies it).
    static CString CompressFile(const CString& path);
    // The same for a file whose picture the caller has already loaded from path (a picture
    // that could not be loaded leaves the file as it is).
    static CString CompressFile(const CString& path, const CPictureObject& picture);

    static constexpr long long kSmallFileBytes = 51200;
    static constexpr int kMaxSide = 1280;
};
