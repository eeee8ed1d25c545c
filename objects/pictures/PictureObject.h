// CPictureObject: one loaded picture file with its pixel size, drawn opaque, with pure white
// transparent, or mirrored. BMP, GIF, JPEG and ICO files are decoded directly; TGA, PCX, PNG,
// ICO and TIFF files are first encoded as JPEG in memory (over a 0xFEFEFE background), and
// the picture is that JPEG decoded again. A picture that cannot be loaded keeps the size 1 x 1
// and draws nothing.
#pragma once

#include "platform/Size.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <QImage>

class CDC;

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
    // Stretches the whole picture into the rectangle; a negative extent mirrors it. Nothing
    // happens without a picture.
    void Render(CDC* dc, int x, int y, int cx, int cy) const;
    // Renders into a white cx x cy surface and copies that to (x, y): opaque, or with every
    // pure white pixel letting the destination show through.
    void Draw(CDC* dc, int x, int y, int cx, int cy, BOOL transparent) const;
    // As Draw, mirrored left to right when x1 >= x2 and upside down when y1 >= y2; the opaque
    // copy clears the lowest bit of every colour channel, so it leaves no pure white pixel.
    void DrawMirrored(CDC* dc, int x, int y, int cx, int cy, int x1, int y1, int x2, int y2,
                      BOOL transparent) const;
    const QImage& GetImage() const { return m_picture; }

private:
    // Decodes a file that is not read directly and gives the picture as the JPEG it is
    // written to (over a 0xFEFEFE background) reads back; false when it cannot be decoded.
    static bool DecodeThroughJpeg(const CString& path, const CString& upperExt, QImage* out);

    QImage m_picture;
    long m_width = 0;  // HIMETRIC
    long m_height = 0; // HIMETRIC
    int m_pixelWidth = 1;
    int m_pixelHeight = 1;
};
