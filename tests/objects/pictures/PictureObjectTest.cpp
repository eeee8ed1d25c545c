/*
 * Checks loading, drawing and shrinking of pictures against small images built in memory. Image
 * bytes are written to a temporary folder under a chosen file name, loaded from that path, and
 * then judged by size, by single pixels of a 40 x 20 memory surface, or by comparing encoded files
 * byte for byte. Transparent drawing is compared with an independent rendering of the same
 * picture, so the expected pixels come from a second path through the class. The tests share the
 * temporary folder, which is why the ones that care about leftovers compare listings or remove
 * their results.
 */
#include "ImageFixtures.h"

#include "objects/gdi/MemoryDC.h"
#include "objects/pictures/ImageCompressor.h"
#include "objects/pictures/ImageFileWriter.h"
#include "objects/pictures/PictureObject.h"
#include "objects/pictures/RasterImage.h"
#include "objects/pictures/codecs/JpegCodec.h"
#include "platform/DC.h"
#include "platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// Lists the .jpg files directly inside the temporary folder. The filter does not match .jpeg, so a
// source file such as p.photo.jpeg stays out of the listing.
QStringList TempJpegs() {
    return QDir(PrivateTempFolder().ToQString()).entryList({"*.jpg"}, QDir::Files);
}

} // namespace

TEST(PictureObject, LoadsEachFormatAndLeavesNoTemporaryFile) {
    struct Case {
        const char* name;
        Bytes bytes;
        QSize size;
    };
    const Case cases[] = {
        {"p.png", MakePng(), {4, 2}},  {"p.photo.jpeg", MakeJpeg(), {64, 32}},
        {"p.bmp", MakeBmp(), {4, 2}},  {"p.gif", MakeGif(), {4, 2}},
        {"p.ico", MakeIco(), {4, 2}},  {"p.tga", MakeTga(), {4, 2}},
        {"p.PCX", MakePcx8(), {4, 2}}, {"p.tif", MakeGreyTiff(5, 7, 16, 2), {5, 7}},
    };
    for (const Case& c : cases) {
        const CString path = WriteTempFile(c.bytes, c.name);
        // The listing is taken after the source file is written and just before Load. Files left
        // by earlier cases are then in both listings, and a difference can come from Load alone.
        const QStringList before = TempJpegs();
        CPictureObject picture;
        // A failed load ends the whole test here, because the size and listing checks after it
        // would say nothing about the format.
        ASSERT_TRUE(picture.Load(path)) << c.name;
        EXPECT_EQ(picture.GetSize(), CSize(c.size.width(), c.size.height())) << c.name;
        EXPECT_EQ(TempJpegs(), before) << c.name;
    }
}

// A fully transparent 8 x 8 image is saved as PNG and loaded again. Its pixels carry no visible
// colour, so what comes back is the ground that Load puts behind them.
TEST(PictureObject, ConvertedPicturesGoThroughJpegOverOffWhite) {
    QImage transparent(8, 8, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    CRasterImage raster;
    ASSERT_TRUE(raster.CreateFromImage(transparent));
    const CString pngPath = PrivateTempFolder() + u"/clear.png";
    ASSERT_TRUE(raster.SaveAs(pngPath));
    CPictureObject picture;
    ASSERT_TRUE(picture.Load(pngPath));
    const QRgb pixel = picture.GetImage().pixel(4, 4);
    // JPEG is lossy, hence the tolerance of 1: 0xFD to 0xFF pass. A black ground, which
    // transparent pixels would give if their alpha were just dropped, fails.
    EXPECT_NEAR(qRed(pixel), 0xFE, 1);
    EXPECT_NEAR(qBlue(pixel), 0xFE, 1);
}

// One object takes four failing loads in a row, so the size and loaded state checked afterwards
// also show that no attempt leaves a partial result behind.
TEST(PictureObject, FailuresKeepSizeOneByOne) {
    CPictureObject picture;
    EXPECT_FALSE(picture.Load(u"/no/such/file.png"));
    EXPECT_FALSE(picture.Load(WriteTempFile(MakePng(), "png-named.jpg"))); // not read directly
    // These six bytes are too short to hold a full metafile header, so the load has to fail
    // although the extension names a metafile.
    EXPECT_FALSE(picture.Load(WriteTempFile({0xD7, 0xCD, 0xC6, 0x9A, 0, 0}, "m.wmf")));
    EXPECT_FALSE(picture.Load(WriteTempFile({1, 2, 3}, "junk.pcx")));
    EXPECT_EQ(picture.GetSize(), CSize(1, 1));
    EXPECT_FALSE(picture.IsLoaded());
    // The type lookup does not know .jpeg, yet a .jpeg file loads in the first test. A result of
    // -1 therefore does not mean that Load refuses the file. The next check shows that letter case
    // in the extension does not matter.
    EXPECT_EQ(CRasterImage::GetImageType(u"x.jpeg"), -1);
    EXPECT_EQ(CRasterImage::GetImageType(u"x.Emf"), 7);
    CRasterImage raster;
    raster.CreateFromImage(SampleImage());
    EXPECT_FALSE(raster.SaveAs(u"/tmp/never.tga"));
}

namespace {

// A white 40 x 20 surface in a memory context.
struct PictureCanvas {
    // The bitmap must be selected before the fill, since a memory context draws into whatever
    // bitmap it currently holds.
    PictureCanvas() {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(40, 20, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 40, 20, 0x00FF00); // green background
    }
    // Members are destroyed in reverse order, so the bitmap goes before the context. Selecting the
    // old bitmap back first keeps it from being destroyed while still in use.
    ~PictureCanvas() { dc.SelectObject(old); }
    // Masks off alpha and gives 0xRRGGBB, the reverse of the byte order of COLORREF. Expected
    // values in these tests are written as red first.
    QRgb At(int x, int y) const { return bitmap.Image().pixel(x, y) & 0xFFFFFF; }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

// Uses the same path on each call and ignores the result of saving; a failed save shows up in the
// caller's assertion on Load.
CString HalfRedBmp() {
    const CString path = PrivateTempFolder() + u"/half.bmp";
    CImageFileWriter::SaveImage(HalfRedImage(), path);
    return path;
}

} // namespace

TEST(PictureObject, DrawsOpaqueTransparentAndMirrored) {
    CPictureObject picture;
    ASSERT_TRUE(picture.Load(HalfRedBmp()));
    {
        PictureCanvas c; // opaque, stretched to 20 x 10 at (10, 5)
        // The box covers columns 10 to 29, so the red half ends at column 19. Column 12 probes
        // red, 27 probes white, and 5 lies outside and must keep the background.
        picture.Draw(&c.dc, 10, 5, 20, 10, FALSE);
        EXPECT_EQ(c.At(12, 8), 0xFF0000u);
        EXPECT_EQ(c.At(27, 8), 0xFFFFFFu);
        EXPECT_EQ(c.At(5, 8), 0x00FF00u);
    }
    {
        PictureCanvas c; // white lets the background through
        picture.Draw(&c.dc, 10, 5, 20, 10, TRUE);
        EXPECT_EQ(c.At(12, 8), 0xFF0000u);
        EXPECT_EQ(c.At(27, 8), 0x00FF00u);
    }
    {
        PictureCanvas c; // mirrored left to right: red on the right; opaque white becomes 0xFEFEFE
        // The last four numbers are two corners, and their order decides the mirroring: x running
        // from 20 to 0 flips left and right, while y from 0 to 10 stays upright.
        picture.DrawMirrored(&c.dc, 10, 5, 20, 10, 20, 0, 0, 10, FALSE);
        EXPECT_EQ(c.At(27, 8), 0xFE0000u);
        EXPECT_EQ(c.At(12, 8), 0xFEFEFEu);
    }
    {
        PictureCanvas c; // not mirrored, transparent: white shows the background
        picture.DrawMirrored(&c.dc, 10, 5, 20, 10, 0, 0, 20, 10, TRUE);
        EXPECT_EQ(c.At(12, 8), 0xFF0000u);
        EXPECT_EQ(c.At(27, 8), 0x00FF00u);
    }
    CPictureObject empty; // nothing loaded: a white area, or nothing when transparent
    PictureCanvas c;
    empty.Draw(&c.dc, 0, 0, 10, 10, FALSE);
    empty.Draw(&c.dc, 20, 0, 10, 10, TRUE);
    EXPECT_EQ(c.At(5, 5), 0xFFFFFFu);
    EXPECT_EQ(c.At(25, 5), 0x00FF00u);
}

namespace {

// 12 x 8: white, near-white and coloured pixels mixed, so that every row and column has both.
CString SpeckledBmp() {
    QImage image(12, 8, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Remainders 0 to 2 give white, 3 near-white, 4 to 6 a colour. Pixel (0, 0) gives 0,
            // (0, 1) gives 3 and (1, 0) gives 5. Steps of 5 or 3 run through all seven remainders,
            // so seven neighbours in a row or column hold every kind. Near-white is there to catch
            // a test for white that is too generous.
            const int k = (x * 5 + y * 3) % 7;
            image.setPixel(x, y, k < 3 ? 0xFFFFFF : k == 3 ? 0xFEFEFE : qRgb(x * 20, y * 30, 90));
        }
    const CString path = PrivateTempFolder() + u"/speckled.bmp";
    CImageFileWriter::SaveImage(image, path);
    return path;
}

} // namespace

// With white transparent, the page shows where the picture, stretched (and mirrored) into its
// box, is pure white, and the picture everywhere else, inside the clip and the page only.
TEST(PictureObject, TransparentWhiteShowsThePageWhereTheRenderingIsWhite) {
    CPictureObject picture;
    ASSERT_TRUE(picture.Load(SpeckledBmp()));
    struct Case {
        const char* name;
        CRect box;
        CRect clip; // empty: none
        bool mirrorX;
        bool mirrorY;
    };
    const Case cases[] = {
        {"same size", CRect(5, 3, 17, 11), CRect(), false, false},
        {"stretched", CRect(4, 2, 34, 19), CRect(), false, false},
        {"shrunk", CRect(1, 1, 8, 6), CRect(), false, false},
        {"clipped", CRect(2, 2, 32, 17), CRect(10, 4, 25, 12), false, false},
        {"off the page's edges", CRect(30, 12, 54, 28), CRect(), false, false},
        {"mirrored", CRect(3, 1, 33, 18), CRect(), true, false},
        {"upside down, clipped", CRect(3, 1, 33, 18), CRect(0, 5, 20, 20), false, true},
        {"turned over", CRect(6, 4, 20, 14), CRect(), true, true},
    };
    // No two page pixels share a colour, so a background pixel taken from the wrong place is
    // noticed. Blue stays at 128, so the page can't be mistaken for white. At (39, 19) the values
    // are 234, 22 and 128.
    const auto background = [](int x, int y) { return RGB(x * 6, 250 - y * 12, 128); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int cx = c.box.Width();
        const int cy = c.box.Height();
        CMemoryDC rendering(cx, cy, 0xFFFFFF);
        // Mirroring is done with a negative extent starting at the far edge: a box 30 wide is
        // rendered from x = 30 with width -30.
        picture.Render(&rendering, c.mirrorX ? cx : 0, c.mirrorY ? cy : 0, c.mirrorX ? -cx : cx,
                       c.mirrorY ? -cy : cy);
        PictureCanvas page;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                page.dc.SetPixel(x, y, background(x, y));
        // The clip is set after the background is painted; the other way round it would keep
        // SetPixel from filling the page outside it.
        if (!c.clip.IsRectEmpty())
            page.dc.IntersectClipRect(&c.clip);
        if (c.mirrorX || c.mirrorY)
            picture.DrawMirrored(&page.dc, c.box.left, c.box.top, cx, cy, c.mirrorX ? 1 : 0,
                                 c.mirrorY ? 1 : 0, c.mirrorX ? 0 : 1, c.mirrorY ? 0 : 1, TRUE);
        else
            picture.Draw(&page.dc, c.box.left, c.box.top, cx, cy, TRUE);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                QRgb expected = background(x, y);
                // The background is a COLORREF with red in the low byte, while At returns red in
                // the high byte, so the channels are repacked before comparing.
                expected = qRgb(GetRValue(expected), GetGValue(expected), GetBValue(expected));
                const bool clipped = !c.clip.IsRectEmpty() && !c.clip.PtInRect(CPoint(x, y));
                // PtInRect leaves out the right and bottom edges, which matches a box of Width by
                // Height pixels. For the box that runs off the page, the loops cover just its
                // visible part.
                if (c.box.PtInRect(CPoint(x, y)) && !clipped) {
                    const COLORREF r = rendering.GetPixel(x - c.box.left, y - c.box.top);
                    if (r != 0xFFFFFF)
                        expected = qRgb(GetRValue(r), GetGValue(r), GetBValue(r));
                }
                ASSERT_EQ(page.At(x, y), expected & 0xFFFFFF) << x << "," << y;
            }
        }
    }
}

TEST(PictureObject, CompressorShrinksLargeFiles) {
    QImage tall(1000, 3000, QImage::Format_RGB32);
    tall.fill(qRgb(10, 120, 200));
    const CString big = PrivateTempFolder() + u"/tall.bmp";
    ASSERT_TRUE(CImageFileWriter::SaveImage(tall, big));
    const CString result = CImageCompressor::CompressFile(big);
    ASSERT_NE(result, big);
    EXPECT_EQ(result.Right(4), CString(u".jpg"));
    CPictureObject picture;
    ASSERT_TRUE(picture.Load(result));
    // The height comes down to 1280 and the width follows in proportion: 1000 * 1280 / 3000 =
    // 426.67, cut to 426.
    EXPECT_EQ(picture.GetSize(), CSize(426, 1280));
    QFile::remove(result.ToQString());

    const CString small = WriteTempFile(MakePng(), "small.png");
    // A file that needs no shrinking, and a path that can't be read, come back unchanged. Callers
    // can compare the result with the input to learn whether a new file was made.
    EXPECT_EQ(CImageCompressor::CompressFile(small), small);
    EXPECT_EQ(CImageCompressor::CompressFile(u"/no/such.png"), CString(u"/no/such.png"));
}

// The shrunk JPEG holds the picture sampled at the nearest pixel (x * width / shrunk width from
// the left, likewise down), white pixels included, and nothing else.
TEST(PictureObject, CompressorSamplesTheNearestPixel) {
    // One wide, one tall, one square and one small flat image. The last must come back as a new
    // file too, although neither side reaches 1280.
    const QSize sizes[] = {{1300, 60}, {50, 1500}, {1281, 1281}, {700, 40}};
    for (const QSize& size : sizes) {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y,
                               (x + 2 * y) % 5 == 0 ? qRgb(255, 255, 255)
                                                    : qRgb(x % 256, y % 256, (x ^ y) % 256));
        const CString path = PrivateTempFolder() + u"/nearest.bmp";
        ASSERT_TRUE(CImageFileWriter::SaveImage(image, path));
        const CString result = CImageCompressor::CompressFile(path);
        ASSERT_NE(result, path) << size.width();
        CPictureObject shrunk;
        ASSERT_TRUE(shrunk.Load(result));
        const int w = shrunk.GetSize().cx;
        const int h = shrunk.GetSize().cy;
        QImage expected(w, h, QImage::Format_RGB32);
        // The sizes are read from the result instead of being assumed. Integer division picks the
        // source pixel: if 1300 columns became 1280, column 100 would read 100 * 1300 / 1280 =
        // 101.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                expected.setPixel(x, y, image.pixel(x * size.width() / w, y * size.height() / h));
        QByteArray jpeg;
        // Encoding the expected pixels with the same quality allows a comparison of whole files,
        // which avoids a tolerance for JPEG losses and also catches extra data in the file.
        ASSERT_TRUE(EncodeJpeg(expected, CRasterImage::kJpegQuality, &jpeg));
        QFile file(result.ToQString());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll() == jpeg) << size.width() << " x " << size.height();
        file.remove();
    }
}
