/*
 * Reads and writes a paragraph format as two bytes and three ints. Store takes the order from
 * StoredFields while Load spells it out, so the two must change together.
 */
#include "richtext/elements/ParaFormat.h"

void CParaFormat::Load(CArchive& ar, int /*schema*/) {
    // Reading into a temporary keeps this format whole when the archive throws midway or a check
    // fails.
    CParaFormat read;
    ar >> read.m_nAlign >> read.m_nLineSpacing >> read.m_nFirstIndent >> read.m_nLeftIndent >>
        read.m_nRightIndent;
    const auto indentOk = [](int indent) { return indent >= -kMaxIndent && indent <= kMaxIndent; };
    if (read.m_nAlign > alignJustify || read.m_nLineSpacing > kMaxLineSpacing ||
        !indentOk(read.m_nFirstIndent) || !indentOk(read.m_nLeftIndent) ||
        !indentOk(read.m_nRightIndent))
        AfxThrowArchiveException(CArchiveException::badClass);
    *this = read;
}

void CParaFormat::Store(CArchive& ar, int /*schema*/) const {
    ar.WriteTuple(StoredFields());
}
