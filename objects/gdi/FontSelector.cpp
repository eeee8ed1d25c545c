/*
 * Keeps a created font selected until Restore, which must run before the guard ends because the
 * destructor does not deselect it.
 */
#include "objects/gdi/FontSelector.h"

CFontSelector::CFontSelector(CDC* dc, LOGFONT logFont) : m_font(std::make_unique<CFont>()) {
    // GDI would take 0 as a request for its default height.
    if (logFont.lfHeight == 0)
        logFont.lfHeight = -1;
    m_font->CreateFontIndirect(&logFont);
    m_previous = dc ? dc->SelectObject(m_font.get()) : nullptr;
}

CFontSelector::~CFontSelector() = default;

void CFontSelector::Restore(CDC* dc) {
    if (m_previous && dc)
        dc->SelectObject(m_previous);
    m_previous = nullptr;
}
