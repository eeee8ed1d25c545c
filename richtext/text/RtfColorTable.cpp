/*
 * Collects distinct colours in order of registration and writes them, and references to them, as
 * RTF. Colours must be added before Write, or their references fall back to 0.
 */
#include "richtext/text/RtfColorTable.h"

void CRtfColorTable::AddColor(COLORREF color) {
    if (Find(color) < 0)
        m_entries.emplace_back(color);
}

int CRtfColorTable::Find(COLORREF color) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].m_crColor == color)
            return static_cast<int>(i);
    }
    return -1;
}

void CRtfColorTable::WriteColorRef(FILE* file, COLORREF color) const {
    const int index = Find(color);
    std::fprintf(file, "\\cf%d", index < 0 ? 0 : index + 1);
}

void CRtfColorTable::Write(FILE* file) const {
    std::fputs("{\\colortbl;", file);
    for (const CRtfColorEntry& entry : m_entries) {
        const COLORREF c = entry.m_crColor;
        // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
        std::fprintf(file, "\\red%d\\green%d\\blue%d;", static_cast<int>(c & 0xFF),
                     static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
    }
    std::fputs("}\n", file);
}
