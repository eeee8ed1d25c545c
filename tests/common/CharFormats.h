// A character format built in one call, for tests that write formatted text.
#pragma once

#include "richtext/elements/CharFormat.h"

namespace vzxtest {

inline CCharFormat TextFormat(const char16_t* face, WORD size, COLORREF color, BYTE bold = 0,
                              BYTE italic = 0, BYTE underline = 0) {
    CCharFormat f;
    f.m_strFace = face;
    f.m_nSize = size;
    f.m_crColor = color;
    f.m_bBold = bold;
    f.m_bItalic = italic;
    f.m_nUnderline = underline;
    return f;
}

} // namespace vzxtest
