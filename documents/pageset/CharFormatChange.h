// CCharFormatChange: one character attribute change on its way from the frame or from the peer
// to the text. The kind names the one field that carries a value; the others are 0 and the
// face empty.
#pragma once

#include "platform/String.h"
#include "platform/Types.h"

struct CCharFormatChange {
    enum Kind : int {
        kindFace = 1,
        kindSize = 2,
        kindLetterItalic = 3,
        kindBold = 4,
        kindItalic = 5,
        kindUnderline = 6,
        kindColor = 7,
    };

    int m_nKind = 0;
    CString m_strFace;
    int m_nSize = 0;
    int m_bLetterItalic = 0;
    int m_bBold = 0;
    int m_bItalic = 0;
    int m_nUnderline = 0;
    COLORREF m_crColor = 0;
};
