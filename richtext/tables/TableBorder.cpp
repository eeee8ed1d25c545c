/*
 * Reads and writes a border as style, then colour; the style is checked before either member
 * changes.
 */
#include "richtext/tables/TableBorder.h"

void CTableBorder::Load(CArchive& ar) {
    int style = 0;
    int color = 0;
    ar >> style >> color;
    if (style < 0 || style > kMaxStyle)
        AfxThrowArchiveException(CArchiveException::badClass);
    m_nStyle = style;
    m_crColor = static_cast<COLORREF>(color);
}

void CTableBorder::Store(CArchive& ar) const {
    ar.WritePacked(m_nStyle, static_cast<int>(m_crColor));
}
