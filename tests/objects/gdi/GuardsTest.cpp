// Guards, memory contexts, masks, the DIB holder, styled frames and the emulated masked blit.
#include "objects/gdi/BrushSelector.h"
#include "objects/gdi/Dib.h"
#include "objects/gdi/FontSelector.h"
#include "objects/gdi/Hls.h"
#include "objects/gdi/MaskDC.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/gdi/PenSelector.h"
#include "objects/gdi/RasterOps.h"
#include "objects/gdi/StyledFrame.h"

#include "TestColors.h"
#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Reads the pen back out of the context, so the tests check what is really selected and not only
// what the selector reports about itself.
LOGPEN CurrentPen(CDC& dc) {
    LOGPEN lp;
    dc.GetCurrentPen()->GetLogPen(&lp);
    return lp;
}

} // namespace

// Each pass selects a pen for one code, compares the reported width with the pen in the context,
// then restores before the next pass so that every case starts from the original pen.
TEST(CPenSelector, LineStyleCodesGiveStyleAndWidth) {
    CMemoryDC dc(10, 10, kWhite);
    struct Case {
        double zoom;
        WORD code;
        int style;
        int width;
    };
    // Widths scale with the zoom but do not drop below 1: code 7 is 2 wide at zoom 1.0, and at
    // 0.25 the product 0.5 still gives 1. Code 8 gives 8 at zoom 2.0. The null pens carry a scaled
    // width too, as code 0 at 3.0 shows with 3.
    const Case cases[] = {
        {1.0, 13, PS_SOLID, 16}, {1.0, 12, PS_SOLID, 12},    {1.0, 2, PS_SOLID, 1},
        {0.25, 7, PS_SOLID, 1},  {1.0, 7, PS_SOLID, 2},      {2.0, 8, PS_SOLID, 8},
        {1.0, 0, PS_NULL, 1},    {1.0, 1, PS_NULL, 1},       {1.0, 14, PS_NULL, 1},
        {3.0, 0, PS_NULL, 3},    {1.0, 3, PS_DASH, 1},       {1.0, 4, PS_DOT, 1},
        {1.0, 5, PS_DASHDOT, 1}, {2.0, 6, PS_DASHDOTDOT, 2},
    };
    // Kept as a pointer because restoring must bring back this same object, not merely a pen that
    // looks like it.
    CPen* original = dc.GetCurrentPen();
    for (const Case& c : cases) {
        CPenSelector pen(&dc, c.zoom, c.code, kRed);
        EXPECT_EQ(pen.GetWidth(), c.width) << c.code << " at " << c.zoom;
        const LOGPEN lp = CurrentPen(dc);
        EXPECT_EQ(static_cast<int>(lp.lopnStyle), c.style) << c.code;
        EXPECT_EQ(lp.lopnWidth.x, c.width) << c.code;
        pen.Restore(&dc);
        EXPECT_EQ(dc.GetCurrentPen(), original);
        pen.Restore(&dc); // a second restore does nothing
        EXPECT_EQ(dc.GetCurrentPen(), original);
    }
    // Read as zoom 7 and code 1 this would be a null pen, like code 1 in the table, so the integer
    // arguments have to reach an overload that takes a pen style first.
    EXPECT_THROW(CPenSelector(&dc, 7, 1, kRed), CResourceException); // not a pen style
}

TEST(CBrushSelector, FillCodes) {
    CMemoryDC dc(10, 10, kWhite);
    CBrush* original = dc.GetCurrentBrush();
    // Codes that are neither a hatch nor a known fill leave the current brush alone; 6 is the
    // first value past HS_DIAGCROSS. Restore must then be harmless although nothing was selected.
    for (int code : {6, 999, -1, 1002}) {
        CBrushSelector brush(&dc, code, kRed);
        EXPECT_EQ(dc.GetCurrentBrush(), original) << code;
        brush.Restore(&dc);
        EXPECT_EQ(dc.GetCurrentBrush(), original) << code;
    }
    {
        CBrushSelector none(&dc, FILL_NONE, kRed);
        EXPECT_EQ(dc.GetCurrentBrush()->GetStyle(), BS_NULL);
        EXPECT_TRUE(dc.GetCurrentBrush()->IsStock());
        none.Restore(&dc);
    }
    // The stock brush is shared by the whole process, so the selector may put it back but must not
    // delete it. This is checked once the selector has gone out of scope.
    EXPECT_TRUE(static_cast<CBrush*>(GetStockGdiObject(NULL_BRUSH))->IsCreated());
    // A hatch style serves directly as its own fill code, so the loop variable is both the input
    // and the expected hatch.
    for (int hatch = HS_HORIZONTAL; hatch <= HS_DIAGCROSS; ++hatch) {
        CBrushSelector brush(&dc, hatch, kBlue);
        EXPECT_EQ(dc.GetCurrentBrush()->GetStyle(), BS_HATCHED);
        EXPECT_EQ(dc.GetCurrentBrush()->GetHatch(), hatch);
        brush.Restore(&dc);
    }
    CBrushSelector solid(&dc, FILL_SOLID, kBlue);
    EXPECT_EQ(dc.GetCurrentBrush()->GetStyle(), BS_SOLID);
    EXPECT_EQ(dc.GetCurrentBrush()->GetColor(), kBlue);
    solid.Restore(&dc);
    EXPECT_EQ(dc.GetCurrentBrush(), original);
}

TEST(CFontSelector, HeightZeroBecomesMinusOne) {
    CMemoryDC dc(10, 10, kWhite);
    for (LONG height : {0L, 12L, -20L}) {
        LOGFONT lf;
        lf.lfHeight = height;
        CFontSelector font(&dc, lf);
        LOGFONT selected;
        dc.GetCurrentFont()->GetLogFont(&selected);
        // Only zero is replaced. 12 and -20 pass through with their signs, which matter because
        // GDI reads a positive height as cell height and a negative one as character height.
        EXPECT_EQ(selected.lfHeight, height == 0 ? -1 : height);
        font.Restore(&dc);
        // A new context starts with a stock font, so finding one here shows that the created font
        // has been deselected.
        EXPECT_TRUE(dc.GetCurrentFont()->IsStock());
    }
}

// The order matters: paint, detach the bitmap, release the context, then read the pixels through
// another context to show that the bitmap outlives the one it was made in.
TEST(CMemoryDC, FillSizeDetachAndRelease) {
    CMemoryDC dc(300, 200, 0x808080);
    EXPECT_EQ(dc.GetPixel(0, 0), 0x808080u);
    EXPECT_EQ(dc.GetPixel(299, 199), 0x808080u);
    EXPECT_EQ(dc.GetBkColor(), 0x808080u); // stays at the fill colour
    EXPECT_EQ(dc.GetSize(), CSize(300, 200));
    EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 32);

    dc.FillSolidRect(10, 10, 5, 5, kRed);
    // Detaching hands ownership to the caller, hence the unique_ptr, and the context no longer
    // reports a bitmap.
    std::unique_ptr<CBitmap> bitmap(dc.DetachBitmap());
    EXPECT_EQ(dc.GetBitmap(), nullptr);
    // The second call checks that releasing twice does no harm; neither call may destroy the
    // detached bitmap.
    dc.Release();
    dc.Release();
    ASSERT_TRUE(bitmap->IsCreated());
    // Declared after the bitmap's owner, so it is destroyed first, while the bitmap selected into
    // it still exists.
    CDC other;
    other.CreateCompatibleDC(nullptr);
    EXPECT_NE(other.SelectObject(bitmap.get()), nullptr);
    // The square covers 10 to 14 in both directions, so (12, 12) lies inside it.
    EXPECT_EQ(other.GetPixel(12, 12), kRed);
    EXPECT_EQ(other.GetPixel(0, 0), 0x808080u);

    // Made from a monochrome context, the bitmap is monochrome as GDI's would be.
    CMaskDC mask(&other, 16, 16);
    CMemoryDC fromMask(&mask, 8, 8, kWhite);
    EXPECT_EQ(fromMask.GetDeviceCaps(BITSPIXEL), 1);
}

// The painted box against a plain scan of every pixel: widths around the eight-pixel blocks,
// painted pixels in the last partial block, at the corners and alone in a row; the alpha
// byte does not count.
TEST(FindPaintedBox, MatchesAPlainScan) {
    // The box is inclusive: right and bottom hold the last painted pixel, so a single pixel at (6,
    // 2) gives (6, 2, 6, 2). With nothing painted the result is false and the box is not written.
    auto plainScan = [](const QImage& image, CRect* box) {
        bool any = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                    continue;
                *box = any ? CRect(std::min<int>(box->left, x), std::min<int>(box->top, y),
                                   std::max<int>(box->right, x), std::max<int>(box->bottom, y))
                           : CRect(x, y, x, y);
                any = true;
            }
        }
        return any;
    };
    struct Case {
        int width;
        int height;
        std::vector<QPoint> painted;
    };
    // In the 33 by 6 case the pixels at x 9, 10 and 31 give the box (9, 2, 31, 3): the left edge
    // comes from one row and the right edge from another. The 9 and 17 wide cases paint the single
    // column left over after the full blocks.
    const Case cases[] = {
        {16, 4, {}},
        {1, 1, {{0, 0}}},
        {7, 3, {{6, 2}}},
        {8, 2, {{0, 1}, {7, 0}}},
        {9, 3, {{8, 1}}},
        {17, 5, {{16, 0}, {3, 4}}},
        {33, 6, {{9, 2}, {10, 2}, {31, 3}}},
        {40, 4, {{0, 0}, {39, 3}}},
        {448, 430, {{230, 200}, {215, 260}, {447, 429}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        QImage image(c.width, c.height, QImage::Format_RGB32);
        image.fill(0xFFFFFFFF);
        image.setPixel(0, 0, 0x00FFFFFF); // white with another alpha byte
        // The colour varies with the position but cannot turn out white: the largest value, at
        // (447, 429), is 3558. Painting (0, 0) overwrites the odd white pixel set above.
        for (const QPoint& p : c.painted)
            image.setPixel(p, 0xFF000000 | static_cast<QRgb>(p.x() * 7 + p.y()));
        CDC dc;
        ASSERT_TRUE(dc.AttachImage(&image));
        CRect found;
        CRect expected;
        const bool any = FindPaintedBox(dc, &found);
        ASSERT_EQ(any, plainScan(image, &expected));
        // Without a painted pixel the scan leaves its box unset, so there is nothing to compare.
        if (any) {
            EXPECT_EQ(found, expected);
        }
        // The image belongs to this pass of the loop and not to the context, so it is taken back
        // before both go out of scope.
        dc.DetachImage();
    }
}

TEST(CMaskDC, StartsBlackAndDeselects) {
    CMemoryDC screen(4, 4, kWhite);
    CMaskDC mask(&screen, 32, 8);
    EXPECT_EQ(mask.GetDeviceCaps(BITSPIXEL), 1);
    EXPECT_EQ(mask.GetPixel(31, 7), 0u);
    EXPECT_EQ(mask.GetBitmap()->GetSize(), CSize(32, 8));
    // GDI lets a bitmap be selected into only one context at a time, so the mask has to be
    // deselected before it can be used elsewhere. It stays reachable through GetBitmap.
    mask.DeselectBitmap();
    EXPECT_EQ(mask.GetBitmap()->GetSelectedDC(), nullptr);
}

namespace {

// A 4x2 24-bit bitmap file: top row red, blue, white, white; bottom row black.
QByteArray SmallBitmapFile(DWORD colorsUsed = 0) {
    // Builds the info header, an optional colour table and two rows of pixels, then puts a 14-byte
    // file header in front. That header holds only the BM mark and zeros, so a loader has to find
    // the pixels from the info header and not from the stored offset.
    QByteArray dib;
    BITMAPINFOHEADER h;
    h.biSize = 40;
    h.biWidth = 4;
    // A positive height means the rows are stored bottom-up.
    h.biHeight = 2;
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biClrUsed = colorsUsed;
    dib.append(reinterpret_cast<const char*>(&h), sizeof h);
    for (DWORD i = 0; i < colorsUsed; ++i)
        dib.append(QByteArray("\x10\x20\x30\x00", 4));
    // Four pixels of three bytes make 12 bytes, already a multiple of four, so the rows need no
    // padding.
    dib.append(QByteArray(12, 0)); // bottom row (stored first): black
    // Bytes run blue, green, red: 0, 0, 255 is red and 255, 0, 0 is blue.
    const unsigned char top[12] = {0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    dib.append(reinterpret_cast<const char*>(top), 12);
    QByteArray file("BM");
    file.append(QByteArray(12, 0));
    return file + dib;
}

} // namespace

TEST(CDib, LoadsDrawsAndStretches) {
    CDib dib;
    // An empty DIB reports zero lines drawn, even with a null context.
    EXPECT_EQ(dib.Draw(nullptr, 0, 0, 1, 1), 0);
    EXPECT_FALSE(dib.LoadBitmapResource(u"no-such-bitmap"));
    EXPECT_FALSE(dib.LoadFromFileBytes(QByteArray("BM")));
    ASSERT_TRUE(dib.LoadFromFileBytes(SmallBitmapFile()));
    EXPECT_EQ(dib.GetPalette(), nullptr); // no colours used, no palette
    EXPECT_EQ(dib.GetWidth(), 4);
    EXPECT_EQ(dib.GetHeight(), 2);

    CMemoryDC dc(10, 10, kWhite);
    // The result is the number of lines drawn, here the two rows of the bitmap. They land on x 1
    // to 4 and y 1 to 2, so (5, 1) below is the first pixel outside.
    EXPECT_EQ(dib.Draw(&dc, 1, 1, 4, 2), 2);
    EXPECT_EQ(dc.GetPixel(1, 1), kRed);
    EXPECT_EQ(dc.GetPixel(2, 1), kBlue);
    EXPECT_EQ(dc.GetPixel(1, 2), 0u);
    EXPECT_EQ(dc.GetPixel(5, 1), kWhite);
    EXPECT_EQ(dc.GetStretchBltMode(), COLORONCOLOR);
    // One pixel more stretches.
    CMemoryDC big(10, 10, kWhite);
    // Doubled in both directions, source column 0 fills columns 0 and 1, and column 1 starts at 2.
    // (7, 3) comes from the black bottom row.
    dib.Draw(&big, 0, 0, 8, 4);
    EXPECT_EQ(big.GetPixel(1, 1), kRed);
    EXPECT_EQ(big.GetPixel(2, 1), kBlue);
    EXPECT_EQ(big.GetPixel(7, 3), 0u);

    // The mask form darkens: white leaves the destination, black blackens it.
    CMemoryDC masked(10, 10, RGB(0, 255, 0));
    EXPECT_TRUE(dib.DrawMask(&masked, 0, 0, 4, 2));
    EXPECT_EQ(masked.GetPixel(3, 0), RGB(0, 255, 0));
    EXPECT_EQ(masked.GetPixel(0, 1), 0u);
    EXPECT_EQ(masked.GetPixel(0, 0), 0u); // red AND green

    // A colour table of more than 256 entries on a 24-bit DIB: the palette keeps 256.
    CDib many;
    ASSERT_TRUE(many.LoadFromFileBytes(SmallBitmapFile(300)));
    ASSERT_NE(many.GetPalette(), nullptr);
    EXPECT_EQ(many.GetPalette()->GetEntryCount(), 256);
    CMemoryDC out(10, 10, kWhite);
    // Drawing must still skip all 300 table entries to reach the pixels, although the palette
    // holds fewer. Skipping only 256 would start 44 * 4 = 176 bytes early, inside the table.
    EXPECT_EQ(many.DrawAt(&out, 0, 0), 2);
    EXPECT_EQ(out.GetPixel(1, 0), kBlue);

    // Truncated pixel data is refused and leaves the DIB as it was.
    QByteArray cut = SmallBitmapFile();
    // Leaves 20 of the 24 pixel bytes; the header still promises two full rows.
    cut.chop(4);
    EXPECT_FALSE(dib.LoadFromFileBytes(cut));
    EXPECT_EQ(dib.GetWidth(), 4);
}

TEST(CDib, CapturesAndDrawsTransparently) {
    CMemoryDC cell(6, 6, 0xC0C0C0);
    cell.FillSolidRect(2, 2, 2, 2, kRed);
    CDib dib;
    ASSERT_TRUE(dib.CreateFromDC(&cell));
    EXPECT_EQ(dib.GetWidth(), 6);
    const BITMAPINFO* info = dib.GetInfo();
    EXPECT_EQ(info->bmiHeader.biBitCount, 24);
    // With no colour table the pixels follow the 40-byte header directly, which the next check
    // relies on.
    EXPECT_EQ(CDib::DibNumColors(info), 0);
    EXPECT_EQ(CDib::GetBits(info), reinterpret_cast<const BYTE*>(info) + 40);

    CMemoryDC target(20, 20, kBlue);
    // Six pixels drawn over twelve double each one: the red square at 2 to 3 lands on 4 + 4 = 8 up
    // to 11. The drawing ends at 15, so (16, 16) lies just outside.
    EXPECT_TRUE(dib.DrawTransparent(&target, 4, 4, 12, 12, 0xC0C0C0));
    EXPECT_EQ(target.GetPixel(4, 4), kBlue); // silver stayed transparent
    EXPECT_EQ(target.GetPixel(15, 15), kBlue);
    EXPECT_EQ(target.GetPixel(9, 9), kRed); // the red square, scaled by two
    EXPECT_EQ(target.GetPixel(16, 16), kBlue);

    // For a bitmap that is not a DIB section only the plain bitmap part is filled in; the header
    // size stays 0, which is how a caller can tell the two apart.
    EXPECT_EQ(CDib::GetBitmapInfo(&target).dsBmih.biSize, 0u);
    EXPECT_EQ(CDib::GetBitmapInfo(&target).dsBm.bmWidth, 20);
}

TEST(DrawStyledFrame, BevelFacesAndOutline) {
    CMemoryDC dc(60, 60, kWhite);
    // The bevel is 8 wide, so the top face covers y 10 to 17 and the bottom face y 42 to 49. Each
    // sample is taken halfway along its side, away from the slanted corners.
    DrawBevelFrame(&dc, 10, 10, 50, 50, RGB(0, 0, 200), 8);
    EXPECT_EQ(dc.GetPixel(30, 30), RGB(0, 0, 200));                      // inner face
    EXPECT_EQ(dc.GetPixel(30, 13), ScaleLightness(RGB(0, 0, 200), 0.8)); // top face
    EXPECT_EQ(dc.GetPixel(13, 30), ScaleLightness(RGB(0, 0, 200), 0.9)); // left face
    EXPECT_EQ(dc.GetPixel(30, 47), ScaleLightness(RGB(0, 0, 200), 0.6)); // bottom face
    EXPECT_EQ(dc.GetPixel(47, 30), ScaleLightness(RGB(0, 0, 200), 0.5)); // right face
    // ALTERNATE is the default mode of a context, so drawing the faces must not leave another one
    // behind.
    EXPECT_EQ(dc.GetPolyFillMode(), ALTERNATE);

    CMemoryDC outline(30, 30, kWhite);
    // Right and bottom are exclusive: a frame from 5 to 20 has its last pixel at 19, and the
    // middle stays unpainted.
    DrawStyledFrame(&outline, 1, 5, 5, 20, 20, kRed, 0, 0, 0, 0, 0);
    EXPECT_EQ(outline.GetPixel(5, 5), kRed);
    EXPECT_EQ(outline.GetPixel(19, 19), kRed);
    EXPECT_EQ(outline.GetPixel(12, 12), kWhite);
    // The rectangle is empty here and yet a pixel is painted, so style 2 takes its position from
    // the trailing arguments.
    DrawStyledFrame(&outline, 2, 0, 0, 0, 0, kBlue, 2, 0, 20, 25, 0);
    EXPECT_EQ(outline.GetPixel(10, 25), kBlue);
    DrawStyledFrame(&outline, 42, 0, 0, 30, 30, kBlue, 0, 0, 0, 0, 0); // nothing
    EXPECT_EQ(outline.GetPixel(1, 1), kWhite);
}

TEST(EmulatedMaskBlt, MatchesMaskBlt) {
    CMemoryDC source(8, 4, kRed);
    source.FillSolidRect(4, 0, 4, 4, kBlue);
    CBitmap mask;
    // Each row is one byte of mask and one byte of padding, since CreateBitmap expects rows
    // aligned to 16 bits. 0xCC is 11001100, so columns 0, 1, 4 and 5 are set.
    const unsigned char rows[] = {0xCC, 0, 0xCC, 0, 0xCC, 0, 0xCC, 0};
    mask.CreateBitmap(8, 4, 1, 1, rows);
    // Set mask bits copy the source; clear ones use operation 0xAA, which keeps the destination.
    const DWORD rop4 = MAKEROP4(SRCCOPY, 0x00AA0029);
    CMemoryDC direct(8, 4, RGB(0, 255, 0));
    CMemoryDC emulated(8, 4, RGB(0, 255, 0));
    direct.MaskBlt(0, 0, 8, 4, &source, 0, 0, &mask, 0, 0, rop4);
    EXPECT_TRUE(EmulatedMaskBlt(&emulated, 0, 0, 8, 4, &source, 0, 0, &mask, 0, 0, rop4));
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(emulated.GetPixel(x, 1), direct.GetPixel(x, 1)) << x;
    // Fixed colours as well, because two blits that were wrong in the same way would still match
    // each other.
    EXPECT_EQ(emulated.GetPixel(0, 0), kRed);
    EXPECT_EQ(emulated.GetPixel(2, 0), RGB(0, 255, 0));
    EXPECT_EQ(emulated.GetPixel(4, 0), kBlue);
    // Without a mask: the foreground operation as a plain blit.
    CMemoryDC plain(8, 4, kWhite);
    // Column 6 is clear in the mask above, so blue there shows that the source is copied
    // everywhere when no mask is given.
    EmulatedMaskBlt(&plain, 0, 0, 8, 4, &source, 0, 0, nullptr, 0, 0, rop4);
    EXPECT_EQ(plain.GetPixel(6, 2), kBlue);
}
