// CFontSelector: creates a font from a LOGFONT, selects it and restores the previous font on
// Restore; the font is deleted with the guard.
#pragma once

#include "platform/DC.h"

#include <memory>

class CFontSelector {
public:
    // A height of 0 is taken as -1.
    CFontSelector(CDC* dc, LOGFONT logFont);
    CFontSelector(const CFontSelector&) = delete;
    CFontSelector& operator=(const CFontSelector&) = delete;
    virtual ~CFontSelector();

    void Restore(CDC* dc);

private:
    std::unique_ptr<CFont> m_font;
    CFont* m_previous = nullptr;
};
