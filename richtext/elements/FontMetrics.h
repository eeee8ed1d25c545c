// Character metrics of rich text, all in twips. A cache keeps, per font, the line height, the
// ascent and the widths of U+0020..U+04FF, measured at the screen's 96 dpi and converted to
// twips (each width when first asked for); characters outside that table are measured directly
// with a font whose pixel height equals its size in twips.
#pragma once

#include "platform/String.h"

#include <algorithm>
#include <memory>
#include <vector>

class CFontFace;
class CInlineElement;
struct SymbolGlyph;

class CFontMetrics {
public:
    static constexpr int kFirstChar = 0x20;
    static constexpr int kCharCount = 0x500 - 0x20;

    // Measures the font (face, size in twips, bold, italic, underline) at the screen's
    // resolution (96 dpi).
    CFontMetrics(const CString& face, int size, int bold, int italic, int underline);

    // Asked for every character measured: the numbers first, then the faces as memory.
    BOOL Matches(const CString& face, int size, int bold, int italic, int underline) const {
        const std::u16string& mine = m_strFace.Str();
        return m_nSize == size && m_nBold == bold && m_nItalic == italic &&
               m_nUnderline == underline &&
               std::equal(mine.begin(), mine.end(), face.Str().begin(), face.Str().end());
    }
    // Width of a character of the table (kFirstChar <= ch < kFirstChar + kCharCount).
    int Width(WORD ch) const {
        int& width = m_widths[ch - kFirstChar];
        if (width == kUnmeasured)
            width = MeasureWidth(ch);
        return width;
    }

    CString m_strFace;
    int m_nSize;
    int m_nBold;
    int m_nItalic;
    int m_nUnderline;
    int m_nHeight = 0;
    int m_nLineHeight = 0;
    int m_nAscent = 0;

private:
    static constexpr int kUnmeasured = -1;

    int MeasureWidth(WORD ch) const;

    // The realised font the widths come from; a width is measured on first use, since a font
    // shows few of the table's characters and measuring one loads its glyph.
    std::shared_ptr<const CFontFace> m_face;
    int m_nDpi = 96;
    mutable std::vector<int> m_widths;
};

class CFontMetricsCache {
public:
    CFontMetricsCache() = default;
    CFontMetricsCache(const CFontMetricsCache&) = delete;
    CFontMetricsCache& operator=(const CFontMetricsCache&) = delete;

    // The entry for these values, measured and appended on first use.
    CFontMetrics* Find(const CString& face, int size, int bold, BYTE italic, BYTE underline);
    // Width, height and ascent of an element by its kind; kind 0xFF19 sets nothing.
    void MeasureChar(const CInlineElement* element, int* width, int* height, int* ascent);
    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<std::unique_ptr<CFontMetrics>> m_entries;
    // The last entry used by blocks of level 0 or 1, level 2 and level 3.
    CFontMetrics* m_pLast[3] = {nullptr, nullptr, nullptr};
};

// The module-wide cache.
CFontMetricsCache& GetFontMetricsCache();
void MeasureCharCached(const CInlineElement* element, int* width, int* height, int* ascent);
// Direct measure of one character: the font's pixel height is the size, so one pixel stands
// for one twip.
void MeasureCharWithFont(WORD ch, const CString& face, int size, int bold, BYTE italic,
                         BYTE underline, int* width, int* height, int* ascent);
// Direct measure of a phonetic glyph, code point by code point with its own italic flags:
// the widths add up; height and ascent are the last code point's.
void MeasureStringWithFont(const SymbolGlyph& glyph, int size, int bold, BYTE underline, int* width,
                           int* height, int* ascent);
