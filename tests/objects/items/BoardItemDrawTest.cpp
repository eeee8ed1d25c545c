// Handle marks of page items on rendered pixels: rotation, point and size handles of a
// selected item drawn under its rotation transform, the move mark and the rubber band.
#include "TestCanvas.h"

#include "documents/document/IkoDoc.h"
#include "objects/items/BoardItem.h"
#include "objects/items/HitCodes.h"
#include "objects/items/PointList.h"

#include "TestColors.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vzxtest;

namespace {

constexpr COLORREF kHandle = 0xFFCF0F;
constexpr COLORREF kMark = 0x0000FF;
constexpr COLORREF kSize = 0xFF0000;

// An item that shows its handles the way the rotatable item classes do: under a transform that
// turns it counter-clockwise about its origin, a rotation handle at (300, 0), a handle on every
// point and the size handle at its lower-right corner.
class CRotatedItem : public CBoardItem {
public:
    explicit CRotatedItem(CIkoDoc* doc) : CBoardItem(doc, nullptr) {}
    void DrawHandles(CDC* pDC, double scale, int dx, int dy) override {
        const float c = static_cast<float>(std::cos(m_dAngle));
        const float s = static_cast<float>(std::sin(m_dAngle));
        const CPoint origin(dx + static_cast<int>(GetOrigin().x * scale * 96 / 1440),
                            dy + static_cast<int>(GetOrigin().y * scale * 96 / 1440));
        XFORM saved;
        pDC->GetWorldTransform(&saved);
        const int mode = pDC->SetGraphicsMode(GM_ADVANCED);
        const XFORM rotate{c, -s, s, c, static_cast<float>(origin.x), static_cast<float>(origin.y)};
        pDC->SetWorldTransform(&rotate);
        DrawRotateHandle(pDC, scale, dx, dy, 300, 0);
        DrawPointHandles(pDC, scale, dx, dy, &m_points, 0);
        DrawSizeHandle(pDC, scale, GetSize().cx, GetSize().cy);
        pDC->SetWorldTransform(&saved);
        pDC->SetGraphicsMode(mode);
    }
    double m_dAngle = 0;
    CPointList m_points;
};

} // namespace

TEST(BoardItemHandles, ProbesAroundASelectedRotatedItem) {
    CIkoDoc doc;
    CRotatedItem item(&doc);
    item.SetRect(1500, 1500, 2100, 1800); // origin (100, 100) px, 40 by 20 px
    item.m_points.Add(150, 300);          // (10, 20) px from the origin
    item.SetSelected(1);

    struct Probe {
        CPoint at;
        COLORREF color;
        const char* what;
    };
    struct Case {
        double angle;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {0,
         {{{120, 100}, kHandle, "rotation handle centre"},
          {{110, 100}, kHandle, "line from the origin to the handle"},
          {{140, 120}, kSize, "size handle centre"},
          {{106, 120}, kMark, "point handle's left edge"},
          {{110, 120}, kWhite, "point handle is hollow"},
          {{100, 80}, kWhite, "nothing above the origin"}}},
        {1.5707963,
         {{{100, 80}, kHandle, "rotation handle turned above the origin"},
          {{100, 90}, kHandle, "line turned upward"},
          {{120, 60}, kSize, "size handle turned"},
          {{116, 90}, kMark, "point handle's turned edge"},
          {{120, 90}, kWhite, "point handle is hollow"},
          {{120, 100}, kWhite, "nothing where the unturned handle was"}}},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        item.m_dAngle = c.angle;
        item.DrawHandles(&canvas.dc, 1.0, 0, 0);
        for (const Probe& p : c.probes) {
            EXPECT_EQ(canvas.At(p.at.x, p.at.y), p.color)
                << c.angle << ": " << p.what << " at " << p.at.x << "," << p.at.y;
            // The item base is never hit, wherever its handles are drawn.
            int code = -1;
            EXPECT_EQ(item.HitTest(p.at.x * 15, p.at.y * 15, &code), nullptr);
            EXPECT_EQ(code, HitCode::none);
        }
        XFORM after;
        canvas.dc.GetWorldTransform(&after);
        EXPECT_EQ(after.eM12, 0.0f);
    }
}

TEST(BoardItemHandles, MoveMarkAndRubberBand) {
    CIkoDoc doc;
    CBoardItem item(&doc, nullptr);
    Canvas canvas;
    CPen* pen = canvas.dc.GetCurrentPen();
    CBrush* brush = canvas.dc.GetCurrentBrush();
    // A 160-twip square around (1500, 1500) twips = (100, 100) px, shifted by (10, 20).
    item.DrawMoveFrame(&canvas.dc, 1.0, 10, 20, 1500, 1500);
    EXPECT_EQ(canvas.At(104, 120), kMark);  // left edge
    EXPECT_EQ(canvas.At(110, 115), kMark);  // vertical line through the centre
    EXPECT_EQ(canvas.At(106, 120), kMark);  // horizontal line through the centre
    EXPECT_EQ(canvas.At(107, 117), kWhite); // hollow between the lines
    EXPECT_EQ(canvas.At(103, 120), kWhite);
    EXPECT_EQ(canvas.dc.GetCurrentPen(), pen);
    EXPECT_EQ(canvas.dc.GetCurrentBrush(), brush);

    // At a scale of 2 the size handle doubles: 120 twips = 16 px across.
    Canvas small;
    item.DrawSizeHandle(&small.dc, 2.0, 600, 600);
    EXPECT_EQ(small.At(80, 80), kSize);
    EXPECT_EQ(small.At(74, 80), kSize);
    EXPECT_EQ(small.At(71, 80), kWhite);

    Canvas band;
    CPointList points;
    points.Add(50, 40);
    points.Add(10, 10);
    item.DrawRubberBand(&band.dc, 1.0, &points);
    EXPECT_EQ(band.At(10, 25), kBlack);
    EXPECT_EQ(band.At(30, 10), kBlack);
    EXPECT_EQ(band.At(30, 25), kWhite);
    EXPECT_EQ(band.At(100, 100), kWhite);
    CPointList none;
    item.DrawRubberBand(&band.dc, 1.0, &none);
}
