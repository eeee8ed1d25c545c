// CBrushSelector: creates a brush (or takes the stock null brush), selects it and restores the
// previous object on Restore; a created brush is deleted with the guard. Also translates the
// drawing model's fill codes: 0..5 hatch styles, 1000 no fill, 1001 solid.
#pragma once

#include "platform/DC.h"

#include <memory>

constexpr int FILL_NONE = 1000;
constexpr int FILL_SOLID = 1001;

class CBrushSelector {
public:
    // Solid brush; throws CResourceException when it cannot be made.
    CBrushSelector(CDC* dc, COLORREF color);
    // By fill code; a code outside the table, or a brush that cannot be made, selects nothing.
    CBrushSelector(CDC* dc, int fillCode, COLORREF color);
    CBrushSelector(const CBrushSelector&) = delete;
    CBrushSelector& operator=(const CBrushSelector&) = delete;
    virtual ~CBrushSelector();

    void Restore(CDC* dc);

private:
    std::unique_ptr<CBrush> m_brush;
    CGdiObject* m_previous = nullptr;
};
