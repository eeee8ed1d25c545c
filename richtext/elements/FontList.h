// The list of usable installed fonts (TrueType faces that cover Chinese, plus the allowed
// Latin faces), built once when the first control creates its window, and the face tests
// built on it.
#pragma once

#include "platform/String.h"

#include <memory>
#include <vector>

// Character sets of the Chinese faces.
enum : BYTE { kCharsetGb2312 = 134, kCharsetBig5 = 136 };

class CFontEntry {
public:
    CFontEntry(const CString& face, WORD charset) : m_strFace(face), m_nCharset(charset) {}
    BOOL IsChineseCharset() const {
        return m_nCharset == kCharsetGb2312 || m_nCharset == kCharsetBig5;
    }

    CString m_strFace;
    WORD m_nCharset;
};

class CFontList {
public:
    CFontList() = default;
    CFontList(const CFontList&) = delete;
    CFontList& operator=(const CFontList&) = delete;
    ~CFontList() { DeleteAll(); }

    void Add(const CString& face, WORD charset);
    // The first entry with exactly this face (case-sensitive), or null.
    CFontEntry* Find(const CString& face) const;
    void DeleteAll() { m_entries.clear(); }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const CFontEntry* GetAt(int index) const { return m_entries[static_cast<size_t>(index)].get(); }

private:
    std::vector<std::unique_ptr<CFontEntry>> m_entries;
};

// The module-wide font list.
CFontList& GetFontList();
// The enumeration filter: keeps a scalable (TrueType) face that is not a vertical face ("@")
// when its character set is Chinese or it is an allowed Latin face. Always 1 (go on).
int EnumFontFamProc(const CString& face, WORD charset, BOOL trueType, CFontList* list);
// Fills the font list from the installed fonts (fontconfig through Qt's font database: a
// family that covers simplified Chinese counts as character set GB2312) and the faces the
// control substitutes, then loads the mouse cursors; TRUE.
BOOL InitFontsAndCursors();

BOOL IsChineseFont(const CString& face);
// One of the seven Latin faces text may use.
BOOL IsAllowedLatinFont(const CString& face);
// The face when it is allowed, else "Times New Roman".
CString MapToAllowedFont(const CString& face);
// One of the symbol faces (case-insensitive).
BOOL IsSymbolFontName(const CString& face);
