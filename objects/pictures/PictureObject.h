// CPictureObject: one loaded picture file with its pixel size, drawn opaque, with pure white
// transparent, or mirrored. BMP, GIF, JPEG and ICO files are decoded directly; TGA, PCX, PNG,
// ICO and TIFF files are first converted to a temporary JPEG file (over a 0xFEFEFE
// background), which is loaded and deleted again. A picture that cannot be loaded keeps the
// size 1 x 1 and draws nothing.
#pragma once

#include "platform/Size.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <QImage>

class CPictureObject {
public:
    CPictureObject() = default;
    virtual ~CPictureObject();
    CPictureObject(const CPictureObject&) = delete;
    CPictureObject& operator=(const CPictureObject&) = delete;

    BOOL Load(const CString& path);
    void Free();
    // Pixel width and height; 1 x 1 when nothing is loaded.
    CSize GetSize() const { return CSize(m_pixelWidth, m_pixelHeight); }
    bool IsLoaded() const { return !m_picture.isNull(); }
    const QImage& GetImage() const { return m_picture; }

private:
    // Converts a file that is not read directly into a temporary JPEG; returns its path, or an
    // empty string when the file cannot be converted.
    static CString ConvertToJpeg(const CString& path, const CString& upperExt);

    QImage m_picture;
    long m_width = 0;  // HIMETRIC
    long m_height = 0; // HIMETRIC
    int m_pixelWidth = 1;
    int m_pixelHeight = 1;
};
