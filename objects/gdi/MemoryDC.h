// CMemoryDC: an off-screen drawing surface: a memory context holding a bitmap of the asked
// size in the reference context's format, filled with one colour. Page windows keep one as
// their back buffer; off-screen renders of items and pictures use one on the stack.
#pragma once

#include "platform/DC.h"

#include <memory>

class CWnd;

class CMemoryDC : public CDC {
public:
    // Reference: the screen.
    CMemoryDC(int cx, int cy, COLORREF fill);
    // Reference: the window's context (the screen's format).
    CMemoryDC(CWnd* window, int cx, int cy, COLORREF fill);
    // Reference: dc itself (a monochrome memory context gives a monochrome bitmap).
    CMemoryDC(CDC* dc, int cx, int cy, COLORREF fill);
    ~CMemoryDC() override;

    // The bitmap, still owned here; null after DetachBitmap.
    CBitmap* GetBitmap() const { return m_bitmap.get(); }
    // Hands the bitmap to the caller; it stays selected until DeselectBitmap or Release.
    CBitmap* DetachBitmap() { return m_bitmap.release(); }
    // Selects the previous bitmap back, so the bitmap can be used elsewhere.
    void DeselectBitmap();
    CSize GetSize() const { return {m_cx, m_cy}; }
    // Deselects, deletes the owned bitmap and the memory context; safe to call again.
    void Release();

private:
    void Build(CDC* reference, int cx, int cy, COLORREF fill);

    CWnd* m_window = nullptr;
    std::unique_ptr<CBitmap> m_bitmap;
    CBitmap* m_previous = nullptr;
    int m_cx = 0;
    int m_cy = 0;
};

// An information context of the screen (96 pixels per inch, like every context) for measuring
// where no window is at hand, as while loading or in a test.
class CReferenceDC : public CDC {
public:
    CReferenceDC() { CreateDC(u"DISPLAY", nullptr, nullptr, nullptr); }
};

// Off-screen renders that measure what an item paints are refused beyond this many pixels; such
// an item can only come from damaged or hostile data, and it keeps the box of its points.
constexpr long long kMaxMeasurePixels = 16LL * 1024 * 1024;

// The smallest box (pixels, inclusive) holding every pixel of the context's surface that is not
// white; false when the surface shows nothing.
bool FindPaintedBox(const CDC& dc, CRect* box);
