// Shared utilities: unit conversions at several zooms, HLS round trips, angles and line
// geometry, picture fitting, handle boxes, file names and raster-operation indexes.
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/Geometry.h"
#include "objects/gdi/Hls.h"
#include "objects/gdi/RasterOps.h"
#include "objects/gdi/Units.h"
#include "platform/DC.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// One display context is made on first use and shared by all the conversions. It is not deleted,
// so it stays valid until the process ends.
CDC* ScreenDC() {
    static CDC* dc = [] {
        auto* d = new CDC;
        d->CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
        return d;
    }();
    return dc;
}

} // namespace

TEST(Units, TwipsPixelsAndMillimetres) {
    struct Case {
        double zoom;
        int twips;
        int pixels;
    };
    // At 96 dpi a pixel is 1440 / 96 = 15 twips. Results are cut toward zero, not rounded: 1439 /
    // 15 = 95.9 gives 95, -1439 gives -95, and 45 twips at zoom 0.25 is 0.75 of a pixel and gives
    // 0.
    const Case toPixels[] = {
        {1.0, 1440, 96}, {1.0, 1439, 95}, {1.0, 15, 1},     {1.0, 14, 0},      {2.0, 1440, 192},
        {0.5, 1440, 48}, {0.25, 45, 0},   {1.5, 1000, 100}, {1.0, -1439, -95}, {0.75, 2880, 144},
    };
    for (const Case& c : toPixels)
        EXPECT_EQ(TwipsToPixels(ScreenDC(), c.zoom, c.twips), c.pixels) << c.zoom << " " << c.twips;
    // The same columns read the other way: pixels go in and twips are expected. 190 pixels at zoom
    // 2.0 are 190 * 15 / 2 = 1425.
    const Case toTwips[] = {
        {1.0, 1425, 95}, {1.0, 1440, 96}, {2.0, 1425, 190}, {0.5, 2880, 96}, {1.0, 15, 1},
    };
    for (const Case& c : toTwips)
        EXPECT_EQ(PixelsToTwips(ScreenDC(), c.zoom, c.pixels), c.twips)
            << c.zoom << " " << c.pixels;
    // Each edge is converted by itself and the rectangle is not normalised, so the bottom may end
    // up above the top. 144 / 15 = 9.6 gives 9.
    EXPECT_EQ(TwipsToPixelsRect(ScreenDC(), 1.0, 0, 1440, 2880, 144), CRect(0, 96, 192, 9));
    EXPECT_EQ(PixelsToTwipsSizeWnd(nullptr, 1.0, 96, 48), CSize(1440, 720));

    // 200 * 1440 / 25.4 = 11338.6 is cut to 11338, and converting that back falls just short of
    // 200. A round trip can therefore lose a millimetre.
    EXPECT_EQ(MmToTwips(200), 11338);
    EXPECT_EQ(TwipsToMm(11338), 199);
    EXPECT_EQ(TwipsToMm(1440), 25);
    EXPECT_EQ(MmToTwipsRect(10, 20, 0, 1), CRect(566, 1133, 0, 56));
    EXPECT_EQ(ScreenPixelsToDevice(ScreenDC(), 1.0, 16), 16);
    // The scaled size is cut as well: 2 * 0.25 = 0.5 gives 0, and 3 * 1.5 = 4.5 gives 4. A caller
    // that needs a visible size has to set its own minimum.
    EXPECT_EQ(ScreenPixelsToDevice(ScreenDC(), 0.25, 2), 0);
    EXPECT_EQ(ScreenPixelsToDevice(ScreenDC(), 1.5, 3), 4);
    // The numbers in this test rest on a 96 dpi screen; another resolution would change them.
    EXPECT_EQ(GetScreenDpi(), 96);
    EXPECT_GT(GetScreenSize().cx, 0);
}

// A loaded item may lie up to 0x3FFFFFFF twips out: the products pass 32 bits and must neither
// wrap nor leave the int range.
TEST(Units, FarCoordinatesNeitherWrapNorOverflow) {
    // 30000000 * 96 is 2.88 billion, already past a signed 32-bit int, though the result of
    // 2000000 fits easily. In the last two cases the result itself does not fit and is held at the
    // largest or smallest int.
    const struct {
        double zoom;
        int twips;
        int pixels;
    } cases[] = {
        {1.0, 30000000, 2000000},         {1.0, 0x3FFFFFFF, 71582788},
        {1.0, -0x3FFFFFFF, -71582788},    {4.0, 0x3FFFFFFF, 286331152},
        {1000.0, 0x7FFFFFFF, 0x7FFFFFFF}, {1000.0, -0x7FFFFFFF - 1, -0x7FFFFFFF - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TwipsToPixels(ScreenDC(), c.zoom, c.twips), c.pixels) << c.zoom << " " << c.twips;
    // Dividing by a tiny zoom overflows just as multiplying by a large one does, and is held at
    // the same limit.
    EXPECT_EQ(PixelsToTwips(ScreenDC(), 0.001, 0x7FFFFFFF), 0x7FFFFFFF);
    EXPECT_EQ(ScreenPixelsToDevice(ScreenDC(), 1000.0, 0x7FFFFFFF), 0x7FFFFFFF);
    // Range checks alone do not catch NaN, since it compares false with every bound, and
    // converting it to int is undefined; it has to be given a value explicitly.
    EXPECT_EQ(TruncateToInt(std::nan("")), 0);
}

TEST(Units, FitSizeInBoxAndHandleBoxes) {
    struct Case {
        int sw, sh, bw, bh;
        CPoint origin;
        CSize size;
    };
    // Large pictures shrink with their aspect kept and small ones are not enlarged. 200 by 100 in
    // a box of 100 becomes 100 by 50 with (100 - 50) / 2 = 25 above it, while 50 by 30 keeps its
    // size and starts at (25, 35).
    const Case cases[] = {
        {200, 100, 100, 100, {0, 25}, {100, 50}}, // wider: full width, centred vertically
        {100, 200, 100, 100, {25, 0}, {50, 100}}, // taller
        {50, 30, 100, 100, {25, 35}, {50, 30}},   // fits: centred
        {300, 300, 100, 100, {0, 0}, {100, 100}}, // same aspect
        {100000, 50000, 40000, 40000, {0, 10000}, {40000, 20000}}, // products beyond 2^31
    };
    for (const Case& c : cases) {
        CPoint origin(0, 0);
        CSize size;
        FitSizeInBox(c.sw, c.sh, c.bw, c.bh, &origin, &size);
        EXPECT_EQ(origin, c.origin) << c.sw << "x" << c.sh;
        EXPECT_EQ(size, c.size) << c.sw << "x" << c.sh;
    }
    // The box reaches 60 to each side of the point: 100 - 60 = 40 and 200 + 60 = 260.
    EXPECT_EQ(RectAroundPoint(100, 200), CRect(40, 140, 160, 260));
    EXPECT_TRUE(IsPointNear(40, 140, 100, 200));
    EXPECT_TRUE(IsPointNear(159, 259, 100, 200));
    // The left and top edges count as near, the right and bottom ones do not, so 159 is the last x
    // that hits.
    EXPECT_FALSE(IsPointNear(160, 200, 100, 200));
    EXPECT_FALSE(IsPointNear(100, 260, 100, 200));
}

TEST(Hls, ConversionsAndRoundTrips) {
    // The arguments run hue, saturation, lightness, whatever order the name suggests, each on a
    // scale of 0 to 240. A third of the circle is 80, which puts green at 80 and blue at 160.
    EXPECT_EQ(HlsToRgb(0, 240, 120), RGB(255, 0, 0));
    EXPECT_EQ(HlsToRgb(80, 240, 120), RGB(0, 255, 0));
    EXPECT_EQ(HlsToRgb(160, 240, 120), RGB(0, 0, 255));
    EXPECT_EQ(HlsToRgb(0, 0, 240), RGB(255, 255, 255));
    EXPECT_EQ(HlsToRgb(0, 0, 0), RGB(0, 0, 0));
    struct Case {
        int r, g, b, h, s, l;
    };
    // Greys have no hue and report 0 for both hue and saturation. Pure colours sit at lightness
    // 120, half the scale, and mixed ones fall between their neighbours, as yellow does at 40.
    const Case cases[] = {
        {255, 255, 255, 0, 0, 240},  {0, 0, 0, 0, 0, 0},           {128, 128, 128, 0, 0, 120},
        {255, 0, 0, 0, 240, 120},    {0, 255, 0, 80, 240, 120},    {0, 0, 255, 160, 240, 120},
        {255, 255, 0, 40, 240, 120}, {0, 255, 255, 120, 240, 120}, {255, 0, 255, 200, 240, 120},
    };
    for (const Case& c : cases) {
        // Starts outside the scale, so an output that is not written fails the comparison.
        int h = -1, s = -1, l = -1;
        RgbToHls(c.r, c.g, c.b, &h, &s, &l);
        EXPECT_EQ(h, c.h) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(s, c.s) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(l, c.l) << c.r << "," << c.g << "," << c.b;
    }
    // Round trips come back within the precision of the 0..240 scale.
    const COLORREF colours[] = {RGB(200, 100, 50), RGB(30, 60, 90), RGB(250, 240, 10),
                                RGB(12, 200, 180), RGB(90, 90, 200)};
    for (COLORREF c : colours) {
        int h = 0, s = 0, l = 0;
        RgbToHls(GetRValue(c), GetGValue(c), GetBValue(c), &h, &s, &l);
        const COLORREF back = HlsToRgb(h, s, l);
        EXPECT_NEAR(GetRValue(back), GetRValue(c), 6) << std::hex << c;
        EXPECT_NEAR(GetGValue(back), GetGValue(c), 6) << std::hex << c;
        EXPECT_NEAR(GetBValue(back), GetBValue(c), 6) << std::hex << c;
    }
    // Darker by the lightness factor; the formulas truncate, so mid grey comes back with its
    // green and blue one step lower.
    EXPECT_EQ(ScaleLightness(RGB(255, 0, 0), 0.5), RGB(127, 0, 0));
    EXPECT_EQ(ScaleLightness(RGB(128, 128, 128), 1.0), RGB(128, 127, 127));
    // White has lightness 240, and half of that is 120, the lightness of mid grey, so the result
    // is the same as in the line above.
    EXPECT_EQ(ScaleLightness(RGB(255, 255, 255), 0.5), RGB(128, 127, 127));
}

TEST(Geometry, AnglesAndDistances) {
    // Screen y grows downwards, but angles run counter-clockwise as seen: up and to the right is
    // 45 degrees. They stay within one positive turn, so down and to the right is 315 degrees and
    // not -45.
    EXPECT_NEAR(LineAngle(0, 0, 10, -10), 0.785398, 1e-5);
    EXPECT_NEAR(LineAngle(0, 0, 10, 10), 5.497787, 1e-5);
    EXPECT_NEAR(LineAngle(0, 0, -10, 10), 3.926990, 1e-5);
    EXPECT_NEAR(LineAngle(0, 0, -10, -10), 2.356194, 1e-5);
    // Two equal points have no direction; the function answers kPi for them, so a caller cannot
    // tell this from a line pointing left.
    EXPECT_EQ(LineAngle(5, 5, 5, 5), kPi);
    EXPECT_EQ(LineAngle(0, 0, 10, 0), 0.0);
    EXPECT_EQ(LineAngle(0, 0, -10, 0), kPi);
    EXPECT_EQ(LineAngle(0, 0, 0, -10), kHalfPi);
    EXPECT_EQ(LineAngle(0, 0, 0, 10), kThreeHalfPi);
    // The middle point is the vertex, and the angle runs counter-clockwise from the first arm to
    // the second. Swapping the arms therefore gives the rest of the full turn, 270 degrees instead
    // of 90.
    EXPECT_NEAR(AngleBetween(10, 0, 0, 0, 0, -10), kHalfPi, 1e-9);
    EXPECT_NEAR(AngleBetween(0, -10, 0, 0, 10, 0), kThreeHalfPi, 1e-6);

    EXPECT_NEAR(DirectionX(0), 1, 1e-9);
    EXPECT_NEAR(DirectionY(kHalfPi), -1, 1e-7); // up on screen
    EXPECT_NEAR(DirectionX(kPi), -1, 1e-7);
    EXPECT_NEAR(DirectionY(kThreeHalfPi), 1, 1e-7);
    EXPECT_NEAR(DirectionX(-kHalfPi), DirectionX(kThreeHalfPi), 1e-9);

    EXPECT_EQ(PointDistanceXY(0, 0, 3, 4), 5);
    // The distance is a whole number: 1.41 comes back as 1.
    EXPECT_EQ(PointDistance(0, 0, 1, 1), 1);
    // Large coordinates: the squares pass 2^31 without overflowing.
    EXPECT_EQ(PointDistanceXY(-100000, 0, 100000, 0), 200000);
    EXPECT_EQ(PointDistanceXY(0, 0, 60000, 80000), 100000);
}

TEST(Geometry, OffsetsRotationsAndIntersections) {
    // Goes 10 past the end of the line and 20 to the right of the direction of travel, which is
    // downwards on screen for a line running right.
    EXPECT_EQ(OffsetFromLineEnd(0, 0, 100, 0, 10, 20), CPoint(110, 20));
    // With the line reversed both offsets change sign, because they follow the line and not the
    // axes.
    EXPECT_EQ(OffsetFromLineEnd(100, 0, 0, 0, 10, 20), CPoint(-10, -20));
    // Down the screen: across to the right of travel is towards smaller x.
    const CPoint down = OffsetFromLineEnd(0, 0, 0, 100, 10, 20);
    EXPECT_NEAR(down.x, -20, 1);
    EXPECT_NEAR(down.y, 110, 1);

    // Keeps the length of the first arm and takes only the direction of the second: length 10
    // toward (0, -5) gives (0, -10).
    EXPECT_EQ(RotateToward(0, 0, 10, 0, 0, -5), CPoint(0, -10));
    EXPECT_EQ(RotateToward(0, 0, 10, 0, 0, 5), CPoint(0, 10));
    // The arm of 100 turned to the diagonal is about 70.7 each way, so one unit of tolerance is
    // allowed.
    const CPoint r = RotateToward(0, 0, 0, 100, 50, -50);
    EXPECT_NEAR(r.x, 70, 1);
    EXPECT_NEAR(r.y, -70, 1);

    struct Case {
        int x1, y1, x2, y2, x3, y3, x4, y4;
        CPoint expected;
    };
    // Vertical lines have no finite slope, so each position of one has its own case. The nearly
    // vertical line crosses y 0 at 50.5 and gives 50. Parallel lines return point 1, which a
    // caller cannot tell from a real crossing there.
    const Case cases[] = {
        {0, 0, 10, 10, 0, 10, 10, 0, {5, 5}},     // crossing diagonals
        {5, -10, 5, 10, 0, 0, 10, 4, {5, 2}},     // vertical first line
        {0, 0, 10, 10, 3, -20, 3, 20, {3, 3}},    // vertical second line
        {0, 0, 100, 0, 50, -50, 51, 50, {50, 0}}, // nearly vertical
        {0, 5, 10, 5, 4, 0, 4, 9, {4, 5}},        // horizontal and vertical
        {0, 0, 10, 0, 0, 5, 10, 5, {0, 0}},       // parallel: point 1
        {2, 0, 2, 10, 7, 0, 7, 10, {2, 0}},       // both vertical: point 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineIntersection(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.expected)
            << c.x1 << "," << c.y1 << " " << c.x3 << "," << c.y3;
}

TEST(RasterOps, IndexesAndSwaps) {
    // The table is indexed by the operation byte, which is also found in bits 16 to 23 of the full
    // code, as the 0x9B check shows.
    EXPECT_EQ(GetRop3(0xCC), SRCCOPY);
    EXPECT_EQ(GetRop3(0x88), SRCAND);
    EXPECT_EQ(GetRop3(0x22), 0x00220326u);
    EXPECT_EQ(GetRop3(0x9B) >> 16, 0x9Bu);
    // The byte is a truth table over pattern, source and destination, so swapping the last two
    // exchanges bit 1 with 2 and bit 5 with 6. 0x22 has bits 1 and 5 set and becomes 0x44; 0x88
    // has only bits 3 and 7 and stays as it is.
    EXPECT_EQ(SwapRopSourceDest(0x88), 0x88);
    EXPECT_EQ(SwapRopSourceDest(0x22), 0x44);
    EXPECT_EQ(SwapRopSourceDest(0xCC), 0xAA); // copy source <-> keep destination
    // Swapping twice must give back the start for every operation. The counter is an int because a
    // BYTE would wrap at 255 and the loop would not end.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(SwapRopSourceDest(SwapRopSourceDest(static_cast<BYTE>(i))), i);
}

TEST(FileUtils, NamesAndTemporaryFiles) {
    const CString guid = NewGuidName();
    // 36 is the length of 32 hex digits and four hyphens, so there are no braces around the name.
    EXPECT_EQ(guid.GetLength(), 36);
    EXPECT_NE(guid, NewGuidName());
    const CString folder = GetTempFolder();
    // The folder ends in a slash, so a file name can be appended directly.
    EXPECT_EQ(folder.Right(1), CString(u"/"));
    const CString path = MakeTempFileName();
    EXPECT_EQ(path.Left(folder.GetLength()), folder);
    EXPECT_EQ(path.Right(4), CString(u".tmp"));
    // 36 characters of name and four of extension make 40; MakeTempPath leaves the extension off.
    EXPECT_EQ(path.GetLength(), folder.GetLength() + 40);
    EXPECT_EQ(MakeTempPath().GetLength(), folder.GetLength() + 36);

    // Only a name has been made so far, with no file behind it, and deleting a file that is not
    // there reports failure.
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(DeleteFileForce(path));
    {
        QFile file(path.ToQString());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        // Leaves the owner without write permission, so the delete below is tried on a read-only
        // file. The enclosing block closes the file before that.
        file.setPermissions(QFileDevice::ReadOwner); // read-only
    }
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(DeleteFileForce(path));
    EXPECT_FALSE(FileExists(path));

    struct Case {
        const char16_t* name;
        BOOL picture;
    };
    // Only the text after the last dot counts, in either case. A bare PNG has no dot and is
    // refused, .wmf passes with nothing in front of it, and jpeg and tiff are not in the list
    // although tif is.
    const Case cases[] = {
        {u"photo.jpeg", FALSE}, {u"A.B.png", TRUE},  {u"PNG", FALSE},    {u"", FALSE},
        {u"x.Bmp", TRUE},       {u"a.tif", TRUE},    {u"a.tiff", FALSE}, {u"dir.png/x", FALSE},
        {u".wmf", TRUE},        {u"icon.ICO", TRUE}, {u"a.dib", TRUE},   {u"a.txt", FALSE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsImageFileName(c.name), c.picture) << CString(c.name).ToQString().toStdString();
        // Gives the same answers here for plain names, with no picture files set up by the test.
        EXPECT_EQ(IsImageFile(c.name), c.picture);
    }
}
