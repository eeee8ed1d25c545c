#include "objects/gdi/MemoryDC.h"

#include <QImage>

#include <algorithm>

CMemoryDC::CMemoryDC(int cx, int cy, COLORREF fill) {
    Build(nullptr, cx, cy, fill);
}

CMemoryDC::CMemoryDC(CWnd* window, int cx, int cy, COLORREF fill) : m_window(window) {
    Build(nullptr, cx, cy, fill);
}

CMemoryDC::CMemoryDC(CDC* dc, int cx, int cy, COLORREF fill) {
    Build(dc, cx, cy, fill);
}

CMemoryDC::~CMemoryDC() {
    Release();
}

void CMemoryDC::Build(CDC* reference, int cx, int cy, COLORREF fill) {
    m_cx = cx;
    m_cy = cy;
    CreateCompatibleDC(reference);
    m_bitmap = std::make_unique<CBitmap>();
    // Compatible with the reference, not with this memory context, so it has the screen's
    // colour format.
    m_bitmap->CreateCompatibleBitmap(reference, cx, cy);
    m_previous = SelectObject(m_bitmap.get());
    SetBkColor(fill);
    const CRect all(0, 0, cx, cy);
    ExtTextOut(0, 0, ETO_OPAQUE, &all, u"", 0, nullptr);
}

void CMemoryDC::DeselectBitmap() {
    if (m_previous)
        SelectObject(m_previous);
    m_previous = nullptr;
}

void CMemoryDC::Release() {
    DeselectBitmap();
    m_bitmap.reset();
    DeleteDC();
    m_window = nullptr;
}

bool FindPaintedBox(const CDC& dc, CRect* box) {
    const QImage* image = dc.GetSurface();
    if (!image)
        return false;
    bool any = false;
    for (int y = 0; y < image->height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image->constScanLine(y));
        for (int x = 0; x < image->width(); ++x) {
            if ((row[x] & 0xFFFFFF) == 0xFFFFFF)
                continue;
            *box = any ? CRect(std::min(box->left, x), std::min(box->top, y),
                               std::max(box->right, x), std::max(box->bottom, y))
                       : CRect(x, y, x, y);
            any = true;
        }
    }
    return any;
}
