#include "objects/pictures/PictureObject.h"

#include "objects/gdi/FileUtils.h"
#include "objects/gdi/MaskDC.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/gdi/RasterOps.h"
#include "objects/pictures/RasterImage.h"
#include "objects/pictures/TiffDib.h"
#include "objects/pictures/codecs/ImageCodec.h"
#include "objects/pictures/codecs/ImageLimits.h"
#include "objects/pictures/codecs/JpegCodec.h"

#include <QPainter>

namespace {

constexpr int kScreenDpi = 96;
// Source where the mask is 1, destination where it is 0.
constexpr DWORD kSourceWhereMask = 0xAACC0020;

// The formats that are decoded directly, recognised by their content.
bool DecodeDirect(const CString& path, QImage* out) {
    QByteArray bytes;
    if (!ReadImageFileBytes(path, &bytes))
        return false;
    const auto* data = reinterpret_cast<const BYTE*>(bytes.constData());
    const size_t size = static_cast<size_t>(bytes.size());
    const ImageFormat format = SniffImageFormat(data, size);
    switch (format) {
    case ImageFormat::Bmp:
    case ImageFormat::Gif:
    case ImageFormat::Jpeg:
    case ImageFormat::Ico:
    case ImageFormat::Metafile:
        return DecodeImage(format, data, size, out);
    default:
        return false;
    }
}

QImage Over(const QImage& image, QColor background) {
    QImage surface(image.size(), QImage::Format_RGB32);
    surface.fill(background);
    QPainter painter(&surface);
    painter.drawImage(0, 0, image);
    painter.end();
    return surface;
}

// The picture drawn over a 0xFEFEFE background, as it goes into the temporary JPEG.
QImage OverBackground(const QImage& image) {
    return Over(image, QColor(0xFE, 0xFE, 0xFE));
}
QImage OverWhite(const QImage& image) {
    return Over(image, Qt::white);
}

// Copies a rendering to the target with pure white transparent: a monochrome mask is 1 where
// the rendering is not white (MERGEPAINT of the rendering onto a cleared mask); the source
// shows where the mask is 1 and the destination where it is 0.
void CopyTransparent(CDC* dc, int x, int y, int cx, int cy, CDC* rendering) {
    CMaskDC mask(dc, (cx + 7) / 8 * 8, cy);
    mask.BitBlt(0, 0, cx, cy, rendering, 0, 0, MERGEPAINT);
    mask.DeselectBitmap();
    if (!dc->MaskBlt(x, y, cx, cy, rendering, 0, 0, mask.GetBitmap(), 0, 0, kSourceWhereMask))
        EmulatedMaskBlt(dc, x, y, cx, cy, rendering, 0, 0, mask.GetBitmap(), 0, 0,
                        kSourceWhereMask);
}

} // namespace

CPictureObject::~CPictureObject() {
    Free();
}

void CPictureObject::Free() {
    m_picture = QImage();
    m_width = m_height = 0;
    m_pixelWidth = m_pixelHeight = 1;
}

bool CPictureObject::DecodeThroughJpeg(const CString& path, const CString& upperExt, QImage* out) {
    QImage pixels;
    if (upperExt == u".TIF") {
        CTiffDib dib;
        if (!dib.Load(path))
            return false;
        pixels = dib.ToImage();
    } else {
        CRasterImage raster;
        if (!raster.Load(path))
            return false;
        pixels = *raster.GetImage();
    }
    // An opaque picture is the same over any background.
    const QImage opaque = pixels.format() == QImage::Format_RGB32 ? pixels : OverBackground(pixels);
    QByteArray jpeg;
    return EncodeJpeg(opaque, CRasterImage::kJpegQuality, &jpeg) &&
           jpeg.size() <= kMaxImageFileBytes &&
           DecodeJpeg(reinterpret_cast<const BYTE*>(jpeg.constData()),
                      static_cast<size_t>(jpeg.size()), out);
}

BOOL CPictureObject::Load(const CString& path) {
    Free();
    if (path.IsEmpty() || !FileExists(path))
        return FALSE;
    CString ext = path.Right(4);
    ext.MakeUpper();
    const bool throughJpeg =
        ext == u".TGA" || ext == u".PCX" || ext == u".PNG" || ext == u".ICO" || ext == u".TIF";
    QImage image;
    if (!(throughJpeg ? DecodeThroughJpeg(path, ext, &image) : DecodeDirect(path, &image)))
        return FALSE;
    // Transparent parts are rendered as the white surface they are always drawn onto.
    m_picture = image.hasAlphaChannel() ? OverWhite(image) : image;
    m_width = (image.width() * 2540L + kScreenDpi / 2) / kScreenDpi;
    m_height = (image.height() * 2540L + kScreenDpi / 2) / kScreenDpi;
    m_pixelWidth = static_cast<int>((kScreenDpi * m_width + 1270) / 2540);
    m_pixelHeight = static_cast<int>((kScreenDpi * m_height + 1270) / 2540);
    return TRUE;
}

void CPictureObject::Render(CDC* dc, int x, int y, int cx, int cy) const {
    CRasterImage raster; // shares the pixels, no copy
    if (raster.CreateFromImage(m_picture))
        raster.Draw(dc, x, y, cx, cy);
}

void CPictureObject::Draw(CDC* dc, int x, int y, int cx, int cy, BOOL transparent) const {
    if (!dc || cx <= 0 || cy <= 0)
        return;
    CMemoryDC surface(cx, cy, 0xFFFFFF);
    Render(&surface, 0, 0, cx, cy);
    if (transparent)
        CopyTransparent(dc, x, y, cx, cy, &surface);
    else
        dc->BitBlt(x, y, cx, cy, &surface, 0, 0, SRCCOPY);
}

void CPictureObject::DrawMirrored(CDC* dc, int x, int y, int cx, int cy, int x1, int y1, int x2,
                                  int y2, BOOL transparent) const {
    if (!dc || cx <= 0 || cy <= 0)
        return;
    const bool mirrorX = x1 >= x2;
    const bool mirrorY = y1 >= y2;
    CMemoryDC surface(cx, cy, 0xFFFFFF);
    Render(&surface, mirrorX ? cx : 0, mirrorY ? cy : 0, mirrorX ? -cx : cx, mirrorY ? -cy : cy);
    if (transparent) {
        CopyTransparent(dc, x, y, cx, cy, &surface);
        return;
    }
    QImage& pixels = surface.GetBitmap()->Image();
    for (int row = 0; row < pixels.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(row));
        for (int col = 0; col < pixels.width(); ++col)
            line[col] &= 0xFFFEFEFE;
    }
    dc->BitBlt(x, y, cx, cy, &surface, 0, 0, SRCCOPY);
}
