#include "richtext/text/RtfFontTable.h"

#include "richtext/elements/Gbk.h"

#include <algorithm>

namespace {

// The face in code page 936 as 7-bit RTF text. Bytes outside printable ASCII and the bytes
// that mean something to RTF or end a table entry (a face may come from the peer, and a
// double-byte character's second byte can be a backslash or a brace) are written as \'hh.
std::string RtfFaceText(const CString& face) {
    std::string out;
    char hex[8];
    for (const unsigned char c : WideToGbk(face)) {
        if (c < 0x20 || c >= 0x7F || c == '\\' || c == '{' || c == '}' || c == ';') {
            std::snprintf(hex, sizeof hex, "\\'%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

void CRtfFontEntry::WriteEntry(FILE* file, int index) const {
    const std::string face = RtfFaceText(m_strFace);
    const char* format = "{\\f%d\\fnil\\fcharset134\\fprq2 %s;}\n";
    if (m_bWestern) {
        if (m_strFace.Find(u"Arial") >= 0)
            format = "{\\f%d\\fswiss\\fprq6\\fcharset0 %s;}\n";
        else if (m_strFace.Find(u"Courier") >= 0)
            format = "{\\f%d\\fmodern\\fprq2\\fcharset0 %s;}\n";
        else
            format = "{\\f%d\\froman\\fprq2\\fcharset0 %s;}\n";
    }
    std::fprintf(file, format, index, face.c_str());
}

void CRtfFontTable::AddFont(const CString& face, int western) {
    if (Find(face) < 0)
        m_entries.emplace_back(face, western);
}

int CRtfFontTable::Find(const CString& face) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].m_strFace.Str() == face.Str())
            return static_cast<int>(i);
    }
    return -1;
}

void CRtfFontTable::WriteFontRef(FILE* file, const CString& face) const {
    std::fprintf(file, "\\f%d", std::max(Find(face), 0));
}

void CRtfFontTable::Write(FILE* file) const {
    std::fputs("{\\fonttbl\n", file);
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i].WriteEntry(file, static_cast<int>(i));
    std::fputs("}\n", file);
}
