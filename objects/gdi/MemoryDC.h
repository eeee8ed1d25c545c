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
