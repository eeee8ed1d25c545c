// CPen: a pen's style, width and colour. Styled pens (dash, dot...) are drawn styled only when
// their width is 1 device pixel, as GDI does; width 0 means one pixel.
#pragma once

#include "platform/GdiDefs.h"
#include "platform/GdiObject.h"

struct LOGPEN {
    UINT lopnStyle = PS_SOLID;
    POINT lopnWidth;
    COLORREF lopnColor = 0;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    // Throws CResourceException when the style is not a pen style.
    CPen(int penStyle, int width, COLORREF color);

    Kind GetKind() const override { return Kind::Pen; }

    BOOL CreatePen(int penStyle, int width, COLORREF color);
    BOOL CreatePenIndirect(const LOGPEN* logPen);
    int GetLogPen(LOGPEN* logPen) const;

    int GetStyle() const { return m_style & PS_STYLE_MASK; }
    int GetEndCap() const { return m_style & PS_ENDCAP_MASK; }
    int GetJoin() const { return m_style & PS_JOIN_MASK; }
    int GetWidth() const { return m_width; }
    COLORREF GetColor() const { return m_color; }

protected:
    void Clear() override;

private:
    int m_style = PS_SOLID;
    int m_width = 1;
    COLORREF m_color = 0;
};
