// CBrush: a null, solid or hatched brush. Hatch lines take the brush colour; the gaps between
// them take the background colour when the background mode is opaque and are left alone when
// it is transparent.
#pragma once

#include "platform/GdiDefs.h"
#include "platform/GdiObject.h"

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    std::intptr_t lbHatch = 0;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // Solid brush; throws CResourceException when it cannot be made.
    explicit CBrush(COLORREF color);
    // Hatched brush; throws CResourceException for an unknown hatch style.
    CBrush(int hatchIndex, COLORREF color);

    Kind GetKind() const override { return Kind::Brush; }

    BOOL CreateSolidBrush(COLORREF color);
    // FALSE for a hatch style outside HS_HORIZONTAL..HS_DIAGCROSS.
    BOOL CreateHatchBrush(int hatchIndex, COLORREF color);
    BOOL CreateNullBrush();
    int GetLogBrush(LOGBRUSH* logBrush) const;

    UINT GetStyle() const { return m_style; }
    int GetHatch() const { return m_hatch; }
    COLORREF GetColor() const { return m_color; }

protected:
    void Clear() override;

private:
    UINT m_style = BS_SOLID;
    int m_hatch = 0;
    COLORREF m_color = 0;
};
