// CRasterImage: one decoded image of the image codec layer, read from a file whose format
// follows its extension, and written back as BMP, JPEG (quality 90) or PNG.
#pragma once

#include "platform/Size.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <QImage>
#include <memory>

class CBitmap;
class CDC;

class CRasterImage {
public:
    // The format codes of the codec layer.
    enum {
        typeBmp = 1,
        typeJpeg = 2,
        typePng = 3,
        typeIco = 4,
        typeTga = 5,
        typePcx = 6,
        typeMetafile = 7
    };
    // JPEG files are written at this quality.
    static constexpr int kJpegQuality = 90;

    CRasterImage() = default;
    virtual ~CRasterImage() = default;

    // The format code from the last four characters of the path, upper-cased; -1 for others.
    static int GetImageType(const CString& path);

    BOOL Load(const CString& path);
    // Takes a copy of the bitmap's pixels (no palette); FALSE for an empty bitmap.
    BOOL CreateFromBitmap(CBitmap* bitmap);
    BOOL CreateFromImage(const QImage& image);
    // Stretches the image into the rectangle; FALSE when no image is held.
    BOOL Draw(CDC* dc, int x, int y, int cx, int cy) const;
    // Writes the image in the format of the path's extension: its pixels over 0xFEFEFE where
    // it is transparent. FALSE for formats that cannot be written (ICO, TGA, PCX, metafiles).
    BOOL SaveAs(LPCTSTR path) const;
    // The bytes SaveAs writes for a format code (BMP, JPEG or PNG); FALSE for other codes.
    BOOL Encode(int type, QByteArray* out) const;
    CSize GetSize() const { return CSize(m_width, m_height); }
    void Free();
    // The held image, or null.
    const QImage* GetImage() const { return m_image.get(); }

private:
    std::unique_ptr<QImage> m_image;
    int m_width = 0;
    int m_height = 0;
};
