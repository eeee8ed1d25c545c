#include "richtext/elements/GroupStartMark.h"

CGroupStartMark::CGroupStartMark(CIkoDoc* document, CBoardObject* parent)
    : CInlineElement(document, parent) {
    SetKind(kElemGroupStart);
}

CGroupStartMark::~CGroupStartMark() = default;

void CGroupStartMark::Draw(CDC*, double, int, int, int, CTextMeasure*) {}

void CGroupStartMark::Measure() {
    m_nWidth = 0;
    GetFontMetrics(&m_nHeight, &m_nAscent);
}
