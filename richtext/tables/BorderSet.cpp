/*
 * Compares, loads and stores a set of six borders with two flags. Loading fills a temporary set
 * and copies it over this one only after both flags pass their check.
 */
#include "richtext/tables/BorderSet.h"

BOOL CBorderSet::operator!=(const CBorderSet& other) const {
    return m_top != other.m_top || m_innerHorz != other.m_innerHorz || m_bottom != other.m_bottom ||
           m_left != other.m_left || m_innerVert != other.m_innerVert || m_right != other.m_right;
}

void CBorderSet::Load(CArchive& ar) {
    CBorderSet read;
    for (CTableBorder* border : {&read.m_top, &read.m_innerHorz, &read.m_bottom, &read.m_left,
                                 &read.m_innerVert, &read.m_right})
        border->Load(ar);
    ar >> read.m_bHasInnerHorz >> read.m_bHasInnerVert;
    const auto isFlag = [](int v) { return v == 0 || v == 1; };
    if (!isFlag(read.m_bHasInnerHorz) || !isFlag(read.m_bHasInnerVert))
        AfxThrowArchiveException(CArchiveException::badClass);
    *this = read;
}

void CBorderSet::Store(CArchive& ar) const {
    // The order must match the list in Load, because nothing in the record tells which border is
    // which.
    for (const CTableBorder* border :
         {&m_top, &m_innerHorz, &m_bottom, &m_left, &m_innerVert, &m_right})
        border->Store(ar);
    ar << m_bHasInnerHorz << m_bHasInnerVert;
}
