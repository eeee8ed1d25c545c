#include "ImageFixtures.h"

#include "objects/pictures/PictureObject.h"
#include "objects/pictures/RasterImage.h"
#include "platform/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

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
        const QStringList before = TempJpegs();
        CPictureObject picture;
        ASSERT_TRUE(picture.Load(path)) << c.name;
        EXPECT_EQ(picture.GetSize(), CSize(c.size.width(), c.size.height())) << c.name;
        EXPECT_EQ(TempJpegs(), before) << c.name;
    }
}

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
    EXPECT_NEAR(qRed(pixel), 0xFE, 1);
    EXPECT_NEAR(qBlue(pixel), 0xFE, 1);
}

TEST(PictureObject, FailuresKeepSizeOneByOne) {
    CPictureObject picture;
    EXPECT_FALSE(picture.Load(u"/no/such/file.png"));
    EXPECT_FALSE(picture.Load(WriteTempFile(MakePng(), "png-named.jpg"))); // not read directly
    EXPECT_FALSE(picture.Load(WriteTempFile({0xD7, 0xCD, 0xC6, 0x9A, 0, 0}, "m.wmf")));
    EXPECT_FALSE(picture.Load(WriteTempFile({1, 2, 3}, "junk.pcx")));
    EXPECT_EQ(picture.GetSize(), CSize(1, 1));
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_EQ(CRasterImage::GetImageType(u"x.jpeg"), -1);
    EXPECT_EQ(CRasterImage::GetImageType(u"x.Emf"), 7);
    CRasterImage raster;
    raster.CreateFromImage(SampleImage());
    EXPECT_FALSE(raster.SaveAs(u"/tmp/never.tga"));
}
