/*
 * Decides whether a picture file is worth replacing by a smaller JPEG. Each way out that does not
 * produce a smaller, fully written file hands back the caller's own path, so a failure costs
 * nothing but the saving.
 */
#include "objects/pictures/ImageCompressor.h"

#include "objects/gdi/FileUtils.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/pictures/PictureObject.h"
#include "objects/pictures/RasterImage.h"
#include "objects/pictures/codecs/ImageCodec.h"
#include "objects/pictures/codecs/JpegCodec.h"
#include "platform/Bitmap.h"

#include <QFileInfo>

namespace {

// A path that is no existing file counts as small too, and so is returned untouched.
bool IsSmallFile(const QFileInfo& source) {
    return !source.isFile() || source.size() <= CImageCompressor::kSmallFileBytes;
}

// The picture's size with its longer side at most kMaxSide pixels.
CSize ShrunkSize(const CSize& size) {
    // A 4000 by 3000 picture becomes 1280 by 960 (3000 * 1280 / 4000). The products are taken in
    // long long because a large side times 1280 can overflow an int.
    long long w = size.cx;
    long long h = size.cy;
    constexpr int kMaxSide = CImageCompressor::kMaxSide;
    if (w > kMaxSide || h > kMaxSide) {
        if (h < w) {
            h = h * kMaxSide / w;
            w = kMaxSide;
        } else {
            w = w * kMaxSide / h;
            h = kMaxSide;
        }
    }
    // A very thin picture would round down to nothing: 5000 by 2 gives a height of 0, raised to 1
    // here.
    return CSize(static_cast<int>(std::max(1LL, w)), static_cast<int>(std::max(1LL, h)));
}

// The JPEG bytes of the picture redrawn at the size: rendered over white in one stretch.
bool EncodeShrunk(const CPictureObject& picture, const CSize& size, QByteArray* jpeg) {
    CMemoryDC dc(size.cx, size.cy, 0xFFFFFF);
    picture.Render(&dc, 0, 0, size.cx, size.cy);
    dc.DeselectBitmap();
    return EncodeJpeg(dc.GetBitmap()->Image(), CRasterImage::kJpegQuality, jpeg);
}

} // namespace

CString CImageCompressor::CompressFile(const CString& path) {
    if (IsSmallFile(QFileInfo(path.ToQString())))
        return path;
    CPictureObject picture;
    picture.Load(path);
    return CompressFile(path, picture);
}

CString CImageCompressor::CompressFile(const CString& path, const CPictureObject& picture) {
    const QFileInfo source(path.ToQString());
    if (IsSmallFile(source) || !picture.IsLoaded())
        return path;
    QByteArray bytes;
    if (!EncodeShrunk(picture, ShrunkSize(picture.GetSize()), &bytes) ||
        bytes.size() >= source.size())
        return path;
    CString jpeg;
    jpeg.Format(u"%s%s.jpg", GetTempFolder().GetString(), NewGuidName().GetString());
    if (WriteImageFileBytes(jpeg, bytes))
        return jpeg;
    // A failed write may have left part of the file behind.
    DeleteFileForce(jpeg);
    return path;
}
