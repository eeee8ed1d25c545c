// CParaFormat: the look of a paragraph (alignment, line-spacing kind, three indents in twips).
// Copied by value; its stored form is the same in every schema (14 bytes).
#pragma once

#include "platform/Archive.h"

#include <tuple>

class CParaFormat {
public:
    enum Align : BYTE {
        alignUnset = 0,
        alignLeft = 1,
        alignRight = 2,
        alignCenter = 3,
        alignJustify = 4
    };
    static constexpr BYTE kMaxLineSpacing = 5;
    // Indents beyond this many twips (about 74 metres) are refused on load, so that layout
    // sums of a box width and indents stay within an int.
    static constexpr int kMaxIndent = 0x3FFFFF;

    CParaFormat() = default;
    CParaFormat(const CParaFormat& other) = default;
    CParaFormat& operator=(const CParaFormat& other) = default;
    virtual ~CParaFormat() = default;

    // Loading refuses an alignment or line-spacing kind outside its range and an indent beyond
    // kMaxIndent either way (badClass), and leaves the format unchanged when it fails.
    void Load(CArchive& ar, int schema);
    void Store(CArchive& ar, int schema) const;
    // The fields of the stored form in their order, for records that hold a paragraph format
    // and are written in one go (CArchive::WriteTuple).
    auto StoredFields() const {
        return std::tie(m_nAlign, m_nLineSpacing, m_nFirstIndent, m_nLeftIndent, m_nRightIndent);
    }
    bool operator==(const CParaFormat& other) const {
        return std::tie(m_nAlign, m_nLineSpacing, m_nFirstIndent, m_nLeftIndent, m_nRightIndent) ==
               std::tie(other.m_nAlign, other.m_nLineSpacing, other.m_nFirstIndent,
                        other.m_nLeftIndent, other.m_nRightIndent);
    }

    BYTE m_nAlign = alignUnset;
    BYTE m_nLineSpacing = 0; // 0..5
    int m_nFirstIndent = 0;
    int m_nLeftIndent = 0;
    int m_nRightIndent = 0;
};
