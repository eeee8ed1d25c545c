// The rubber-band frame on rendered pixels: the line on the rectangle's edge, the hatched band
// outside or inside it, and the context left as it was.
#include "platform/RectTracker.h"
#include "platform/DC.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct Canvas {
    Canvas() {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(64, 64, 1, 32, nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 64, 64, kWhite);
    }
    COLORREF At(int x, int y) const {
        const QRgb p = bitmap.Image().pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }
    // Black pixels in the rectangle.
    int Black(int l, int t, int r, int b) const {
        int n = 0;
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                n += At(x, y) == kBlack;
        return n;
    }
    CDC dc;
    CBitmap bitmap;
};

} // namespace

TEST(RectTracker, SolidLineWithHatchedBorderOutside) {
    Canvas c;
    CPen* pen = c.dc.GetCurrentPen();
    CBrush* brush = c.dc.GetCurrentBrush();
    // Given with its corners swapped: the frame normalises it.
    CRectTracker tracker(CRect(40, 40, 20, 20), CRectTracker::solidLine |
                                                    CRectTracker::hatchedBorder |
                                                    CRectTracker::resizeOutside);
    tracker.Draw(&c.dc);
    // The line on the edges, right and bottom edges outside as GDI draws rectangles.
    EXPECT_EQ(c.At(20, 30), kBlack);
    EXPECT_EQ(c.At(39, 30), kBlack);
    EXPECT_EQ(c.At(30, 20), kBlack);
    EXPECT_EQ(c.At(30, 39), kBlack);
    // Inside stays untouched; the hatch lies in the 4-pixel band outside only.
    EXPECT_EQ(c.Black(21, 21, 39, 39), 0);
    EXPECT_GT(c.Black(16, 16, 64, 20), 0);
    EXPECT_GT(c.Black(16, 16, 20, 44), 0);
    EXPECT_LT(c.Black(16, 16, 44, 20), 4 * 28); // hatched, not solid
    EXPECT_EQ(c.Black(0, 0, 64, 16), 0);
    EXPECT_EQ(c.Black(44, 0, 64, 64), 0);
    EXPECT_EQ(c.Black(0, 44, 64, 64), 0);
    EXPECT_EQ(c.dc.GetCurrentPen(), pen);
    EXPECT_EQ(c.dc.GetCurrentBrush(), brush);
    EXPECT_EQ(c.dc.GetBkMode(), OPAQUE);
}

TEST(RectTracker, HatchInsideWithoutLine) {
    Canvas c;
    CRectTracker tracker(CRect(10, 10, 30, 30), CRectTracker::hatchInside);
    tracker.Draw(&c.dc);
    EXPECT_GT(c.Black(10, 10, 30, 30), 0);
    EXPECT_LT(c.Black(10, 10, 30, 30), 20 * 20 / 2);
    EXPECT_EQ(c.Black(0, 0, 64, 10) + c.Black(0, 30, 64, 64) + c.Black(30, 0, 64, 64), 0);
}
