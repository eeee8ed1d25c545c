#include "richtext/elements/TextPosition.h"

#include "platform/Archive.h"

void CTextPosition::Load(CArchive& ar, int schema) {
    if (schema == 1 || schema == 2)
        ar >> m_nIndex >> m_strBlock;
}

void CTextPosition::Store(CArchive& ar, int schema) const {
    if (schema == 1 || schema == 2)
        ar << m_nIndex << m_strBlock;
}
