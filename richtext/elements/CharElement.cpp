#include "richtext/elements/CharElement.h"

#include "platform/Archive.h"
#include "richtext/elements/FontList.h"
#include "richtext/elements/FontMetrics.h"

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

void CCharElement::Store(CArchive& ar, int schema) {
    CInlineElement::Store(ar, schema);
    ar << m_nCode;
}

void CCharElement::Measure() {
    MeasureCharCached(this, &m_nWidth, &m_nHeight, &m_nAscent);
}
