/*
 * Stores, measures and draws a single character. Measure fills in the width, height and ascent
 * that Draw then uses to place the baseline, so it has to run first. Draw chooses face, code and
 * italic by the element's kind and hands them to the text measure.
 */
#include "richtext/elements/CharElement.h"

#include "objects/gdi/Units.h"
#include "platform/Archive.h"
#include "richtext/elements/CharClass.h"
#include "richtext/elements/FontList.h"
#include "richtext/elements/FontMetrics.h"
#include "richtext/text/TextMeasure.h"

CCharElement::CCharElement(CIkoDoc* document, CBoardObject* parent)
    : CInlineElement(document, parent) {}

CCharElement::~CCharElement() = default;

void CCharElement::Load(CArchive& ar, int schema) {
    CInlineElement::Load(ar, schema);
    WORD code = 0;
    ar >> code;
    SetCode(code);
    if (schema != 1 && schema != 3)
        return;
    // The kind and the format come from the common record, so the mapping has to wait until both
    // that and the code are read.
    const WORD kind = GetKind();
    if (kind >= kElemSpace && kind <= kElemFullStop)
        ChangeFormat().m_strFace = MapToAllowedFont(GetFormat().m_strFace);
    else if (kind == kElemSymbol && GetFormat().m_strFace.CompareNoCase(u"Wingdings") == 0)
        SetCode(static_cast<WORD>((GetCode() & 0xFF) + 0x300));
}

template <typename... Kind>
void CCharElement::StoreRecord(CArchive& ar, const Kind&... kind) const {
    // The tuple holds references, so nothing is copied; the kind passed by StoreWithKind lives
    // until the write returns. The code goes last, where Load expects it.
    ar.WriteTuple(
        std::tuple_cat(std::tie(kind...), GetFormat().StoredFields(), std::tie(m_nCharCode)));
}

void CCharElement::Store(CArchive& ar, int schema) {
    if (schema == 2 || schema == 3) {
        StoreRecord(ar);
        return;
    }
    CInlineElement::Store(ar, schema);
    ar << GetCode();
}

void CCharElement::StoreWithKind(CArchive& ar, int schema) {
    if (schema == 2 || schema == 3)
        StoreRecord(ar, GetKind());
    else
        CInlineElement::StoreWithKind(ar, schema);
}

void CCharElement::Measure() {
    MeasureCharCached(this, &m_nWidth, &m_nHeight, &m_nAscent);
}

void CCharElement::Draw(CDC* dc, double scale, int dx, int dy, int, CTextMeasure* measure) {
    const WORD kind = GetKind();
    if (kind < kElemLetter || kind > kElemUnused24 || kind == kElemUnused19)
        return;
    const int size = GetScaledFontSize();
    // A compressed CJK opening mark shows the right half of its glyph in its narrowed box.
    const bool compressed = kind == kElemCjkOpening && m_nWidth == m_nHeight / 2;
    // With height 210 and width 105, a mark at 1000 starts at 895, and the right half of a glyph
    // 210 wide falls on 1000..1105. The offsets dx and dy are added after scaling, so they are in
    // pixels.
    const int x = TwipsToPixels(dc, scale, compressed ? m_x - m_nWidth : m_x) + dx;
    const int y = TwipsToPixels(dc, scale, GetY() + m_nAscent) + dy;
    CString face = GetFormat().m_strFace;
    int italic = GetFormat().m_bItalic;
    WCHAR code = GetCode();
    if (kind == kElemLetter && IsAsciiLetter(GetCode())) {
        italic = GetFormat().m_bItalic || GetFormat().m_bLetterItalic;
    } else if (kind == kElemSymbol) {
        const SymbolGlyph glyph = MapSymbolCode(GetCode());
        // A phonetic symbol can hold several code points with their own italic flags, while
        // DrawRun below takes a single code.
        if (glyph.phonetic) {
            measure->DrawGlyphs(dc, scale, x, y, glyph, size, 0, GetFormat());
            return;
        }
        face = CString(glyph.face);
        code = glyph.codes[0];
    } else if (kind >= kElemSymbolFace) {
        // These kinds ignore the face of the format: three codes take SimSun, the others Lucida
        // Sans Unicode.
        const bool song = GetCode() == 0x2225 || GetCode() == 0x2264 || GetCode() == 0x2265;
        face = song ? u"SimSun" : u"Lucida Sans Unicode";
    }
    measure->DrawRun(dc, scale, x, y, code, size, face, italic, 0, GetFormat());
}
