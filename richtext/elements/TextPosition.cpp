/*
 * Reads and writes a text position as index, then block name; both are read before either member
 * changes.
 */
#include "richtext/elements/TextPosition.h"

#include "platform/Archive.h"

void CTextPosition::Load(CArchive& ar, int schema) {
    if (schema != 1 && schema != 2)
        return;
    int index = 0;
    CString block;
    ar >> index >> block;
    m_nIndex = index;
    m_strBlock = block;
}

void CTextPosition::Store(CArchive& ar, int schema) const {
    if (schema == 1 || schema == 2)
        ar.WriteTuple(StoredFields());
}
