// CCharFormat: the look of a run of characters (face, size, bold, italic, underline kind,
// colour, and italic for Latin letters only). Copied by value everywhere.
#pragma once

#include "platform/Archive.h"

#include <tuple>

class CCharFormat {
public:
    enum Underline : BYTE {
        underlineNone = 0,
        underlineSingle = 1,
        underlineDouble = 2,
        underlineDotted = 3
    };

    CCharFormat();
    CCharFormat(const CCharFormat& other) = default;
    CCharFormat& operator=(const CCharFormat& other) = default;
    virtual ~CCharFormat() = default;

    // Face names compare exactly, case included.
    BOOL operator==(const CCharFormat& other) const;
    BOOL operator!=(const CCharFormat& other) const { return !(*this == other); }

    // Stored form: face, 16-bit size, the four attribute bytes, 32-bit colour; schema 1 adds
    // eight reserved zero words. Loading refuses attribute codes outside their range
    // (badClass) and leaves the format unchanged when it fails.
    void Load(CArchive& ar, int schema);
    void Store(CArchive& ar, int schema) const;
    // The fields of the stored record of schemas 2 and 3 in their order, for records that hold
    // a format and are written in one go (CArchive::WriteTuple).
    auto StoredFields() const {
        return std::tie(m_strFace, m_nSize, m_bLetterItalic, m_bBold, m_bItalic, m_nUnderline,
                        m_crColor);
    }

    CString m_strFace;
    WORD m_nSize;         // twips; 210 = 10.5 points
    BYTE m_bLetterItalic; // not 0: ASCII letters draw italic even when m_bItalic is 0
    BYTE m_bBold;         // 0 or 1
    BYTE m_bItalic;       // 0 or 1
    BYTE m_nUnderline;    // Underline
    COLORREF m_crColor;
};
