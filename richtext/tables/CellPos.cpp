/*
 * Reads and writes a grid position as row, then column, without range checks.
 */
#include "richtext/tables/CellPos.h"

void CCellPos::Load(CArchive& ar) {
    int row = 0;
    int column = 0;
    ar >> row >> column;
    m_nRow = row;
    m_nColumn = column;
}

void CCellPos::Store(CArchive& ar) const {
    ar << m_nRow << m_nColumn;
}
