// CRtfColorTable: the colour table of an RTF file. Text registers its colours before the body
// is written; the table's first RTF entry is the empty "auto" colour, so an entry's position
// plus 1 is its "\cf" number. CRtfColorEntry is one colour.
#pragma once

#include "platform/Types.h"

#include <cstdio>
#include <vector>

class CRtfColorEntry {
public:
    explicit CRtfColorEntry(COLORREF color) : m_crColor(color) {}
    virtual ~CRtfColorEntry() = default;

    COLORREF m_crColor; // 0x00BBGGRR
};

class CRtfColorTable {
public:
    CRtfColorTable() = default;
    virtual ~CRtfColorTable() = default;

    // Appends the colour unless it is present (whole 32-bit values compared).
    void AddColor(COLORREF color);
    // The position of the colour, or -1.
    int Find(COLORREF color) const;
    // "\cf<position + 1>"; "\cf0" for a colour the table does not hold.
    void WriteColorRef(FILE* file, COLORREF color) const;
    // "{\colortbl;", one "\red..\green..\blue..;" per entry, "}".
    void Write(FILE* file) const;

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    COLORREF GetAt(int index) const { return m_entries.at(static_cast<size_t>(index)).m_crColor; }

private:
    std::vector<CRtfColorEntry> m_entries;
};
