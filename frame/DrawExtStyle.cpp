#include "frame/DrawExtStyle.h"

#include "objects/gdi/PenSelector.h"
#include "platform/DC.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr COLORREF kLightGrey = 0xC0C0C0;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

// One-pixel lines through the points, each segment without its end point.
void Polyline(CDC* dc, COLORREF color, std::initializer_list<std::pair<int, int>> points) {
    CPenSelector pen(dc, PS_SOLID, 1, color);
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first)
            dc->MoveTo(x, y);
        else
            dc->LineTo(x, y);
        first = false;
    }
    pen.Restore(dc);
}

CRect Shrunk(CRect rect) {
    rect.DeflateRect(1, 1);
    return rect;
}

} // namespace

QColor ToQColor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QColor StyleBlue() {
    return ToQColor(kStyleBlue);
}

QColor StylePale() {
    return ToQColor(kStylePale);
}

void DrawRaisedBox(CDC* dc, const CRect& r) {
    dc->FillSolidRect(&r, kStyleBlue);
    Polyline(dc, kWhite, {{r.left, r.top}, {r.left, r.bottom}});
    Polyline(dc, kWhite, {{r.left, r.top}, {r.right, r.top}});
    Polyline(dc, kStyleGrey,
             {{r.left + 2, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top - 2}});
    Polyline(dc, kBlack,
             {{r.left + 1, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top - 1}});
}

void DrawSunkenBox(CDC* dc, const CRect& r) {
    dc->FillSolidRect(&r, kStyleBlue);
    Polyline(dc, kBlack, {{r.left, r.top}, {r.left, r.bottom}});
    Polyline(dc, kBlack, {{r.left, r.top}, {r.right, r.top}});
    Polyline(dc, kStyleGrey, {{r.left + 1, r.top + 1}, {r.left + 1, r.bottom - 2}});
    Polyline(dc, kStyleGrey, {{r.left + 1, r.top + 1}, {r.right - 2, r.top + 1}});
    Polyline(dc, kLightGrey,
             {{r.left + 2, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top - 2}});
    Polyline(dc, kWhite,
             {{r.left + 1, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top - 1}});
}

void DrawColorCell(CDC* dc, const CRect& rect, COLORREF color) {
    dc->FillSolidRect(&rect, kLightGrey);
    const CRect ring = Shrunk(rect);
    dc->FillSolidRect(&ring, kBlack);
    const CRect core = Shrunk(ring);
    dc->FillSolidRect(&core, color);
}
