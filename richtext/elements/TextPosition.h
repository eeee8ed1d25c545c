// A position in rich text: the gap before the element with the given index in the block with
// the given name.
#pragma once

#include "platform/String.h"

#include <tuple>

class CArchive;

class CTextPosition {
public:
    CTextPosition() = default;
    CTextPosition(int index, const CString& blockName) : m_nIndex(index), m_strBlock(blockName) {}
    CTextPosition(const CTextPosition&) = default;
    CTextPosition& operator=(const CTextPosition&) = default;
    virtual ~CTextPosition() = default;

    // Equal index and block name (case-sensitive).
    bool operator==(const CTextPosition& other) const {
        return m_nIndex == other.m_nIndex && m_strBlock == other.m_strBlock;
    }
    bool operator!=(const CTextPosition& other) const { return !(*this == other); }

    // Schemas 1 and 2 carry the index and the block name; other schemas nothing.
    void Load(CArchive& ar, int schema);
    void Store(CArchive& ar, int schema) const;
    // The fields of schemas 1 and 2 in their order, for records written in one go.
    auto StoredFields() const { return std::tie(m_nIndex, m_strBlock); }

    int m_nIndex = 0;
    CString m_strBlock;
};
