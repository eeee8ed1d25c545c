// Shapes drawn with a raster operation other than the copy are rendered into a mask the context
// keeps between calls and then combined with the page by a loop made for that operation. Every
// operation must give, on exactly the pixels the copy mode paints, the operation applied to the
// colour the copy mode paints there and the page's pixel, and a shape must never see what an
// earlier one left in the kept mask (larger shapes before smaller ones, clips that change,
// shapes far larger than the page).
#include "platform/DC.h"

#include "PaintFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kBackColor = RGB(250, 240, 10);

// Each operation by its definition on the colour bits (pen p, page d).
const std::array<std::function<QRgb(QRgb, QRgb)>, 16> kOperations = {
    [](QRgb, QRgb) { return QRgb(0); },           // R2_BLACK
    [](QRgb p, QRgb d) { return ~(p | d); },      // R2_NOTMERGEPEN
    [](QRgb p, QRgb d) { return ~p & d; },        // R2_MASKNOTPEN
    [](QRgb p, QRgb) { return ~p; },              // R2_NOTCOPYPEN
    [](QRgb p, QRgb d) { return p & ~d; },        // R2_MASKPENNOT
    [](QRgb, QRgb d) { return ~d; },              // R2_NOT
    [](QRgb p, QRgb d) { return p ^ d; },         // R2_XORPEN
    [](QRgb p, QRgb d) { return ~(p & d); },      // R2_NOTMASKPEN
    [](QRgb p, QRgb d) { return p & d; },         // R2_MASKPEN
    [](QRgb p, QRgb d) { return ~(p ^ d); },      // R2_NOTXORPEN
    [](QRgb, QRgb d) { return d; },               // R2_NOP
    [](QRgb p, QRgb d) { return ~p | d; },        // R2_MERGENOTPEN
    [](QRgb p, QRgb) { return p; },               // R2_COPYPEN
    [](QRgb p, QRgb d) { return p | ~d; },        // R2_MERGEPENNOT
    [](QRgb p, QRgb d) { return p | d; },         // R2_MERGEPEN
    [](QRgb, QRgb) { return QRgb(0xFFFFFFFF); }}; // R2_WHITE

QImage Page() {
    QImage image(kPaintSize, kPaintSize, QImage::Format_RGB32);
    for (int y = 0; y < kPaintSize; ++y) {
        for (int x = 0; x < kPaintSize; ++x)
            image.setPixel(
                x, y, qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 71) & 255, (x ^ y) * 3 & 255));
    }
    return image;
}

constexpr int kNoBrush = -2;
constexpr int kSolidBrush = -1;

struct Step {
    const char* name;
    int penStyle;
    int penWidth;
    int brush; // kNoBrush, kSolidBrush or a hatch style
    // Draws one shape (so that no pixel is combined twice), with any clip or mode it needs.
    std::function<void(CDC&)> draw;
};

const POINT kStar[] = {{45, 5}, {70, 80}, {5, 30}, {85, 30}, {20, 80}};

// Big shapes first, then small ones inside the area they used, with changing clips.
const std::vector<Step> kSteps = {
    {"ellipse, 5-pixel pen, brush", PS_SOLID, 5, kSolidBrush,
     [](CDC& dc) { dc.Ellipse(4, 6, 90, 88); }},
    {"12-pixel segment, clipped", PS_SOLID, 12, kNoBrush,
     [](CDC& dc) {
         dc.IntersectClipRect(0, 0, 24, 96);
         dc.MoveTo(20, 30);
         dc.LineTo(24, 33);
     }},
    {"dashed rectangle, hatched opaque brush, clip region", PS_DASH, 1, HS_DIAGCROSS,
     [](CDC& dc) {
         dc.IntersectClipRect(30, 30, 80, 80);
         dc.ExcludeClipRect(44, 42, 48, 46);
         dc.Rectangle(40, 38, 63, 55);
     }},
    {"star, hatched transparent brush", PS_SOLID, 1, HS_CROSS,
     [](CDC& dc) {
         dc.SetBkMode(TRANSPARENT);
         dc.Polygon(kStar, 5);
     }},
    {"ellipse past the edge", PS_SOLID, 3, kSolidBrush,
     [](CDC& dc) { dc.Ellipse(-30, 60, 60, 140); }},
    {"ellipse far larger than the page", PS_SOLID, 4, kSolidBrush,
     [](CDC& dc) { dc.Ellipse(-60000, 10, 60, 80); }},
    {"wide pen alone", PS_SOLID, 7, kNoBrush, [](CDC& dc) { dc.Ellipse(12, 20, 70, 61); }},
    {"brush alone, clip region", PS_NULL, 1, kSolidBrush,
     [](CDC& dc) {
         dc.IntersectClipRect(5, 5, 90, 90);
         dc.ExcludeClipRect(30, 25, 52, 48);
         dc.Polygon(kStar, 5);
     }},
    {"rectangle, brush alone", PS_NULL, 1, kSolidBrush,
     [](CDC& dc) { dc.Rectangle(60, 60, 80, 75); }},
    {"hatched fill", PS_NULL, 1, kNoBrush,
     [](CDC& dc) {
         CBrush brush(HS_BDIAGONAL, kPaintBrushColor);
         const CRect r(50, 10, 70, 25);
         dc.FillRect(&r, &brush);
     }},
};

// Draws the step with its pen and brush from the settings every step starts from.
void DrawStep(const Step& step, CDC& dc, int rop2) {
    dc.SelectClipRgn(nullptr);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kBackColor);
    dc.SetROP2(rop2);
    CPen pen(step.penStyle, step.penWidth, kPaintPenColor);
    CBrush solid(kPaintBrushColor);
    CBrush hatched(step.brush >= 0 ? step.brush : HS_CROSS, kPaintBrushColor);
    dc.SelectObject(&pen);
    if (step.brush == kNoBrush)
        dc.SelectStockObject(NULL_BRUSH);
    else
        dc.SelectObject(step.brush == kSolidBrush ? &solid : &hatched);
    step.draw(dc);
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
}

// What the step paints in the copy mode on a black page: each pixel's colour, black where it
// paints nothing (none of the colours used is black).
QImage CopyModeColours(const Step& step) {
    QImage image(kPaintSize, kPaintSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    CDC dc;
    dc.AttachImage(&image);
    DrawStep(step, dc, R2_COPYPEN);
    dc.DetachImage();
    return image;
}

// Equal pixels with equal alpha bytes too: every write leaves the surface's pixels opaque.
::testing::AssertionResult SameBits(const QImage& a, const QImage& b) {
    for (int y = 0; y < kPaintSize; ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < kPaintSize; ++x) {
            if (p[x] != q[x])
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << ": " << std::hex << p[x] << " != " << q[x];
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(CDCRasterOps, EveryOperationCombinesTheCopyModesColoursWithThePage) {
    std::vector<QImage> colours;
    for (const Step& step : kSteps)
        colours.push_back(CopyModeColours(step));
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        SCOPED_TRACE("raster operation " + std::to_string(rop));
        const auto& op = kOperations[static_cast<size_t>(rop - 1)];
        QImage drawn = Page();
        QImage expected = Page();
        CDC dc;
        dc.AttachImage(&drawn);
        for (size_t i = 0; i < kSteps.size(); ++i) {
            SCOPED_TRACE(kSteps[i].name);
            DrawStep(kSteps[i], dc, rop);
            // A hatched FillRect is a pattern fill: it copies whatever the raster operation.
            const bool copies = std::string(kSteps[i].name) == "hatched fill";
            for (int y = 0; y < kPaintSize; ++y) {
                for (int x = 0; x < kPaintSize; ++x) {
                    const QRgb c = colours[i].pixel(x, y);
                    if (qRed(c) | qGreen(c) | qBlue(c)) {
                        const QRgb d = expected.pixel(x, y);
                        expected.setPixel(x, y, (copies ? c : op(c, d)) | 0xFF000000u);
                    }
                }
            }
            ASSERT_TRUE(SameBits(drawn, expected));
        }
        dc.DetachImage();
    }
}
