#include "objects/gdi/MaskDC.h"

CMaskDC::CMaskDC(CDC* dc, int width, int height) {
    CreateCompatibleDC(dc);
    // Rows of monochrome bitmap bits are padded to 16 bits.
    const size_t rowBytes = static_cast<size_t>((std::max(width, 0) + 15) / 16 * 2);
    m_bits.assign(rowBytes * static_cast<size_t>(std::max(height, 0)), 0);
    m_bitmap = std::make_unique<CBitmap>();
    m_bitmap->CreateBitmap(width, height, 1, 1, m_bits.empty() ? nullptr : m_bits.data());
    m_previous = SelectObject(m_bitmap.get());
}

CMaskDC::~CMaskDC() {
    m_bits.clear();
    DeleteDC();
    m_bitmap.reset();
}

void CMaskDC::DeselectBitmap() {
    if (m_previous)
        SelectObject(m_previous);
    m_previous = nullptr;
}
