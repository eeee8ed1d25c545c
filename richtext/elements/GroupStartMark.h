// CGroupStartMark: the zero-width first element of a nested group (0xFF41).
#pragma once

#include "richtext/elements/InlineElement.h"

class CGroupStartMark : public CInlineElement {
public:
    CGroupStartMark(CIkoDoc* document, CBoardObject* parent);
    ~CGroupStartMark() override;

    void Draw(CDC* dc, double scale, int dx, int dy, int mode, CTextMeasure* measure) override;
    // Zero width; the height and ascent of the font.
    void Measure() override;
};
