// The GDI rules of the drawing context on rendered pixels: exclusive right and bottom edges,
// LineTo without its last pixel, styled pens only at width 1, hatch brushes, raster
// operations, the world transform, map modes, clipping and saved states.
#include "platform/DC.h"

#include "platform/Raster.h"

#include "TestColors.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// A memory context over a white colour bitmap.
class DCCanvas {
public:
    explicit DCCanvas(int width = 64, int height = 64, COLORREF fill = kWhite) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(width, height, 1, 32, nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, fill);
    }
    // The device pixel, read from the bitmap (independent of the context's transforms).
    COLORREF At(int x, int y) const {
        const QRgb p = bitmap.Image().pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }

    CDC dc;
    CBitmap bitmap;
};

} // namespace

TEST(CDC, RectangleAndEllipseLeaveRightAndBottomEdgesOut) {
    DCCanvas c;
    CBrush red(kRed);
    c.dc.SelectObject(&red);
    c.dc.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(c.At(10, 10), kBlack);
    EXPECT_EQ(c.At(19, 19), kBlack);
    EXPECT_EQ(c.At(19, 12), kBlack);
    EXPECT_EQ(c.At(15, 15), kRed);
    EXPECT_EQ(c.At(20, 15), kWhite);
    EXPECT_EQ(c.At(15, 20), kWhite);

    // With the null pen the filled area is one pixel smaller on the right and bottom.
    c.dc.SelectStockObject(NULL_PEN);
    c.dc.Rectangle(30, 30, 40, 40);
    EXPECT_EQ(c.At(30, 30), kRed);
    EXPECT_EQ(c.At(38, 38), kRed);
    EXPECT_EQ(c.At(39, 38), kWhite);
    EXPECT_EQ(c.At(38, 39), kWhite);

    DCCanvas e;
    e.dc.Ellipse(10, 10, 31, 21);
    int rightmost = -1, bottommost = -1;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (e.At(x, y) == kBlack) {
                rightmost = std::max(rightmost, x);
                bottommost = std::max(bottommost, y);
            }
    EXPECT_EQ(rightmost, 30);
    EXPECT_EQ(bottommost, 20);
    EXPECT_EQ(e.At(10, 15), kBlack);
    EXPECT_EQ(e.At(20, 10), kBlack);
}

TEST(CDC, LineToOmitsTheLastPixelAndMovesTheCurrentPosition) {
    DCCanvas c;
    c.dc.MoveTo(2, 5);
    EXPECT_TRUE(c.dc.LineTo(12, 5));
    EXPECT_EQ(c.At(2, 5), kBlack);
    EXPECT_EQ(c.At(11, 5), kBlack);
    EXPECT_EQ(c.At(12, 5), kWhite);
    EXPECT_EQ(c.dc.GetCurrentPosition(), CPoint(12, 5));
    c.dc.LineTo(12, 15);
    EXPECT_EQ(c.At(12, 5), kBlack); // drawn as the first pixel of the next segment
    EXPECT_EQ(c.At(12, 14), kBlack);
    EXPECT_EQ(c.At(12, 15), kWhite);

    // Diagonal: every step moves both coordinates, the end point stays clear.
    c.dc.MoveTo(20, 20);
    c.dc.LineTo(30, 30);
    EXPECT_EQ(c.At(25, 25), kBlack);
    EXPECT_EQ(c.At(29, 29), kBlack);
    EXPECT_EQ(c.At(30, 30), kWhite);
}

TEST(CDC, StyledPensAreStyledOnlyAtWidthOne) {
    DCCanvas c(120, 40);
    CPen dash(PS_DASH, 1, kBlack);
    c.dc.SelectObject(&dash);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.MoveTo(0, 5);
    c.dc.LineTo(100, 5);
    EXPECT_EQ(c.At(0, 5), kBlack);
    EXPECT_EQ(c.At(17, 5), kBlack);
    EXPECT_EQ(c.At(18, 5), kWhite); // first gap
    EXPECT_EQ(c.At(23, 5), kWhite);
    EXPECT_EQ(c.At(24, 5), kBlack); // second dash

    // An opaque background paints the gaps in the background colour.
    c.dc.SetBkMode(OPAQUE);
    c.dc.SetBkColor(kBlue);
    c.dc.MoveTo(0, 10);
    c.dc.LineTo(100, 10);
    EXPECT_EQ(c.At(20, 10), kBlue);
    EXPECT_EQ(c.At(5, 10), kBlack);

    // Three pixels wide: solid, and three rows thick.
    CPen wide(PS_DASH, 3, kRed);
    c.dc.SelectObject(&wide);
    c.dc.MoveTo(0, 20);
    c.dc.LineTo(100, 20);
    for (int x : {10, 20, 21, 50})
        EXPECT_EQ(c.At(x, 20), kRed) << x;
    EXPECT_EQ(c.At(20, 19), kRed);
    EXPECT_EQ(c.At(20, 21), kRed);
    EXPECT_EQ(c.At(20, 18), kWhite);
    EXPECT_EQ(c.At(20, 22), kWhite);
}

TEST(CDC, HatchBrushGapsFollowTheBackgroundMode) {
    DCCanvas c;
    CBrush hatch(HS_HORIZONTAL, kRed);
    c.dc.SelectObject(&hatch);
    c.dc.SelectStockObject(NULL_PEN);
    c.dc.SetBkColor(kBlue);
    c.dc.SetBkMode(OPAQUE);
    c.dc.Rectangle(0, 0, 33, 33);
    int lines = 0, gaps = 0;
    for (int y = 0; y < 32; ++y) {
        const COLORREF p = c.At(5, y);
        lines += p == kRed;
        gaps += p == kBlue;
    }
    EXPECT_EQ(lines, 4); // one line per 8 rows
    EXPECT_EQ(gaps, 28);

    c.dc.SetBkMode(TRANSPARENT);
    c.dc.Rectangle(33, 0, 64, 33);
    lines = gaps = 0;
    for (int y = 0; y < 32; ++y) {
        const COLORREF p = c.At(40, y);
        lines += p == kRed;
        gaps += p == kWhite;
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(gaps, 28);

    // Every hatch style paints some pixels and leaves gaps.
    for (int style = HS_HORIZONTAL; style <= HS_DIAGCROSS; ++style) {
        DCCanvas h(16, 16);
        CBrush b(style, kBlack);
        const RECT all = CRect(0, 0, 16, 16);
        h.dc.SetBkColor(kWhite);
        h.dc.FillRect(&all, &b);
        int black = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                black += h.At(x, y) == kBlack;
        EXPECT_GT(black, 0) << style;
        EXPECT_LT(black, 256) << style;
    }
}

TEST(CDC, MaskPenAndsThePenColourWithTheSurface) {
    DCCanvas c(40, 40, RGB(255, 255, 0));
    CPen marker(PS_SOLID, 5, RGB(0, 255, 255));
    c.dc.SelectObject(&marker);
    EXPECT_EQ(c.dc.SetROP2(R2_MASKPEN), R2_COPYPEN);
    c.dc.MoveTo(5, 20);
    c.dc.LineTo(35, 20);
    EXPECT_EQ(c.At(20, 20), RGB(0, 255, 0));
    EXPECT_EQ(c.At(20, 22), RGB(0, 255, 0));
    EXPECT_EQ(c.At(20, 30), RGB(255, 255, 0));
}

TEST(CDC, NotXorRubberBandDrawnTwiceRestoresTheImage) {
    DCCanvas c;
    for (int i = 0; i < 64; i += 4)
        c.dc.FillSolidRect(i, 0, 2, 64, RGB(i * 4, 100, 200 - i));
    const QImage before = c.bitmap.Image().copy();
    c.dc.SetROP2(R2_NOTXORPEN);
    c.dc.SelectStockObject(NULL_BRUSH);
    CPen dotted(PS_DOT, 1, kBlack);
    c.dc.SelectObject(&dotted);
    c.dc.Rectangle(5, 5, 50, 40);
    c.dc.MoveTo(0, 0);
    c.dc.LineTo(63, 50);
    EXPECT_NE(c.bitmap.Image(), before);
    c.dc.Rectangle(5, 5, 50, 40);
    c.dc.MoveTo(0, 0);
    c.dc.LineTo(63, 50);
    EXPECT_EQ(c.bitmap.Image(), before);
}

TEST(CDC, BinaryRasterOperationsTable) {
    struct Case {
        int rop;
        COLORREF expected;
    };
    const COLORREF pen = RGB(0xF0, 0x0F, 0x55);
    const COLORREF dst = RGB(0xCC, 0x33, 0xFF);
    const Case cases[] = {
        {R2_BLACK, 0},
        {R2_WHITE, 0xFFFFFF},
        {R2_COPYPEN, pen},
        {R2_NOTCOPYPEN, ~pen & 0xFFFFFF},
        {R2_NOT, ~dst & 0xFFFFFF},
        {R2_XORPEN, pen ^ dst},
        {R2_NOTXORPEN, ~(pen ^ dst) & 0xFFFFFF},
        {R2_MASKPEN, pen & dst},
        {R2_MERGEPEN, pen | dst},
        {R2_NOP, dst},
        {R2_MASKPENNOT, pen & ~dst & 0xFFFFFF},
        {R2_MERGENOTPEN, (~pen | dst) & 0xFFFFFF},
    };
    for (const Case& k : cases) {
        DCCanvas c(8, 8, dst);
        CPen p(PS_SOLID, 1, pen);
        c.dc.SelectObject(&p);
        c.dc.SetROP2(k.rop);
        c.dc.MoveTo(1, 1);
        c.dc.LineTo(5, 1);
        EXPECT_EQ(c.At(2, 1), k.expected) << k.rop;
    }
}

TEST(CDC, WorldTransformRotatesARectangle) {
    DCCanvas c;
    CBrush red(kRed);
    c.dc.SelectObject(&red);
    c.dc.SelectStockObject(NULL_PEN);
    EXPECT_FALSE(c.dc.SetWorldTransform(nullptr));
    EXPECT_EQ(c.dc.SetGraphicsMode(GM_ADVANCED), GM_COMPATIBLE);
    // A quarter turn about (32, 32): x' = -y, y' = x around the centre.
    XFORM turn{0, 1, -1, 0, 64, 0};
    ASSERT_TRUE(c.dc.SetWorldTransform(&turn));
    c.dc.Rectangle(8, 28, 56, 36); // wide and short before the turn
    EXPECT_EQ(c.At(32, 10), kRed);
    EXPECT_EQ(c.At(32, 50), kRed);
    EXPECT_EQ(c.At(12, 32), kWhite);
    EXPECT_EQ(c.At(50, 32), kWhite);
    XFORM back;
    c.dc.GetWorldTransform(&back);
    EXPECT_FLOAT_EQ(back.eM12, 1);
    EXPECT_EQ(c.dc.SetGraphicsMode(GM_COMPATIBLE), 0); // refused while transformed
    c.dc.ModifyWorldTransform(nullptr, MWT_IDENTITY);
    EXPECT_EQ(c.dc.SetGraphicsMode(GM_COMPATIBLE), GM_ADVANCED);
}

TEST(CDC, GetPathReportsPointTypes) {
    DCCanvas c;
    c.dc.BeginPath();
    c.dc.Rectangle(0, 0, 10, 10);
    c.dc.EndPath();
    ASSERT_EQ(c.dc.GetPath(nullptr, nullptr, 0), 4);
    POINT pts[4];
    BYTE types[4];
    ASSERT_EQ(c.dc.GetPath(pts, types, 4), 4);
    EXPECT_EQ(types[0], PT_MOVETO);
    EXPECT_EQ(types[1], PT_LINETO);
    EXPECT_EQ(types[2], PT_LINETO);
    EXPECT_EQ(types[3], PT_LINETO | PT_CLOSEFIGURE);
    EXPECT_EQ(pts[0], CPoint(0, 0));
    EXPECT_EQ(pts[2], CPoint(9, 9));

    // An arc joined by a line, then a bezier: line-to, bezier triples.
    c.dc.BeginPath();
    c.dc.MoveTo(0, 20);
    c.dc.ArcTo(0, 0, 41, 41, 40, 20, 20, 0); // a quarter from the right to the top
    const POINT bez[3] = {CPoint(30, 10), CPoint(40, 10), CPoint(50, 0)};
    c.dc.PolyBezierTo(bez, 3);
    c.dc.EndPath();
    const int n = c.dc.GetPath(nullptr, nullptr, 0);
    ASSERT_EQ(n, 1 + 1 + 3 + 3);
    std::vector<POINT> p(static_cast<size_t>(n));
    std::vector<BYTE> t(static_cast<size_t>(n));
    ASSERT_EQ(c.dc.GetPath(p.data(), t.data(), n), n);
    EXPECT_EQ(t[0], PT_MOVETO);
    EXPECT_EQ(t[1], PT_LINETO);
    EXPECT_EQ(p[1], CPoint(40, 20));
    for (int i = 2; i < n; ++i)
        EXPECT_EQ(t[static_cast<size_t>(i)], PT_BEZIERTO) << i;
    EXPECT_EQ(p[4], CPoint(20, 0));
    EXPECT_EQ(p[7], CPoint(50, 0));
    EXPECT_EQ(c.dc.GetCurrentPosition(), CPoint(50, 0));
    EXPECT_EQ(c.dc.GetPath(p.data(), t.data(), 2), -1);

    // Nothing is drawn while recording; StrokeAndFillPath draws and empties the path.
    EXPECT_EQ(c.At(20, 0), kWhite);
    EXPECT_TRUE(c.dc.StrokeAndFillPath());
    EXPECT_EQ(c.dc.GetPath(nullptr, nullptr, 0), -1);
}

TEST(CDC, ArcDirectionChoosesTheSide) {
    // From the right end to the left end: counter-clockwise goes over the top.
    for (int direction : {AD_COUNTERCLOCKWISE, AD_CLOCKWISE}) {
        DCCanvas c;
        c.dc.SetArcDirection(direction);
        c.dc.Arc(10, 10, 51, 51, 60, 30, 0, 30);
        const bool top = c.At(30, 10) == kBlack;
        const bool bottom = c.At(30, 50) == kBlack;
        EXPECT_EQ(top, direction == AD_COUNTERCLOCKWISE);
        EXPECT_EQ(bottom, direction == AD_CLOCKWISE);
    }
}

TEST(CDC, WindingAndAlternateFill) {
    for (int mode : {ALTERNATE, WINDING}) {
        DCCanvas c;
        CBrush red(kRed);
        c.dc.SelectObject(&red);
        c.dc.SelectStockObject(NULL_PEN);
        c.dc.SetPolyFillMode(mode);
        // Star polygon: its centre is enclosed twice.
        const POINT star[] = {CPoint(32, 2), CPoint(50, 60), CPoint(2, 22), CPoint(62, 22),
                              CPoint(14, 60)};
        c.dc.Polygon(star, 5);
        EXPECT_EQ(c.At(32, 32) == kRed, mode == WINDING) << mode;
        EXPECT_EQ(c.At(32, 10), kRed);
    }
}

TEST(CDC, BlitsWithTernaryOperations) {
    DCCanvas src(8, 8, RGB(0xF0, 0x0F, 0x33));
    struct Case {
        DWORD rop;
        COLORREF expected;
    };
    const COLORREF s = RGB(0xF0, 0x0F, 0x33);
    const COLORREF d = RGB(0x3C, 0x3C, 0xC3);
    const Case cases[] = {
        {SRCCOPY, s},
        {SRCAND, s & d},
        {SRCPAINT, s | d},
        {SRCINVERT, s ^ d},
        {NOTSRCCOPY, ~s & 0xFFFFFF},
        {MERGEPAINT, (~s | d) & 0xFFFFFF},
        {SRCERASE, s & ~d & 0xFFFFFF},
        {DSTINVERT, ~d & 0xFFFFFF},
        {BLACKNESS, 0},
        {WHITENESS, 0xFFFFFF},
        {PATCOPY, kRed},
        {MERGECOPY, s & kRed},
    };
    for (const Case& k : cases) {
        DCCanvas dst(8, 8, d);
        CBrush red(kRed);
        dst.dc.SelectObject(&red);
        EXPECT_TRUE(dst.dc.BitBlt(2, 2, 4, 4, &src.dc, 0, 0, k.rop));
        EXPECT_EQ(dst.At(3, 3), k.expected) << std::hex << k.rop;
        EXPECT_EQ(dst.At(6, 6), d);
    }
}

TEST(CDC, MonochromeBitmapsConvertThroughTextAndBackgroundColours) {
    CDC maskDC;
    maskDC.CreateCompatibleDC(nullptr);
    EXPECT_TRUE(maskDC.IsMonochrome()); // a fresh memory context holds a 1x1 mono bitmap
    CBitmap mask;
    ASSERT_TRUE(mask.CreateBitmap(16, 16, 1, 1, nullptr));
    maskDC.SelectObject(&mask);
    EXPECT_EQ(maskDC.GetDeviceCaps(BITSPIXEL), 1);
    EXPECT_EQ(maskDC.GetPixel(3, 3), kBlack); // bits start at 0

    // Colour to mono: the source background colour becomes white, everything else black.
    DCCanvas colour(16, 16, kRed);
    colour.dc.FillSolidRect(0, 0, 8, 16, kBlue);
    colour.dc.SetBkColor(kRed);
    maskDC.BitBlt(0, 0, 16, 16, &colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(maskDC.GetPixel(2, 2), kBlack);
    EXPECT_EQ(maskDC.GetPixel(12, 2), kWhite);

    // Mono to colour: black takes the text colour, white the background colour.
    DCCanvas out(16, 16);
    out.dc.SetTextColor(RGB(1, 2, 3));
    out.dc.SetBkColor(RGB(4, 5, 6));
    out.dc.BitBlt(0, 0, 16, 16, &maskDC, 0, 0, SRCCOPY);
    EXPECT_EQ(out.At(2, 2), RGB(1, 2, 3));
    EXPECT_EQ(out.At(12, 2), RGB(4, 5, 6));

    // Drawing on a mono surface keeps it black and white.
    CPen grey(PS_SOLID, 1, RGB(200, 200, 200));
    maskDC.SelectObject(&grey);
    maskDC.MoveTo(0, 10);
    maskDC.LineTo(8, 10);
    EXPECT_EQ(maskDC.GetPixel(3, 10), kWhite);

    // Packed bits: 16 pixels per row, one bit each, padded to 16 bits.
    BITMAP info;
    mask.GetBitmap(&info);
    EXPECT_EQ(info.bmWidthBytes, 2);
    EXPECT_EQ(info.bmBitsPixel, 1);
    unsigned char bits[32];
    ASSERT_EQ(mask.GetBitmapBits(sizeof bits, bits), 32u);
    EXPECT_EQ(bits[4], 0x00); // row 2: eight black, eight white
    EXPECT_EQ(bits[5], 0xFF);
}

TEST(CDC, StretchAndMaskBlt) {
    DCCanvas src(4, 2);
    src.dc.SetPixel(0, 0, kRed);
    src.dc.SetPixel(3, 1, kBlue);
    DCCanvas dst(16, 16);
    dst.dc.StretchBlt(0, 0, 8, 4, &src.dc, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(dst.At(0, 0), kRed);
    EXPECT_EQ(dst.At(1, 1), kRed);
    EXPECT_EQ(dst.At(7, 3), kBlue);
    EXPECT_EQ(dst.At(2, 0), kWhite);
    // A negative destination width mirrors.
    DCCanvas mirrored(16, 16);
    mirrored.dc.StretchBlt(7, 0, -8, 4, &src.dc, 0, 0, 4, 2, SRCCOPY);
    EXPECT_EQ(mirrored.At(7, 0), kRed);
    EXPECT_EQ(mirrored.At(0, 3), kBlue);

    // The mask chooses: white bits take the source, black bits keep the destination.
    CBitmap mask;
    const unsigned char rows[] = {0xF0, 0x00, 0xF0, 0x00};
    mask.CreateBitmap(8, 2, 1, 1, rows);
    DCCanvas full(8, 2, kRed);
    DCCanvas target(8, 2, kBlue);
    target.dc.MaskBlt(0, 0, 8, 2, &full.dc, 0, 0, &mask, 0, 0,
                      MAKEROP4(SRCCOPY, 0x00AA0029 /* destination unchanged */));
    EXPECT_EQ(target.At(1, 1), kRed);
    EXPECT_EQ(target.At(6, 1), kBlue);
}

namespace {

// A ternary operation by its definition: result bit ((pat << 2) | (src << 1) | dst) of index.
QRgb Ternary(BYTE index, QRgb pat, QRgb src, QRgb dst) {
    QRgb r = 0;
    for (int bit = 0; bit < 24; ++bit) {
        const unsigned i =
            (((pat >> bit) & 1u) << 2) | (((src >> bit) & 1u) << 1) | ((dst >> bit) & 1u);
        r |= ((index >> i) & 1u) << bit;
    }
    return r | 0xFF000000u;
}

} // namespace

// A masked blit gives each pixel the foreground operation where the mask is white and the
// background one where it is black or has ended, on the source pixel, the brush and the page
// pixel, inside the clip and the surface only. A colour source reaching a monochrome surface is
// white where it is the source's background colour and black elsewhere, and the result there
// becomes black or white.
TEST(CDC, MaskedBlitsChooseEachPixelsOperation) {
    constexpr int kPageW = 22, kPageH = 12; // the blit of 20 x 10 at (4, 3) runs off both edges
    constexpr int kX = 4, kY = 3, kW = 20, kH = 10;
    constexpr COLORREF kBrush = RGB(10, 200, 30);
    const auto sourceColour = [](int x, int y) {
        return (x * 7 + y * 3) % 5 == 0 ? kWhite : RGB(x * 10, y * 20, 200 - x * 5);
    };
    const auto pageColour = [](int x, int y, bool mono) {
        if (mono)
            return (x + 2 * y) % 3 == 0 ? kWhite : kBlack;
        return RGB(250 - x * 6, 30 + y * 15, (x * y) % 256);
    };
    unsigned char rows[4 * kH]; // 24 x 10 mask, rows padded to 16 bits
    for (int i = 0; i < 4 * kH; ++i)
        rows[i] = static_cast<unsigned char>(i * 73 + 41);
    struct Case {
        const char* name;
        DWORD fore;
        DWORD back; // 0: no mask, a plain blit
        CRect clip; // empty: none
        CPoint maskAt;
        bool mono;
    };
    const DWORD kKeep = 0x00AA0029;
    const Case cases[] = {
        {"source where white, page elsewhere", SRCCOPY, kKeep, CRect(), {0, 0}, false},
        {"xor where white, and elsewhere", SRCINVERT, SRCAND, CRect(), {0, 0}, false},
        {"mask moved past its end", SRCCOPY, MERGEPAINT, CRect(), {6, 5}, false},
        {"clipped", NOTSRCCOPY, kKeep, CRect(5, 2, 17, 9), {0, 0}, false},
        {"brush in the background", SRCCOPY, PATINVERT, CRect(), {0, 0}, false},
        {"monochrome page, masked", SRCPAINT, kKeep, CRect(6, 4, 20, 11), {1, 0}, true},
        {"monochrome page, plain", MERGEPAINT, 0, CRect(), {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DCCanvas source(kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                source.dc.SetPixel(x, y, sourceColour(x, y));
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap page;
        page.CreateBitmap(kPageW, kPageH, 1, c.mono ? 1 : 32, nullptr);
        CBitmap* old = dc.SelectObject(&page);
        for (int y = 0; y < kPageH; ++y)
            for (int x = 0; x < kPageW; ++x)
                dc.SetPixel(x, y, pageColour(x, y, c.mono));
        CBrush brush(kBrush);
        dc.SelectObject(&brush);
        if (!c.clip.IsRectEmpty())
            dc.IntersectClipRect(&c.clip);
        CBitmap mask;
        mask.CreateBitmap(24, kH, 1, 1, rows);
        if (c.back)
            dc.MaskBlt(kX, kY, kW, kH, &source.dc, 0, 0, &mask, c.maskAt.x, c.maskAt.y,
                       MAKEROP4(c.fore, c.back));
        else
            dc.BitBlt(kX, kY, kW, kH, &source.dc, 0, 0, c.fore);
        for (int y = 0; y < kPageH; ++y) {
            for (int x = 0; x < kPageW; ++x) {
                const bool inside = x >= kX && y >= kY && x < kX + kW && y < kY + kH &&
                                    (c.clip.IsRectEmpty() || c.clip.PtInRect(CPoint(x, y)));
                QRgb expected = gdiraster::ToRgb(pageColour(x, y, c.mono));
                if (inside) {
                    QRgb s = gdiraster::ToRgb(sourceColour(x - kX, y - kY));
                    if (c.mono)
                        s = s == 0xFFFFFFFFu ? 0xFFFFFFFFu : 0xFF000000u;
                    const int mx = x - kX + c.maskAt.x;
                    const int my = y - kY + c.maskAt.y;
                    const bool on =
                        !c.back || (mx < mask.Image().width() && my < mask.Image().height() &&
                                    (mask.Image().pixel(mx, my) & 0xFFFFFF));
                    const DWORD op = on ? c.fore : c.back;
                    expected =
                        Ternary(static_cast<BYTE>(op >> 16), gdiraster::ToRgb(kBrush), s, expected);
                    if (c.mono)
                        expected = gdiraster::ToRgb(
                            gdiraster::ToMonochrome(gdiraster::ToColorRef(expected)));
                }
                ASSERT_EQ(page.Image().pixel(x, y), expected) << x << "," << y;
            }
        }
        dc.SelectObject(old);
    }
}

// Every pixel of a stretched blit takes the source pixel at d * source / destination pixels
// from the extent's edge (from the far edge when one extent is negative), black where the
// extent leaves the source, combined by the operation with the destination; pixels outside
// the clip stay as they were. A blit of a whole surface onto itself reads the pixels as they
// were and leaves the surface's pixels where they are.
TEST(CDC, StretchedBlitsSampleTheNearestSourcePixel) {
    constexpr int kSw = 13, kSh = 7, kDw = 40, kDh = 30;
    const auto sourceColour = [](int x, int y) {
        return RGB(x * 19 % 256, y * 31 % 256, (x + y) * 7 % 256);
    };
    const auto destColour = [](int x, int y) { return RGB((x * 5) % 256, 200, (y * 9) % 256); };
    struct Case {
        const char* name;
        int x, y, w, h, xs, ys, ws, hs;
        DWORD rop;
        bool clip;
    };
    const Case cases[] = {
        {"enlarged", 3, 2, 29, 17, 0, 0, kSw, kSh, SRCCOPY, false},
        {"shrunk", 1, 1, 6, 4, 0, 0, kSw, kSh, SRCCOPY, false},
        {"mirrored left to right", 30, 2, -25, 11, 1, 1, 11, 5, SRCCOPY, false},
        {"upside down by the source", 2, 3, 17, 20, 0, kSh, kSw, -kSh, SRCCOPY, false},
        {"extent beyond the source", 0, 0, 31, 19, -3, 2, 20, 9, SRCCOPY, false},
        {"partly off the surface", 30, 25, 20, 10, 0, 0, kSw, kSh, SRCCOPY, false},
        {"through a clip with a hole", 0, 0, kDw, kDh, 2, 1, 9, 5, SRCCOPY, true},
        {"exclusive or", 4, 4, 23, 13, 0, 0, kSw, kSh, SRCINVERT, true},
        {"inverted source or destination", 35, 28, -33, -26, 0, 0, kSw, kSh, MERGEPAINT, false},
    };
    const auto combine = [](DWORD rop, COLORREF s, COLORREF d) -> COLORREF {
        if (rop == SRCINVERT)
            return s ^ d;
        if (rop == MERGEPAINT)
            return (~s | d) & 0xFFFFFF;
        return s;
    };
    const auto span = [](int origin, int extent, bool* mirrored) {
        *mirrored = extent < 0;
        return extent < 0 ? std::pair{origin + extent + 1, -extent} : std::pair{origin, extent};
    };
    for (const Case& c : cases) {
        DCCanvas src(kSw, kSh);
        for (int y = 0; y < kSh; ++y)
            for (int x = 0; x < kSw; ++x)
                src.dc.SetPixel(x, y, sourceColour(x, y));
        DCCanvas dst(kDw, kDh);
        for (int y = 0; y < kDh; ++y)
            for (int x = 0; x < kDw; ++x)
                dst.dc.SetPixel(x, y, destColour(x, y));
        if (c.clip) {
            dst.dc.IntersectClipRect(1, 2, 36, 27);
            dst.dc.ExcludeClipRect(10, 8, 20, 14);
        }
        ASSERT_TRUE(dst.dc.StretchBlt(c.x, c.y, c.w, c.h, &src.dc, c.xs, c.ys, c.ws, c.hs, c.rop));
        bool mdx = false, mdy = false, msx = false, msy = false;
        const auto [left, width] = span(c.x, c.w, &mdx);
        const auto [top, height] = span(c.y, c.h, &mdy);
        const auto [sLeft, sWidth] = span(c.xs, c.ws, &msx);
        const auto [sTop, sHeight] = span(c.ys, c.hs, &msy);
        for (int y = 0; y < kDh; ++y) {
            for (int x = 0; x < kDw; ++x) {
                const bool clipped = c.clip && (x < 1 || y < 2 || x >= 36 || y >= 27 ||
                                                (x >= 10 && x < 20 && y >= 8 && y < 14));
                COLORREF expected = destColour(x, y);
                if (!clipped && x >= left && x < left + width && y >= top && y < top + height) {
                    int sx = static_cast<int>(static_cast<long long>(x - left) * sWidth / width);
                    int sy = static_cast<int>(static_cast<long long>(y - top) * sHeight / height);
                    sx = sLeft + (mdx != msx ? sWidth - 1 - sx : sx);
                    sy = sTop + (mdy != msy ? sHeight - 1 - sy : sy);
                    const bool inside = sx >= 0 && sy >= 0 && sx < kSw && sy < kSh;
                    expected = combine(c.rop, inside ? sourceColour(sx, sy) : kBlack, expected);
                }
                ASSERT_EQ(dst.At(x, y), expected) << c.name << " at " << x << ", " << y;
            }
        }
    }
    DCCanvas self(kSw, kSh);
    for (int y = 0; y < kSh; ++y)
        for (int x = 0; x < kSw; ++x)
            self.dc.SetPixel(x, y, sourceColour(x, y));
    const uchar* pixels = self.bitmap.Image().constBits();
    self.dc.StretchBlt(kSw - 1, 0, -kSw, kSh, &self.dc, 0, 0, kSw, kSh, SRCCOPY);
    EXPECT_EQ(self.bitmap.Image().constBits(), pixels);
    for (int x = 0; x < kSw; ++x)
        EXPECT_EQ(self.At(x, 3), sourceColour(kSw - 1 - x, 3)) << x;
}

TEST(CDC, MapModesAndCoordinateConversions) {
    DCCanvas c;
    EXPECT_EQ(c.dc.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(c.dc.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(c.dc.GetDeviceCaps(BITSPIXEL), 32);
    c.dc.SetMapMode(MM_TWIPS);
    POINT p = CPoint(1440, -720);
    c.dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(96, 48));
    c.dc.DPtoLP(&p);
    EXPECT_EQ(p, CPoint(1440, -720));
    c.dc.SetMapMode(MM_TEXT);
    c.dc.SetViewportOrg(10, 20);
    c.dc.SetWindowOrg(5, 5);
    POINT q = CPoint(5, 5);
    c.dc.LPtoDP(&q);
    EXPECT_EQ(q, CPoint(10, 20));
    c.dc.SetPixel(6, 6, kRed);
    EXPECT_EQ(c.bitmap.Image().pixel(11, 21), 0xFFFF0000u);

    c.dc.SetMapMode(MM_ANISOTROPIC);
    c.dc.SetViewportOrg(0, 0);
    c.dc.SetWindowOrg(0, 0);
    c.dc.SetWindowExt(100, 100);
    c.dc.SetViewportExt(50, 25);
    POINT r = CPoint(40, 40);
    c.dc.LPtoDP(&r);
    EXPECT_EQ(r, CPoint(20, 10));
}

TEST(CDC, ClippingAndSavedStates) {
    DCCanvas c;
    const int level = c.dc.SaveDC();
    EXPECT_EQ(level, 1);
    c.dc.IntersectClipRect(10, 10, 20, 20);
    c.dc.SetTextColor(kRed);
    c.dc.FillSolidRect(0, 0, 64, 64, kBlue);
    EXPECT_EQ(c.At(15, 15), kBlue);
    EXPECT_EQ(c.dc.GetPixel(20, 15), CLR_INVALID); // outside the clip
    EXPECT_EQ(c.bitmap.Image().pixel(20, 15), 0xFFFFFFFFu);
    EXPECT_EQ(c.bitmap.Image().pixel(9, 9), 0xFFFFFFFFu);
    RECT box;
    c.dc.GetClipBox(&box);
    EXPECT_EQ(CRect(box), CRect(10, 10, 20, 20));
    EXPECT_TRUE(c.dc.RestoreDC(-1));
    EXPECT_EQ(c.dc.GetTextColor(), kBlack);
    c.dc.FillSolidRect(0, 0, 64, 64, kBlue);
    EXPECT_EQ(c.bitmap.Image().pixel(20, 15), 0xFF0000FFu);
    EXPECT_FALSE(c.dc.RestoreDC(-1));
}

TEST(CDC, InvertRectAndFocusRectUndoThemselves) {
    DCCanvas c;
    c.dc.FillSolidRect(0, 0, 30, 30, kRed);
    const QImage before = c.bitmap.Image().copy();
    const RECT r = CRect(5, 5, 25, 25);
    c.dc.InvertRect(&r);
    EXPECT_EQ(c.At(5, 5), RGB(0, 255, 255));
    EXPECT_EQ(c.At(25, 25), kRed); // the right and bottom edges stay out
    c.dc.DrawFocusRect(&r);
    c.dc.DrawFocusRect(&r);
    c.dc.InvertRect(&r);
    EXPECT_EQ(c.bitmap.Image(), before);
}

TEST(CDC, SelectionReturnsThePreviousObjectAndRefusesEmptyOnes) {
    DCCanvas c;
    CPen a(PS_SOLID, 1, kRed);
    CPen* stock = c.dc.SelectObject(&a);
    ASSERT_NE(stock, nullptr);
    EXPECT_TRUE(stock->IsStock());
    CPen empty;
    EXPECT_EQ(c.dc.SelectObject(&empty), nullptr);
    EXPECT_EQ(c.dc.GetCurrentPen(), &a);
    EXPECT_EQ(c.dc.SelectObject(static_cast<CGdiObject*>(stock)), &a);
    EXPECT_FALSE(stock->DeleteObject()); // stock objects stay

    // A bitmap destroyed while selected leaves the context drawing nowhere harmful.
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    {
        CBitmap temp;
        temp.CreateBitmap(4, 4, 1, 32, nullptr);
        mem.SelectObject(&temp);
    }
    mem.MoveTo(0, 0);
    mem.LineTo(10, 10);
    EXPECT_NE(mem.GetCurrentBitmap(), nullptr);
}

TEST(LineDDA, VisitsEveryPixelButTheLast) {
    std::vector<CPoint> seen;
    LineDDA(0, 0, 5, 2, [&](int x, int y) { seen.emplace_back(x, y); });
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.front(), CPoint(0, 0));
    EXPECT_EQ(seen.back().x, 4);
    seen.clear();
    LineDDA(3, 3, 3, 3, [&](int x, int y) { seen.emplace_back(x, y); });
    EXPECT_TRUE(seen.empty());
}

TEST(CDC, PieChordAndRoundRect) {
    DCCanvas c(80, 80);
    CBrush red(kRed);
    c.dc.SelectObject(&red);
    // A quarter pie from the right end to the top end, counter-clockwise: the upper right.
    c.dc.Pie(0, 0, 41, 41, 40, 20, 20, 0);
    EXPECT_EQ(c.At(28, 12), kRed);
    EXPECT_EQ(c.At(12, 12), kWhite);
    EXPECT_EQ(c.At(28, 28), kWhite);
    // A chord over the same arc: the segment beyond the straight cut only.
    DCCanvas d(80, 80);
    d.dc.SelectObject(&red);
    d.dc.Chord(0, 0, 41, 41, 40, 20, 20, 0);
    EXPECT_EQ(d.At(32, 8), kRed);
    EXPECT_EQ(d.At(26, 14), kWhite); // inside the pie, outside the chord
    // Rounded corners stay clear, the edge middles are drawn, the right edge stays out.
    DCCanvas e(80, 80);
    e.dc.SelectObject(&red);
    e.dc.RoundRect(10, 10, 51, 51, 20, 20);
    EXPECT_EQ(e.At(11, 11), kWhite);
    EXPECT_EQ(e.At(30, 10), kBlack);
    EXPECT_EQ(e.At(50, 30), kBlack);
    EXPECT_EQ(e.At(51, 30), kWhite);
    EXPECT_EQ(e.At(30, 30), kRed);
}

TEST(CDC, AdvancedModeIncludesTheRightAndBottomEdges) {
    DCCanvas c;
    c.dc.SetGraphicsMode(GM_ADVANCED);
    c.dc.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(c.At(20, 20), kBlack);
    EXPECT_EQ(c.At(21, 20), kWhite);
}

TEST(CDC, ExtTextOutOpaqueRectangleAndDrawText) {
    DCCanvas c(200, 100);
    c.dc.SetBkColor(kBlue);
    const RECT box = CRect(5, 5, 60, 30);
    c.dc.ExtTextOut(10, 10, ETO_OPAQUE, &box, CString(u""));
    EXPECT_EQ(c.At(5, 5), kBlue);
    EXPECT_EQ(c.At(59, 29), kBlue);
    EXPECT_EQ(c.At(60, 29), kWhite);

    CFont font;
    font.CreatePointFont(120, u"Arial");
    c.dc.SelectObject(&font);
    TEXTMETRIC tm;
    c.dc.GetTextMetrics(&tm);
    RECT calc = CRect(0, 0, 0, 0);
    const int height = c.dc.DrawText(CString(u"one\ntwo lines"), &calc, DT_CALCRECT);
    EXPECT_EQ(height, 2 * tm.tmHeight);
    EXPECT_EQ(calc.bottom, 2 * tm.tmHeight);
    EXPECT_EQ(calc.right, c.dc.GetTextExtent(CString(u"two lines")).cx);
    // Word breaks keep every line within the width.
    RECT narrow = CRect(0, 0, 60, 0);
    const int wrapped =
        c.dc.DrawText(CString(u"alpha beta gamma delta"), &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(wrapped, 3 * tm.tmHeight);
    EXPECT_LE(narrow.right, 60);
    // Centred in a rectangle and clipped to it.
    c.dc.SetBkMode(TRANSPARENT);
    RECT cell = CRect(100, 40, 200, 70);
    c.dc.DrawText(CString(u"&Mid"), &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    int left = 1000, right = -1;
    for (int y = 40; y < 70; ++y)
        for (int x = 100; x < 200; ++x)
            if (c.At(x, y) != kWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    const int width = c.dc.GetTextExtent(CString(u"Mid")).cx;
    EXPECT_NEAR((left + right) / 2, 150, 3);
    EXPECT_LE(right - left + 1, width);
}

TEST(CDC, EscapementTurnsTheText) {
    DCCanvas c(100, 100);
    LOGFONT lf;
    lf.lfHeight = -20;
    lf.lfEscapement = 900; // a quarter turn: text runs upward
    const char16_t face[] = u"Arial";
    std::copy(face, face + 6, lf.lfFaceName);
    CFont font;
    font.CreateFontIndirect(&lf);
    c.dc.SelectObject(&font);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.SetTextAlign(TA_BASELINE);
    c.dc.TextOut(50, 90, CString(u"MMMM"));
    int top = 1000, bottom = -1, left = 1000, right = -1;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (c.At(x, y) != kWhite) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(bottom - top, 2 * (right - left)); // tall and narrow
    EXPECT_LE(bottom, 90);
    EXPECT_LE(right, 50); // the glyphs stand to the left of the upward baseline
}

// A solid fill covers exactly its pixels at every width (rows are filled several pixels a store,
// the last store overlapping the one before it).
TEST(CDC, SolidFillsCoverExactlyTheirWidth) {
    constexpr int kWidest = 100;
    DCCanvas c(kWidest + 10, kWidest + 1);
    for (int width = 1; width <= kWidest; ++width)
        c.dc.FillSolidRect(3, width, width, 1, kRed);
    for (int y = 1; y <= kWidest; ++y)
        for (int x = 0; x < kWidest + 10; ++x)
            ASSERT_EQ(c.At(x, y), x >= 3 && x < 3 + y ? kRed : kWhite) << x << "," << y;
}

// Text and figures share the surface's painter from call to call: what one sets up for itself
// (a turned baseline, a clip region of several rectangles, a raster operation) must not carry
// over to the next. Each sequence gives the same pixels as when the painter is ended after
// every step (selecting the bitmap again ends it).
TEST(CDC, TextAndFiguresDrawTheSameWhetherThePainterStaysOpenOrNot) {
    LOGFONT lf;
    lf.lfHeight = -18;
    const char16_t face[] = u"Arial";
    std::copy(face, face + 6, lf.lfFaceName);
    LOGFONT turned = lf;
    turned.lfEscapement = 450;
    LOGFONT underlined = lf;
    underlined.lfUnderline = 1;
    CFont plain;
    CFont turnedFont;
    CFont underlinedFont;
    plain.CreateFontIndirect(&lf);
    turnedFont.CreateFontIndirect(&turned);
    underlinedFont.CreateFontIndirect(&underlined);
    CPen wide(PS_SOLID, 5, kBlue);
    CBrush green(RGB(0, 160, 0));
    const std::function<void(CDC&)> steps[] = {
        [&](CDC& dc) {
            dc.SelectObject(&turnedFont);
            dc.SetTextColor(kRed);
            dc.SetBkMode(OPAQUE);
            dc.SetBkColor(RGB(255, 255, 0));
            dc.ExcludeClipRect(30, 0, 40, 120);
            dc.TextOut(10, 90, CString(u"Turned"));
        },
        [&](CDC& dc) {
            dc.SelectObject(&wide);
            dc.SelectObject(&green);
            dc.Ellipse(50, 20, 110, 70);
        },
        [&](CDC& dc) {
            dc.SelectClipRgn(nullptr);
            dc.IntersectClipRect(0, 60, 120, 110);
            dc.SelectObject(&underlinedFont);
            dc.SetBkMode(TRANSPARENT);
            dc.TextOut(5, 80, CString(u"Under"));
        },
        [&](CDC& dc) {
            dc.SetROP2(R2_XORPEN);
            const POINT corners[] = {{10, 10}, {100, 40}, {60, 100}};
            dc.Polygon(corners, 3);
            const CPoint line[] = {{5, 50}, {115, 60}, {40, 115}};
            dc.Polyline(line, 3);
        },
        [&](CDC& dc) {
            dc.SelectObject(&plain);
            dc.TextOut(20, 100, CString(u"After"));
        },
        [&](CDC& dc) {
            dc.SetROP2(R2_COPYPEN);
            dc.SetViewportOrg(7, -5);
            dc.Ellipse(20, 60, 70, 100);
            dc.SelectObject(&turnedFont);
            dc.TextOut(60, 110, CString(u"Moved"));
        },
    };
    DCCanvas open(120, 120);
    DCCanvas ended(120, 120);
    for (const auto& step : steps) {
        step(open.dc);
        step(ended.dc);
        ended.dc.SelectObject(&ended.bitmap);
    }
    const QImage blank = DCCanvas(120, 120).bitmap.Image();
    EXPECT_NE(open.bitmap.Image(), blank);
    EXPECT_EQ(open.bitmap.Image(), ended.bitmap.Image());
}

TEST(CDC, DibOutputAndPatternBlits) {
    // A 2x2 8-bit DIB, bottom-up, with a two-colour table.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[2];
        BYTE bits[8];
    } dib{};
    dib.h.biSize = 40;
    dib.h.biWidth = 2;
    dib.h.biHeight = 2;
    dib.h.biPlanes = 1;
    dib.h.biBitCount = 8;
    dib.h.biClrUsed = 2;
    dib.colours[0] = RGBQUAD{0, 0, 255, 0};        // red
    dib.colours[1] = RGBQUAD{255, 0, 0, 0};        // blue
    const BYTE rows[8] = {1, 1, 0, 0, 0, 1, 0, 0}; // bottom row blue blue, top row red blue
    std::copy(rows, rows + 8, dib.bits);
    DCCanvas c(8, 8);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(&dib);
    EXPECT_EQ(c.dc.SetDIBitsToDevice(1, 1, 2, 2, 0, 0, 0, 2, dib.bits, info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(c.At(1, 1), kRed);
    EXPECT_EQ(c.At(2, 1), kBlue);
    EXPECT_EQ(c.At(1, 2), kBlue);
    EXPECT_EQ(c.dc.StretchDIBits(4, 4, 4, 4, 0, 0, 2, 2, dib.bits, info, DIB_RGB_COLORS, SRCCOPY),
              2);
    EXPECT_EQ(c.At(5, 5), kRed);
    EXPECT_EQ(c.At(7, 7), kBlue);
    // A bit count the layer does not read draws nothing.
    dib.h.biBitCount = 7;
    EXPECT_EQ(c.dc.SetDIBitsToDevice(0, 0, 2, 2, 0, 0, 0, 2, dib.bits, info, DIB_RGB_COLORS), 0);

    // PatBlt with a hatch brush paints the gaps in the background colour.
    DCCanvas p(16, 16);
    CBrush hatch(HS_VERTICAL, kRed);
    p.dc.SelectObject(&hatch);
    p.dc.SetBkColor(kBlue);
    p.dc.SetBkMode(TRANSPARENT);
    EXPECT_TRUE(p.dc.PatBlt(0, 0, 16, 16, PATCOPY));
    int red = 0, blue = 0;
    for (int x = 0; x < 16; ++x) {
        red += p.At(x, 3) == kRed;
        blue += p.At(x, 3) == kBlue;
    }
    EXPECT_EQ(red, 2);
    EXPECT_EQ(blue, 14);
    EXPECT_FALSE(p.dc.PatBlt(0, 0, 4, 4, SRCCOPY)); // needs a source
}

TEST(CDC, FarCoordinatesAndHugeSizesStayCheap) {
    DCCanvas c;
    // A line between far points is walked only where it can be seen.
    c.dc.MoveTo(-2000000000, 10);
    c.dc.LineTo(2000000000, 10);
    EXPECT_EQ(c.At(0, 10), kBlack);
    EXPECT_EQ(c.At(63, 10), kBlack);
    c.dc.MoveTo(-1000000000, -1000000000);
    c.dc.LineTo(1000000000, 1000000000);
    EXPECT_EQ(c.At(30, 30), kBlack);
    CPen dash(PS_DASH, 1, kRed);
    c.dc.SelectObject(&dash);
    const POINT far[] = {CPoint(-900000000, 40), CPoint(900000000, 40), CPoint(0, 50)};
    c.dc.Polyline(far, 3);
    int red = 0;
    for (int x = 0; x < 64; ++x)
        red += c.At(x, 40) == kRed;
    EXPECT_GT(red, 30);
    EXPECT_LT(red, 64);
    CBrush brush(kBlue);
    c.dc.SelectObject(&brush);
    c.dc.Ellipse(-1000000, -1000000, 1000000, 1000000);
    EXPECT_EQ(c.At(32, 32), kBlue);

    // Blits of enormous extents read and write only what exists.
    DCCanvas src(8, 8, kRed);
    EXPECT_TRUE(c.dc.BitBlt(0, 0, 2000000000, 2000000000, &src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(c.At(7, 7), kRed);
    EXPECT_EQ(c.At(8, 8), kBlack); // beyond the source reads as black
    EXPECT_TRUE(c.dc.StretchBlt(0, 0, 64, 64, &src.dc, -1000000000, 0, 2000000000, 8, SRCCOPY));

    CBitmap huge;
    EXPECT_FALSE(huge.CreateBitmap(30000, 30000, 1, 32, nullptr));
    EXPECT_FALSE(huge.CreateBitmap(40000, 10, 1, 32, nullptr));
}

TEST(CDC, ADestroyedObjectIsNotSelectedBack) {
    DCCanvas c;
    CGdiObject* previous = nullptr;
    {
        CPen temporary(PS_SOLID, 1, kRed);
        c.dc.SelectObject(&temporary);
        CPen other(PS_SOLID, 1, kBlue);
        previous = c.dc.SelectObject(&other); // the temporary pen
        c.dc.SelectStockObject(BLACK_PEN);
    }
    EXPECT_EQ(c.dc.SelectObject(previous), nullptr); // refused, nothing read
    EXPECT_TRUE(c.dc.GetCurrentPen()->IsStock());
}
