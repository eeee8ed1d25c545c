#include "objects/pictures/ImageCompressor.h"

#include "objects/gdi/FileUtils.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/pictures/ImageFileWriter.h"
#include "objects/pictures/PictureObject.h"

#include <QFileInfo>

CString CImageCompressor::CompressFile(const CString& path) {
    const QFileInfo source(path.ToQString());
    if (!source.isFile() || source.size() <= kSmallFileBytes)
        return path;
    CPictureObject picture;
    if (!picture.Load(path))
        return path;
    long long w = picture.GetSize().cx;
    long long h = picture.GetSize().cy;
    if (w > kMaxSide || h > kMaxSide) {
        if (h < w) {
            h = h * kMaxSide / w;
            w = kMaxSide;
        } else {
            w = w * kMaxSide / h;
            h = kMaxSide;
        }
    }
    const int width = static_cast<int>(std::max(1LL, w));
    const int height = static_cast<int>(std::max(1LL, h));
    CMemoryDC dc(width, height, 0xFFFFFF);
    picture.Draw(&dc, 0, 0, width, height, TRUE);
    picture.Free();
    dc.DeselectBitmap();

    CString jpeg;
    jpeg.Format(u"%s%s.jpg", GetTempFolder().GetString(), NewGuidName().GetString());
    if (CImageFileWriter::SaveBitmap(dc.GetBitmap(), jpeg) &&
        QFileInfo(jpeg.ToQString()).size() < source.size())
        return jpeg;
    DeleteFileForce(jpeg);
    return path;
}
