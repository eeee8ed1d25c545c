// CCellPos: a slot of the table grid (row, column). Stored as two ints; the table that uses a
// position checks it against its own size.
#pragma once

#include "platform/Archive.h"

class CCellPos {
public:
    CCellPos() = default;
    CCellPos(int row, int column) : m_nRow(row), m_nColumn(column) {}
    CCellPos(const CCellPos& other) = default;
    CCellPos& operator=(const CCellPos& other) = default;
    virtual ~CCellPos() = default;

    BOOL operator==(const CCellPos& other) const {
        return m_nRow == other.m_nRow && m_nColumn == other.m_nColumn;
    }
    BOOL operator!=(const CCellPos& other) const { return !(*this == other); }

    void Load(CArchive& ar);
    void Store(CArchive& ar) const;

    int m_nRow = 0;
    int m_nColumn = 0;
};
