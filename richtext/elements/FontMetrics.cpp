/*
 * Gives an inline element its width, height and ascent in twips by one of two routes. MeasureChar
 * picks a face and the scaled size, finds the cached CFontMetrics for them and takes widths from
 * its table; characters the table does not serve go to MeasureCharWithFont, which makes a font for
 * the call. Both routes select fonts into one shared screen context through MeasureFont. The cache
 * drops no entry while it lives, so the pointers in m_pLast stay valid.
 */
#include "richtext/elements/FontMetrics.h"

#include "platform/DC.h"
#include "platform/FontFace.h"
#include "richtext/elements/CharClass.h"
#include "richtext/elements/CharElement.h"
#include "richtext/text/ElementBlock.h"

namespace {

// The screen's information context, in text mapping mode: every measure goes through it.
CDC& ScreenDC() {
    static CDC dc;
    if (!dc.IsCreated()) {
        dc.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
        dc.SetMapMode(MM_TEXT);
    }
    return dc;
}

// Selects a font (character height in pixels, weight 700 or 400) into the screen context for
// the lifetime of the object.
class MeasureFont {
public:
    MeasureFont(const CString& face, int pixels, int bold, int italic, int underline)
        : m_dc(ScreenDC()) {
        // A negative height asks for the character height; a positive one would mean the whole
        // cell, internal leading included.
        m_font.CreateFont(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, static_cast<BYTE>(italic),
                          static_cast<BYTE>(underline), 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
        m_old = m_dc.SelectObject(&m_font);
        m_dc.GetTextMetrics(&m_metrics);
    }
    // The body runs before m_font is destroyed, so the font has left the shared context by then.
    // Objects must end in reverse order of creation, or the wrong font would be put back.
    ~MeasureFont() {
        if (m_old)
            m_dc.SelectObject(m_old);
    }
    MeasureFont(const MeasureFont&) = delete;
    MeasureFont& operator=(const MeasureFont&) = delete;

    CDC& DC() { return m_dc; }
    const TEXTMETRIC& Metrics() const { return m_metrics; }
    std::shared_ptr<const CFontFace> Face() const { return m_font.GetFace(); }
    int Width(WORD ch) {
        int width = 0;
        m_dc.GetCharWidth(ch, ch, &width);
        return width;
    }

private:
    CDC& m_dc;
    CFont m_font;
    CFont* m_old = nullptr;
    TEXTMETRIC m_metrics;
};

} // namespace

CFontMetrics::CFontMetrics(const CString& face, int size, int bold, int italic, int underline)
    : m_strFace(face), m_nSize(size), m_nBold(bold), m_nItalic(italic), m_nUnderline(underline),
      m_nDpi(ScreenDC().GetDeviceCaps(LOGPIXELSX)), m_widths(kCharCount, kUnmeasured) {
    // At 96 dpi, 210 twips make 14 pixels, and a cell 16 pixels high comes back as 240 twips. Both
    // divisions truncate.
    MeasureFont font(face, size * m_nDpi / 1440, bold, italic, underline);
    m_nHeight = m_nLineHeight = font.Metrics().tmHeight * 1440 / m_nDpi;
    m_nAscent = font.Metrics().tmAscent * 1440 / m_nDpi;
    // Shared ownership keeps the face for MeasureWidth after the local font is gone.
    m_face = font.Face();
}

// An advance of 7 pixels gives 105 twips at 96 dpi. Without a face the result is 0, which Width
// keeps like a measured one.
int CFontMetrics::MeasureWidth(WORD ch) const {
    return m_face ? m_face->GetCharWidth(ch) * 1440 / m_nDpi : 0;
}

CFontMetrics* CFontMetricsCache::Find(const CString& face, int size, int bold, BYTE italic,
                                      BYTE underline) {
    for (const auto& entry : m_entries) {
        if (entry->Matches(face, size, bold, italic, underline))
            return entry.get();
    }
    // The vector holds pointers, so growing it does not move the entries handed out before.
    m_entries.push_back(std::make_unique<CFontMetrics>(face, size, bold, italic, underline));
    return m_entries.back().get();
}

namespace {

bool InRange(WORD kind, WORD first, WORD last) {
    return kind >= first && kind <= last;
}

// Every measure looks its face up: the fixed faces are made once, not per character.
const CString& LookupFace(const CInlineElement* element) {
    static const CString song(u"SimSun");
    static const CString roman(u"Times New Roman");
    const WORD kind = element->GetKind();
    if (InRange(kind, kElemLetter, kElemFullStop) || InRange(kind, kElemPinyin, kElemUnused24))
        return element->GetFormat().m_strFace;
    // CJK characters are measured in SimSun whatever face their format names.
    if (InRange(kind, kElemCjk, kElemCjkClosing))
        return song;
    return roman;
}

// The level changes the scaled size: 210 twips become 140 at level 2 and 105 at level 3. A slot
// for each lets text that switches between levels keep finding its last entry.
int LevelSlot(const CInlineElement* element) {
    const CElementBlock* block = element->GetBlock();
    const int level = block ? block->GetLevel() : 0;
    return level == 2 ? 1 : level == 3 ? 2 : 0;
}

} // namespace

void CFontMetricsCache::MeasureChar(const CInlineElement* element, int* width, int* height,
                                    int* ascent) {
    const WORD kind = element->GetKind();
    if (kind == kElemUnused19)
        return;
    const CCharFormat& format = element->GetFormat();
    const CString& face = LookupFace(element);
    const int size = element->GetScaledFontSize();
    // A reference into the slot, so an entry found below is remembered for the next element.
    CFontMetrics*& last = m_pLast[LevelSlot(element)];
    if (!last || !last->Matches(face, size, format.m_bBold, format.m_bItalic, format.m_nUnderline))
        last = Find(face, size, format.m_bBold, format.m_bItalic, format.m_nUnderline);
    const CFontMetrics& m = *last;

    const WORD code = IsCharKind(kind) ? static_cast<const CCharElement*>(element)->GetCode() : 0;
    auto direct = [&](WORD ch, const CString& directFace) {
        MeasureCharWithFont(ch, directFace, size, format.m_bBold, format.m_bItalic,
                            format.m_nUnderline, width, height, ascent);
    };
    auto square = [&] {
        *width = *height = m.m_nLineHeight;
        *ascent = m.m_nAscent;
    };
    if (IsBreakMark(kind) || !IsCharKind(kind)) {
        *width = 0;
        *height = m.m_nLineHeight;
        *ascent = m.m_nAscent;
    } else if (kind == kElemSpace) {
        *width = m.Width(0x20);
        *height = m.m_nLineHeight;
        *ascent = m.m_nAscent;
    } else if (InRange(kind, kElemLetter, kElemFullStop)) {
        if (code >= CFontMetrics::kFirstChar && code < 0x500) {
            *width = m.Width(code);
            *height = m.m_nLineHeight;
            *ascent = m.m_nAscent;
        } else {
            // U+2019, for example, lies past the table, and Width does no range check of its own.
            direct(code, format.m_strFace);
        }
    } else if (InRange(kind, kElemCjk, kElemCjkClosing)) {
        // A full-width character advances by the line height, so no glyph is measured.
        square();
    } else if (kind == kElemPinyin) {
        direct(code, format.m_strFace);
    } else if (kind == kElemSymbol) {
        const SymbolGlyph glyph = MapSymbolCode(code);
        if (glyph.phonetic)
            MeasureStringWithFont(glyph, size, format.m_bBold, format.m_nUnderline, width, height,
                                  ascent);
        else
            direct(glyph.codes[0], CString(glyph.face));
    } else if (code == 0x2225 || code == 0x2264 || code == 0x2265) {
        // The parallel, less-or-equal and greater-or-equal signs are square too, but by the line
        // height of their format's own face, which LookupFace returns for these kinds.
        square();
    } else {
        direct(code, CString(u"Lucida Sans Unicode"));
    }
}

CFontMetricsCache& GetFontMetricsCache() {
    static CFontMetricsCache cache;
    return cache;
}

void MeasureCharCached(const CInlineElement* element, int* width, int* height, int* ascent) {
    GetFontMetricsCache().MeasureChar(element, width, height, ascent);
}

void MeasureCharWithFont(WORD ch, const CString& face, int size, int bold, BYTE italic,
                         BYTE underline, int* width, int* height, int* ascent) {
    // The size goes in as pixels unconverted, so the results are already twips: 210 twips are
    // measured with a 210 pixel font.
    MeasureFont font(face, size, bold, italic, underline);
    *height = font.Metrics().tmHeight;
    *ascent = font.Metrics().tmAscent;
    *width = font.Width(ch);
}

void MeasureStringWithFont(const SymbolGlyph& glyph, int size, int bold, BYTE underline, int* width,
                           int* height, int* ascent) {
    *width = 0;
    const CString face(glyph.face);
    // A zero code ends the glyph before the third. If the first is zero, the width is 0 and height
    // and ascent stay as the caller set them.
    for (int i = 0; i < 3 && glyph.codes[i] != 0; ++i) {
        int w = 0;
        MeasureCharWithFont(glyph.codes[i], face, size, bold, glyph.italic[i], underline, &w,
                            height, ascent);
        *width += w;
    }
}
