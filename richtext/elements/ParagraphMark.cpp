#include "richtext/elements/ParagraphMark.h"

#include "platform/Archive.h"
#include "platform/Guid.h"
#include "richtext/elements/FontMetrics.h"

CParagraphMark::CParagraphMark(CIkoDoc* document, CBoardObject* parent, WORD kind)
    : CInlineElement(document, parent), m_strName(NewGuidText()) {
    SetKind(kind);
}

CParagraphMark::~CParagraphMark() = default;

void CParagraphMark::Load(CArchive& ar, int schema) {
    CInlineElement::Load(ar, schema);
    if (schema >= 1 && schema <= 3) {
        CString name;
        ar >> name;
        if (schema != 3)
            m_strName = name;
        ar >> m_nReserved1 >> m_nReserved2;
        if (schema == 1) {
            DWORD reserved[4];
            ar >> reserved[0] >> reserved[1] >> reserved[2] >> reserved[3];
        }
    }
    m_paraFormat.Load(ar, schema);
}

void CParagraphMark::Store(CArchive& ar, int schema) {
    CInlineElement::Store(ar, schema);
    if (schema >= 1 && schema <= 3) {
        ar << m_strName << m_nReserved1 << m_nReserved2;
        if (schema == 1)
            ar << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0);
    }
    m_paraFormat.Store(ar, schema);
}

void CParagraphMark::Draw(CDC*, double, int, int, int, CTextMeasure*) {}

void CParagraphMark::Measure() {
    MeasureCharCached(this, &m_nWidth, &m_nHeight, &m_nAscent);
}
