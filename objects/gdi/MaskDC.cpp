/*
 * Pairs a memory context with a one-bit bitmap it owns, remembering the displaced bitmap so the
 * mask can be deselected and used elsewhere.
 */
#include "objects/gdi/MaskDC.h"

CMaskDC::CMaskDC(CDC* dc, int width, int height) {
    CreateCompatibleDC(dc);
    // A new bitmap starts black: every bit 0.
    m_bitmap = std::make_unique<CBitmap>();
    m_bitmap->CreateBitmap(width, height, 1, 1, nullptr);
    m_previous = SelectObject(m_bitmap.get());
}

CMaskDC::~CMaskDC() {
    // The context goes first, because a selected bitmap must not be deleted.
    DeleteDC();
    m_bitmap.reset();
}

void CMaskDC::DeselectBitmap() {
    if (m_previous)
        SelectObject(m_previous);
    m_previous = nullptr;
}
