/*
 * Each call builds its own CRasterImage from the given pixels and passes it on to be saved or
 * encoded. The && stops at a failed takeover, so then no file is written and the output array is
 * not touched.
 */
#include "objects/pictures/ImageFileWriter.h"

#include "objects/pictures/RasterImage.h"

BOOL CImageFileWriter::SaveImage(const QImage& pixels, const CString& path) {
    CRasterImage image;
    return image.CreateFromImage(pixels) && image.SaveAs(path);
}

BOOL CImageFileWriter::SaveBitmap(CBitmap* bitmap, const CString& path) {
    CRasterImage image;
    return image.CreateFromBitmap(bitmap) && image.SaveAs(path);
}

BOOL CImageFileWriter::EncodeJpeg(CBitmap* bitmap, QByteArray* out) {
    CRasterImage image;
    return image.CreateFromBitmap(bitmap) && image.Encode(CRasterImage::typeJpeg, out);
}

BOOL CImageFileWriter::EncodeJpeg(const QImage& pixels, QByteArray* out) {
    CRasterImage image;
    return image.CreateFromImage(pixels) && image.Encode(CRasterImage::typeJpeg, out);
}
