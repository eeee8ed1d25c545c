// The rubber-band frame on rendered pixels: the line on the rectangle's edge, the hatched band
// outside or inside it, and the context left as it was.
#include "TestCanvas.h"

#include "platform/RectTracker.h"

#include "TestColors.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {


} // namespace

TEST(RectTracker, SolidLineWithHatchedBorderOutside) {
    Canvas c(64, 64);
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
    EXPECT_EQ(c.Count(kBlack, 21, 21, 39, 39), 0);
    EXPECT_GT(c.Count(kBlack, 16, 16, 64, 20), 0);
    EXPECT_GT(c.Count(kBlack, 16, 16, 20, 44), 0);
    EXPECT_LT(c.Count(kBlack, 16, 16, 44, 20), 4 * 28); // hatched, not solid
    EXPECT_EQ(c.Count(kBlack, 0, 0, 64, 16), 0);
    EXPECT_EQ(c.Count(kBlack, 44, 0, 64, 64), 0);
    EXPECT_EQ(c.Count(kBlack, 0, 44, 64, 64), 0);
    EXPECT_EQ(c.dc.GetCurrentPen(), pen);
    EXPECT_EQ(c.dc.GetCurrentBrush(), brush);
    EXPECT_EQ(c.dc.GetBkMode(), OPAQUE);
}

TEST(RectTracker, HatchInsideWithoutLine) {
    Canvas c(64, 64);
    CRectTracker tracker(CRect(10, 10, 30, 30), CRectTracker::hatchInside);
    tracker.Draw(&c.dc);
    EXPECT_GT(c.Count(kBlack, 10, 10, 30, 30), 0);
    EXPECT_LT(c.Count(kBlack, 10, 10, 30, 30), 20 * 20 / 2);
    EXPECT_EQ(c.Count(kBlack, 0, 0, 64, 10) + c.Count(kBlack, 0, 30, 64, 64) +
                  c.Count(kBlack, 30, 0, 64, 64),
              0);
}
