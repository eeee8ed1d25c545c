#include "objects/pictures/ImageCompressor.h"

#include "objects/pictures/ImageFileWriter.h"
#include "objects/pictures/PictureObject.h"
#include "platform/DC.h"
#include "platform/Guid.h"
#include "platform/TempFolder.h"

#include <QFile>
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
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateBitmap(width, height, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, 0xFFFFFF);
    picture.Draw(&dc, 0, 0, width, height, TRUE);
    picture.Free();
    dc.SelectObject(old);

    CString jpeg;
    jpeg.Format(u"%s/%s.jpg", PrivateTempFolder().GetString(), NewGuidText().GetString());
    if (CImageFileWriter::SaveBitmap(&bitmap, jpeg) &&
        QFileInfo(jpeg.ToQString()).size() < source.size())
        return jpeg;
    QFile::remove(jpeg.ToQString());
    return path;
}
