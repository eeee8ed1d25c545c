// CImageFileWriter: writes a bitmap to an image file whose format follows the file's
// extension (.bmp, .jpg at quality 90, .png).
#pragma once

#include "platform/String.h"
#include "platform/Types.h"

#include <QByteArray>
#include <QImage>

class CBitmap;

class CImageFileWriter {
public:
    virtual ~CImageFileWriter() = default;

    // FALSE when the bitmap cannot be taken over or the extension has no writable format.
    static BOOL SaveBitmap(CBitmap* bitmap, const CString& path);
    static BOOL SaveImage(const QImage& pixels, const CString& path);
    // The bytes of the JPEG file SaveBitmap (or SaveImage) would write, without writing a file.
    static BOOL EncodeJpeg(CBitmap* bitmap, QByteArray* out);
    static BOOL EncodeJpeg(const QImage& pixels, QByteArray* out);
};
