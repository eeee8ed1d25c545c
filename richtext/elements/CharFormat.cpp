/*
 * Gives a format its default look, its comparison and its stored form. Store takes its field order
 * from StoredFields, and Load reads the same order by hand, so a change to one needs the same
 * change in the other.
 */
#include "richtext/elements/CharFormat.h"

namespace {

constexpr int kReservedWords = 8;

// Every element starts with a format: its face is copied, not measured from a literal.
const CString& DefaultFace() {
    static const CString face(u"Times New Roman");
    return face;
}

} // namespace

CCharFormat::CCharFormat()
    : m_strFace(DefaultFace()), m_nSize(210), m_bLetterItalic(0), m_bBold(0), m_bItalic(0),
      m_nUnderline(underlineNone), m_crColor(0) {}

BOOL CCharFormat::operator==(const CCharFormat& other) const {
    return m_strFace == other.m_strFace && m_nSize == other.m_nSize &&
           m_bLetterItalic == other.m_bLetterItalic && m_bBold == other.m_bBold &&
           m_bItalic == other.m_bItalic && m_nUnderline == other.m_nUnderline &&
           m_crColor == other.m_crColor;
}

void CCharFormat::Load(CArchive& ar, int schema) {
    CCharFormat read;
    ar >> read.m_strFace >> read.m_nSize >> read.m_bLetterItalic >> read.m_bBold >>
        read.m_bItalic >> read.m_nUnderline >> read.m_crColor;
    if (schema == 1) {
        for (int i = 0; i < kReservedWords; ++i) {
            // The words are read and dropped to move the archive past them; otherwise whatever
            // follows the format would be read from the wrong place.
            DWORD reserved = 0;
            ar >> reserved;
        }
    }
    // m_bLetterItalic is not checked, because any value other than 0 means on.
    if (read.m_bBold > 1 || read.m_bItalic > 1 || read.m_nUnderline > underlineDotted)
        AfxThrowArchiveException(CArchiveException::badClass);
    *this = read;
}

void CCharFormat::Store(CArchive& ar, int schema) const {
    ar.WriteTuple(StoredFields());
    if (schema == 1) {
        for (int i = 0; i < kReservedWords; ++i)
            ar << DWORD(0);
    }
}
