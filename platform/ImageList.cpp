/*
 * Cuts a picture strip into a colour bitmap and an equally large mask, then draws one cell through
 * a masked blit that leaves the destination alone where the mask is black. The image count doubles
 * as the created flag, so creation sets it last and deletion zeroes it. Both bitmaps share the
 * same cell offsets.
 */
#include "platform/ImageList.h"

#include "platform/DC.h"

namespace {

constexpr DWORD kKeepDestination = 0x00AA0029;

} // namespace

BOOL CImageList::Create(const QImage& strip, int cx, int /*grow*/, COLORREF mask) {
    if (IsCreated() || strip.isNull() || cx < 1 || strip.width() < cx)
        return FALSE;
    // Integer division drops the partial image: a strip 50 pixels wide with cx 16 gives 3 images,
    // and only 48 columns are copied.
    const int count = strip.width() / cx;
    const QImage pixels =
        strip.copy(0, 0, count * cx, strip.height()).convertToFormat(QImage::Format_RGB32);
    if (!m_images.CreateFromImage(pixels) ||
        !m_mask.CreateBitmap(pixels.width(), pixels.height(), 1, 1, nullptr)) {
        DeleteImageList();
        return FALSE;
    }
    const QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
    QImage& bits = m_mask.Image();
    const int width = pixels.width();
    const int height = pixels.height();
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        // Though created with one bit a pixel, the mask is written as 32-bit pixels, so the loop
        // depends on CBitmap keeping its image in that form.
        auto* out = reinterpret_cast<QRgb*>(bits.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = (in[x] & 0xFFFFFF) == (key & 0xFFFFFF) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    m_cx = cx;
    m_cy = pixels.height();
    m_nCount = count;
    return TRUE;
}

void CImageList::DeleteImageList() {
    m_images.DeleteObject();
    m_mask.DeleteObject();
    m_cx = m_cy = m_nCount = 0;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT /*style*/) {
    if (!dc || index < 0 || index >= m_nCount)
        return FALSE;
    CDC source;
    if (!source.CreateCompatibleDC(dc))
        return FALSE;
    CBitmap* previous = source.SelectObject(&m_images);
    const BOOL drawn = dc->MaskBlt(pt.x, pt.y, m_cx, m_cy, &source, index * m_cx, 0, &m_mask,
                                   index * m_cx, 0, MAKEROP4(SRCCOPY, kKeepDestination));
    source.SelectObject(previous);
    return drawn;
}
