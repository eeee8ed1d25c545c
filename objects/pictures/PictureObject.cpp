#include "objects/pictures/PictureObject.h"

#include "objects/pictures/ImageFileWriter.h"
#include "objects/pictures/RasterImage.h"
#include "objects/pictures/TiffDib.h"
#include "objects/pictures/codecs/ImageCodec.h"
#include "platform/Guid.h"
#include "platform/TempFolder.h"

#include <QFile>
#include <QPainter>

namespace {

constexpr int kScreenDpi = 96;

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

// The picture drawn over a 0xFEFEFE background, as it goes into the temporary JPEG.
QImage OverBackground(const QImage& image) {
    QImage surface(image.size(), QImage::Format_RGB32);
    surface.fill(QColor(0xFE, 0xFE, 0xFE));
    QPainter painter(&surface);
    painter.drawImage(0, 0, image);
    return surface;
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

CString CPictureObject::ConvertToJpeg(const CString& path, const CString& upperExt) {
    QImage pixels;
    if (upperExt == u".TIF") {
        CTiffDib dib;
        if (!dib.Load(path))
            return CString();
        pixels = dib.ToImage();
    } else {
        CRasterImage raster;
        if (!raster.Load(path))
            return CString();
        pixels = *raster.GetImage();
    }
    CString jpeg;
    jpeg.Format(u"%s/%s.jpg", PrivateTempFolder().GetString(), NewGuidText().GetString());
    if (!CImageFileWriter::SaveImage(OverBackground(pixels), jpeg)) {
        QFile::remove(jpeg.ToQString());
        return CString();
    }
    return jpeg;
}

BOOL CPictureObject::Load(const CString& path) {
    Free();
    if (path.IsEmpty() || !QFile::exists(path.ToQString()))
        return FALSE;
    CString ext = path.Right(4);
    ext.MakeUpper();
    CString temporary;
    if (ext == u".TGA" || ext == u".PCX" || ext == u".PNG" || ext == u".ICO" || ext == u".TIF") {
        temporary = ConvertToJpeg(path, ext);
        if (temporary.IsEmpty())
            return FALSE;
    }
    QImage image;
    const bool ok = DecodeDirect(temporary.IsEmpty() ? path : temporary, &image);
    if (!temporary.IsEmpty())
        QFile::remove(temporary.ToQString());
    if (!ok)
        return FALSE;
    m_picture = image;
    m_width = (image.width() * 2540L + kScreenDpi / 2) / kScreenDpi;
    m_height = (image.height() * 2540L + kScreenDpi / 2) / kScreenDpi;
    m_pixelWidth = static_cast<int>((kScreenDpi * m_width + 1270) / 2540);
    m_pixelHeight = static_cast<int>((kScreenDpi * m_height + 1270) / 2540);
    return TRUE;
}
