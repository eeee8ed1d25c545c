/*
 * Keeps one decoded image and carries it between files, bitmaps and device contexts. Loading
 * trusts the path's extension, not the content, to pick the decoder. Both loading and taking over
 * a bitmap end in CreateFromImage, which sets the image together with its size, while Free clears
 * them together. Drawing and encoding read the held image and leave it unchanged.
 */
#include "objects/pictures/RasterImage.h"

#include "objects/pictures/codecs/ImageCodec.h"
#include "objects/pictures/codecs/JpegCodec.h"
#include "objects/pictures/codecs/PngCodec.h"
#include "objects/pictures/codecs/QtImageCodec.h"
#include "platform/DC.h"

#include <QPainter>

namespace {

ImageFormat FormatOfType(int type) {
    switch (type) {
    case CRasterImage::typeBmp:
        return ImageFormat::Bmp;
    case CRasterImage::typeJpeg:
        return ImageFormat::Jpeg;
    case CRasterImage::typePng:
        return ImageFormat::Png;
    case CRasterImage::typeIco:
        return ImageFormat::Ico;
    case CRasterImage::typeTga:
        return ImageFormat::Tga;
    case CRasterImage::typePcx:
        return ImageFormat::Pcx;
    default:
        return ImageFormat::Metafile;
    }
}

} // namespace

int CRasterImage::GetImageType(const CString& path) {
    CString ext = path.Right(4);
    ext.MakeUpper();
    struct Entry {
        const char16_t* ext;
        int type;
    };
    // The comparison covers exactly four characters, so "a.jpeg" is looked up as "JPEG", matches
    // no entry and gives -1, as does ".TIF".
    static const Entry kTable[] = {
        {u".BMP", typeBmp},      {u".TGA", typeTga},      {u".PCX", typePcx},  {u".ICO", typeIco},
        {u".WMF", typeMetafile}, {u".EMF", typeMetafile}, {u".JPG", typeJpeg}, {u".PNG", typePng}};
    for (const Entry& e : kTable)
        if (ext == e.ext)
            return e.type;
    return -1;
}

BOOL CRasterImage::Load(const CString& path) {
    const int type = GetImageType(path);
    // An unknown extension returns before Free(), so the image held so far survives; after this
    // point a failed read or decode leaves the object empty.
    if (type < 0)
        return FALSE;
    Free();
    QByteArray bytes;
    QImage image;
    if (!ReadImageFileBytes(path, &bytes) ||
        !DecodeImage(FormatOfType(type), reinterpret_cast<const BYTE*>(bytes.constData()),
                     static_cast<size_t>(bytes.size()), &image))
        return FALSE;
    return CreateFromImage(image);
}

BOOL CRasterImage::CreateFromImage(const QImage& image) {
    Free();
    if (image.isNull())
        return FALSE;
    // QImage shares its pixels between copies until one is written to, so this does not duplicate
    // them.
    m_image = std::make_unique<QImage>(image);
    m_width = image.width();
    m_height = image.height();
    return TRUE;
}

BOOL CRasterImage::CreateFromBitmap(CBitmap* bitmap) {
    if (!bitmap || !bitmap->IsCreated()) {
        Free();
        return FALSE;
    }
    return CreateFromImage(bitmap->Image().convertToFormat(QImage::Format_RGB32));
}

BOOL CRasterImage::Draw(CDC* dc, int x, int y, int cx, int cy) const {
    if (!m_image || !dc)
        return FALSE;
    CDC source;
    source.CreateCompatibleDC(dc);
    CBitmap bitmap;
    bitmap.CreateFromImage(*m_image);
    CBitmap* old = source.SelectObject(&bitmap);
    dc->StretchBlt(x, y, cx, cy, &source, 0, 0, m_width, m_height, SRCCOPY);
    // The bitmap is destroyed before the source context, being declared after it, so it must be
    // deselected first.
    source.SelectObject(old);
    return TRUE;
}

BOOL CRasterImage::SaveAs(LPCTSTR path) const {
    QByteArray bytes;
    // Encoding comes first, so an unsupported extension returns FALSE without touching the target
    // file.
    return Encode(GetImageType(path), &bytes) && WriteImageFileBytes(CString(path), bytes);
}

BOOL CRasterImage::Encode(int type, QByteArray* out) const {
    if (!m_image)
        return FALSE;
    QImage surface(m_width, m_height, QImage::Format_RGB32);
    surface.fill(QColor(0xFE, 0xFE, 0xFE));
    {
        // The inner scope ends the painter before the encoders read the surface.
        QPainter painter(&surface);
        painter.drawImage(0, 0, *m_image);
    }
    if (type == typeBmp)
        return EncodeBmp(surface, out);
    if (type == typeJpeg)
        return EncodeJpeg(surface, kJpegQuality, out);
    if (type == typePng)
        return EncodePng(surface, out);
    return FALSE;
}

void CRasterImage::Free() {
    m_image.reset();
    m_width = m_height = 0;
}
