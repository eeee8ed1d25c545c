/*
 * Measures the mark that opens a nested group as zero wide but as high as its font, and draws a
 * placeholder box while the group is empty.
 */
#include "richtext/elements/GroupStartMark.h"

#include "documents/document/IkoDoc.h"
#include "objects/gdi/BrushSelector.h"
#include "objects/gdi/PenSelector.h"
#include "objects/gdi/Units.h"
#include "richtext/text/ElementBlock.h"

CGroupStartMark::CGroupStartMark(CIkoDoc* document, CBoardObject* parent)
    : CInlineElement(document, parent) {
    SetKind(kElemGroupStart);
}

CGroupStartMark::~CGroupStartMark() = default;

void CGroupStartMark::Draw(CDC* dc, double scale, int dx, int dy, int mode, CTextMeasure*) {
    // Only an empty group (this mark and its end mark) is outlined, so it can be clicked into.
    const CElementBlock* group = GetBlock();
    // The box is half as wide as it is high. A height of 0, as before Measure has run, draws
    // nothing.
    const int half = m_nHeight / 2;
    if (mode != 1 || !group || group->GetCount() > 2 || half == 0)
        return;
    int fontHeight = 0;
    int fontAscent = 0;
    GetFontMetrics(&fontHeight, &fontAscent);
    // Sets the font's top from the mark's baseline, so the box follows the text line.
    const int base = GetY() + m_nAscent - fontAscent;
    const int left = TwipsToPixels(dc, scale, m_x) + dx;
    const int right = TwipsToPixels(dc, scale, m_x + half) + dx;
    const int top = TwipsToPixels(dc, scale, base) + dy + 2;
    const int bottom = TwipsToPixels(dc, scale, base + m_nHeight) + dy;
    CPenSelector pen(dc, PS_SOLID, 1, CIkoDoc::GetGridColor());
    CBrushSelector brush(dc, FILL_NONE, 0);
    dc->Rectangle(left, top, right, bottom);
    // Selections are undone in reverse order, before the selectors go out of scope.
    brush.Restore(dc);
    pen.Restore(dc);
}

void CGroupStartMark::Measure() {
    m_nWidth = 0;
    GetFontMetrics(&m_nHeight, &m_nAscent);
}
