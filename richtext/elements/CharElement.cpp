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
    ar >> m_nCode;
    if (schema != 1 && schema != 3)
        return;
    const WORD kind = GetKind();
    if (kind >= kElemSpace && kind <= kElemFullStop)
        m_format.m_strFace = MapToAllowedFont(m_format.m_strFace);
    else if (kind == kElemSymbol && m_format.m_strFace.CompareNoCase(u"Wingdings") == 0)
        m_nCode = static_cast<WORD>((m_nCode & 0xFF) + 0x300);
}

template <typename... Kind>
void CCharElement::StoreRecord(CArchive& ar, const Kind&... kind) const {
    ar.WriteTuple(std::tuple_cat(std::tie(kind...), m_format.StoredFields(), std::tie(m_nCode)));
}

void CCharElement::Store(CArchive& ar, int schema) {
    if (schema == 2 || schema == 3) {
        StoreRecord(ar);
        return;
    }
    CInlineElement::Store(ar, schema);
    ar << m_nCode;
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
    const int x = TwipsToPixels(dc, scale, compressed ? m_x - m_nWidth : m_x) + dx;
    const int y = TwipsToPixels(dc, scale, m_y + m_nAscent) + dy;
    CString face = m_format.m_strFace;
    int italic = m_format.m_bItalic;
    WCHAR code = m_nCode;
    if (kind == kElemLetter && IsAsciiLetter(m_nCode)) {
        italic = m_format.m_bItalic || m_format.m_bLetterItalic;
    } else if (kind == kElemSymbol) {
        const SymbolGlyph glyph = MapSymbolCode(m_nCode);
        if (glyph.phonetic) {
            measure->DrawGlyphs(dc, scale, x, y, glyph, size, 0, m_format);
            return;
        }
        face = CString(glyph.face);
        code = glyph.codes[0];
    } else if (kind >= kElemSymbolFace) {
        const bool song = m_nCode == 0x2225 || m_nCode == 0x2264 || m_nCode == 0x2265;
        face = song ? u"SimSun" : u"Lucida Sans Unicode";
    }
    measure->DrawRun(dc, scale, x, y, code, size, face, italic, 0, m_format);
}
