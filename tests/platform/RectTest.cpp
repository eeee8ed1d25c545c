// GDI rectangle rules: right and bottom edges are exclusive, empty rectangles vanish in unions.
#include "platform/Rect.h"

#include <gtest/gtest.h>

TEST(CRect, PointsOnTheRightAndBottomEdgesAreOutside) {
    const CRect r(10, 20, 30, 40);
    struct Case {
        CPoint p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true}, {{29, 39}, true},  {{30, 39}, false}, {{29, 40}, false},
        {{9, 25}, false}, {{15, 19}, false}, {{20, 30}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.PtInRect(c.p), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_EQ(r.Width(), 20);
    EXPECT_EQ(r.Height(), 20);
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 30));
    EXPECT_EQ(CRect(-3, -3, 0, 0).CenterPoint(), CPoint(-1, -1)); // truncates toward zero
}

TEST(CRect, NormaliseInflateOffsetEmpty) {
    struct Case {
        CRect in;
        CRect normalised;
        bool empty;
    };
    const Case cases[] = {
        {{30, 40, 10, 20}, {10, 20, 30, 40}, true},
        {{10, 40, 30, 20}, {10, 20, 30, 40}, true},
        {{10, 20, 30, 40}, {10, 20, 30, 40}, false},
        {{5, 5, 5, 9}, {5, 5, 5, 9}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.in.IsRectEmpty(), c.empty);
        CRect n = c.in;
        n.NormalizeRect();
        EXPECT_EQ(n, c.normalised);
    }
    CRect r(0, 0, 10, 10);
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(-2, -3, 12, 13));
    r.DeflateRect(2, 3);
    r.OffsetRect(5, -5);
    EXPECT_EQ(r, CRect(5, -5, 15, 5));
    r.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(4, -7, 18, 9));
}

TEST(CRect, IntersectAndUnion) {
    struct Case {
        CRect a, b;
        bool meets;
        CRect intersection, unionRect;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}, {0, 0, 15, 15}},
        // Touching at an edge shares no pixel.
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {}, {0, 0, 20, 10}},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, false, {}, {0, 0, 30, 30}},
        // An empty rectangle is ignored in a union.
        {{0, 0, 10, 10}, {50, 50, 50, 60}, false, {}, {0, 0, 10, 10}},
    };
    for (const auto& c : cases) {
        CRect i;
        EXPECT_EQ(bool(i.IntersectRect(c.a, c.b)), c.meets);
        EXPECT_EQ(i, c.intersection);
        CRect u;
        u.UnionRect(c.a, c.b);
        EXPECT_EQ(u, c.unionRect);
    }
    CRect u;
    EXPECT_FALSE(u.UnionRect(CRect(), CRect(3, 3, 3, 3)));
    EXPECT_TRUE(u.IsRectNull());
}
